#pragma once
// The keyed texts, one fragment per window. Each fragment file holds the rows of one window (or the plain keys)
// as UTF-8 literals and hands them over through its function below; textos.cpp gathers every fragment into
// one map. A window adds its captions to its own fragment only.
#include <span>

namespace textos_detall {

struct FilaText {
    const char* clau;
    const char* ca;
    const char* es;
    const char* gl;
};

std::span<const FilaText> textos_general(); // plain keys: words, key names, titles, filters
std::span<const FilaText> textos_form1();
std::span<const FilaText> textos_planificar();
std::span<const FilaText> textos_accions();
std::span<const FilaText> textos_finestra2();
std::span<const FilaText> textos_mdll_calib();
std::span<const FilaText> textos_rec_graf();
std::span<const FilaText> textos_inici();
std::span<const FilaText> textos_paraules();
std::span<const FilaText> textos_avisos(); // the program's own messages

} // namespace textos_detall
