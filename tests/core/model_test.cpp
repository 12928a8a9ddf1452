/*
 * Checks the exercise model apart from any real window or device: what a new exercise resets or
 * keeps, what the items say about webcam, sound level, voice and pointer use, how the list of used
 * sounds is maintained, and how keywords inside the lists are translated. Tests that need
 * surroundings take them from Entorn, whose window and device objects record the calls they get;
 * the others build a bare Model. Items under test start at index 1, so a model resized to 3 has
 * items 1 and 2.
 */
#include "core/model.h"

#include "platform/ini.h"

#include "core/exercici_prova.h"

#include <gtest/gtest.h>

using prova::Entorn;

TEST(Model, NewExercise)
{
    Entorn e;
    Model& m = *e.m;
    // Written before nou_exercici, which takes the default sound from this key and puts the
    // program folder in front: be.wav becomes e.programa + "/be.wav".
    ASSERT_TRUE(ini::escriure(e.programa + "/quibolet.ini", "inici", "so_be", "be.wav"));
    prova::omplir_ric(m, e.exercicis);
    // These three get values other than the defaults so that kept and reset can be told apart: 9
    // and 1 must survive the call, while -1 must return to 0.
    m.decimes_reconeixement = 9;
    m.consigna_estimul = 1;
    m.us_rfid = -1;

    nou_exercici(m, e.finestra, e.dispositius);
    ASSERT_EQ(m.n_items(), 1);
    EXPECT_EQ(m.items[1].temps_accio, 5);
    EXPECT_EQ(m.items[1].temps_be, 1);
    EXPECT_EQ(m.items[1].temps_mal, 1);
    EXPECT_EQ(m.items[1].durada_estimul, 0);
    EXPECT_EQ(m.n_zones(), 0);
    // Zone 0 keeps its 800 x 600 area although n_zones() is 0, so the count leaves it out.
    EXPECT_EQ(m.zones[0].dreta, 800);
    EXPECT_EQ(m.zones[0].baix, 600);
    EXPECT_EQ(m.so_be, e.programa + "/be.wav");
    EXPECT_EQ(m.so_be_defecte, e.programa + "/be.wav");
    EXPECT_EQ(m.so_mal, "");
    EXPECT_EQ(m.lletra_exercici, (TipusLletra{"Arial", 24, 65535, -1, 0}));
    EXPECT_EQ(m.temps_consigna, 4);
    EXPECT_EQ(m.sequencial, "0");
    EXPECT_EQ(m.modificar_tots_temps, 1);
    EXPECT_EQ(m.n_targetes, 0);
    EXPECT_EQ(m.targetes_rfid, "");
    EXPECT_EQ(m.us_rfid, 0);
    EXPECT_EQ(m.decimes_reconeixement, 9); // kept across exercises
    EXPECT_EQ(m.consigna_estimul, 1);
    ASSERT_EQ(e.finestra.titols.size(), 1u);
    EXPECT_EQ(e.finestra.titols[0], "QUIBOLET - Sense nom");
    // The devices reset their part (the device service's tests check what that is), outside a run.
    EXPECT_EQ(e.dispositius.nous, std::vector<bool>{false});

    // The key gone: the exercise has no sound, the installation default stays.
    ASSERT_TRUE(ini::escriure(e.programa + "/quibolet.ini", "inici", "so_be", ""));
    nou_exercici(m, e.finestra, e.dispositius);
    EXPECT_EQ(m.so_be, "");
    EXPECT_EQ(m.so_be_defecte, e.programa + "/be.wav");
}

TEST(Model, NewExerciseDuringARunKeepsCaptionAndPatterns)
{
    Entorn e;
    Model& m = *e.m;
    // Has to be set before the call: this flag is what makes nou_exercici leave the caption alone
    // and pass true to the devices.
    e.finestra.maximitzada_resposta = true;
    nou_exercici(m, e.finestra, e.dispositius);
    EXPECT_TRUE(e.finestra.titols.empty());
    // The devices hear it comes during a run (the sound patterns stay ready).
    EXPECT_EQ(e.dispositius.nous, std::vector<bool>{true});
}

TEST(Model, Queries)
{
    struct Cas {
        const char* nom;
        std::function<void(Model&)> posar;
        // Expected answers when item 0 is named as the edited one, which leaves both items 1 and 2
        // in the search. Voice marks count only together with a non-empty llista_sons, whereas a
        // voice series is enough by itself.
        bool webcam, nivell, veu;
        int16_t ratoli;
    } casos[] = {
        {"empty", [](Model&) {}, false, false, false, 0},
        {"webcam movement alone", [](Model& m) { m.items[2].opcions_webcam[0] = 1; }, false, false, false, 0},
        {"webcam zone", [](Model& m) { m.items[2].opcions_webcam[11] = 1; }, true, false, false, 0},
        {"webcam series", [](Model& m) { m.items[2].serie = "W01"; }, true, false, false, 0},
        {"level option", [](Model& m) { m.items[2].nivell_so[0] = 1; }, false, true, false, 0},
        {"level series", [](Model& m) { m.items[2].serie = "S\x80\x90"; }, false, true, false, 0},
        {"voices without a sound list", [](Model& m) { m.items[2].veus[3] = 1; }, false, false, false, 0},
        {"voices with a sound list", [](Model& m) { m.items[2].veus[3] = 1; m.llista_sons = "3,"; }, false, false, true, 0},
        {"voice series, lower case", [](Model& m) { m.items[2].serie = "v01"; }, false, false, true, 0},
        {"pointer movement", [](Model& m) { m.items[2].opcions_ratoli[0] = 1; }, false, false, false, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        Model m;
        // The resize comes first because the cases write to items[2].
        m.items.resize(3);
        c.posar(m);
        EXPECT_EQ(altres_items_webcam(m, 0), c.webcam);
        EXPECT_EQ(altres_items_nivell_so(m, 0), c.nivell);
        EXPECT_EQ(altres_items_veu(m, 0), c.veu);
        EXPECT_EQ(algun_item_moure_ratoli(m), c.ratoli);
        // The edited item itself does not count.
        EXPECT_FALSE(altres_items_webcam(m, 2));
        EXPECT_FALSE(altres_items_nivell_so(m, 2));
        EXPECT_FALSE(altres_items_veu(m, 2));
    }
}

TEST(Model, UsedSounds)
{
    struct Cas {
        const char* llista;
        int k, mode;
        bool altre_item; // item 2 (not the edited item 1) uses slot k
        const char* esperat;
    } casos[] = {
        {"A,I", 3, 1, false, "3,A,"},
        {"3,A,", 3, 1, false, "3,A,"},
        {"", 15, 1, false, "F,"},
        {"3,A,", 3, 0, true, "3,A,"},
        {"3,A,", 3, 0, false, "A,"},
        {"A,", 3, 0, false, "A,"},
        {"A,", 16, 1, false, "A,"},
        {"A,", 3, 2, false, "A,"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.llista) + " " + std::to_string(c.k) + "/" + std::to_string(c.mode));
        Model m;
        m.items.resize(3);
        // The edited item's own mark is set in each case to show that it does not hold a sound in
        // the list: with mode 0 and no other user, "3,A," still becomes "A,".
        m.items[1].veus[3] = 1;
        if (c.altre_item)
            m.items[2].veus[static_cast<std::size_t>(c.k)] = 1;
        m.llista_sons = c.llista;
        marcar_so_usat(m, c.k, c.mode, 1); // item 1 is the edited one
        EXPECT_EQ(m.llista_sons, c.esperat);
    }
    Model m;
    m.items.resize(3);
    m.items[1].veus[1] = 1;
    m.items[2].veus[3] = 1;
    // The item being edited is passed separately and is not in m.items; its slot 10 is merged with
    // slots 1 and 3 of the stored items, giving "1,3,A,".
    ItemExercici editat;
    editat.veus[10] = 1;
    actualitzar_sons_usats(m, editat);
    EXPECT_EQ(m.llista_sons, "1,3,A,");
}

TEST(Model, ListsChangeLanguage)
{
    Entorn e;
    Model& m = *e.m;
    idioma() = "catala";
    m.items[1].estimuls = "2\xBB" "FONT_Arial 24 0 0\xBB" "a.bmp|ESPERA_5 ";
    m.items[1].reaccions_be = "1\xBB" "CFONT_255";
    m.consigna = "TANCAR_";
    // Whole keywords are replaced, and numbers, file names and separators stay. CFONT contains
    // FONT yet must become CFUENTE, not CFONTE.
    canviar_idioma_model(m, "catala", "galego");
    EXPECT_EQ(m.items[1].estimuls, "2\xBB" "FONTE_Arial 24 0 0\xBB" "a.bmp|ESPERAR_5 ");
    EXPECT_EQ(m.items[1].reaccions_be, "1\xBB" "CFUENTE_255");
    EXPECT_EQ(m.consigna, "PECHAR_");
    // The way back must take all of ESPERAR: replacing just its ESPERA part would leave the R
    // behind.
    canviar_idioma_model(m, "galego", "catala");
    EXPECT_EQ(m.items[1].estimuls, "2\xBB" "FONT_Arial 24 0 0\xBB" "a.bmp|ESPERA_5 ");
}
