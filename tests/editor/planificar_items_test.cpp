// The planning window's item buffer on the offscreen platform, against real exercise files in a folder of their
// own: opening on the last item, storing with its refusals and its time rules, moving between items, adding,
// deleting, undo, the item clipboard, the apply-to-all choices and closing.
#include "core/codis.h"
#include "core/fitxer_qbl.h"
#include "core/model.h"
#include "core/reproduir.h"
#include "core/textos/textos.h"
#include "editor/finestra2.h"
#include "editor/planificar.h"
#include "platform/obridors.h"
#include "platform/punter.h"
#include "text/cp1252.h"
#include "support/caixes_enregistrades.h"
#include "support/emergents_guionats.h"
#include "support/mci_gravador.h"
#include "support/modal.h"
#include "../core/idioma_prova.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string S = "\xBB";

std::string llista(const std::vector<std::string>& linies)
{
    if (linies.empty())
        return {};
    std::string r = std::to_string(linies.size()) + S;
    for (size_t i = 0; i < linies.size(); ++i)
        r += (i ? "|" : "") + linies[i];
    return r;
}

QByteArray bytes(const std::string& cami)
{
    QFile f(QString::fromStdString(cami));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ItemsPlanificar : public IdiomaRestaurat {
protected:
    void SetUp() override
    {
        IdiomaRestaurat::SetUp();
        idioma() = idioma_catala;
        ASSERT_TRUE(carpeta.isValid());
        dir = QDir(carpeta.path()).canonicalPath().toStdString();
        QDir::setCurrent(QString::fromStdString(dir));
        // The undo copy lives in the program folder: this test's own, not the one the test binaries share.
        qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
        m.carpeta_actual = dir + "/";
        m.fitxer_actual = dir + "/prova.qbl";
        m.serveis.caixes = &caixes;
        m.modificar_tots_temps = 0;
        serveis.mode_inici = [this](int16_t v) { mode_inici = v; };
        serveis.centre_punter = [this]() -> std::optional<QPoint> {
            ++centres;
            return QPoint(40, 30);
        };
    }
    void TearDown() override
    {
        w.reset();
        qunsetenv("QUIBOLET_CARPETA");
        IdiomaRestaurat::TearDown();
    }

    std::string f(const std::string& nom) const { return dir + "/" + nom; }
    // An item with a key, the good reaction "<nom>.bmp" and times that the store keeps.
    ItemExercici item(const std::string& nom) const
    {
        ItemExercici it;
        it.opcions_teclat[0] = 1;
        it.reaccions_be = llista({f(nom + ".bmp")});
        it.temps_accio = 5;
        it.temps_be = 1;
        it.temps_mal = 1;
        return it;
    }
    void items(const std::vector<std::string>& noms)
    {
        m.items.resize(1);
        for (const std::string& n : noms)
            m.items.push_back(item(n));
    }
    void obrir()
    {
        w = std::make_unique<planificar>(m, obridors, punter, gravador_mci, nullptr, &e, serveis);
        w->show();
    }
    // The good reactions of every item, by the picture's name.
    std::vector<std::string> be(const Model& x) const
    {
        std::vector<std::string> r;
        for (int i = 1; i <= x.n_items(); ++i) {
            std::string t = x.items[static_cast<size_t>(i)].reaccions_be;
            const auto p = t.rfind('/');
            r.push_back(p == std::string::npos ? t : t.substr(p + 1));
        }
        return r;
    }
    // The exercise saved and read back into a new model.
    std::unique_ptr<Model> recarregat()
    {
        EXPECT_TRUE(desar_qbl(m, f("prova.qbl")));
        auto r = std::make_unique<Model>();
        nou_exercici(*r);
        EXPECT_TRUE(llegir_qbl(*r, f("prova.qbl")));
        return r;
    }
    void anar(int n) { w->HScroll1()->setValue(n); }

    QTemporaryDir carpeta;
    std::string dir;
    Model m;
    CaixesEnregistrades caixes;
    EmergentsGuionats e;
    ObridorsFinestres obridors;
    Punter punter;
    mci::MciGravador gravador_mci;
    ServeisPlanificar serveis;
    int16_t mode_inici = 0;
    int centres = 0;
    std::unique_ptr<planificar> w;
};

TEST_F(ItemsPlanificar, OpensOnTheLastItemOfARealFile)
{
    items({"a", "b", "c"});
    m.items[3].llista_codis = "H1E";
    ASSERT_TRUE(desar_qbl(m, f("prova.qbl")));
    nou_exercici(m);
    ASSERT_TRUE(llegir_qbl(m, f("prova.qbl")));
    obrir();
    EXPECT_EQ(w->Label2()->text(), QStringLiteral("3"));
    EXPECT_EQ(w->HScroll1()->value(), 3);
    EXPECT_EQ(w->HScroll1()->maximum(), 3);
    EXPECT_EQ(w->item_mostrat(), 3);
    EXPECT_EQ(m.serveis.item_editor(), 3);
    // The buffer holds item 3 with its codes as text.
    EXPECT_EQ(m.items_edicio[0].reaccions_be, m.items[3].reaccions_be);
    EXPECT_EQ(m.items_edicio[0].llista_codis, convertir_accions("H1E", 1).value());
    EXPECT_EQ(m.linies_be[1], f("c.bmp"));
    // The undo copy holds the exercise as it was opened; Copiar is offered with more than one item.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(copia_desfer())));
    EXPECT_TRUE(w->accio(QStringLiteral("mn_acc"), 2)->isEnabled());
    EXPECT_FALSE(w->accio(QStringLiteral("mn_acc"), 3)->isEnabled());
    EXPECT_EQ(w->etiqueta()->text().toStdString(), cp1252::a_utf8(missatge(84)));
}

TEST_F(ItemsPlanificar, NavigationStoresTheShownItemAndOpensTheChosenOne)
{
    items({"a", "b", "c"});
    obrir();
    anar(1);
    EXPECT_EQ(w->item_mostrat(), 1);
    EXPECT_EQ(m.linies_be[1], f("a.bmp"));
    // An edit of item 1's list reaches the exercise at the next move.
    m.linies_be[1] = f("a2.bmp");
    anar(2);
    EXPECT_EQ(be(m), (std::vector<std::string>{"a2.bmp", "b.bmp", "c.bmp"}));
    EXPECT_EQ(w->Label2()->text(), QStringLiteral("2"));
}

TEST_F(ItemsPlanificar, ARefusedStoreKeepsTheTeacherOnTheItem)
{
    items({"a", "b", "c"});
    obrir();
    anar(2);
    const QByteArray copia = bytes(copia_desfer());
    // No expected action: nothing stored, no undo copy, the navigator comes back.
    m.items_edicio[0].opcions_teclat[0] = 0;
    m.linies_be[1] = f("x.bmp");
    anar(3);
    EXPECT_EQ(w->item_mostrat(), 2);
    EXPECT_EQ(w->HScroll1()->value(), 2);
    EXPECT_EQ(m.linies_be[1], f("x.bmp"));
    EXPECT_EQ(be(m), (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
    EXPECT_EQ(bytes(copia_desfer()), copia);
    // Neither add nor delete moves on.
    w->Command1_Click(4);
    w->Command1_Click(5);
    EXPECT_EQ(m.n_items(), 3);
    EXPECT_EQ(w->item_mostrat(), 2);
    EXPECT_TRUE(caixes.mostrades.empty());

    // No good reaction, and Cancel on the question: the same.
    m.items_edicio[0].opcions_teclat[0] = 1;
    w->ord_esborrar(1, 1, "SI_BE");
    ASSERT_EQ(m.n_linies_be, 0);
    caixes.respostes = {Caixes::Resposta::cancel};
    anar(1);
    EXPECT_EQ(w->item_mostrat(), 2);
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{missatge(58)});
    EXPECT_EQ(caixes.mostrades[0].titol, traduir("Atencio"));
    EXPECT_EQ(be(m), (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
    EXPECT_EQ(bytes(copia_desfer()), copia);

    // Closing asks whether the edits go: Cancel keeps the window, OK closes it without storing.
    caixes.respostes = {Caixes::Resposta::cancel, Caixes::Resposta::cancel};
    EXPECT_FALSE(w->Form_Unload());
    EXPECT_EQ(caixes.textos().back(), missatge(30));
    EXPECT_EQ(mode_inici, 0);
    caixes.respostes = {Caixes::Resposta::cancel, Caixes::Resposta::ok};
    EXPECT_TRUE(w->Form_Unload());
    EXPECT_EQ(mode_inici, 2);
    EXPECT_EQ(be(m), (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
}

TEST_F(ItemsPlanificar, TheStoreRecomputesTimesFromTheLists)
{
    struct Cas {
        const char* nom;
        std::string be, estimuls;
        float temps_be, temps_mal, estimul, accio;
        float esperat_be, esperat_estimul, esperat_accio;
    } casos[] = {
        // A good line of 7 seconds: the good time follows it and the action time leaves room for it.
        {"timed good line", "x.wav:T46", "", 2, 1, 0, 5, 7, 0, 8},
        {"no timed entries", "a.bmp", "s.bmp", 2, 4, 3, 5, 2, 3, 17},
        {"stimulus time 0 stays 0", "a.bmp", "x.wav:T46", 1, 1, 0, 5, 1, 0, 5},
        {"timed stimulus", "a.bmp", "x.wav:T46", 1, 1, 2, 20, 1, 7, 20},
    };
    for (const Cas& c : casos) {
        items({"a", "b"});
        ItemExercici& it = m.items[1];
        it.reaccions_be = llista({c.be});
        it.estimuls = llista(c.estimuls.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.estimuls});
        it.temps_be = c.temps_be, it.temps_mal = c.temps_mal, it.durada_estimul = c.estimul, it.temps_accio = c.accio;
        obrir();
        anar(1);
        ASSERT_TRUE(w->item_desar(1)) << c.nom;
        EXPECT_FLOAT_EQ(m.items[1].temps_be, c.esperat_be) << c.nom;
        EXPECT_FLOAT_EQ(m.items[1].durada_estimul, c.esperat_estimul) << c.nom;
        EXPECT_FLOAT_EQ(m.items[1].temps_accio, c.esperat_accio) << c.nom;
        // A second store without edits changes no time.
        const ItemExercici abans = m.items[1];
        ASSERT_TRUE(w->item_desar(1));
        EXPECT_EQ(m.items[1].temps_accio, abans.temps_accio) << c.nom;
        EXPECT_EQ(m.items[1].temps_be, abans.temps_be) << c.nom;
        w.reset();
    }
}

TEST_F(ItemsPlanificar, ApplyingTheDefaultTimesToEveryItem)
{
    items({"a", "b", "c"});
    m.modificar_tots_temps = 1;
    m.temps_accio_defecte = 9;
    m.temps_be_defecte = 0;
    m.temps_mal_defecte = 3;
    m.durada_estimul_defecte = 2;
    obrir();
    ASSERT_TRUE(w->tots_temps()->isChecked());
    // Ticked and not freshly ticked: every store applies the defaults without a question; 0 becomes 1.
    anar(1);
    EXPECT_TRUE(caixes.mostrades.empty());
    for (int i = 1; i <= 3; ++i) {
        const ItemExercici& it = m.items[static_cast<size_t>(i)];
        EXPECT_EQ(std::vector<float>({it.temps_accio, it.temps_be, it.temps_mal, it.durada_estimul}),
                  std::vector<float>({9, 1, 3, 2}))
            << i;
    }
    // A fresh tick asks message 70; Cancel unticks the box and applies nothing.
    w->tots_temps()->setChecked(false);
    w->tots_temps_Click();
    w->tots_temps()->setChecked(true);
    w->tots_temps_Click();
    m.temps_accio_defecte = 12;
    caixes.respostes = {Caixes::Resposta::cancel};
    anar(2);
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{missatge(70)});
    EXPECT_FALSE(w->tots_temps()->isChecked());
    EXPECT_EQ(m.modificar_tots_temps, 0);
    EXPECT_FLOAT_EQ(m.items[3].temps_accio, 9);
}

TEST_F(ItemsPlanificar, ApplyingAListToEveryItemAfterAFreshTick)
{
    items({"a", "b", "c"});
    m.modificar_tots_be = -1; // kept ticked in the exercise: no question at the first store
    obrir();
    ASSERT_TRUE(w->tots(llista_be)->isChecked());
    anar(2);
    EXPECT_TRUE(caixes.mostrades.empty());
    EXPECT_EQ(be(m), (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
    // Ticked again by the teacher: message 17, then every item gets this item's good reactions.
    w->tots(llista_be)->click();
    w->tots(llista_be)->click();
    EXPECT_EQ(m.modificat, 0); // the ticks do not mark the exercise changed
    anar(3);
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{missatge(17)});
    EXPECT_EQ(be(m), (std::vector<std::string>{"b.bmp", "b.bmp", "b.bmp"}));
    EXPECT_EQ(m.modificar_tots_be, 1);
    // Adding with the box ticked gives the new item item 1's good reactions and the default times.
    w->retard(1)->setText(QStringLiteral("7"));
    w->retard_LostFocus(1);
    w->Command1_Click(4);
    EXPECT_EQ(m.n_items(), 4);
    EXPECT_EQ(be(m).back(), "b.bmp");
    EXPECT_FLOAT_EQ(m.items[4].temps_accio, 7);
    EXPECT_EQ(w->item_mostrat(), 4);
}

TEST_F(ItemsPlanificar, AddingNeedsAnOptionOfTheItem)
{
    items({"a"});
    m.items[1].opcions_teclat[0] = 0;
    m.items[1].serie = "H1E";
    m.items[1].llista_codis = "H30";
    obrir();
    EXPECT_FALSE(w->accio(QStringLiteral("mn_acc"), 2)->isEnabled());
    w->mn_acc_Click(0);
    EXPECT_EQ(m.n_items(), 1);
    m.items_edicio[0].opcions_ratoli[1] = 1;
    w->mn_acc_Click(0);
    EXPECT_EQ(m.n_items(), 2);
    EXPECT_EQ(w->item_mostrat(), 2);
    EXPECT_EQ(w->HScroll1()->maximum(), 2);
    EXPECT_TRUE(w->accio(QStringLiteral("mn_acc"), 2)->isEnabled());
    EXPECT_EQ(m.items[1].serie, "H1E");
    EXPECT_EQ(m.items[1].opcions_ratoli[1], 1);
}

TEST_F(ItemsPlanificar, DeletingRemovesExactlyTheShownItem)
{
    struct Cas {
        std::vector<std::string> abans;
        int esborrat;
        std::vector<std::string> despres;
        int mostrat;
    } casos[] = {
        {{"a", "b", "c"}, 2, {"a.bmp", "c.bmp"}, 2},
        {{"a", "b"}, 1, {"b.bmp"}, 1},
        {{"a", "b", "c"}, 3, {"a.bmp", "b.bmp"}, 2},
        {{"a", "b", "c"}, 1, {"b.bmp", "c.bmp"}, 1},
        {{"a"}, 1, {"a.bmp"}, 1},
    };
    for (const Cas& c : casos) {
        items(c.abans);
        m.modificat = 0;
        obrir();
        anar(c.esborrat);
        w->mn_acc_Click(1);
        EXPECT_EQ(m.modificat, -1);
        EXPECT_EQ(w->item_mostrat(), c.mostrat) << c.esborrat;
        EXPECT_EQ(w->HScroll1()->maximum(), static_cast<int>(c.despres.size()));
        EXPECT_EQ(m.linies_be[1], f(c.despres[static_cast<size_t>(c.mostrat - 1)]));
        // Stored and read back.
        anar(1);
        EXPECT_EQ(be(*recarregat()), c.despres) << c.esborrat;
        w.reset();
    }
}

TEST_F(ItemsPlanificar, UndoBringsBackTheCopyWithItsMediaInTheExerciseFolder)
{
    items({"a", "b"});
    m.so_be = f("be.wav");
    m.items[1].estimuls = llista({"s.bmp"});
    QFile so(QString::fromStdString(f("be.wav")));
    ASSERT_TRUE(so.open(QIODevice::WriteOnly));
    so.close();
    ASSERT_TRUE(desar_qbl(m, f("prova.qbl")));
    nou_exercici(m);
    ASSERT_TRUE(llegir_qbl(m, f("prova.qbl")));
    m.modificar_tots_temps = 0;
    const std::vector<ItemExercici> oberts = m.items;
    obrir();
    // The store writes the undo copy first: undo takes back that store and the edits behind it.
    m.linies_be[1] = f("z.bmp");
    anar(1);
    ASSERT_EQ(be(m)[1], "z.bmp");
    w->desfer_Click();
    EXPECT_EQ(be(m), (std::vector<std::string>{"a.bmp", "b.bmp"}));
    EXPECT_EQ(m.items, oberts);
    EXPECT_EQ(w->item_mostrat(), 2);
    EXPECT_EQ(w->HScroll1()->value(), 2);
    EXPECT_EQ(m.linies_be[1], f("b.bmp"));
    // The folder stays the exercise's: its sound and the stimulus resolve there.
    EXPECT_EQ(QDir::currentPath().toStdString(), dir);
    EXPECT_EQ(m.carpeta_actual, dir + "/");
    EXPECT_EQ(m.so_be, f("be.wav"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(m.so_be)));
    EXPECT_EQ(m.items[1].estimuls, oberts[1].estimuls);
}

TEST_F(ItemsPlanificar, CopyAndPasteOfWholeItems)
{
    items({"a", "b", "c"});
    m.items[2].llista_codis = "H1EH30";
    m.items[2].serie = "H2EH20";
    m.items[2].temps_accio = 8;
    obrir();
    anar(2);
    w->mn_acc_Click(2);
    EXPECT_TRUE(w->porta_retalls_item());
    EXPECT_TRUE(w->accio(QStringLiteral("mn_acc"), 3)->isEnabled());
    w->mn_acc_Click(3);
    EXPECT_EQ(m.n_items(), 4);
    EXPECT_EQ(w->item_mostrat(), 4);
    EXPECT_FALSE(w->porta_retalls_item());
    EXPECT_FALSE(w->accio(QStringLiteral("mn_acc"), 3)->isEnabled());
    anar(1);
    {
        const auto r = recarregat();
        EXPECT_EQ(r->items[4], r->items[2]);
        EXPECT_EQ(r->items[4].llista_codis, "H1EH30");
        EXPECT_EQ(r->items[4].serie, "H2EH20");
    }
    // Copied twice: the second copy is pasted; one copy pastes once.
    anar(1);
    w->mn_acc_Click(2);
    anar(3);
    w->mn_acc_Click(2);
    w->mn_acc_Click(3);
    EXPECT_EQ(be(m).back(), "c.bmp");
    w->mn_acc_Click(3);
    EXPECT_EQ(m.n_items(), 5);
    // The lists are taken as they are being edited, without a store.
    anar(2);
    m.linies_be[1] = f("editat.bmp");
    w->mn_acc_Click(2);
    EXPECT_EQ(be(m)[1], "b.bmp");
    w->mn_acc_Click(3);
    EXPECT_EQ(be(m).back(), "editat.bmp");
    // An item without an action pastes nothing and keeps the copy.
    w->mn_acc_Click(2);
    m.items_edicio[0] = ItemExercici{};
    w->mn_acc_Click(3);
    EXPECT_EQ(m.n_items(), 6);
    EXPECT_TRUE(w->porta_retalls_item());
}

TEST_F(ItemsPlanificar, ClosingStoresTheItemStopsTheMediaAndGoesBackToTheMainWindow)
{
    items({"a", "b"});
    obrir();
    m.linies_be[1] = f("final.bmp");
    gravador_mci.ordres.clear();
    gravador_mci.media_obert() = "so";
    w->mn_sortir_Click();
    const std::vector<std::string> ordres = gravador_mci.ordres;
    EXPECT_NE(std::find(ordres.begin(), ordres.end(), "close so"), ordres.end());
    EXPECT_NE(gravador_mci.media_obert(), "so");
    EXPECT_EQ(be(m).back(), "final.bmp");
    EXPECT_EQ(mode_inici, 2);
    EXPECT_EQ(centres, 1);
    EXPECT_TRUE(w->isHidden());
}

} // namespace

namespace {

// A fresh "Modificar Totes" tick on the good list does not send a cell written through the stimulus grid to the
// good list, and the next store still asks before giving every item this item's good reactions.
TEST_F(ItemsPlanificar, AFreshTickIsNotWhereTheCellsWrite)
{
    items({"a", "b"});
    obrir();
    w->tots(llista_be)->click();
    en_modal<Finestra2>([](Finestra2* f) {
        f->posar_text("p.bmp");
        f->Canc_Click(1);
    });
    w->ord_est_MouseDown(1, 1);
    EXPECT_EQ(m.linies_estimuls[1], "p.bmp");
    EXPECT_EQ(m.linies_be[1], f("b.bmp"));
    EXPECT_EQ(w->flag_t_be, -1);
    anar(1);
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{missatge(17)});
    EXPECT_EQ(be(m), (std::vector<std::string>{"b.bmp", "b.bmp"}));
    EXPECT_EQ(m.items[2].estimuls, "1\xBB" + f("p.bmp"));
}

} // namespace
