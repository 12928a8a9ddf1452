// Captions of the window paraules.
#include "core/textos/textos_taula.h"

namespace textos_detall {

namespace {
const FilaText files[] = {
    {"paraules|Command1 | 0|c|", "Cancel·lar", "Cancelar", "Cancelar"},
    {"paraules|Command1 | 1|c|", "Acceptar", "Aceptar", "Aceptar"},
};
} // namespace

std::span<const FilaText> textos_paraules() { return files; }

} // namespace textos_detall
