/*
 * Words the expected actions of an item as lines of text, and helps the action grid and dialog
 * with zone lists, series steps and captions. linies_accions walks the item's fields in a fixed
 * order and adds a line for each one in use, taking the words from the translated texts and the
 * zone numbers from llista_zones. Nothing here changes the item: each function builds a new string
 * or list from its arguments.
 */
#include "editor/llista_accions.h"

#include "text/cp1252.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "text/vbtext.h"

#include <cstdio>

namespace {

// The key is written in UTF-8 in the source and converted to cp1252 before traduir looks it up.
std::string paraula(const char* clau_utf8) { return traduir(cp1252::de_utf8(clau_utf8)); }

std::string caption_accions(const char* control, int index) { return traduir(clau_control("ACCIONS", control, index)); }

std::string dos_digits(int n)
{
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

} // namespace

std::string llista_zones(std::string_view codis)
{
    std::string r;
    // Each code is one letter and two hex digits: in "H01H0C" the second pass reads "0C", which
    // gives 12 and " 012". A tail shorter than three characters is ignored.
    for (size_t p = 0; p + 3 <= codis.size(); p += 3) {
        const int n = static_cast<int>(vb::val("&H" + std::string(codis.substr(p + 1, 2))));
        char b[8];
        std::snprintf(b, sizeof b, " %03d", n);
        r += b;
    }
    return r;
}

std::vector<std::string> linies_accions(const ItemExercici& it)
{
    std::vector<std::string> l(1);
    if (!it.serie.empty())
        l.push_back(paraula("Sèrie") + " " + convertir_claus(it.serie, 0));
    // Option 3 gets no line, and a keyboard option must be above zero, while the webcam, joystick
    // and mouse options count when they are merely non-zero.
    for (int i = 0; i <= 9; ++i)
        if (i != 3 && it.opcions_teclat[static_cast<size_t>(i)] > 0)
            l.push_back(paraula("Teclat") + " " + caption_accions("teclat", i));
    if (!it.llista_codis.empty())
        l.push_back(paraula("Llista Tecles") + " " + it.llista_codis);
    // Option 11 is left out of this loop because it stands for the zones, which get their own line
    // below; mouse option 3 is treated the same way.
    for (int i = 0; i <= 10; ++i)
        if (it.opcions_webcam[static_cast<size_t>(i)] != 0)
            l.push_back(paraula("Web") + " " + caption_accions("web", i));
    for (int i = 0; i <= 7; ++i)
        if (it.opcions_joystick[static_cast<size_t>(i)] != 0)
            l.push_back(paraula("Joystick") + " " + caption_accions("jostick", i));
    // Slot k holds the sound named by the hex digit k; slot 0 is never set.
    for (int i = 1; i <= 15; ++i)
        if (it.veus[static_cast<size_t>(i)] == 1)
            l.push_back(missatge(32) + dos_digits(i));
    if (it.nivell_so[0] == 1)
        l.push_back(paraula("Soroll_entre") + " " + vb::str(it.nivell_so[1]) + vb::str(it.nivell_so[2]));
    for (int i = 0; i <= 2; ++i)
        if (it.opcions_ratoli[static_cast<size_t>(i)] != 0)
            l.push_back(paraula("Ratolí") + " " + caption_accions("ratoli", i));
    if (it.opcions_ratoli[3] != 0)
        l.push_back(paraula("Ratolí_Zona") + llista_zones(it.zones_ratoli));
    if (it.opcions_webcam[11] != 0)
        l.push_back(paraula("Web_Zona") + llista_zones(it.zones_webcam));
    if (!it.zones_escaneig.empty())
        l.push_back(missatge(87) + llista_zones(it.zones_escaneig));
    if (!it.targetes.empty())
        l.push_back(missatge(88) + llista_zones(it.targetes));
    return l;
}

std::string serie_sense_pas(std::string_view serie, int primera, int n, int columna)
{
    const std::string passos = convertir_claus(serie, 0);
    const std::string separador(1, separador_element);
    // With first step 3 and column 2, step 4 is left out, so five steps come back as 1, 2, 3 and
    // 5. A number outside 1 to n removes nothing.
    const int treure = primera + columna - 1;
    std::string r;
    for (int p = 1; p <= n; ++p)
        if (p != treure)
            r += "{" + element_llista(passos, p, separador) + "}";
    return r;
}

std::string titol_accions(int index, std::string_view etiqueta)
{
    const std::string accions_de = missatge(33) + " ";
    switch (index) {
    case 0: return accions_de + paraula("Ratolí");
    case 1: return accions_de + paraula("Teclat");
    case 2: return accions_de + paraula("Joystick");
    case 3: return accions_de + paraula("VEU");
    case 5: return std::string(etiqueta);
    case 6: return accions_de + paraula("Web");
    case 7: return accions_de + paraula("Escaneig");
    case 8: return accions_de + missatge(88);
    default: return {};
    }
}
