// The action list of an item: one description line per expected action, worded from the keyed texts.
#include "text/cp1252.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "editor/edicio_ordres.h"
#include "editor/llista_accions.h"
#include "support/mci_gravador.h"
#include "../core/idioma_prova.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Cas {
    const char* nom;
    std::function<void(ItemExercici&)> preparar;
    std::vector<std::string> linies; // lines 1.. in Catalan (UTF-8)
};

// Skips element 0, since the lines count from 1, so an item with no action gives an empty list
// here.
std::vector<std::string> utf8(const std::vector<std::string>& v)
{
    std::vector<std::string> r;
    for (size_t i = 1; i < v.size(); ++i)
        r.push_back(cp1252::a_utf8(v[i]));
    return r;
}

class LlistaAccions : public IdiomaRestaurat {};

} // namespace

TEST_F(LlistaAccions, OneLinePerActionInItsOrder)
{
    idioma() = idioma_catala;
    // A flag set to 1 gives one line, except at key index 3 and at veus[0], which give none. Zone
    // and card codes are a letter and two hexadecimal digits, shown as three decimal ones: H01H0C
    // reads 001 012 and I0A reads 010. In nivell_so the first value switches the line on and the
    // other two are its limits. A series loses its braces, has its steps joined by the separator,
    // and comes before the other lines.
    const Cas casos[] = {
        {"no action", [](ItemExercici&) {}, {}},
        {"any key", [](ItemExercici& it) { it.opcions_teclat[0] = 1; }, {"Teclat Qualsevol tecla"}},
        {"key index 3 has no line", [](ItemExercici& it) { it.opcions_teclat[3] = 1; }, {}},
        {"cursor keys", [](ItemExercici& it) { it.opcions_teclat[6] = 1; it.opcions_teclat[9] = 1; },
         {"Teclat Cursor {Amunt}", "Teclat Cursor {Esquerra}"}},
        {"key list", [](ItemExercici& it) { it.llista_codis = "{F1}ab"; }, {"Llista Tecles {F1}ab"}},
        {"webcam", [](ItemExercici& it) { it.opcions_webcam[10] = 1; }, {"WEB Esquerra"}},
        {"joystick", [](ItemExercici& it) { it.opcions_joystick[5] = 1; }, {"Joystick Botó 2"}},
        {"recognised sounds 1 and 15", [](ItemExercici& it) { it.veus[1] = 1; it.veus[15] = 1; it.veus[0] = 1; },
         {"Veu 01", "Veu 15"}},
        {"sound level", [](ItemExercici& it) { it.nivell_so = {1, 20, 80}; }, {"Soroll_entre  20 80"}},
        {"mouse click", [](ItemExercici& it) { it.opcions_ratoli[1] = 1; }, {"Ratolí Clic esquerre"}},
        {"mouse zones", [](ItemExercici& it) { it.opcions_ratoli[3] = 1; it.zones_ratoli = "H01H0C"; },
         {"Ratolí_Zona 001 012"}},
        {"scanning zone", [](ItemExercici& it) { it.zones_escaneig = "N02"; }, {"Zona_Escaneig  002"}},
        {"cards", [](ItemExercici& it) { it.targetes = "I0A"; }, {"RFID  010"}},
        {"series first, then the rest", [](ItemExercici& it) { it.serie = "{F1}{F2}"; it.opcions_ratoli[2] = 1; },
         {"Sèrie F1»F2", "Ratolí Clic dret"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        ItemExercici it;
        c.preparar(it);
        std::vector<std::string> esperades = c.linies;
        for (auto& e : esperades) // the internal separator, as UTF-8 for the comparison
            e = cp1252::a_utf8(cp1252::de_utf8(e));
        EXPECT_EQ(utf8(linies_accions(it)), esperades);
    }
}

TEST_F(LlistaAccions, SpanishWording)
{
    idioma() = idioma_espanyol;
    ItemExercici it;
    it.opcions_teclat[0] = 1;
    it.opcions_ratoli[3] = 1;
    // The code becomes the same three digits as in Catalan, and the keyboard line still comes
    // before the mouse line.
    it.zones_ratoli = "H03";
    EXPECT_EQ(utf8(linies_accions(it)), (std::vector<std::string>{"Teclado Cualquier tecla", "Mouse_Zona 003"}));
}

TEST_F(LlistaAccions, DialogCaptions)
{
    idioma() = idioma_catala;
    EXPECT_EQ(cp1252::a_utf8(titol_accions(8, "")), "Accions de  RFID ");
    EXPECT_EQ(cp1252::a_utf8(titol_accions(2, "")), "Accions de  Joystick");
    EXPECT_EQ(cp1252::a_utf8(titol_accions(0, "")), "Accions de  Ratolí");
    // Number 5 hands back the title it is given, while 4 yields an empty one even when a title is
    // passed.
    EXPECT_EQ(titol_accions(5, "Llista d'accions"), "Llista d'accions");
    EXPECT_EQ(titol_accions(4, "x"), "");
}

TEST_F(LlistaAccions, DeletingASeriesStepFromTheGrid)
{
    idioma() = idioma_catala;
    // The step removed is the second argument plus the last one, minus one: 1 + 2 - 1 = 2 drops
    // {F2}, and below 2 + 2 - 1 = 3 drops {F3}.
    EXPECT_EQ(serie_sense_pas("{F1}{F2}{F3}{F4}", 1, 4, 2), "{F1}{F3}{F4}");
    EXPECT_EQ(serie_sense_pas("{F1}{F2}{F3}{F4}", 2, 4, 2), "{F1}{F2}{F4}");

    // Through the list operation: row 1 shows the series; scrolled, nothing is removed.
    Model m;
    ItemExercici editat;
    editat.serie = "{F1}{F2}{F3}{F4}";
    mci::MciGravador gravador_mci;
    // The editor works on editat itself, not on a copy, so the deletions below can be read from
    // editat.serie.
    EdicioOrdres e(m, gravador_mci, editat);
    e.accions_llistar();
    e.graella().primera_linia(llista_accio) = 1;
    e.ordres_OMPLIR("ACCIO");
    EXPECT_EQ(e.graella().nombre_entrades(llista_accio, 1), 4);
    EXPECT_EQ(e.graella().cel_la(llista_accio, 1, 1), "F1");
    e.ord_esborrar(1, 2, "ACCIO");
    EXPECT_EQ(editat.serie, "{F1}{F3}{F4}");
    e.graella().primera_linia(llista_accio) = 2;
    e.ord_esborrar(1, 1, "ACCIO");
    EXPECT_EQ(editat.serie, "{F1}{F3}{F4}");
}
