#pragma once
// Exercises of films or videos for runs in the real program.
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/finestra_exercici_gravada.h"

#include <array>
#include <string>
#include <vector>

namespace prova {

// Items in order, round and round, each showing one of the files (films or videos) for `durada` seconds with
// `resposta` seconds to answer: the model, for a test to complete and save.
inline Model estimuls_en_ordre(const std::vector<std::string>& fitxers, float durada, float resposta)
{
    Model e;
    nou_exercici(e, cap_finestra(), cap_dispositiu());
    e.sequencial = "1";
    e.items.resize(fitxers.size() + 1);
    for (size_t i = 0; i < fitxers.size(); ++i) {
        ItemExercici& it = e.items[i + 1];
        it.estimuls = "1" + std::string(1, separador_element) + fitxers[i];
        it.durada_estimul = durada;
        it.temps_accio = resposta;
    }
    return e;
}

// An exercise file: two items in order, each showing one file (a film or a video) for `durada` seconds on the
// exercise's grey; the first item's answer time is `resposta` seconds, the second's a minute; any key is right (with
// `qualsevol_tecla`, else Enter alone) and plays the item's stimulus again. True when the file was written.
inline bool escriure_dos_estimuls(const std::string& exercici, const std::array<std::string, 2>& fitxers,
                                  float durada, float resposta, int w, int h, bool qualsevol_tecla = true)
{
    Model e = estimuls_en_ordre({fitxers.begin(), fitxers.end()}, durada, resposta);
    e.items[2].temps_accio = 60;
    for (size_t i = 1; i <= 2; ++i) {
        e.items[i].opcions_teclat[qualsevol_tecla ? 0 : 1] = 1;
        e.items[i].reaccions_be = e.items[i].estimuls;
    }
    e.color_fons = 0xC0C0C0; // grey: neither the film's black window nor any stimulus
    e.zones[0].dreta = w;
    e.zones[0].baix = h;
    return desar_qbl(e, cap_finestra(), cap_servei(), exercici, carpeta_treball());
}

} // namespace prova
