/*
 * Writes exercise files of versions 1 to 7.2 to disk, loads them, and compares the resulting model
 * field by field with what each version is expected to give. The tests of single versions go
 * through carregar, which resets a model, lets a hook alter it, writes the fixture and loads it.
 * Loads within a test share one Entorn and overwrite one file, so what a load produced is kept in
 * its Carrega. Items and zones are numbered from 1; zone slot 0 holds the screen. The later tests
 * call the word conversion and the version readers directly, feed in damaged files, and save old
 * files in the current format.
 */
#include "core/qbl_antic.h"

#include "exercici_prova.h"
#include "core/fitxer_qbl.h"
#include "core/fitxer_valors.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "text/vbtext.h"

#include <gtest/gtest.h>

#include <random>

using namespace prova;

namespace {

// A file of an older version from its values written as the file holds them (UTF-8 here, Windows-1252 in
// the file), one line of the fixture for each group of values, CR LF line ends.
std::string fitxer(std::string_view utf8)
{
    // The conversion leaves LF as one byte, so the line ends can be replaced afterwards. Fixtures
    // must use bare LF: a CR LF passed in would come out as CR CR LF.
    return vb::replace(cp1252::de_utf8(utf8), "\n", "\r\n");
}

// What one load produced, detached from the shared Entorn: the pattern list is a copy, because the
// next carregar on the same Entorn clears the original. A test can so keep several results side by
// side.
struct Carrega {
    std::unique_ptr<Model> m;
    std::string carpeta; // the exercise's folder, as references get it
    std::vector<std::string> patrons;
};

// Loads the fixture into a reset model on a screen of the given size; `abans` may change the model first.
Carrega carregar(Entorn& e, std::string_view utf8, Rectangle pantalla = {0, 0, 1600, 1200},
                 const std::function<void(Model&)>& abans = {})
{
    Carrega c;
    c.m = std::make_unique<Model>();
    FinestraExerciciGravada finestra;
    finestra.rectangle = pantalla;
    // The pattern folders this load opens.
    e.dispositius.patrons.clear();
    // The reset comes before the hook, so a value the hook sets survives until the load. A test
    // can then tell a field the load wrote from one it left alone.
    nou_exercici(*c.m, finestra, e.dispositius);
    if (abans)
        abans(*c.m);
    const std::string cami = e.exercicis + "/antic.qbl";
    escriure_fitxer(cami, fitxer(utf8));
    // EXPECT and not ASSERT, because the fatal form needs a function that returns void. A failed
    // load is reported, but the test goes on with the model as it is.
    EXPECT_TRUE(llegir_qbl(*c.m, finestra, e.dispositius, e.serveis, cami));
    // Read after the load, which makes the file's folder the current one; read earlier it could
    // still name another folder.
    c.carpeta = carpeta_treball() + "/";
    c.patrons = e.dispositius.patrons;
    return c;
}

const std::string r = std::string(1, separador_element);

// The last two values are the right and bottom edges, not a width and a height. Picture and texts
// stay at their defaults, so comparing with this also checks that a loaded zone has none.
Zona zona(int32_t l, int32_t t, int32_t d, int32_t b)
{
    Zona z;
    z.esquerra = l, z.dalt = t, z.dreta = d, z.baix = b;
    return z;
}

} // namespace

TEST(QblAntic, Version1)
{
    Entorn e;
    // After the item count, a version 1 item is four keyboard flags, three mouse flags, a time,
    // the reaction and the action text. Nothing follows the items.
    auto c = carregar(e, R"("QUIBOLET1"
2
1,0,0,1, 0,1,0, 2.5, "1 so.wav", "#"
0,0,1,0, 1,0,0, 1, "", "ab{Clic dret}"
)", {}, [](Model& m) { m.modificar_tots_temps = 0; });
    const Model& m = *c.m;
    // Fatal, because the lines below index the items directly. A count of 2 means slots 1 and 2.
    ASSERT_EQ(m.n_items(), 2);
    const ItemExercici& a = m.items[1];
    // The array has eleven slots and the braces name four; the rest are zero, so this also checks
    // that the flags version 1 does not hold are off.
    EXPECT_EQ(a.opcions_teclat, (std::array<int16_t, 11>{1, 0, 0, 1}));
    EXPECT_EQ(a.opcions_ratoli, (std::array<int16_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ(a.temps_be, 2.5f);
    // The space after the leading digit becomes the element separator, and the bare name gets the
    // exercise's folder in front.
    EXPECT_EQ(a.reaccions_be, "1" + r + c.carpeta + "so.wav");
    EXPECT_EQ(a.llista_codis, "HFF"); // "#" is a value here, not a comment
    // What version 1 lacks is as a new item has it.
    EXPECT_EQ(a.temps_accio, 0.f);
    EXPECT_EQ(a.temps_mal, 0.f);
    EXPECT_EQ(a.serie, "");
    EXPECT_EQ(a.estimuls, "");
    EXPECT_EQ(m.items[2].opcions_teclat[2], 1);
    // Each character or braced action becomes one code: a gives H1E, b gives H30 and {Clic dret}
    // gives M01, joined with nothing between them.
    EXPECT_EQ(m.items[2].llista_codis, "H1EH30M01");
    // The hook set this to 0 and the fixture holds no value for it, so the 1 can come from nowhere
    // but the load.
    EXPECT_EQ(m.modificar_tots_temps, 1);
    EXPECT_EQ(m.n_zones(), 0);
}

TEST(QblAntic, Version2)
{
    Entorn e;
    // Version 2 has ten keyboard flags where version 1 had four, and adds two times and the
    // stimulus after the action text.
    auto c = carregar(e, R"("QUIBOLET2"
2
1,0,0,0,1,0,0,0,0,0, 0,0,1, 1, "1 be.wav", "A", 3, 4, "0"
0,0,0,0,0,0,0,0,0,1, 1,0,0, 1.5, "", "{F1}", 5, 6, "1 a.bmp b.wav"
)");
    const Model& m = *c.m;
    ASSERT_EQ(m.n_items(), 2);
    EXPECT_EQ(m.items[1].opcions_teclat[4], 1);
    EXPECT_EQ(m.items[1].opcions_ratoli[2], 1);
    // The capital gives the same code as the small a of the version 1 test: the code stands for
    // the key, not the letter's case.
    EXPECT_EQ(m.items[1].llista_codis, "H1E");
    EXPECT_EQ(m.items[1].temps_accio, 3.f);
    EXPECT_EQ(m.items[1].durada_estimul, 4.f);
    EXPECT_EQ(m.items[1].estimuls, "0"); // too short to be a list
    EXPECT_EQ(m.items[2].opcions_teclat[9], 1);
    EXPECT_EQ(m.items[2].temps_be, 1.5f);
    EXPECT_EQ(m.items[2].llista_codis, "H3B");
    // Every space in the list parts two elements, and each name gets the folder separately.
    EXPECT_EQ(m.items[2].estimuls, "1" + r + c.carpeta + "a.bmp" + r + c.carpeta + "b.wav");
    EXPECT_EQ(m.lletra_exercici.nom, "Arial"); // no general data before version 3
}

TEST(QblAntic, Version3ConvertsTheWordList)
{
    Entorn e;
    // Version 3 items have eleven keyboard flags, a second reaction and a second action text. A
    // line of general values follows the last item, with the word list separated by commas.
    auto c = carregar(e, R"("QUIBOLET3"
2
0,0,0,1,0,0,0,0,0,0,0, 0,0,0, 1, "1 be.wav", "1 mal.wav", "adeu", "{Clic esquerre}#", 2, 3, ""
0,0,0,1,0,0,0,0,0,0,1, 0,0,0, 1, "", "ab", "xhola", "", 2, 3, "0"
255, "Times", 20, -1, 0, 1, "hola,adeu", "sons.pat", 7, 8
)");
    const Model& m = *c.m;
    ASSERT_EQ(m.n_items(), 2);
    EXPECT_EQ(m.items[1].reaccions_mal, "1" + r + c.carpeta + "mal.wav");
    EXPECT_EQ(m.items[2].reaccions_mal, "ab");
    EXPECT_EQ(m.items[2].opcions_teclat[10], 1);
    // The words were looked for in the action texts, which then became codes.
    EXPECT_EQ(m.llista_sons, "1,2");
    // Flags are indexed by the word's place in the list, hola 1 and adeu 2. Item 1 holds "adeu"
    // and gets flag 2; item 2 holds "xhola" and gets flag 1, since a word is found inside a longer
    // text too.
    EXPECT_EQ(m.items[1].veus[2], 1);
    EXPECT_EQ(m.items[1].veus[1], 0);
    EXPECT_EQ(m.items[2].veus[1], 1);
    EXPECT_EQ(m.items[1].llista_codis, "H1EH20H12H16");
    EXPECT_EQ(m.items[1].serie, "M02HFF");
    EXPECT_EQ(m.color_fons, 255);
    EXPECT_EQ(m.lletra_exercici.nom, "Times");
    EXPECT_EQ(m.lletra_exercici.mida, 20);
    EXPECT_EQ(m.lletra_exercici.negreta, -1);
    EXPECT_EQ(m.lletra_exercici.color, 65535); // from version 4
    EXPECT_EQ(m.modus_finestra, 1);
    EXPECT_EQ(m.fitxer_patrons, "sons.pat"); // kept as read, not opened
    EXPECT_TRUE(c.patrons.empty());
    EXPECT_EQ(m.reservat_llarg, 7);
    EXPECT_EQ(m.reservat_enter, 8);
}

// A face name longer than the 31 characters these files hold is cut to them; what follows reads as before.
TEST(QblAntic, AFontNameLongerThanAFaceNameIsCut)
{
    Entorn e;
    std::string nom;
    // Each » takes two bytes in UTF-8 but one, BB, in the file, so the name on disk is a million
    // bytes long and 31 characters are 31 bytes.
    for (int i = 0; i < 1000000; ++i)
        nom += "»";
    auto c = carregar(e, "\"QUIBOLET3\"\n1\n0,0,0,1,0,0,0,0,0,0,0, 0,0,0, 1, \"\", \"\", \"\", \"\", 2, 3, \"\"\n255, \"" +
                             nom + "\", 20, -1, 0, 1, \"hola\", \"sons.pat\", 7, 8\n");
    ASSERT_EQ(c.m->lletra_exercici.nom.size(), 31u);
    EXPECT_EQ(c.m->lletra_exercici.nom, std::string(31, '\xBB'));
    EXPECT_EQ(c.m->lletra_exercici.mida, 20);
    EXPECT_EQ(c.m->modus_finestra, 1);
    EXPECT_EQ(c.m->reservat_enter, 8);
}

TEST(QblAntic, Version4FamilyWordListsJoystickAndInstruction)
{
    Entorn e;
    // Against version 3, the general line gains a text colour before the window mode and a final
    // value of 10 tenths, and the words are separated by ^ instead of a comma.
    auto v4 = carregar(e, R"("QUIBOLET4"
1
0,0,0,1,0,0,0,0,0,0,0, 0,0,0, 1, "1»be.wav", "", "sí", "", 2, 3, ""
255, "Arial", 20, -1, 0, 123, 1, "no^sí", "veus.pat", 7, 8, 10
)");
    EXPECT_EQ(v4.m->items[1].reaccions_be, "1" + r + v4.carpeta + "be.wav");
    EXPECT_EQ(v4.m->lletra_exercici.color, 123);
    EXPECT_EQ(v4.m->llista_sons, "1,2");
    EXPECT_EQ(v4.m->items[1].veus[2], 1);
    EXPECT_EQ(v4.m->items[1].veus[1], 0);
    EXPECT_EQ(v4.m->items[1].llista_codis, "H1FHFF"); // "í" needs a dead key: no single key types it
    EXPECT_EQ(v4.m->fitxer_patrons, v4.carpeta + "veus.pat");
    // Here the pattern file is opened during the load, under its full path, where version 3 just
    // kept the name.
    EXPECT_EQ(v4.patrons, std::vector<std::string>{v4.carpeta + "veus.pat"});
    EXPECT_EQ(v4.m->decimes_reconeixement, 10);
    EXPECT_EQ(v4.m->consigna, "");

    // Version 4_1 appends two values to the general line: the instruction and the total time,
    // which is written as quoted text and read as a number.
    auto v41 = carregar(e, R"("QUIBOLET4_1"
1
0,0,0,1,0,0,0,0,0,0,0, 0,0,0, 1, "", "", "a", "", 2, 3, ""
255, "Arial", 20, -1, 0, 65535, 1, "a", "", 7, 8, 10, "consigna.wav", "45"
)");
    EXPECT_EQ(v41.m->llista_sons, "1");
    EXPECT_EQ(v41.m->items[1].veus[1], 1);
    EXPECT_EQ(v41.m->consigna, v41.carpeta + "consigna.wav");
    EXPECT_EQ(v41.m->temps_total, 45);
    // An empty pattern name opens nothing. The list was cleared at the start of this load, so the
    // file opened by the version 4 load does not show here.
    EXPECT_TRUE(v41.patrons.empty());

    // Version 4_2 puts eight joystick flags and fifteen voice flags between the keyboard and the
    // mouse flags. With voices held as flags, the words stay words and ^ becomes a comma.
    auto v42 = carregar(e, R"("QUIBOLET4_2"
1
0,0,0,1,0,0,0,0,0,0,0, 1,0,0,0,0,0,0,1, 0,1,0,0,0,0,0,0,0,0,0,0,0,0,1, 0,0,0, 1, "", "", "{Joystick Boto 1}{Veu 2}", "{Joystick Botó 4}", 2, 3, ""
255, "Arial", 20, -1, 0, 65535, 1, "hola^adeu", "", 7, 8, 10, "", "45"
)");
    const ItemExercici& it = v42.m->items[1];
    EXPECT_EQ(it.opcions_joystick, (std::array<int16_t, 9>{1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(it.veus[1], 1);
    // The fifteen voice flags of the file fill slots 0 to 14: its second value lands in slot 1,
    // its last in slot 14, and slot 15 stays 0.
    EXPECT_EQ(it.veus[14], 1);
    EXPECT_EQ(it.veus[15], 0);
    // The button is recognised with and without its accent: "Boto 1" gives J01 here and "Botó 4"
    // gives J04 below.
    EXPECT_EQ(it.llista_codis, "J01V02");
    EXPECT_EQ(it.serie, "J04");
    EXPECT_EQ(v42.m->llista_sons, "hola,adeu"); // no word-list conversion
    EXPECT_EQ(v42.m->temps_total, 45);
}

TEST(QblAntic, Versions5And6)
{
    Entorn e;
    // Version 5 adds three sound level values, a fourth mouse flag and the mouse zones to the
    // item, and ends with a zone block: count, design screen, four edges for each zone, next
    // exercise.
    auto v5 = carregar(e, R"("QUIBOLET5"
1
0,0,0,1,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, "1","10","60", 0,0,0,1, "H01H02", 2, "", "", "{a}", "", 3, 4, ""
255, "Arial", 20, -1, 0, 65535, 1, "A^B", "", 7, 8, 10, "PEU_hola", "45", "1", "0", "1", "fons.jpg"
"2", "0","0","800","600", 100,100,300,200, 0,0,800,600, "1"
)", {0, 0, 1600, 1200}, [](Model& m) { m.modificar_tots_temps = 0; });
    const Model& m = *v5.m;
    const ItemExercici& it = m.items[1];
    EXPECT_EQ(it.nivell_so, (std::array<int16_t, 3>{1, 10, 60}));
    // The first level value is 1 in this item and its code list has no level code; in the version
    // 6 load below it is the other way round, and both end at -1.
    EXPECT_EQ(m.estat_nivell_so, -1);
    EXPECT_EQ(it.opcions_ratoli[3], 1);
    EXPECT_EQ(it.zones_ratoli, "H01H02");
    EXPECT_EQ(it.llista_codis, "{a}"); // codes already: no action-text conversion
    EXPECT_EQ(m.llista_sons, "A,B");
    EXPECT_EQ(m.consigna, "PEU_hola");
    EXPECT_EQ(m.modificar_tots_estimul, 1);
    EXPECT_EQ(m.modificar_tots_be, 0);
    EXPECT_EQ(m.modificar_tots_mal, 1);
    EXPECT_EQ(m.fitxer_fons, v5.carpeta + "fons.jpg");
    EXPECT_EQ(m.so_fons, "");
    // Version 5 has no value for this one, unlike the three flags above, so the load sets it and
    // the hook's 0 is gone. From version 6 the file's last general value decides.
    EXPECT_EQ(m.modificar_tots_temps, 1);
    ASSERT_EQ(m.n_zones(), 2);
    // Slot 0 takes the screen the load runs on, not the 800 by 600 design screen the file holds.
    EXPECT_EQ(m.zones[0], zona(0, 0, 1600, 1200));
    EXPECT_EQ(escala_pantalla({0, 0, 1600, 1200}, {0, 0, 800, 600}), 2.0);
    EXPECT_EQ(m.zones[1], zona(200, 200, 600, 400));
    EXPECT_EQ(m.zones[2], zona(0, 0, 1600, 1200));
    // The bare "1" gets no folder, while "next.qbl" in the version 6 load does.
    EXPECT_EQ(m.exercici_seguent, "1");

    auto v6 = carregar(e, R"("QUIBOLET6"
1
0,0,0,1,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, "0","","", 0,0,0,0, "", 2, "", "", "S~þ", "", 3, 4, ""
255, "Arial", 20, -1, 0, 65535, 1, "", "", 7, 8, 10, "", "", "0", "0", "0", "fons.jpg", "música.mid", 0
"1", "0","0","800","600", 10,20,30,40, "next.qbl"
)", {0, 0, 800, 600});
    EXPECT_EQ(v6.m->estat_nivell_so, -1); // the level code in the code list
    EXPECT_EQ(v6.m->items[1].llista_codis, "S~\xFE");
    // The hex escape stops after FA because s is not a hex digit; a name with a letter from a to f
    // there would need the literal split.
    EXPECT_EQ(v6.m->so_fons, v6.carpeta + "m\xFAsica.mid");
    EXPECT_EQ(v6.m->modificar_tots_temps, 0);
    EXPECT_EQ(v6.m->zones[1], zona(10, 20, 30, 40));
    EXPECT_EQ(v6.m->exercici_seguent, v6.carpeta + "next.qbl");

    // With no items the general line follows the count at once. Version 6.1 adds three default
    // times and the sequence number before the background names.
    auto v61 = carregar(e, R"("QUIBOLET6.1"
0
255, "Arial", 20, -1, 0, 65535, 1, "", "", 7, 8, 10, "", "", "0", "0", "0", "5", "2", "1.5", "01", "", "", 1
"0", "0","0","800","600", "2"
)", {0, 0, 800, 600}, [](Model& m) { m.temps_mal_defecte = 9; });
    EXPECT_EQ(v61.m->n_items(), 0);
    EXPECT_EQ(v61.m->temps_accio_defecte, 5.f);
    EXPECT_EQ(v61.m->durada_estimul_defecte, 2.f);
    EXPECT_EQ(v61.m->temps_be_defecte, 1.5f);
    EXPECT_EQ(v61.m->temps_mal_defecte, 9.f); // from version 7
    // The sequence value is rewritten as a plain number: "01" loses its zero here, and the empty
    // value of version 7 below becomes "0".
    EXPECT_EQ(v61.m->sequencial, "1");
    EXPECT_EQ(v61.m->n_zones(), 0);
    EXPECT_EQ(v61.m->exercici_seguent, "2");
}

TEST(QblAntic, Version7Family)
{
    Entorn e;
    // One item shared by the three loads below, whose versions differ after the items and not in
    // them. It adds twelve webcam flags, the webcam zones and a separate time for the wrong
    // reaction.
    const char* item = R"(0,0,0,1,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, "0","","", "0","1","0","0","0","0","0","0","0","0","0","1", 0,0,0,0, "", "W01", 2, 2.5, "", "", "WC1", "", 3, 4, "")";
    auto v7 = carregar(e, std::string(R"("QUIBOLET7"
1
)") + item + R"(
255, "Arial", 20, -1, 0, 65535, 1, "", "", 7, 8, 10, "", "", "0", "0", "0", "5", "2", "1.5", "3", "", "", "", 1
"1", "0","0","800","600", 10,20,30,40, ""
)", {0, 0, 800, 600});
    const ItemExercici& it = v7.m->items[1];
    EXPECT_EQ(it.opcions_webcam, (std::array<int16_t, 13>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(it.zones_webcam, "W01");
    EXPECT_EQ(it.temps_be, 2.f);
    EXPECT_EQ(it.temps_mal, 2.5f);
    EXPECT_EQ(it.llista_codis, "WC1");
    EXPECT_EQ(v7.m->estat_nivell_so, 0);
    EXPECT_EQ(v7.m->temps_mal_defecte, 3.f);
    EXPECT_EQ(v7.m->sequencial, "0");
    EXPECT_EQ(v7.m->modificar_tots_temps, 1);
    EXPECT_EQ(v7.m->zones[1], zona(10, 20, 30, 40));
    EXPECT_EQ(v7.m->exercici_seguent, "");

    // From version 7.1 a text comes between the design screen and the first zone, and each zone's
    // edges are followed by a picture name. That first text must still be consumed, or every later
    // value would be read one place off.
    auto v71 = carregar(e, std::string(R"("QUIBOLET7.1"
1
)") + item + R"(
255, "Arial", 20, -1, 0, 65535, 1, "", "", 7, 8, 10, "", "", "0", "0", "0", "5", "2", "1.5", "3", "", "", "", 0
"2", "0","0","800","600", "dropped", 10,20,30,40, "zona1.bmp", 50,60,70,80, "", "seguent.qbl"
)", {0, 0, 800, 600});
    ASSERT_EQ(v71.m->n_zones(), 2);
    Zona z1 = zona(10, 20, 30, 40);
    z1.imatge = v71.carpeta + "zona1.bmp";
    EXPECT_EQ(v71.m->zones[1], z1);
    EXPECT_EQ(v71.m->zones[2], zona(50, 60, 70, 80));
    EXPECT_EQ(v71.m->exercici_seguent, v71.carpeta + "seguent.qbl");

    // With no zones, the four texts after the design screen are the dropped one, the next exercise
    // and the two sounds version 7.2 adds. Both sounds start filled, so an emptied field differs
    // from one never read.
    auto v72 = carregar(e, std::string(R"("QUIBOLET7.2"
1
)") + item + R"(
255, "Arial", 20, -1, 0, 65535, 1, "", "", 7, 8, 10, "", "", "0", "0", "0", "5", "2", "1.5", "3", "", "", "", 0
"0", "0","0","800","600", "", "", "", "mal.wav"
)", {0, 0, 800, 600}, [](Model& m) { m.so_be = m.so_mal = "/defecte.wav"; });
    EXPECT_EQ(v72.m->so_be, ""); // an empty value empties the field
    EXPECT_EQ(v72.m->so_mal, v72.carpeta + "mal.wav");
}

TEST(QblAntic, ZoneRescale)
{
    Entorn e;
    // No items and two zones: one away from the origin, which shows position and size scaling
    // apart, and one that fills the design screen.
    const char* f = R"("QUIBOLET5"
0
255, "Arial", 20, -1, 0, 65535, 1, "", "", 7, 8, 10, "", "", "0", "0", "0", ""
"2", "0","0","800","600", 100,100,300,200, 0,0,800,600, ""
)";
    // Left and top scale by their own axis, width and height by the smaller ratio. On 1600 by 900
    // the ratios are 2 and 1.5: zone 1 starts at 200, 150 and its 200 by 100 size becomes 300 by
    // 150, giving edges 500 and 300.
    struct Cas { Rectangle pantalla; double escala; Zona z1, z2; } casos[] = {
        {{0, 0, 1600, 1200}, 2.0, zona(200, 200, 600, 400), zona(0, 0, 1600, 1200)},
        {{0, 0, 1600, 900}, 1.5, zona(200, 150, 500, 300), zona(0, 0, 1200, 900)},
        {{0, 0, 800, 600}, 1.0, zona(100, 100, 300, 200), zona(0, 0, 800, 600)},
        // 1366 * 100 / 800 = 170.75 rounds to 171; the sizes scale by the smaller ratio, 1.28.
        {{0, 0, 1366, 768}, 1.28, zona(171, 128, 427, 256), zona(0, 0, 1024, 768)},
    };
    for (const auto& c : casos) {
        auto l = carregar(e, f, c.pantalla);
        EXPECT_DOUBLE_EQ(escala_pantalla(c.pantalla, {0, 0, 800, 600}), c.escala);
        EXPECT_EQ(l.m->zones[1], c.z1) << c.pantalla.dreta;
        EXPECT_EQ(l.m->zones[2], c.z2) << c.pantalla.dreta;
    }
    // A design screen with no width or height: the zones stay as drawn.
    struct Buida { const char* text; Rectangle disseny; } buides[] = {
        {R"("0","0","0","600")", {0, 0, 0, 600}}, {R"("0","0","800","")", {0, 0, 800, 0}}};
    // The r bound here is the design rectangle and hides the separator string of that name. An
    // empty height in the file counts as 0, and a zero side gives scale 1 instead of a division by
    // zero.
    for (const auto& [disseny, r] : buides) {
        auto l = carregar(e, vb::replace(f, R"("0","0","800","600")", disseny), {0, 0, 1600, 900});
        EXPECT_EQ(escala_pantalla({0, 0, 1600, 900}, r), 1.0);
        EXPECT_EQ(l.m->zones[1], zona(100, 100, 300, 200));
    }
    // Products beyond 32 bits end that zone's rescale and leave the next zone alone.
    auto l = carregar(e, vb::replace(f, "100,100,300,200", "2000000,100,2000100,200"), {0, 0, 1600, 1200});
    // 2000000 * 1600 is 3200000000, above the 32-bit limit of 2147483647. The whole zone stays as
    // drawn: its top is still 100, not 200.
    EXPECT_EQ(l.m->zones[1], zona(2000000, 100, 2000100, 200));
    EXPECT_EQ(l.m->zones[2], zona(0, 0, 1600, 1200));
}

TEST(QblAntic, WordListConversion)
{
    Model m;
    // Three slots make two items, since slot 0 is not an exercise item.
    m.items.assign(3, ItemExercici{});
    m.items[1].llista_codis = "holaAdeu";
    m.items[2].llista_codis = "adeu";
    m.llista_sons = "hola,,adeu,Adeu";
    convertir_sons_antics(m);
    EXPECT_EQ(m.llista_sons, "1,2,3,4");
    // The empty second word keeps its number but flags nothing. Matching respects case: "holaAdeu"
    // holds hola, word 1, and Adeu, word 4, but not adeu, word 3.
    EXPECT_EQ(m.items[1].veus, (std::array<int16_t, 16>{0, 1, 0, 0, 1}));
    EXPECT_EQ(m.items[2].veus, (std::array<int16_t, 16>{0, 0, 0, 1, 0}));
    // Fifteen slots: the 16th word and later get neither a flag nor a slot.
    std::string paraules;
    // The closing q keeps one word from being found inside another: without it p1 would match in
    // p15 and set flag 1 as well.
    for (int k = 1; k <= 17; ++k)
        paraules += "p" + std::to_string(k) + "q,";
    m.llista_sons = paraules;
    m.items[1].llista_codis = "p15q p16q p17q";
    // Drops the flags 1 and 4 of the first conversion, so the comparison below shows what this one
    // sets.
    m.items[1].veus = {};
    convertir_sons_antics(m);
    // Places from 10 on are written as one hexadecimal digit, A to F, which ends the list at
    // fifteen.
    EXPECT_EQ(m.llista_sons, "1,2,3,4,5,6,7,8,9,A,B,C,D,E,F");
    EXPECT_EQ(m.items[1].veus, (std::array<int16_t, 16>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(QblAntic, EveryHeaderLoadsAMinimalFile)
{
    Entorn e;
    // The file stops after a count of 0, so the general values and zones of the later versions are
    // missing. The load must still succeed, keep the new exercise's font and show no message.
    for (const char* capcalera : {"QUIBOLET1", "QUIBOLET2", "QUIBOLET3", "QUIBOLET4", "QUIBOLET4_1", "QUIBOLET4_2",
                                  "QUIBOLET5", "QUIBOLET6", "QUIBOLET6.1", "QUIBOLET7", "QUIBOLET7.1",
                                  "QUIBOLET7.2"}) {
        SCOPED_TRACE(capcalera);
        auto l = carregar(e, "\"" + std::string(capcalera) + "\"\n0\n");
        EXPECT_EQ(l.m->n_items(), 0);
        EXPECT_EQ(l.m->lletra_exercici.nom, "Arial");
        EXPECT_TRUE(e.caixes->textos().empty());
    }
    // The readers answer only to their own headers.
    Model m;
    // One reader serves the three calls below. The first two get a header that is not theirs and
    // must leave the 3 unread; the last could not find it and arrive at three items otherwise.
    LectorValors f(std::string("3\r\n"));
    llegir_qbl_v1(m, e.finestra, e.dispositius, f, "QUIBOLET2");
    llegir_qbl_v7(m, e.finestra, e.dispositius, f, "QUIBOLET8.2");
    EXPECT_EQ(m.n_items(), 1);
    llegir_qbl_v5_6(m, e.finestra, e.dispositius, f, "QUIBOLET6.1");
    EXPECT_EQ(m.n_items(), 3);
}

TEST(QblAntic, GarbageAndTruncatedFilesNeverCrash)
{
    Entorn e;
    const std::string cami = e.exercicis + "/brossa.qbl";
    // A fixed seed, and the remainder of the raw output instead of a library distribution, give
    // the same files on every run and platform.
    std::mt19937 atzar(4242);
    const char* capcaleres[] = {"QUIBOLET1", "QUIBOLET2", "QUIBOLET3", "QUIBOLET4", "QUIBOLET4_1", "QUIBOLET4_2",
                                "QUIBOLET5", "QUIBOLET6", "QUIBOLET6.1", "QUIBOLET7", "QUIBOLET7.1", "QUIBOLET7.2"};
    // A well-formed version 7.2 body, cut at every length under each header.
    const std::string cos = fitxer(R"(2
0,0,0,1,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, "1","10","60", "0","1","0","0","0","0","0","0","0","0","0","1", 0,0,0,0, "", "W01", 2, 2.5, "1 a.wav", "1 b.wav", "{Soroll entre 5 10 }", "ab", 3, 4, "1 c.bmp"
0,0,0,1,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, "1","10","60", "0","1","0","0","0","0","0","0","0","0","0","1", 0,0,0,0, "", "W01", 2, 2.5, "", "", "hola", "", 3, 4, ""
255, "Arial", 20, -1, 0, 65535, 1, "hola^adeu", "p.pat", 7, 8, 10, "TEXT_x", "9", "0", "0", "0", "5", "2", "1.5", "3", "", "f.jpg", "s.mid", 0
"2", "0","0","800","600", "x", 10,20,30,40, "z.bmp", 50,60,70,80, "", "", "", "mal.wav"
)");
    for (const char* capcalera : capcaleres) {
        // These files are written straight to disk and not through fitxer, so the header line
        // brings its own CR LF.
        const std::string cap = "\"" + std::string(capcalera) + "\"\r\n";
        // The cuts fall at 0, 7, 14 and so on, each loaded into a fresh model; at 0 the file is
        // the header line alone.
        for (std::size_t n = 0; n <= cos.size(); n += 7) {
            escriure_fitxer(cami, cap + cos.substr(0, n));
            auto m = std::make_unique<Model>();
            nou_exercici(*m, e.finestra, e.dispositius);
            // The result is not checked, because a cut file may load or fail. What counts is that
            // the call returns and leaves a usable zone count.
            llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, cami);
            ASSERT_GE(m->n_zones(), 0);
        }
    }
    // Random bytes behind each header, and huge or negative counts.
    for (int k = 0; k < 240; ++k) {
        // The 12 must match the number of headers in the array, or the index runs past its end or
        // skips some. With 240 rounds each header gets 20 random files.
        std::string dades = "\"" + std::string(capcaleres[k % 12]) + "\"\r\n";
        const int n = static_cast<int>(atzar() % 2000);
        for (int j = 0; j < n; ++j) {
            // The characters lean to those the format gives a meaning, such as quotes, commas,
            // digits and line ends, so that the noise gets past the first value more often. The -
            // 1 leaves out the literal's closing zero byte.
            const char alfabet[] = "0123456789-.,\"\r\n {}#\xBB\xB1|E+abcSH^";
            dades += alfabet[atzar() % (sizeof alfabet - 1)];
        }
        escriure_fitxer(cami, dades);
        auto m = std::make_unique<Model>();
        nou_exercici(*m, e.finestra, e.dispositius);
        llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, cami);
        EXPECT_LE(m->n_items(), 32767);
    }
    // The two neighbouring literals join into one text, so there are three cases, each tried under
    // two headers. 32767 is the largest value of a signed 16-bit number.
    for (const char* cas : {"32767\r\n", "-5\r\n", "0\r\n255,\"A\",1,1,1,1,1,\"\",\"\",1,1,1,\"\",\"\",\"\",\"\",\"\","
                                                    "\"\",\"\",\"\",\"\",\"\",\"\",\"\",0,\"32767\",\"0\",\"0\",\"1\",\"1\""}) {
        for (const char* capcalera : {"QUIBOLET4_2", "QUIBOLET7.1"}) {
            escriure_fitxer(cami, "\"" + std::string(capcalera) + "\"\r\n" + cas);
            auto m = std::make_unique<Model>();
            nou_exercici(*m, e.finestra, e.dispositius);
            // A negative count cannot be read: the load fails and the model is the new exercise.
            EXPECT_EQ(llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, cami), std::string(cas) != "-5\r\n");
            EXPECT_LE(m->n_items(), 32767);
        }
    }
}

TEST(QblAntic, AnOldFileSavedAsCurrentReadsBackTheSame)
{
    Entorn e;
    // Every header over the same values; a fractional and a huge sequence number among them.
    const std::string cos = R"(1
0,0,0,1,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0, 0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, "1","10","60", "0","1","0","0","0","0","0","0","0","0","0","1", 0,0,0,0, "", "W01", 2, 2.5, "1 a.wav", "1 b.wav", "{Soroll entre 5 10 }ab", "{Zona 3}", 3, 4, "1 c.bmp d.wav"
255, "Arial", 20, -1, 0, 65535, 1, "hola^adeu", "", 7, 8, 10, "PEU_x", "9", "0", "0", "0", "5", "2", "1.5", "3", "SEQ", "f.jpg", "s.mid", 0
"2", "0","0","800","600", "x", 10,20,30,40, "z.bmp", 50,60,70,80, "", "", "", "mal.wav"
)";
    for (const char* seq : {"0.5", "5E+96", "007"})
        for (const char* capcalera : {"QUIBOLET1", "QUIBOLET2", "QUIBOLET3", "QUIBOLET4", "QUIBOLET4_1",
                                      "QUIBOLET4_2", "QUIBOLET5", "QUIBOLET6", "QUIBOLET6.1", "QUIBOLET7",
                                      "QUIBOLET7.1", "QUIBOLET7.2"}) {
            SCOPED_TRACE(std::string(capcalera) + " " + seq);
            auto l = carregar(e, "\"" + std::string(capcalera) + "\"\n" + vb::replace(cos, "SEQ", seq));
            const std::string a = e.exercicis + "/a.qbl", b = e.exercicis + "/b.qbl";
            ASSERT_TRUE(desar_qbl(*l.m, e.finestra, e.serveis, a, carpeta_treball()));
            // A second model, reset like the first, so that nothing reaches file b except through
            // file a.
            auto m2 = std::make_unique<Model>();
            nou_exercici(*m2, e.finestra, e.dispositius);
            ASSERT_TRUE(llegir_qbl(*m2, e.finestra, e.dispositius, e.serveis, a));
            ASSERT_TRUE(desar_qbl(*m2, e.finestra, e.serveis, b, carpeta_treball()));
            // The first save is compared with the second and not with the fixture, whose format is
            // older. Equal bytes mean that whatever the load normalised, such as a sequence of
            // "007", was settled by the first save.
            EXPECT_EQ(llegir_fitxer(a), llegir_fitxer(b));
        }
}
