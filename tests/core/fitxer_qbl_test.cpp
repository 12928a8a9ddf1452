/*
 * Saves exercises to .qbl files, loads them back, and checks the bytes on disk, the model, the
 * message boxes, the window title and the current folder. A test typically builds an Entorn, which
 * holds the model, folders, window, devices and services, and resets the model with nou_exercici.
 * Then desar_qbl writes the file and llegir_qbl reads it into a second model made by model_nou,
 * which comparar can match field by field with the first. The rejection tests write files by hand
 * and check what a refused load or save leaves behind. The language behind idioma() and the
 * process's current folder are shared state, so some tests set them before the calls that depend
 * on them.
 */
#include "core/fitxer_qbl.h"
#include "core/fitxer_avisos.h"
#include "core/fitxer_rfid.h"
#include "core/fitxer_valors.h"
#include "platform/ini.h"
#include "text/vbtext.h"

#include "core/exercici_prova.h"
#include "support/disc_ple.h"
#include "support/finestra_exercici_gravada.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <sys/stat.h>

using prova::Entorn;
using prova::linies;
using prova::llegir_fitxer;
using prova::escriure_fitxer;

namespace {

// Everything the file keeps, compared field by field, with a name for the failure message.
void comparar(const Model& a, const Model& b)
{
    // A fatal assertion in a helper returns from the helper only, so the calling test goes on
    // after it. It is fatal here because the loop below indexes both item lists with a's count.
    ASSERT_EQ(a.n_items(), b.n_items());
    // Items count from 1: slot 0 of the list is skipped, and the last index equals n_items().
    for (int i = 1; i <= a.n_items(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        const ItemExercici &x = a.items[static_cast<std::size_t>(i)], &y = b.items[static_cast<std::size_t>(i)];
        EXPECT_EQ(x.opcions_teclat, y.opcions_teclat);
        EXPECT_EQ(x.opcions_ratoli, y.opcions_ratoli);
        EXPECT_EQ(x.zones_ratoli, y.zones_ratoli);
        EXPECT_EQ(x.llista_codis, y.llista_codis);
        EXPECT_EQ(x.serie, y.serie);
        for (std::size_t k = 0; k < 8; ++k)
            EXPECT_EQ(x.opcions_joystick[k], y.opcions_joystick[k]);
        for (std::size_t k = 0; k < 12; ++k)
            EXPECT_EQ(x.opcions_webcam[k], y.opcions_webcam[k]);
        EXPECT_EQ(x.zones_webcam, y.zones_webcam);
        EXPECT_EQ(x.nivell_so, y.nivell_so);
        // The sound slots run from 1 to 15, and slot 0 is left out of the comparison.
        for (std::size_t k = 1; k < 16; ++k)
            EXPECT_EQ(x.veus[k], y.veus[k]) << "slot " << k;
        EXPECT_EQ(x.targetes, y.targetes);
        EXPECT_EQ(x.zones_escaneig, y.zones_escaneig);
        EXPECT_EQ(x.reservat, y.reservat);
        EXPECT_EQ(x.estimuls, y.estimuls);
        EXPECT_EQ(x.reaccions_be, y.reaccions_be);
        EXPECT_EQ(x.reaccions_mal, y.reaccions_mal);
        EXPECT_EQ(x.temps_be, y.temps_be);
        EXPECT_EQ(x.temps_mal, y.temps_mal);
        EXPECT_EQ(x.temps_accio, y.temps_accio);
        EXPECT_EQ(x.durada_estimul, y.durada_estimul);
    }
    // The fields that belong to the session or to the settings stay out of this list:
    // fitxer_actual, carpeta_actual, modificat and the home values. Tests that care about them
    // check them on their own.
    EXPECT_EQ(a.color_fons, b.color_fons);
    EXPECT_EQ(a.lletra_exercici, b.lletra_exercici);
    EXPECT_EQ(a.modus_finestra, b.modus_finestra);
    EXPECT_EQ(a.llista_sons, b.llista_sons);
    EXPECT_EQ(a.fitxer_patrons, b.fitxer_patrons);
    EXPECT_EQ(a.reservat_llarg, b.reservat_llarg);
    EXPECT_EQ(a.reservat_enter, b.reservat_enter);
    EXPECT_EQ(a.decimes_reconeixement, b.decimes_reconeixement);
    EXPECT_EQ(a.consigna, b.consigna);
    EXPECT_EQ(a.temps_consigna, b.temps_consigna);
    EXPECT_EQ(a.consigna_estimul, b.consigna_estimul);
    EXPECT_EQ(a.temps_total, b.temps_total);
    EXPECT_EQ(a.modificar_tots_estimul, b.modificar_tots_estimul);
    EXPECT_EQ(a.modificar_tots_be, b.modificar_tots_be);
    EXPECT_EQ(a.modificar_tots_mal, b.modificar_tots_mal);
    EXPECT_EQ(a.temps_accio_defecte, b.temps_accio_defecte);
    EXPECT_EQ(a.durada_estimul_defecte, b.durada_estimul_defecte);
    EXPECT_EQ(a.temps_be_defecte, b.temps_be_defecte);
    EXPECT_EQ(a.temps_mal_defecte, b.temps_mal_defecte);
    EXPECT_EQ(a.sequencial, b.sequencial);
    EXPECT_EQ(a.fitxer_fons, b.fitxer_fons);
    EXPECT_EQ(a.ajust_fons, b.ajust_fons);
    EXPECT_EQ(a.so_fons, b.so_fons);
    EXPECT_EQ(a.modificar_tots_temps, b.modificar_tots_temps);
    ASSERT_EQ(a.n_zones(), b.n_zones());
    // Unlike the items, the zones are compared from 0, so n_zones() zones mean n_zones() + 1
    // entries.
    for (int z = 0; z <= a.n_zones(); ++z) {
        SCOPED_TRACE("zona " + std::to_string(z));
        const Zona &x = a.zones[static_cast<std::size_t>(z)], &y = b.zones[static_cast<std::size_t>(z)];
        EXPECT_EQ(x.esquerra, y.esquerra);
        EXPECT_EQ(x.dalt, y.dalt);
        EXPECT_EQ(x.dreta, y.dreta);
        EXPECT_EQ(x.baix, y.baix);
        // Zone 0 is compared by its rectangle alone; image, sound and text are compared from zone
        // 1 on.
        if (z > 0) {
            EXPECT_EQ(x.imatge, y.imatge);
            EXPECT_EQ(x.so, y.so);
            EXPECT_EQ(x.text, y.text);
        }
    }
    EXPECT_EQ(a.exercici_seguent, b.exercici_seguent);
    EXPECT_EQ(a.so_be, b.so_be);
    EXPECT_EQ(a.so_mal, b.so_mal);
    EXPECT_EQ(a.n_targetes, b.n_targetes);
    EXPECT_EQ(a.fitxer_targetes, b.fitxer_targetes);
    EXPECT_EQ(a.targetes_rfid, b.targetes_rfid);
}

// A second model in the same environment, reset as every caller but the undo does before a load.
std::unique_ptr<Model> model_nou(Entorn& e)
{
    auto m = std::make_unique<Model>();
    // The new model shares the window and devices of e, so whatever a later load does to them
    // lands in the same records the test inspects.
    nou_exercici(*m, e.finestra, e.dispositius);
    return m;
}

} // namespace

// Pins the format byte by byte, so a change made alike to writer and reader, which a round trip
// would let through, still fails here.
TEST(FitxerQbl, NewExerciseSavesTheFormatsExactBytes)
{
    Entorn e;
    nou_exercici(*e.m, e.finestra, e.dispositius);
    const std::string cami = e.exercicis + "/nou.qbl";
    ASSERT_TRUE(desar_qbl(*e.m, e.finestra, e.serveis, cami, e.exercicis));
    // Written out from the format's table: header, count, one item of 67 values, the general data, zone 0.
    std::vector<std::string> esperat = {"\"QUIBOLET8.2\"", "1"};
    // An item is 67 values: these 53 zeros and the 14 values of the next loop.
    for (int k = 0; k < 53; ++k)
        esperat.push_back("0");
    // Texts are written in quotes even when empty and numbers are written bare, so the two kinds
    // of empty value differ in the bytes.
    for (const char* v : {"\"\"", "\"\"", "1", "1", "\"\"", "\"\"", "\"\"", "\"\"", "5", "0", "\"\"", "\"\"", "\"\"", "\"\""})
        esperat.push_back(v);
    for (const char* v : {"0", "\"Arial\"", "24", "-1", "0", "65535", "0", "\"\"", "\"\"", "0", "0", "0", "\"\"",
                          "4", "0", "0", "0", "0", "0", "5", "0", "1", "1", "\"0\"", "\"\"", "0", "\"\"", "1",
                          "0", "0", "0", "800", "600", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"\"", "\"HOME\"",
                          "\"\"", "\"\"", "0", "\"\""})
        esperat.push_back(v);
    // Counts the table itself before it is used. The 113 values are 2 for header and count, 67 for
    // the item, 28 general values, 1 zone count, 7 for zone 0 and 8 closing values; 39 is the sum
    // of the parts that do not repeat (2 + 28 + 1 + 8).
    ASSERT_EQ(esperat.size(), 39u + 67u + 7u);
    std::string bytes;
    // Each value has a line of its own ending in CR LF, the last one included, so the file ends
    // with a line break.
    for (const auto& l : esperat)
        bytes += l + "\r\n";
    EXPECT_EQ(llegir_fitxer(cami), bytes);
    // A successful save also makes the path the current file, its folder (with a closing slash)
    // the current folder, and puts the path in the window title.
    EXPECT_EQ(e.m->fitxer_actual, cami);
    EXPECT_EQ(e.m->carpeta_actual, e.exercicis + "/");
    EXPECT_EQ(e.finestra.titols.back(), "QUIBOLET - " + cami);
}

// The parameter is the user's language as idioma() takes it.
class RoundTrip : public ::testing::TestWithParam<std::string> {};

// Runs once per language. The file must come out in Catalan and the model must come back in the
// user's language, so the keywords are translated in both directions on the way.
TEST_P(RoundTrip, RichExerciseReadsBackFieldForField)
{
    Entorn e;
    // Set before the model is filled, because the reactions in memory carry keywords of the user's
    // language and are compared with the loaded ones at the end.
    idioma() = GetParam();
    nou_exercici(*e.m, e.finestra, e.dispositius);
    prova::omplir_ric(*e.m, e.exercicis);
    // Saved from another folder: references are stored relative to the file's own folder all the same.
    QDir::setCurrent(cp1252::a_qstring(e.programa));
    const std::string cami = e.exercicis + "/ric.qbl";
    ASSERT_TRUE(desar_qbl(*e.m, e.finestra, e.serveis, cami, e.exercicis))
        << (e.caixes->textos().empty() ? "" : e.caixes->textos()[0]);
    // Checked before the load, so that a message box found later can only come from the load.
    ASSERT_TRUE(e.caixes->textos().empty());

    // The value count follows from the fixed part plus 67 per item and 7 per zone, zone 0
    // included: 39 + 201 + 21 = 261 for three items and two zones besides zone 0.
    const std::string dades = llegir_fitxer(cami);
    EXPECT_EQ(linies(dades).size(), 39u + 67u * 3u + 7u * 3u);
    // The file keeps Catalan keywords and relative names whatever the user's language.
    EXPECT_NE(dades.find("\"1\xBB" "FONT_Arial 24 -1 0\xBB" "be.wav\""), std::string::npos);
    // The literal can run on after \xBB here because G is no hexadecimal digit. The check above
    // has to break its literal before FONT, whose F would otherwise be taken into the escape.
    EXPECT_NE(dades.find("CFONT_255\xBBGFONS_fons.bmp___|mal.wav \""), std::string::npos);
    // The exercise folder must not occur in any value: one reference left absolute would be enough
    // to fail this.
    EXPECT_EQ(dades.find(e.exercicis), std::string::npos);
    EXPECT_TRUE(QFileInfo::exists(cp1252::a_qstring(e.exercicis + "/targetes.rfi")));

    auto llegit = model_nou(e);
    ASSERT_TRUE(llegir_qbl(*llegit, e.finestra, e.dispositius, e.serveis, cami));
    EXPECT_TRUE(e.caixes->textos().empty());
    comparar(*e.m, *llegit);
    // Memory holds the user's keywords.
    EXPECT_EQ(vb::instr(llegit->items[1].reaccions_be, cp1252::majuscules(missatge(62)) + "_"), 3);
    // These three flags are not among the fields of comparar, so they are checked apart; -1 stands
    // for set.
    EXPECT_EQ(llegit->estat_nivell_so, -1);
    EXPECT_EQ(llegit->us_escaneig, -1);
    EXPECT_EQ(llegit->us_rfid, -1);
    EXPECT_EQ(llegit->fitxer_actual, cami);
    // The process was moved to the program's folder before the save, so finding it in the
    // exercise's folder shows that it followed the file.
    EXPECT_EQ(prova::bytes(QDir::currentPath()), e.exercicis);
}

// The index serves as the test name because GoogleTest accepts only ASCII letters, digits and
// underscores there, which the \xF1 of the second language would break.
INSTANTIATE_TEST_SUITE_P(Idiomes, RoundTrip,
                         ::testing::Values(std::string("catala"), std::string("espa\xF1ol"), std::string("galego")),
                         [](const auto& info) { return std::to_string(info.index); });

// Decides by the header alone what happens to a file: a version above 8.2 gives message 46, an
// unrecognised header gives message 45, and an older known version is read. Lines beginning with
// "#" are skipped, both before the header and between the header and the count.
TEST(FitxerQbl, HeadersTable)
{
    // Each refused case with a QUIBOLET or EXERCICI header has a count of 2 behind it, so n_items
    // tells how far the reader went: 1 is the reset model untouched, 2 would mean that the count
    // was taken from a file that had to be refused.
    struct Cas {
        std::string contingut;
        int missatge; // 0 = none
        bool llegit;
        int16_t n_items; // after the load, from a reset model (1)
    } casos[] = {
        {"\"QUIBOLET9\"\r\n2\r\n", 46, false, 1},
        {"\"QUIBOLET8.3\"\r\n2\r\n", 46, false, 1},
        {"\"QUIBOLET3.5\"\r\n2\r\n", 45, false, 1}, // a version between ours: nothing read, and said
        {"\xEF\xBB\xBF\"QUIBOLET8.2\"\r\n2\r\n", 45, false, 1}, // a UTF-8 byte-order mark before the header
        {"\"QUIBOLET5\"\r\n2\r\n", 0, true, 2},    // an older version goes to its own reader
        {"\"EXERCICI\"\r\n2\r\n", 45, false, 1},
        {"garbage", 45, false, 1},
        {"", 45, false, 1},
        {"\"#un comentari\"\r\n\"#i un altre\"\r\n\"QUIBOLET8.2\"\r\n\"#\"\r\n2\r\n", 0, true, 2},
        {"\"QUIBOLET8\"\r\n0\r\n", 0, true, 0},
        {"\"QUIBOLET8.1\"\r\n3\r\n", 0, true, 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contingut);
        // A fresh environment per case keeps the message boxes of one row from being counted in
        // the next.
        Entorn e;
        nou_exercici(*e.m, e.finestra, e.dispositius);
        const std::string cami = e.exercicis + "/h.qbl";
        escriure_fitxer(cami, c.contingut);
        EXPECT_EQ(llegir_qbl(*e.m, e.finestra, e.dispositius, e.serveis, cami), c.llegit);
        EXPECT_EQ(e.m->n_items(), c.n_items);
        // The row decides which half applies: a refused file gives exactly one box, with the
        // message, a carriage return and the path, while an accepted one gives no box and becomes
        // the current file.
        if (c.missatge) {
            ASSERT_EQ(e.caixes->textos().size(), 1u);
            EXPECT_EQ(e.caixes->textos()[0], missatge(c.missatge) + "\r" + cami);
            // The file that could not be read is not the current one: a later save cannot overwrite it.
            EXPECT_EQ(e.m->fitxer_actual, "");
            EXPECT_EQ(e.m->carpeta_actual, "");
        } else {
            EXPECT_TRUE(e.caixes->textos().empty());
            EXPECT_EQ(e.m->fitxer_actual, cami);
        }
    }
    // A missing file is told as not found, by its name, in the user's language (message 45 is for files that are
    // there and can't be read).
    Entorn e;
    const std::string absent = e.exercicis + "/cap.qbl";
    // The expected texts are spelled out, not fetched with missatge(), so the wording itself is
    // checked in each language.
    const struct {
        const std::string& idioma;
        const char* text;
    } llengues[] = {{idioma_catala, "No s'ha trobat el fitxer"},
                    {idioma_espanyol, "No se ha encontrado el fichero"},
                    {idioma_galego, "Non se atopou o ficheiro"}};
    for (const auto& l : llengues) {
        idioma() = l.idioma;
        // One environment serves all three languages, so the boxes are emptied before each load
        // for the count of one to hold.
        e.caixes->mostrades.clear();
        EXPECT_FALSE(llegir_qbl(*e.m, e.finestra, e.dispositius, e.serveis, absent));
        ASSERT_EQ(e.caixes->textos().size(), 1u);
        EXPECT_EQ(e.caixes->textos()[0], std::string(l.text) + "\r" + absent);
    }
    // The language outlives this test, so Catalan is put back for whatever runs next in the
    // process.
    idioma() = idioma_catala;
}

// An exercise that a text editor saved again with a UTF-8 byte-order mark in front: the load reads nothing, tells
// which file could not be read, and leaves the new exercise, with no file a save could overwrite.
TEST(FitxerQbl, AByteOrderMarkIsToldAndLeavesTheNewExercise)
{
    Entorn e;
    const std::string cami = e.exercicis + "/marca.qbl";
    {
        // The writing model lives only in this block; what is compared further down comes from the
        // load alone.
        auto escrit = model_nou(e);
        prova::omplir_ric(*escrit, e.exercicis, 4, 3);
        ASSERT_TRUE(desar_qbl(*escrit, e.finestra, e.serveis, cami, e.exercicis));
    }
    // Puts three bytes in front of a file that is otherwise complete and valid, so nothing but the
    // mark can be the reason for the refusal.
    const std::string dades = "\xEF\xBB\xBF" + llegir_fitxer(cami);
    escriure_fitxer(cami, dades);

    // As the file menu opens it: the model reset first.
    auto m = model_nou(e);
    e.caixes->mostrades.clear();
    EXPECT_FALSE(llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, cami));

    ASSERT_EQ(e.caixes->textos().size(), 1u);
    EXPECT_EQ(e.caixes->textos()[0], "El programa no pot reconèixer correctament les dades del fitxer\r"_cp + cami);
    EXPECT_EQ(e.caixes->mostrades[0].icona, Caixes::Icona::critica);
    // A second new exercise is the yardstick: the refused load must leave the first one equal to
    // it in each field comparar looks at.
    auto nou = model_nou(e);
    comparar(*m, *nou);
    EXPECT_EQ(m->fitxer_actual, "");
    EXPECT_EQ(m->carpeta_actual, "");
    EXPECT_EQ(llegir_fitxer(cami), dades);
}

// llegir_qbl reads the header itself and then hands an older version to the reader given as its
// last argument, together with the header text and the open stream.
TEST(FitxerQbl, OlderVersionsGoToTheirReader)
{
    Entorn e;
    // Writes down the header it was handed and the value after it.
    struct Lector : LectorQblAntic {
        void llegir(Model&, const FinestraExercici&, DispositiusExercici&, LectorValors& f,
                    const std::string& capcalera) const override
        {
            // The stream must stand just after the header, so the first value read here is the 7
            // of the file. A stream still at the start would give the header again and
            // "QUIBOLET4_2/QUIBOLET4_2" in vist.
            std::string seguent;
            llegir_valor(f, seguent);
            vist = capcalera + "/" + seguent;
        }
        // Mutable because the overridden method is const and still has to record what it saw.
        mutable std::string vist;
    } lector;
    escriure_fitxer(e.exercicis + "/v.qbl", "\"QUIBOLET4_2\"\r\n7\r\n");
    EXPECT_TRUE(llegir_qbl(*e.m, e.finestra, e.dispositius, e.serveis, e.exercicis + "/v.qbl", lector));
    EXPECT_EQ(lector.vist, "QUIBOLET4_2/7");
}

// Follows the home values through their sources: the exercise file stores none, so the folder's
// _projecte.ini is asked first and the program's quibolet.ini after it.
TEST(FitxerQbl, QuotedPathServerBroadcastAndHomeFallback)
{
    Entorn e;
    nou_exercici(*e.m, e.finestra, e.dispositius);
    const std::string cami = e.exercicis + "/ex.qbl";
    ASSERT_TRUE(desar_qbl(*e.m, e.finestra, e.serveis, cami, e.exercicis));
    // The project's own settings file gives the home values; the program's is the last resort.
    ASSERT_TRUE(ini::escriure(e.exercicis + "/_projecte.ini", "inici", "home_accio", "T41"));
    ASSERT_TRUE(ini::escriure(e.exercicis + "/_projecte.ini", "inici", "home_fitxer", "casa.qbl"));
    // A different value from the project's T41, so the result tells which of the two files was
    // used.
    ASSERT_TRUE(ini::escriure(e.programa + "/quibolet.ini", "inici", "home_accio", "T42"));

    auto m = model_nou(e);
    m->temps_consigna = 0;
    // Forgets what the devices recorded up to here, so that the list compared below holds this
    // load's single call.
    e.dispositius.carregats.clear();
    // The quotes around the path are accepted and removed: fitxer_actual and carpeta_actual come
    // out without them.
    ASSERT_TRUE(llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, "\"" + cami + "\""));
    EXPECT_EQ(m->fitxer_actual, cami);
    EXPECT_EQ(m->carpeta_actual, e.exercicis + "/");
    // The devices hear of the folder (the network server tells its stations).
    EXPECT_EQ(e.dispositius.carregats, std::vector<std::string>{e.exercicis + "/"});
    EXPECT_EQ(m->home_accio, "T41");
    // The settings hold a bare file name, and the load completes it with the exercise's folder.
    EXPECT_EQ(m->home_fitxer, e.exercicis + "/casa.qbl");

    // With the project's file gone the same exercise falls back to T42. The program's settings
    // name no home file, so home_fitxer stays empty.
    QFile::remove(cp1252::a_qstring(e.exercicis + "/_projecte.ini"));
    auto m2 = model_nou(e);
    ASSERT_TRUE(llegir_qbl(*m2, e.finestra, e.dispositius, e.serveis, cami));
    EXPECT_EQ(m2->home_accio, "T42");
    EXPECT_EQ(m2->home_fitxer, "");
}

// Covers the values that do not come back as they were saved, which is why this test compares them
// one by one and does not call comparar.
TEST(FitxerQbl, StoredValuesTheLoaderAdjusts)
{
    Entorn e;
    nou_exercici(*e.m, e.finestra, e.dispositius);
    // Written after e.m was reset, so the exercise is saved with an empty so_be and the setting
    // can only show up through the new model and the load.
    ASSERT_TRUE(ini::escriure(e.programa + "/quibolet.ini", "inici", "so_be", "be.wav"));
    e.m->temps_consigna = 0;     // a 0 cannot survive a load: it reads as 4
    e.m->exercici_seguent = "2"; // a number stays a number
    // The text is taken as a number on its way through the file and loses its leading zeros: "007"
    // becomes "7".
    e.m->sequencial = "007";
    e.m->home_accio = "T41";     // home values are written empty
    e.m->home_fitxer = e.exercicis + "/casa.qbl";
    const std::string cami = e.exercicis + "/ex.qbl";
    ASSERT_TRUE(desar_qbl(*e.m, e.finestra, e.serveis, cami, e.exercicis));
    auto m = model_nou(e);
    ASSERT_TRUE(llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, cami));
    EXPECT_EQ(m->temps_consigna, 4);
    EXPECT_EQ(m->exercici_seguent, "2");
    EXPECT_EQ(m->sequencial, "7");
    EXPECT_EQ(m->home_accio, "");
    EXPECT_EQ(m->home_fitxer, "");
    EXPECT_EQ(m->so_be, e.programa + "/be.wav"); // stored empty: the installation's default comes back
    const auto l = linies(llegir_fitxer(cami));
    // Counted from the end, the file closes with "HOME", the home action, the home file, the
    // number of cards and the card file. The two home values are therefore the fourth and third
    // lines from the last.
    EXPECT_EQ(l[l.size() - 5], "\"HOME\"");
    EXPECT_EQ(l[l.size() - 4], "\"\"");
    EXPECT_EQ(l[l.size() - 3], "\"\"");
}

// Order matters in the load: the sound list stored in the file has to be in the model before the
// pattern set is opened, because opening it replaces that list.
TEST(FitxerQbl, PatternSetOpensThroughTheDevices)
{
    Entorn e;
    nou_exercici(*e.m, e.finestra, e.dispositius);
    e.m->fitxer_patrons = e.exercicis + "/sons.pat";
    e.m->llista_sons = "1,2,";
    ASSERT_TRUE(desar_qbl(*e.m, e.finestra, e.serveis, e.exercicis + "/ex.qbl", e.exercicis));
    auto m = model_nou(e);
    // The recogniser names the pattern set's sounds in the model as it opens it: the load keeps them.
    struct PosaSons : prova::DispositiusExerciciGravats {
        // Must point at the model being loaded before llegir_qbl runs, since obrir_patrons writes
        // through it without a check.
        Model* model = nullptr;
        bool obrir_patrons(const std::string& cami) override
        {
            // Differs from the stored "1,2,", so a load that assigned the stored list after this
            // call would show at the end of the test.
            model->llista_sons = "hola,adeu";
            return DispositiusExerciciGravats::obrir_patrons(cami);
        }
    } dispositius;
    dispositius.model = m.get();
    ASSERT_TRUE(llegir_qbl(*m, prova::cap_finestra(), dispositius, e.serveis, e.exercicis + "/ex.qbl"));
    // The devices get the full path, with the exercise's folder in front.
    EXPECT_EQ(dispositius.patrons, std::vector<std::string>{e.exercicis + "/sons.pat"});
    EXPECT_EQ(m->llista_sons, "hola,adeu");
    // The index passes header and count (2), the only item (67) and seven general values: the
    // background colour, five values of the font and the window mode. The list's commas are
    // written as "^", so "1,2," becomes "1^2^".
    EXPECT_EQ(prova::linies(llegir_fitxer(e.exercicis + "/ex.qbl"))[2 + 67 + 7], "\"1^2^\"");
}

// ------------------------------------------------------------------------------------------ what a save or load must never lose

TEST(FitxerQbl, UndoCopyKeepsTheExerciseFolderAndItsCards)
{
    Entorn e;
    nou_exercici(*e.m, e.finestra, e.dispositius);
    prova::omplir_ric(*e.m, e.exercicis, 2, 1);
    // The model is made to look like an opened exercise with pending changes, which is the state
    // an undo copy must not disturb.
    e.m->fitxer_actual = e.exercicis + "/ex.qbl";
    e.m->carpeta_actual = e.exercicis + "/";
    e.m->modificat = -1;
    // The list of titles may still be empty, and back() on an empty vector is undefined, hence the
    // test before it here and again after the save.
    const std::string abans_titols = e.finestra.titols.empty() ? "" : e.finestra.titols.back();

    ASSERT_TRUE(desar_qbl(*e.m, e.finestra, e.serveis, copia_desfer(), e.exercicis));
    EXPECT_EQ(e.m->fitxer_actual, e.exercicis + "/ex.qbl");
    EXPECT_EQ(e.m->targetes_modificades, -1);                     // rfi.tmp is no card file of the exercise
    EXPECT_FALSE(QFileInfo::exists(cp1252::a_qstring(e.exercicis + "/targetes.rfi")));
    // The cards do go to disk, but to the undo's own file, so that undo can bring them back
    // without touching the exercise's targetes.rfi.
    EXPECT_NE(llegir_fitxer(targetes_desfer()).find("\"0000FF=2\""), std::string::npos);
    EXPECT_EQ((e.finestra.titols.empty() ? "" : e.finestra.titols.back()), abans_titols);

    Model original = *e.m;
    // An editing step, then undo over the current model.
    e.m->items[1].estimuls.clear();
    // The cards are changed as well as the item, so the comparison after the undo also covers the
    // values that come from the undo's card file.
    e.m->n_targetes = 1;
    e.m->targetes_rfid = "#X=1#";
    ASSERT_TRUE(llegir_qbl(*e.m, e.finestra, e.dispositius, e.serveis, copia_desfer()));
    comparar(original, *e.m);
    // The undo copy must not become the current file: a later save has to go to ex.qbl. The
    // pending-changes mark also survives, since the exercise on disk is still the old one.
    EXPECT_EQ(e.m->fitxer_actual, e.exercicis + "/ex.qbl");
    EXPECT_EQ(e.m->carpeta_actual, e.exercicis + "/");
    EXPECT_EQ(e.m->modificat, -1);
    EXPECT_EQ(prova::bytes(QDir::currentPath()), e.exercicis);
}

// An exercise with cards but no card file yet gets one named after its own path: primer.qbl gives
// primer.rfi in the same folder.
TEST(FitxerQbl, FirstSaveWithCardsNamesTheCardFileAfterThePath)
{
    Entorn e;
    nou_exercici(*e.m, e.finestra, e.dispositius);
    e.m->n_targetes = 1;
    e.m->targetes_rfid = "#AB12=1#";
    // The card file is written only when this flag is set, and a successful write sets it back to
    // 0.
    e.m->targetes_modificades = -1;
    ASSERT_TRUE(desar_qbl(*e.m, e.finestra, e.serveis, e.exercicis + "/primer.qbl", e.exercicis));
    EXPECT_EQ(e.m->fitxer_targetes, e.exercicis + "/primer.rfi");
    // In memory the cards stand between "#" signs; in the file they follow a header and a count,
    // one quoted value per card, so "#AB12=1#" becomes the count 1 and the line "AB12=1".
    EXPECT_EQ(llegir_fitxer(e.exercicis + "/primer.rfi"), "\"QUIBOLET_RFID8.2\"\r\n1\r\n\"AB12=1\"\r\n");
    EXPECT_EQ(linies(llegir_fitxer(e.exercicis + "/primer.qbl")).back(), "\"primer.rfi\"");
    EXPECT_EQ(e.m->targetes_modificades, 0);
}

// The card path comes from the exercise file, which could name anything. The extension is checked
// before writing, so a document that happens to be named there is not overwritten with cards.
TEST(FitxerQbl, CardFileNamedByAnExerciseMustBeACardFile)
{
    Entorn e;
    const std::string victima = e.exercicis + "/important.txt";
    escriure_fitxer(victima, "no em toquis");
    nou_exercici(*e.m, e.finestra, e.dispositius);
    e.m->n_targetes = 1;
    e.m->targetes_rfid = "#AB12=1#";
    e.m->fitxer_targetes = victima;
    // Unchanged cards: nothing to write.
    ASSERT_TRUE(desar_qbl(*e.m, e.finestra, e.serveis, e.exercicis + "/rebut.qbl", e.exercicis));
    auto m = model_nou(e);
    // The result is not looked at because the card file it names holds no cards. The cards are
    // then put in by hand and marked as changed, so that the next save has something to write to
    // that path.
    llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, e.exercicis + "/rebut.qbl");
    m->targetes_rfid = "#AB12=1#";
    m->n_targetes = 1;
    m->targetes_modificades = -1;
    e.caixes->mostrades.clear();
    // The result covers both files: it is false when the cards were refused, even though the
    // exercise itself has been written.
    EXPECT_FALSE(desar_qbl(*m, e.finestra, e.serveis, e.exercicis + "/rebut.qbl", e.exercicis));
    EXPECT_EQ(llegir_fitxer(victima), "no em toquis");
    ASSERT_EQ(e.caixes->textos().size(), 1u);
    // The message has to name the file that was refused and the extension that is wanted.
    EXPECT_NE(e.caixes->textos()[0].find(victima), std::string::npos);
    EXPECT_NE(e.caixes->textos()[0].find(".rfi"), std::string::npos);
    // The exercise itself was saved.
    EXPECT_EQ(linies(llegir_fitxer(e.exercicis + "/rebut.qbl")).back(), "\"important.txt\"");
    // Any letter case of the extension is a card file.
    m->fitxer_targetes = e.exercicis + "/Cartes.RFI";
    EXPECT_TRUE(desar_qbl(*m, e.finestra, e.serveis, e.exercicis + "/rebut.qbl", e.exercicis));
    EXPECT_NE(llegir_fitxer(e.exercicis + "/Cartes.RFI"), "<absent>");
}

// A value cannot hold a double quote, which delimits it, nor begin with "#", which marks a comment
// line that the reader skips. The first is replaced, a file name is rewritten, and any other text
// beginning with "#" stops the save.
TEST(FitxerQbl, TextsTheFormatCannotCarry)
{
    Entorn e;
    nou_exercici(*e.m, e.finestra, e.dispositius);
    // The straight quotes come back as \x94, the closing curly quote of code page 1252, so this
    // text changes for good when it is saved.
    e.m->items[1].reservat = "diu \"hola\"";
    // Made relative, this name would begin with "#". It is stored as "./#fons.bmp", and the load
    // removes the "./" again.
    e.m->fitxer_fons = e.exercicis + "/#fons.bmp";
    // The image needs the same treatment as the background, while the text begins with an
    // underscore and is stored as it stands.
    e.m->zones.push_back(Zona{1, 2, 3, 4, e.exercicis + "/#1.bmp", "_#no", ""});
    const std::string cami = e.exercicis + "/ex.qbl";
    ASSERT_TRUE(desar_qbl(*e.m, e.finestra, e.serveis, cami, e.exercicis));
    const std::string dades = llegir_fitxer(cami);
    EXPECT_NE(dades.find("\"diu \x94hola\x94\""), std::string::npos);
    EXPECT_NE(dades.find("\"./#fons.bmp\""), std::string::npos);
    auto m = model_nou(e);
    ASSERT_TRUE(llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, cami));
    EXPECT_EQ(m->items[1].reservat, "diu \x94hola\x94");
    EXPECT_EQ(m->fitxer_fons, e.exercicis + "/#fons.bmp");
    // Fatal, because the next lines read zones[1].
    ASSERT_EQ(m->n_zones(), 1);
    EXPECT_EQ(m->zones[1].imatge, e.exercicis + "/#1.bmp");
    EXPECT_EQ(m->zones[1].text, "_#no");
    EXPECT_EQ(m->lletra_exercici.nom, "Arial"); // nothing after them shifted

    // Any other text beginning with "#" cannot be stored: nothing is written, the field is named.
    struct Cas {
        // Puts one text that cannot be stored into an otherwise valid model; camp is the field
        // name that the message must contain.
        std::function<void(Model&)> posar;
        std::string camp;
    } casos[] = {
        {[](Model& x) { x.items[1].reservat = "#x"; }, "item 1: reservat"},
        {[](Model& x) { x.lletra_exercici.nom = "#font"; }, "lletra_exercici"},
        {[](Model& x) { x.llista_sons = "#,"; }, "llista_sons"},
        {[](Model& x) { x.zones[1].text = "#t"; }, "zona 1: text"},
        {[](Model& x) { x.items[1].llista_codis = "#41"; }, "item 1: llista_codis"},
    };
    for (const auto& c : casos) {
        // Each case starts from a newly loaded model, so the text under test is the only one that
        // can stop the save.
        auto x = model_nou(e);
        ASSERT_TRUE(llegir_qbl(*x, e.finestra, e.dispositius, e.serveis, cami));
        const std::string abans = llegir_fitxer(cami);
        c.posar(*x);
        e.caixes->mostrades.clear();
        // Emptied after the load, which may set a title itself, so any title found later would
        // come from the refused save.
        e.finestra.titols.clear();
        EXPECT_FALSE(desar_qbl(*x, e.finestra, e.serveis, cami, e.exercicis)) << c.camp;
        // The check has to come before the file is opened for writing: the earlier contents must
        // still be there, byte for byte.
        EXPECT_EQ(llegir_fitxer(cami), abans);
        ASSERT_EQ(e.caixes->textos().size(), 1u);
        EXPECT_NE(e.caixes->textos()[0].find(c.camp), std::string::npos) << e.caixes->textos()[0];
        EXPECT_TRUE(e.finestra.titols.empty());
    }
}

// References are rewritten for the folder being saved into, not for the one the exercise came
// from. Names inside it become relative and names outside stay whole, so the copy finds its files
// from its new place.
TEST(FitxerQbl, SavingIntoAnotherFolderKeepsReferencesValid)
{
    Entorn e;
    QDir(cp1252::a_qstring(e.exercicis)).mkpath(QStringLiteral("sub"));
    nou_exercici(*e.m, e.finestra, e.dispositius);
    const std::string sub = e.exercicis + "/sub";
    e.m->fitxer_fons = sub + "/fons.bmp";          // inside the new folder: stored relative
    e.m->so_fons = e.exercicis + "/musica.mid";    // outside it: stays absolute
    // One value mixes both kinds, so each path in the list has to be judged by itself: a.bmp lies
    // inside the new folder and b.bmp outside it.
    e.m->items[1].estimuls = "1\xBB" + sub + "/a.bmp\xBB" + e.exercicis + "/b.bmp";
    // Still in the exercise's folder (as after a load) when "save as" goes elsewhere.
    ASSERT_TRUE(desar_qbl(*e.m, e.finestra, e.serveis, sub + "/copia.qbl", e.exercicis));
    EXPECT_EQ(e.m->carpeta_actual, sub + "/");
    const std::string dades = llegir_fitxer(sub + "/copia.qbl");
    EXPECT_NE(dades.find("\"fons.bmp\""), std::string::npos);
    EXPECT_NE(dades.find("\"" + e.exercicis + "/musica.mid\""), std::string::npos);
    auto m = model_nou(e);
    // Loading from the new folder completes the relative names there, which must give back the
    // full paths that the saved model still holds.
    ASSERT_TRUE(llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, sub + "/copia.qbl"));
    EXPECT_EQ(m->fitxer_fons, e.m->fitxer_fons);
    EXPECT_EQ(m->so_fons, e.m->so_fons);
    EXPECT_EQ(m->items[1].estimuls, e.m->items[1].estimuls);
}

// The target folder's name inside another path is not the target folder: "<x>/usb<x>/ex/a.bmp" saved into
// "<x>/ex" stays whole.
TEST(FitxerQbl, SavingKeepsAPathThatHoldsTheFolderInside)
{
    Entorn e;
    QDir(cp1252::a_qstring(e.exercicis)).mkpath(QStringLiteral("ex"));
    nou_exercici(*e.m, e.finestra, e.dispositius);
    const std::string ex = e.exercicis + "/ex";
    // With /t as the exercise folder, ex is /t/ex and this path is /t/usb/t/ex/a.bmp. Removing
    // "/t/ex/" wherever it occurs would leave /t/usba.bmp, so the folder may only be cut off at
    // the start of a path.
    const std::string dins = e.exercicis + "/usb" + ex + "/a.bmp";
    e.m->fitxer_fons = dins;
    // In the same list the first path only contains the folder and must stay whole, while the
    // second begins with it and can be shortened.
    e.m->items[1].estimuls = "2\xBB" + dins + "|" + ex + "/b.bmp";
    ASSERT_TRUE(desar_qbl(*e.m, e.finestra, e.serveis, ex + "/c.qbl", e.exercicis));
    const std::string dades = llegir_fitxer(ex + "/c.qbl");
    EXPECT_NE(dades.find("\"" + dins + "\""), std::string::npos);
    auto m = model_nou(e);
    ASSERT_TRUE(llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, ex + "/c.qbl"));
    EXPECT_EQ(m->fitxer_fons, dins);
    EXPECT_EQ(m->items[1].estimuls, e.m->items[1].estimuls);
}

// A face name holds at most 31 characters where these files come from: a longer one is cut to that as it is read
// (the font system's search for a million-byte name held the run's first stimulus for minutes), and what follows
// it reads as before.
TEST(FitxerQbl, AFontNameLongerThanAFaceNameIsCut)
{
    Entorn e;
    nou_exercici(*e.m, e.finestra, e.dispositius);
    // The name is made of \xBB, the character that separates the parts of a stimulus or reaction,
    // so it also shows that the font name is not split on it.
    e.m->lletra_exercici = {std::string(1000000, '\xBB'), 18, 255, -1, 0};
    // Stored right after the font, so it would read wrong if cutting the name shifted the values
    // that follow.
    e.m->modus_finestra = 1;
    const std::string cami = e.exercicis + "/lletra.qbl";
    ASSERT_TRUE(desar_qbl(*e.m, e.finestra, e.serveis, cami, e.exercicis));
    // The lengths surround the limit: 1000000 and 32 are cut to 31, while 31 and 5 stay as they
    // are.
    for (const std::string& nom : {std::string(1000000, '\xBB'), std::string(32, 'a'), std::string(31, 'b'),
                                   std::string("Arial")}) {
        SCOPED_TRACE(nom.size());
        e.m->lletra_exercici.nom = nom;
        ASSERT_TRUE(desar_qbl(*e.m, e.finestra, e.serveis, cami, e.exercicis));
        auto m = model_nou(e);
        ASSERT_TRUE(llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, cami));
        ASSERT_EQ(m->lletra_exercici.nom.size(), std::min<std::size_t>(nom.size(), 31));
        EXPECT_EQ(m->lletra_exercici, (TipusLletra{nom.substr(0, 31), 18, 255, -1, 0}));
        EXPECT_EQ(m->modus_finestra, 1);
    }
}

// A save either replaces the whole file or leaves the old one as it was, and the model takes the
// new path only once the write has succeeded.
TEST(FitxerQbl, FailedSaveLeavesTheOldFileWhole)
{
    Entorn e;
    nou_exercici(*e.m, e.finestra, e.dispositius);
    const std::string cami = e.exercicis + "/ex.qbl";
    ASSERT_TRUE(desar_qbl(*e.m, e.finestra, e.serveis, cami, e.exercicis));
    const std::string abans = llegir_fitxer(cami);
    // A path different from the one being saved, so it can be seen whether the failed save changed
    // it.
    e.m->fitxer_actual = "anterior.qbl";
    // The model now differs from the file on disk; without this, a file that had been overwritten
    // would look the same as one left alone.
    prova::omplir_ric(*e.m, e.exercicis);
    // The exercise is smaller than Qt's write buffer, where a short write would only show at the final flush.
    const bool ok = amb_disc_ple([&] { return desar_qbl(*e.m, e.finestra, e.serveis, cami, e.exercicis); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(llegir_fitxer(cami), abans);
    ASSERT_EQ(e.caixes->textos().size(), 1u);
    EXPECT_NE(e.caixes->textos()[0].find(cami), std::string::npos);
    EXPECT_EQ(e.m->fitxer_actual, "anterior.qbl");
    // A folder that does not exist fails the same way.
    EXPECT_FALSE(desar_qbl(*e.m, e.finestra, e.serveis, e.exercicis + "/no/hi/es.qbl", e.exercicis));
}

// Replacing a file by renaming a new one over it would turn a link into an ordinary file, so the
// save has to follow the link and write its target.
TEST(FitxerQbl, SaveThroughALinkWritesTheLinkedFileAndRefusesADevice)
{
    Entorn e;
    nou_exercici(*e.m, e.finestra, e.dispositius);
    prova::omplir_ric(*e.m, e.exercicis);
    const std::string real = e.exercicis + "/real.qbl";
    const std::string enllac = e.exercicis + "/enllac.qbl";
    // The link names its target relative to its own folder, and real.qbl does not exist yet: the
    // save through the link has to create it.
    ASSERT_TRUE(QFile::link(QStringLiteral("real.qbl"), cp1252::a_qstring(enllac)));
    ASSERT_TRUE(desar_qbl(*e.m, e.finestra, e.serveis, enllac, e.exercicis));
    EXPECT_TRUE(QFileInfo(cp1252::a_qstring(enllac)).isSymLink());
    const std::string desat = llegir_fitxer(real);
    EXPECT_NE(desat, "<absent>");
    auto m = model_nou(e);
    ASSERT_TRUE(llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, enllac));
    comparar(*e.m, *m);
    // A pipe under an exercise's name is not replaced: the save fails with its message.
    const std::string canonada = e.exercicis + "/canonada.qbl";
    // A plain open for writing on a pipe waits for a reader, and none comes here, so the save has
    // to turn the pipe down without hanging.
    ASSERT_EQ(mkfifo(canonada.c_str(), 0600), 0);
    e.caixes->mostrades.clear();
    EXPECT_FALSE(desar_qbl(*e.m, e.finestra, e.serveis, canonada, e.exercicis));
    ASSERT_EQ(e.caixes->textos().size(), 1u);
    EXPECT_EQ(e.caixes->textos()[0], avis_no_desat(canonada));
    // The path must still be the pipe and not a regular file put in its place.
    EXPECT_FALSE(QFileInfo(cp1252::a_qstring(canonada)).isFile());
}

// A refused file must not become the current one. With fitxer_actual empty there is no path that a
// later save could write over.
TEST(FitxerQbl, FailedLoadThenSaveNeverOverwritesANewerFile)
{
    Entorn e;
    const std::string nou = e.exercicis + "/futur.qbl";
    const std::string contingut = "\"QUIBOLET9.0\"\r\n5\r\n\"el que sigui\"\r\n";
    escriure_fitxer(nou, contingut);
    nou_exercici(*e.m, e.finestra, e.dispositius);
    EXPECT_FALSE(llegir_qbl(*e.m, e.finestra, e.dispositius, e.serveis, nou));
    // What the file menu's save does: save to the current file when there is one.
    EXPECT_TRUE(e.m->fitxer_actual.empty());
    EXPECT_TRUE(e.m->carpeta_actual.empty());
    EXPECT_EQ(llegir_fitxer(nou), contingut);
}

// ------------------------------------------------------------------------------------------ bad input

TEST(FitxerQbl, TruncatedFilesGiveZeroAndEmptyForWhatIsMissing)
{
    Entorn e;
    nou_exercici(*e.m, e.finestra, e.dispositius);
    prova::omplir_ric(*e.m, e.exercicis);
    const std::string cami = e.exercicis + "/ric.qbl";
    ASSERT_TRUE(desar_qbl(*e.m, e.finestra, e.serveis, cami, e.exercicis));
    const std::string dades = llegir_fitxer(cami);
    // Steps of 37 bytes put the cut at varying places within the values and begin with an empty
    // file. The results are not checked: each load only has to come to an end.
    for (std::size_t tall = 0; tall < dades.size(); tall += 37) {
        escriure_fitxer(e.exercicis + "/tallat.qbl", dades.substr(0, tall));
        auto m = model_nou(e);
        llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, e.exercicis + "/tallat.qbl");
    }
    // Cut right after the first item's first 20 values: the rest of it is 0 / empty.
    const auto l = linies(dades);
    std::string tallat;
    // Keeps the header, the count and 20 of the first item's 67 values, and nothing after them.
    for (std::size_t k = 0; k < 2 + 20; ++k)
        tallat += l[k] + "\r\n";
    escriure_fitxer(e.exercicis + "/tallat.qbl", tallat);
    auto m = model_nou(e);
    ASSERT_TRUE(llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, e.exercicis + "/tallat.qbl"));
    // The count was read before the cut, so all three items exist although the file holds data for
    // only part of the first.
    EXPECT_EQ(m->n_items(), 3);
    EXPECT_EQ(m->items[1].opcions_teclat, e.m->items[1].opcions_teclat);
    EXPECT_EQ(m->items[1].veus[15], 1);
    EXPECT_EQ(m->items[1].veus[1], 0);
    EXPECT_EQ(m->items[1].estimuls, "");
    // Zero and not the 5 of a new exercise: missing values overwrite the defaults that the reset
    // model came with.
    EXPECT_EQ(m->items[1].temps_accio, 0);
    EXPECT_EQ(m->lletra_exercici.nom, "");
    EXPECT_EQ(m->n_zones(), 0);
    // The missing value reads as 0, which the load turns into 4, just as it does with a stored 0.
    EXPECT_EQ(m->temps_consigna, 4);
}

// The random part only requires each load to return with a count within range. The large files
// after it must load, since their header and count are sound.
TEST(FitxerQbl, GarbageAndHugeLinesNeverCrashOrHang)
{
    Entorn e;
    // The fixed seed gives the same 200 files on each run, so a failure can be repeated.
    std::mt19937 atzar(12345);
    const std::string cami = e.exercicis + "/brossa.qbl";
    for (int k = 0; k < 200; ++k) {
        // Half of the files have a comma and no line break after the header, because a comma
        // separates values too.
        std::string dades = k % 2 ? "\"QUIBOLET8.2\"\r\n" : "\"QUIBOLET8.1\",";
        const int n = static_cast<int>(atzar() % 3000);
        for (int j = 0; j < n; ++j) {
            const char alfabet[] = "0123456789-.,\"\r\n #\xBB\xB1|E+abc";
            // The - 1 leaves out the literal's closing null character.
            dades += alfabet[atzar() % (sizeof alfabet - 1)];
        }
        escriure_fitxer(cami, dades);
        auto m = model_nou(e);
        llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, cami);
        // 32767 is the highest count a 16-bit signed number can hold.
        EXPECT_LE(m->n_items(), 32767);
    }
    // A 10 MB line: an unclosed quote, then a bare value.
    for (const std::string& cos : {std::string("\"") + std::string(10 << 20, 'x'), std::string(10 << 20, '7')}) {
        escriure_fitxer(cami, "\"QUIBOLET8.2\"\r\n2\r\n" + cos);
        auto m = model_nou(e);
        EXPECT_TRUE(llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, cami));
        EXPECT_EQ(m->n_items(), 2);
    }
    // Huge counts with nothing behind them.
    escriure_fitxer(cami, "\"QUIBOLET8.2\"\r\n32767\r\n");
    auto m = model_nou(e);
    EXPECT_TRUE(llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, cami));
    // The largest count that is accepted, with no item behind it: all of the items are made from
    // values missing at the end of the file.
    EXPECT_EQ(m->n_items(), 32767);
}

// A count outside 0 to 32767 fails the whole load, whether it counts items or zones and whichever
// version's reader meets it. The model then goes back to a new exercise, with no path of its own.
TEST(FitxerQbl, ACountThatCannotBeReadFailsTheLoadAndNoSaveCanOverwriteTheFile)
{
    Entorn e;
    const std::string cami = e.exercicis + "/ex.qbl";
    // The zone count of an 8.2 file without items stands after 28 general values.
    std::string general;
    // These are the values between the item count and the zone count when there are no items, the
    // same 28 that the first test lists before its zone count.
    for (int k = 0; k < 28; ++k)
        general += "0\r\n";
    // A refused row expects one item and no zones, which is the new exercise. The rows with a bad
    // zone count fail only after the general values have been read, so the load must also undo
    // what it had already put in the model.
    struct Cas {
        std::string dades;
        bool llegit;
        int n_items, n_zones;
    } casos[] = {
        {"\"QUIBOLET8.2\"\r\n2147483648\r\n\"a\"\r\n", false, 1, 0},
        {"\"QUIBOLET8.2\"\r\n2147483647\r\n\"a\"\r\n", false, 1, 0},
        {"\"QUIBOLET8.2\"\r\n32768\r\n", false, 1, 0},
        {"\"QUIBOLET8.2\"\r\n-1\r\n", false, 1, 0},
        {"\"QUIBOLET8.2\"\r\n-5\r\n99999999\r\n", false, 1, 0},
        {"\"QUIBOLET8.1\"\r\n\x01\x02\xff garbage \"\r\n7,7\r\n", false, 1, 0},
        {"\"QUIBOLET8.2\"\r\n0\r\n" + general + "-1\r\n", false, 1, 0},
        {"\"QUIBOLET8.2\"\r\n0\r\n" + general + "40000\r\n", false, 1, 0},
        {"\"QUIBOLET7.2\"\r\n99999\r\n", false, 1, 0},
        // Sound counts, and a file that ends early: the values past the end are 0.
        {"\"QUIBOLET8.2\"\r\n0\r\n" + general + "2\r\n", true, 0, 2},
        {"\"QUIBOLET8.2\"\r\n32767\r\n", true, 32767, 0},
        {"\"QUIBOLET8.2\"\r\n", true, 0, 0},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.dades.substr(0, 40));
        escriure_fitxer(cami, c.dades);
        // A model holding another exercise, as when a file is opened over the current one.
        auto m = model_nou(e);
        e.caixes->mostrades.clear();
        // The model is filled and has a path, so the checks below can tell a load that resets it
        // from one that merely stops and leaves the old contents.
        prova::omplir_ric(*m, e.exercicis, 4, 3);
        m->fitxer_actual = e.exercicis + "/abans.qbl";
        EXPECT_EQ(llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, cami), c.llegit);
        EXPECT_EQ(m->n_items(), c.n_items);
        EXPECT_EQ(m->n_zones(), c.n_zones);
        // An accepted file must not bring up a message, and the checks after this one apply to
        // refused files only.
        if (c.llegit) {
            EXPECT_TRUE(e.caixes->textos().empty());
            continue;
        }
        ASSERT_EQ(e.caixes->textos().size(), 1u);
        EXPECT_EQ(e.caixes->textos()[0], missatge(45) + "\r" + cami);
        // The new exercise, with no file: the file menu's save has nothing to save over.
        EXPECT_EQ(m->fitxer_actual, "");
        EXPECT_EQ(m->carpeta_actual, "");
        // 5 and an empty stimulus are what a new exercise holds, so neither the earlier exercise
        // nor the zeros of a half-done read may be left here.
        EXPECT_EQ(m->items[1].temps_accio, 5);
        EXPECT_EQ(m->items[1].estimuls, "");
        EXPECT_EQ(llegir_fitxer(cami), c.dades);
    }
}
