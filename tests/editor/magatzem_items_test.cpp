// The planning window's item store without a window: load and store against real undo copies in a folder of the
// test's own, the apply-to-all questions, the new item, the item clipboard and the sound-usage flags.
#include "core/codis.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "dialogs/accions_decisions.h"
#include "editor/magatzem_items.h"
#include "support/caixes_enregistrades.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/finestra_exercici_gravada.h"
#include "support/mci_gravador.h"
#include "../core/idioma_prova.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string S = "\xBB";

class Magatzem : public IdiomaRestaurat {
protected:
    void SetUp() override
    {
        IdiomaRestaurat::SetUp();
        idioma() = idioma_catala;
        ASSERT_TRUE(carpeta.isValid());
        // The undo copy lives in the program folder: this test's own.
        qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
        serveis.caixes = &caixes;
        m.modificar_tots_temps = 0;
        m.items.resize(1);
        for (const char* nom : {"a", "b", "c"}) {
            ItemExercici it;
            it.opcions_teclat[0] = 1;
            it.llista_codis = "H1E";
            it.reaccions_be = "1" + S + nom + ".bmp";
            it.temps_accio = 20;
            it.temps_be = 1;
            it.temps_mal = 1;
            m.items.push_back(it);
        }
    }
    void TearDown() override
    {
        qunsetenv("QUIBOLET_CARPETA");
        IdiomaRestaurat::TearDown();
    }

    QTemporaryDir carpeta;
    Model m;
    CaixesEnregistrades caixes;
    Serveis serveis;
    mci::MciGravador gravador_mci;
};

TEST_F(Magatzem, LoadAndStoreRoundTripTheItemAndItsLines)
{
    MagatzemItems g(m, prova::cap_finestra(), prova::cap_dispositiu(), serveis, gravador_mci);
    g.carregar(2);
    // The actions in the editor's form, the lists split into lines and counted for the grids.
    EXPECT_EQ(g.item().llista_codis, convertir_accions("H1E", 1).value());
    LiniesItem& l = g.ordres().linies_item();
    ASSERT_EQ(l.n_be, 1);
    EXPECT_EQ(l.be[1], "b.bmp");
    EXPECT_EQ(g.ordres().graella().nombre_linies(llista_be), 1);
    EXPECT_EQ(g.ordres().graella().nombre_linies(llista_consigna), 1);

    // An edit of the lines and of the item, stored: the file's form again, the other items untouched.
    l.be.push_back("x.bmp");
    l.n_be = 2;
    g.item().opcions_teclat[1] = 1;
    const ItemExercici abans_1 = m.items[1];
    bool cancel_lat = false;
    g.desar(2, &cancel_lat);
    EXPECT_FALSE(cancel_lat);
    EXPECT_EQ(m.items[2].llista_codis, "H1E");
    EXPECT_EQ(m.items[2].opcions_teclat[1], 1);
    EXPECT_EQ(m.items[2].reaccions_be.substr(0, 2), "2" + S);
    EXPECT_NE(m.items[2].reaccions_be.find("x.bmp"), std::string::npos);
    EXPECT_EQ(m.items[1], abans_1);
    EXPECT_TRUE(caixes.mostrades.empty());

    // Undo brings back the exercise as it stood before the store.
    g.desfer();
    EXPECT_EQ(m.items[2].opcions_teclat[1], 0);
    EXPECT_EQ(m.items[2].reaccions_be.substr(0, 2), "1" + S);
    EXPECT_EQ(m.items[2].reaccions_be.find("x.bmp"), std::string::npos);
}

TEST_F(Magatzem, AnApplyToAllAsksOnceAndARefusalClearsTheChoice)
{
    const struct {
        const char* nom;
        bool marcada;
        Caixes::Resposta resposta;
        size_t preguntes;
        int16_t modificar;
        bool cancel_lat;
        bool a_tots;
    } casos[] = {
        {"ticked and agreed", true, Caixes::Resposta::ok, 1, 1, false, true},
        {"ticked and refused", true, Caixes::Resposta::cancel, 1, 0, true, false},
        {"not ticked", false, Caixes::Resposta::ok, 0, 0, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        caixes.mostrades.clear();
        caixes.respostes = {c.resposta};
        MagatzemItems g(m, prova::cap_finestra(), prova::cap_dispositiu(), serveis, gravador_mci);
        g.carregar(1);
        g.marcar_tots(llista_be, c.marcada);
        EXPECT_EQ(m.modificar_tots_be, c.marcada ? -1 : 0);
        bool cancel_lat = false;
        g.desar(1, &cancel_lat);
        EXPECT_EQ(caixes.mostrades.size(), c.preguntes);
        EXPECT_EQ(m.modificar_tots_be, c.modificar);
        EXPECT_EQ(cancel_lat, c.cancel_lat);
        EXPECT_EQ(g.pendents.be, 0);
        EXPECT_EQ(m.items[3].reaccions_be == m.items[1].reaccions_be, c.a_tots);
        // Applied once: the next store asks nothing more.
        caixes.mostrades.clear();
        g.desar(1, &cancel_lat);
        EXPECT_TRUE(caixes.mostrades.empty());
        m.items[3].reaccions_be = "1" + S + "c.bmp";
        g.marcar_tots(llista_be, false);
    }
}

TEST_F(Magatzem, ANewItemAndTheClipboard)
{
    m.temps_accio_defecte = 7;
    m.temps_be_defecte = 2;
    m.modificar_tots_be = 1;
    const ItemExercici nou = item_nou(m);
    EXPECT_EQ(nou.reaccions_be, m.items[1].reaccions_be);
    EXPECT_TRUE(nou.estimuls.empty());
    EXPECT_FLOAT_EQ(nou.temps_accio, 7);
    EXPECT_FLOAT_EQ(nou.temps_be, 2);

    MagatzemItems g(m, prova::cap_finestra(), prova::cap_dispositiu(), serveis, gravador_mci);
    g.carregar(2);
    EXPECT_FALSE(g.porta_retalls());
    g.copiar();
    EXPECT_TRUE(g.porta_retalls());
    g.afegir();
    ASSERT_EQ(m.n_items(), 4);
    g.enganxar();
    // The pasted item is item 2 with its actions in the file's form, once.
    EXPECT_EQ(m.items[4].llista_codis, "H1E");
    // Its lists as they stood, file names completed as a store completes them.
    EXPECT_EQ(m.items[4].reaccions_be.substr(0, 2), "1" + S);
    EXPECT_EQ(m.items[4].reaccions_be.substr(m.items[4].reaccions_be.size() - 6), "/b.bmp");
    EXPECT_FALSE(g.porta_retalls());
    g.esborrar(4);
    EXPECT_EQ(m.n_items(), 3);
}

TEST_F(Magatzem, TheSoundUsageFlagsFollowTheLoadedItem)
{
    m.llista_sons = "sol,lluna";
    m.items[1].veus[2] = 1;
    m.items[3].nivell_so[0] = 1;
    MagatzemItems g(m, prova::cap_finestra(), prova::cap_dispositiu(), serveis, gravador_mci);
    g.carregar(1);
    EXPECT_EQ(g.us_sons().numero, 1);
    EXPECT_EQ(g.us_sons().veu_item, -1);
    EXPECT_EQ(g.us_sons().veu_altres_items, 0);
    EXPECT_EQ(g.us_sons().nivell_so_item, 0);
    EXPECT_EQ(m.estat_nivell_so, -1); // item 3 uses the sound level
    g.carregar(3);
    EXPECT_EQ(g.us_sons().numero, 3);
    EXPECT_EQ(g.us_sons().veu_item, 0);
    EXPECT_EQ(g.us_sons().veu_altres_items, -1);
    EXPECT_EQ(g.us_sons().nivell_so_item, -1);
    EXPECT_EQ(m.estat_nivell_so, 0);
}

// Only a sound-level step of the series makes the loaded item one that answers by sound level; the letter S in a
// key name, or the key S itself, does not.
TEST_F(Magatzem, TheSoundLevelFlagFollowsALevelStepOfTheSeriesOnly)
{
    const struct {
        std::string serie; // as the action dialog writes it
        int16_t nivell;
    } casos[] = {
        {"{Supr}", 0},
        {"{SHIFT}", 0},
        {"S", 0},
        {"{F1}S{Supr}", 0},
        {"", 0},
        {token_nivell("10", "20"), -1},
        {"{SHIFT}" + token_nivell("0", "128"), -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.serie);
        const std::optional<std::string> codis = convertir_accions(c.serie, 0);
        ASSERT_TRUE(codis.has_value());
        m.items[1].serie = *codis;
        MagatzemItems g(m, prova::cap_finestra(), prova::cap_dispositiu(), serveis, gravador_mci);
        g.carregar(1);
        EXPECT_EQ(g.us_sons().nivell_so_item, c.nivell);
    }
}

} // namespace
