// The planning window's item buffer on the offscreen platform, against real exercise files in a folder of their
// own: opening on the last item, storing with its refusals and its time rules, moving between items, adding,
// deleting, undo, the item clipboard, the apply-to-all choices and closing.
#include "core/codis.h"
#include "devices/serveis_dispositius.h"
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/reproduir.h"
#include "core/textos/avisos.h"
#include "core/textos/textos.h"
#include "dialogs/accions.h"
#include "dialogs/accions_sons.h"
#include "editor/finestra2.h"
#include "editor/planificar.h"
#include "platform/obridors.h"
#include "platform/punter.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "text/cp1252.h"
#include "support/caixes_enregistrades.h"
#include "support/caixes_reals.h"
#include "support/clics_finestra.h"
#include "support/dispositius_fals.h"
#include "support/emergents_guionats.h"
#include "support/espera_carrega.h"
#include "support/finestra_exercici_gravada.h"
#include "support/fitxers_prova.h"
#include "support/mci_gravador.h"
#include "support/modal.h"
#include "support/principal_planificar_gravat.h"
#include "support/textos_llista.h"
#include "../core/idioma_prova.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Where the navigator's arrows are: ◄ at the bar's left end, ► at its right end.
QPoint fletxa(const QScrollBar* barra, bool endavant) { return {endavant ? barra->width() - 4 : 4, barra->height() / 2}; }

// One click on an arrow of the item navigator, as the teacher gives it (press, release), and what it set going.
void clicar_fletxa(planificar& w, bool endavant)
{
    QTest::mouseClick(w.navegador().HScroll1(), Qt::LeftButton, {}, fletxa(w.navegador().HScroll1(), endavant));
    QCoreApplication::processEvents();
}

QByteArray bytes(const std::string& cami) { return llegir(QString::fromStdString(cami)); }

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
        serveis.caixes = &caixes;
        m.modificar_tots_temps = 0;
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
        w = std::make_unique<planificar>(m, prova::cap_finestra(), dispositius, serveis, obridors, punter, gravador_mci,
                                         nullptr, &e, &principal);
        w->show();
    }
    // Gives every item a stimulus and a bad reaction of its own ("a_e.bmp", "a_m.bmp" for item 1), so that a list
    // written into another item shows.
    void llistes_propies()
    {
        for (int i = 1; i <= m.n_items(); ++i) {
            const std::string nom(1, static_cast<char>('a' + i - 1));
            m.items[static_cast<size_t>(i)].estimuls = llista({f(nom + "_e.bmp")});
            m.items[static_cast<size_t>(i)].reaccions_mal = llista({f(nom + "_m.bmp")});
        }
    }
    // One list of every item, by the picture's name.
    static std::vector<std::string> noms(const Model& x, std::string ItemExercici::*camp)
    {
        std::vector<std::string> r;
        for (int i = 1; i <= x.n_items(); ++i) {
            const std::string& t = x.items[static_cast<size_t>(i)].*camp;
            const auto p = t.rfind('/');
            r.push_back(p == std::string::npos ? t : t.substr(p + 1));
        }
        return r;
    }
    std::vector<std::string> be(const Model& x) const { return noms(x, &ItemExercici::reaccions_be); }
    // The exercise saved and read back into a new model.
    std::unique_ptr<Model> recarregat()
    {
        EXPECT_TRUE(desar_qbl(m, prova::cap_finestra(), serveis, f("prova.qbl"), carpeta_treball()));
        auto r = std::make_unique<Model>();
        nou_exercici(*r, prova::cap_finestra(), prova::cap_dispositiu());
        EXPECT_TRUE(
            llegir_qbl(*r, prova::cap_finestra(), prova::cap_dispositiu(), prova::cap_servei(), f("prova.qbl")));
        return r;
    }
    // Clicks the navigator's arrows towards item n until it is shown, or until a click moves nothing.
    void anar(int n)
    {
        for (int abans = -1; w->navegador().item_mostrat() != n && w->navegador().item_mostrat() != abans;) {
            abans = w->navegador().item_mostrat();
            clicar_fletxa(*w, n > abans);
        }
    }

    QTemporaryDir carpeta;
    std::string dir;
    Model m;
    CaixesEnregistrades caixes;
    Serveis serveis;
    EmergentsGuionats e;
    ObridorsFinestres obridors;
    Punter punter;
    mci::MciGravador gravador_mci;
    // The device service, with nothing connected.
    ServeisDispositius dispositius;
    // The main window: the closings the window reported.
    prova::PrincipalPlanificarGravat principal;
    std::unique_ptr<planificar> w;
    // The lines the window edits.
    LiniesItem& linies() { return w->ordres().linies_item(); }
};

TEST_F(ItemsPlanificar, OpensOnTheLastItemOfARealFile)
{
    items({"a", "b", "c"});
    m.items[3].llista_codis = "H1E";
    ASSERT_TRUE(desar_qbl(m, prova::cap_finestra(), serveis, f("prova.qbl"), carpeta_treball()));
    nou_exercici(m, prova::cap_finestra(), dispositius);
    ASSERT_TRUE(llegir_qbl(m, prova::cap_finestra(), dispositius, serveis, f("prova.qbl")));
    obrir();
    EXPECT_EQ(w->navegador().Label2()->text(), QStringLiteral("3"));
    EXPECT_EQ(w->navegador().HScroll1()->value(), 3);
    EXPECT_EQ(w->navegador().HScroll1()->maximum(), 3);
    EXPECT_EQ(w->navegador().item_mostrat(), 3);
    EXPECT_EQ(w->magatzem().us_sons().numero, 3);
    // The buffer holds item 3 with its codes as text.
    EXPECT_EQ(w->magatzem().item().reaccions_be, m.items[3].reaccions_be);
    EXPECT_EQ(w->magatzem().item().llista_codis, convertir_accions("H1E", 1).value());
    EXPECT_EQ(linies().be[1], f("c.bmp"));
    // The undo copy holds the exercise as it was opened; Copiar is offered with more than one item.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(copia_desfer())));
    EXPECT_TRUE(w->menus().accio(QStringLiteral("mn_acc"), 2)->isEnabled());
    EXPECT_FALSE(w->menus().accio(QStringLiteral("mn_acc"), 3)->isEnabled());
    EXPECT_EQ(w->etiqueta()->text().toStdString(), cp1252::a_utf8(missatge(84)));
}

// Recognised sounds taken off the shown item in the real action dialog leave the used-sounds list only where no
// other item uses them; the stored item and the list are what the saved file holds.
TEST_F(ItemsPlanificar, ASoundTakenOffTheShownItemStaysListedWhileAnotherItemUsesIt)
{
    items({"a", "b", "c"});
    m.items[1].veus[5] = 1;
    m.items[3].veus[3] = m.items[3].veus[5] = 1;
    m.llista_sons = "3,5,";
    DispositiusFals d;
    registrar_accions(obridors, m, prova::cap_finestra(), d, serveis, caixes, punter, gravador_mci);
    obrir(); // on item 3
    bool vist = false;
    en_modal<ACCIONS>([&vist](ACCIONS* a) {
        vist = true;
        QListWidget* veus = a->pagina_sons().llista_veu();
        while (veus->count() > 0) {
            veus->setCurrentRow(0);
            QTest::keyClick(veus, Qt::Key_Delete);
        }
        a->Canc_Click(1);
    });
    w->ACC_Click(3); // the sounds frame
    ASSERT_TRUE(vist);
    EXPECT_EQ(m.llista_sons, "5,");
    ASSERT_TRUE(w->item_desar(3));
    const auto r = recarregat();
    EXPECT_EQ(r->llista_sons, "5,");
    EXPECT_EQ(r->items[3].veus, (std::array<int16_t, 16>{}));
    EXPECT_EQ(r->items[1].veus[5], 1);
}

// The action grid's empty insertion cell, pressed with the real mouse, opens the real action dialog on its kind
// chooser, titled with the panel the teacher is in (the actions' list, or the item overview). Its press is the
// first click of a double click: the dialog shows with a kind button under the pointer, and the second click,
// reaching whatever window is there, chooses nothing. One window opens.
TEST_F(ItemsPlanificar, TheActionGridsEmptyCellOpensTheKindChooserTitledWithItsPanel)
{
    DispositiusFals d;
    registrar_accions(obridors, m, prova::cap_finestra(), d, serveis, caixes, punter, gravador_mci);
    items({"a"});
    obrir();
    const struct {
        bool resum;
        int index;
        int titol;
    } casos[] = {{false, 2, 2}, {true, 32, 84}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titol);
        QTest::mouseClick(c.resum ? w->navegador().Label2() : w->et_inf(2), Qt::LeftButton);
        CasellaIcona* buida = w->cel_la(llista_accio, c.index);
        ASSERT_TRUE(buida && buida->isVisible());
        QWindow* planificacio = w->windowHandle();
        const QPoint punt = buida->mapToGlobal(QPoint(10, 10));
        const int t = QTest::lastMouseTimestamp + 10000;
        QTest::lastMouseTimestamp = t + 10000;
        FinestresObertes obertes;
        QString titol;
        bool triador = false;
        en_modal<ACCIONS>([&](ACCIONS* a) {
            titol = a->windowTitle();
            QPushButton* teclat = a->Canc(2);
            a->move(a->pos() + punt - teclat->mapToGlobal(teclat->rect().center()));
            ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::topLevelAt(punt) == a->windowHandle(); },
                                        prova::espera_ms(5000)));
            ratoli(planificacio, punt, QEvent::MouseButtonRelease, t + 60);
            QWindow* sota = QGuiApplication::topLevelAt(punt);
            ratoli(sota, punt, QEvent::MouseButtonPress, t + 150);
            ratoli(sota, punt, QEvent::MouseButtonRelease, t + 210);
            triador = a->Frame1(5)->isVisible() && !a->Frame1(1)->isVisible();
            a->Canc_Click(0);
        });
        ratoli(planificacio, punt, QEvent::MouseButtonPress, t);
        EXPECT_EQ(cp1252::de_qstring(titol), missatge(c.titol));
        EXPECT_TRUE(triador);
        EXPECT_EQ(obertes.noms.join(QLatin1Char(' ')).toStdString(), "ACCIONS");
    }
}

// An item whose series holds key names with an S ({Supr}, {SHIFT}) or the key S: the action dialog's sound page
// still offers training and opening sound patterns; a sound-level step in the series turns them off.
TEST_F(ItemsPlanificar, KeyNamesWithAnSLeaveTheSoundPatternButtonsOn)
{
    DispositiusFals d;
    registrar_accions(obridors, m, prova::cap_finestra(), d, serveis, caixes, punter, gravador_mci);
    const struct {
        std::string serie;
        bool patrons;
    } casos[] = {{"{Supr}{SHIFT}S", true}, {"{SHIFT}{" + ::traduir("Soroll entre ") + "10 20 }", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.serie);
        items({"a"});
        m.items[1].serie = convertir_accions(c.serie, 0).value();
        obrir();
        bool vist = false;
        en_modal<ACCIONS>([&](ACCIONS* a) {
            vist = true;
            EXPECT_EQ(a->pagina_sons().boto("CommandEntrenament")->isEnabled(), c.patrons);
            EXPECT_EQ(a->pagina_sons().boto("CommandObrir")->isEnabled(), c.patrons);
            a->Canc_Click(1);
        });
        w->ACC_Click(3); // the sounds frame
        EXPECT_TRUE(vist);
        w.reset();
    }
}

TEST_F(ItemsPlanificar, NavigationStoresTheShownItemAndOpensTheChosenOne)
{
    items({"a", "b", "c"});
    obrir();
    anar(1);
    EXPECT_EQ(w->navegador().item_mostrat(), 1);
    EXPECT_EQ(linies().be[1], f("a.bmp"));
    // An edit of item 1's list reaches the exercise at the next move.
    linies().be[1] = f("a2.bmp");
    anar(2);
    EXPECT_EQ(be(m), (std::vector<std::string>{"a2.bmp", "b.bmp", "c.bmp"}));
    EXPECT_EQ(w->navegador().Label2()->text(), QStringLiteral("2"));
}

TEST_F(ItemsPlanificar, ARefusedStoreKeepsTheTeacherOnTheItem)
{
    items({"a", "b", "c"});
    obrir();
    anar(2);
    const QByteArray copia = bytes(copia_desfer());
    // No expected action: nothing stored, no undo copy, the navigator comes back and says why.
    w->magatzem().item().opcions_teclat[0] = 0;
    linies().be[1] = f("x.bmp");
    anar(3);
    EXPECT_EQ(w->navegador().item_mostrat(), 2);
    EXPECT_EQ(w->navegador().HScroll1()->value(), 2);
    EXPECT_EQ(linies().be[1], f("x.bmp"));
    EXPECT_EQ(be(m), (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
    EXPECT_EQ(bytes(copia_desfer()), copia);
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{avis_item_sense_accions()});
    // Nor does the add move on.
    w->navegador().Command1_Click(4);
    EXPECT_EQ(m.n_items(), 3);
    EXPECT_EQ(w->navegador().item_mostrat(), 2);
    caixes.mostrades.clear();

    // No good reaction, and Cancel on the question: the same.
    w->magatzem().item().opcions_teclat[0] = 1;
    w->ord_esborrar(1, 1, "SI_BE", std::nullopt);
    ASSERT_EQ(linies().n_be, 0);
    caixes.respostes = {Caixes::Resposta::cancel};
    anar(1);
    EXPECT_EQ(w->navegador().item_mostrat(), 2);
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{missatge(58)});
    EXPECT_EQ(caixes.mostrades[0].titol, traduir("Atencio"));
    EXPECT_EQ(be(m), (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
    EXPECT_EQ(bytes(copia_desfer()), copia);

    // Closing asks whether the edits go: Cancel keeps the window, OK closes it without storing.
    caixes.respostes = {Caixes::Resposta::cancel, Caixes::Resposta::cancel};
    EXPECT_FALSE(w->Form_Unload());
    EXPECT_EQ(caixes.textos().back(), missatge(30));
    EXPECT_TRUE(principal.tancaments.empty());
    caixes.respostes = {Caixes::Resposta::cancel, Caixes::Resposta::ok};
    EXPECT_TRUE(w->Form_Unload());
    EXPECT_EQ(principal.tancaments.size(), 1u);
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
    ASSERT_TRUE(w->general().tots_temps()->isChecked());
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
    w->general().tots_temps()->setChecked(false);
    w->temps().tots_temps_Click();
    w->general().tots_temps()->setChecked(true);
    w->temps().tots_temps_Click();
    m.temps_accio_defecte = 12;
    caixes.respostes = {Caixes::Resposta::cancel};
    anar(2);
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{missatge(70)});
    EXPECT_FALSE(w->general().tots_temps()->isChecked());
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
    w->temps().caixa(1)->setText(QStringLiteral("7"));
    w->temps().retard_LostFocus(1);
    w->navegador().Command1_Click(4);
    EXPECT_EQ(m.n_items(), 4);
    EXPECT_EQ(be(m).back(), "b.bmp");
    EXPECT_FLOAT_EQ(m.items[4].temps_accio, 7);
    EXPECT_EQ(w->navegador().item_mostrat(), 4);
}

TEST_F(ItemsPlanificar, AddingNeedsAnOptionOfTheItem)
{
    items({"a"});
    m.items[1].opcions_teclat[0] = 0;
    m.items[1].serie = "H1E";
    m.items[1].llista_codis = "H30";
    obrir();
    EXPECT_FALSE(w->menus().accio(QStringLiteral("mn_acc"), 2)->isEnabled());
    w->mn_acc_Click(0);
    EXPECT_EQ(m.n_items(), 1);
    w->magatzem().item().opcions_ratoli[1] = 1;
    w->mn_acc_Click(0);
    EXPECT_EQ(m.n_items(), 2);
    EXPECT_EQ(w->navegador().item_mostrat(), 2);
    EXPECT_EQ(w->navegador().HScroll1()->maximum(), 2);
    EXPECT_TRUE(w->menus().accio(QStringLiteral("mn_acc"), 2)->isEnabled());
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
        EXPECT_EQ(w->navegador().item_mostrat(), c.mostrat) << c.esborrat;
        EXPECT_EQ(w->navegador().HScroll1()->maximum(), static_cast<int>(c.despres.size()));
        EXPECT_EQ(linies().be[1], f(c.despres[static_cast<size_t>(c.mostrat - 1)]));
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
    ASSERT_TRUE(desar_qbl(m, prova::cap_finestra(), serveis, f("prova.qbl"), carpeta_treball()));
    nou_exercici(m, prova::cap_finestra(), dispositius);
    ASSERT_TRUE(llegir_qbl(m, prova::cap_finestra(), dispositius, serveis, f("prova.qbl")));
    m.modificar_tots_temps = 0;
    const std::vector<ItemExercici> oberts = m.items;
    obrir();
    // The store writes the undo copy first: undo takes back that store and the edits behind it.
    linies().be[1] = f("z.bmp");
    anar(1);
    ASSERT_EQ(be(m)[1], "z.bmp");
    w->desfer_Click();
    EXPECT_EQ(be(m), (std::vector<std::string>{"a.bmp", "b.bmp"}));
    EXPECT_EQ(m.items, oberts);
    EXPECT_EQ(w->navegador().item_mostrat(), 2);
    EXPECT_EQ(w->navegador().HScroll1()->value(), 2);
    EXPECT_EQ(linies().be[1], f("b.bmp"));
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
    EXPECT_TRUE(w->magatzem().porta_retalls());
    EXPECT_TRUE(w->menus().accio(QStringLiteral("mn_acc"), 3)->isEnabled());
    w->mn_acc_Click(3);
    EXPECT_EQ(m.n_items(), 4);
    EXPECT_EQ(w->navegador().item_mostrat(), 4);
    EXPECT_FALSE(w->magatzem().porta_retalls());
    EXPECT_FALSE(w->menus().accio(QStringLiteral("mn_acc"), 3)->isEnabled());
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
    linies().be[1] = f("editat.bmp");
    w->mn_acc_Click(2);
    EXPECT_EQ(be(m)[1], "b.bmp");
    w->mn_acc_Click(3);
    EXPECT_EQ(be(m).back(), "editat.bmp");
    // An item without an action pastes nothing and keeps the copy.
    w->mn_acc_Click(2);
    w->magatzem().item() = ItemExercici{};
    w->mn_acc_Click(3);
    EXPECT_EQ(m.n_items(), 6);
    EXPECT_TRUE(w->magatzem().porta_retalls());
}

TEST_F(ItemsPlanificar, ClosingStoresTheItemStopsTheMediaAndGoesBackToTheMainWindow)
{
    items({"a", "b"});
    obrir();
    linies().be[1] = f("final.bmp");
    gravador_mci.ordres.clear();
    gravador_mci.media_obert() = "so";
    w->mn_sortir_Click();
    const std::vector<std::string> ordres = gravador_mci.ordres;
    EXPECT_NE(std::find(ordres.begin(), ordres.end(), "close so"), ordres.end());
    EXPECT_NE(gravador_mci.media_obert(), "so");
    EXPECT_EQ(be(m).back(), "final.bmp");
    // The edited item's one good-reaction line is what the main window reads next.
    EXPECT_EQ(principal.tancaments, std::vector<int16_t>{1});
    EXPECT_EQ(principal.centres, 1);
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
    w->gestos().MouseDown(llista_estimuls, 1, 1);
    EXPECT_EQ(linies().estimuls[1], "p.bmp");
    EXPECT_EQ(linies().be[1], f("b.bmp"));
    EXPECT_EQ(w->magatzem().pendents.be, -1);
    anar(1);
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{missatge(17)});
    EXPECT_EQ(be(m), (std::vector<std::string>{"b.bmp", "b.bmp"}));
    EXPECT_EQ(m.items[2].estimuls, "1\xBB" + f("p.bmp"));
}

} // namespace

namespace {

// One click on the navigator's ◄ while the store asks a question, with the program's own boxes: the arrow held
// under the box does not move the navigator again, one question is asked, Cancel keeps the teacher on the item,
// and the file saved after closing holds every item's own lists.
TEST_F(ItemsPlanificar, OneClickOnTheNavigatorAsksOnceAndStoresTheShownItem)
{
    using B = QMessageBox::StandardButton;
    struct Cas {
        const char* nom;
        bool tots_be;  // "Modificar Totes" ticked in the good-reaction panel first
        bool sense_be; // the shown item has no good reaction
        B resposta;
        int missatge;
        int mostrat;
        std::deque<B> tancar; // the answers when the window closes
        std::vector<std::string> be;
    } casos[] = {
        {"apply to all, Cancel", true, false, B::Cancel, 17, 3, {}, {"a.bmp", "b.bmp", "c.bmp"}},
        {"apply to all, OK", true, false, B::Ok, 17, 2, {}, {"c.bmp", "c.bmp", "c.bmp"}},
        {"no good reaction, Cancel", false, true, B::Cancel, 58, 3, {B::Cancel, B::Ok}, {"a.bmp", "b.bmp", ""}},
    };
    const std::unique_ptr<Caixes> reals = caixes_qt();
    serveis.caixes = reals.get();
    for (const Cas& c : casos) {
        items({"a", "b", "c"});
        llistes_propies();
        if (c.sense_be)
            m.items[3].reaccions_be.clear();
        m.modificar_tots_be = 0;
        obrir();
        ASSERT_EQ(w->navegador().item_mostrat(), 3);
        if (c.tots_be) {
            w->menus().accio(QStringLiteral("reaccions"), 3)->trigger();
            QTest::mouseClick(w->tots(llista_be), Qt::LeftButton);
            ASSERT_TRUE(w->tots(llista_be)->isChecked());
        }
        // Past six boxes (the fault this guards against raised them without end) the held arrow stops.
        RespostesCaixes respostes({c.resposta}, 700, 6, [this] { w->navegador().HScroll1()->aturar_repeticio(); });
        // The box is read for 0.7 s with the arrow still held, past its repeat delay.
        const QPoint p = fletxa(w->navegador().HScroll1(), false);
        QTest::mousePress(w->navegador().HScroll1(), Qt::LeftButton, {}, p);
        respostes.esperar();
        QTest::mouseRelease(w->navegador().HScroll1(), Qt::LeftButton, {}, p);
        respostes.esperar();
        EXPECT_EQ(respostes.textos, std::vector<std::string>{cp1252::a_utf8(missatge(c.missatge))}) << c.nom;
        EXPECT_EQ(w->navegador().item_mostrat(), c.mostrat) << c.nom;
        EXPECT_EQ(w->navegador().HScroll1()->value(), c.mostrat) << c.nom;
        const std::string nom(1, static_cast<char>('a' + c.mostrat - 1));
        EXPECT_EQ(linies().estimuls[1], f(nom + "_e.bmp")) << c.nom;
        EXPECT_EQ(linies().mal[1], f(nom + "_m.bmp")) << c.nom;

        respostes.respostes = c.tancar;
        w->mn_sortir_Click();
        EXPECT_TRUE(w->isHidden()) << c.nom;
        const auto r = recarregat();
        EXPECT_EQ(be(*r), c.be) << c.nom;
        EXPECT_EQ(noms(*r, &ItemExercici::estimuls), (std::vector<std::string>{"a_e.bmp", "b_e.bmp", "c_e.bmp"}))
            << c.nom;
        EXPECT_EQ(noms(*r, &ItemExercici::reaccions_mal), (std::vector<std::string>{"a_m.bmp", "b_m.bmp", "c_m.bmp"}))
            << c.nom;
        w.reset();
    }
}

// Authoring with the navigator while questions are open: items visited back and forth with the arrows, a
// question answered at each apply-to-all, and the saved file holds exactly what each item showed.
TEST_F(ItemsPlanificar, AnExerciseAuthoredAcrossQuestionsSavesTheItemsShown)
{
    using B = QMessageBox::StandardButton;
    const std::unique_ptr<Caixes> reals = caixes_qt();
    serveis.caixes = reals.get();
    items({"a", "b", "c", "d"});
    llistes_propies();
    m.items[4].reaccions_be.clear();
    obrir();
    RespostesCaixes respostes({B::Cancel, B::Ok}, 600, 8, [this] { w->navegador().HScroll1()->aturar_repeticio(); });
    auto clicar_enrere = [&] {
        const QPoint p = fletxa(w->navegador().HScroll1(), false);
        QTest::mousePress(w->navegador().HScroll1(), Qt::LeftButton, {}, p);
        respostes.esperar();
        QTest::mouseRelease(w->navegador().HScroll1(), Qt::LeftButton, {}, p);
        respostes.esperar();
    };
    // Item 4 has no good reaction: Cancel keeps the teacher on it; OK opens the order-cell window on the good
    // list, and the item given its good reaction there is stored before item 3 opens.
    clicar_enrere();
    EXPECT_EQ(w->navegador().item_mostrat(), 4);
    en_modal<Finestra2>([this](Finestra2* fin) {
        fin->posar_text(f("d.bmp"));
        fin->Canc_Click(1);
    });
    clicar_enrere();
    EXPECT_EQ(w->navegador().item_mostrat(), 3);
    EXPECT_EQ(respostes.textos, (std::vector<std::string>(2, cp1252::a_utf8(missatge(58)))));
    // Item 3's bad list applied to every item: refused once (the box clears), then agreed.
    w->menus().accio(QStringLiteral("reaccions"), 4)->trigger();
    QTest::mouseClick(w->tots(llista_mal), Qt::LeftButton);
    respostes.respostes = {B::Cancel};
    clicar_enrere();
    EXPECT_EQ(w->navegador().item_mostrat(), 3);
    EXPECT_FALSE(w->tots(llista_mal)->isChecked());
    QTest::mouseClick(w->tots(llista_mal), Qt::LeftButton);
    respostes.respostes = {B::Ok};
    clicar_enrere();
    EXPECT_EQ(w->navegador().item_mostrat(), 2);
    ASSERT_EQ(respostes.textos.size(), 4u);
    EXPECT_EQ(respostes.textos[2], cp1252::a_utf8(missatge(18)));
    EXPECT_EQ(respostes.textos[3], cp1252::a_utf8(missatge(18)));
    // Back and forth without questions, then closed and saved.
    anar(1);
    anar(4);
    EXPECT_EQ(linies().estimuls[1], f("d_e.bmp"));
    w->mn_sortir_Click();
    EXPECT_EQ(respostes.textos.size(), 4u);
    const auto r = recarregat();
    EXPECT_EQ(be(*r), (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp", "d.bmp"}));
    EXPECT_EQ(noms(*r, &ItemExercici::estimuls), (std::vector<std::string>{"a_e.bmp", "b_e.bmp", "c_e.bmp", "d_e.bmp"}));
    EXPECT_EQ(noms(*r, &ItemExercici::reaccions_mal), std::vector<std::string>(4, "c_m.bmp"));
    EXPECT_EQ(r->modificar_tots_mal, 1);
}

// Cancel on an apply-to-all question clears the box and the exercise's choice together: the choice saved is
// clear, the box is clear when the window opens again, and an added item gets nothing of item 1's lists.
TEST_F(ItemsPlanificar, CancelOnApplyToAllClearsTheBoxAndTheChoice)
{
    struct Cas {
        int llista;
        const char* panell;
        int index_panell;
        int missatge;
        int16_t Model::*modificar;
        std::string ItemExercici::*camp;
    } casos[] = {
        {llista_be, "reaccions", 3, 17, &Model::modificar_tots_be, &ItemExercici::reaccions_be},
        {llista_mal, "reaccions", 4, 18, &Model::modificar_tots_mal, &ItemExercici::reaccions_mal},
        {llista_estimuls, "menu1", 2, 19, &Model::modificar_tots_estimul, &ItemExercici::estimuls},
    };
    for (const Cas& c : casos) {
        items({"a", "b", "c"});
        llistes_propies();
        caixes.mostrades.clear();
        obrir();
        w->menus().accio(QString::fromLatin1(c.panell), c.index_panell)->trigger();
        QTest::mouseClick(w->tots(c.llista), Qt::LeftButton);
        caixes.respostes = {Caixes::Resposta::cancel};
        clicar_fletxa(*w, false);
        EXPECT_EQ(caixes.textos(), std::vector<std::string>{missatge(c.missatge)}) << c.missatge;
        EXPECT_FALSE(w->tots(c.llista)->isChecked()) << c.missatge;
        EXPECT_EQ(m.*c.modificar, 0) << c.missatge;
        w.reset();
        ASSERT_TRUE(desar_qbl(m, prova::cap_finestra(), serveis, f("prova.qbl"), carpeta_treball()));
        nou_exercici(m, prova::cap_finestra(), dispositius);
        ASSERT_TRUE(llegir_qbl(m, prova::cap_finestra(), dispositius, serveis, f("prova.qbl")));
        m.modificar_tots_temps = 0;
        EXPECT_EQ(m.*c.modificar, 0) << c.missatge;
        obrir();
        EXPECT_FALSE(w->tots(c.llista)->isChecked()) << c.missatge;
        QTest::mouseClick(w->navegador().Command1(4), Qt::LeftButton);
        ASSERT_EQ(m.n_items(), 4) << c.missatge;
        EXPECT_EQ(m.items[4].*c.camp, "") << c.missatge;
        w.reset();
    }
}

// A new item left without an expected action: the navigator says why it stays, Esborrar removes it, and a new
// item still empty when the window closes is not kept in the exercise.
TEST_F(ItemsPlanificar, AnEmptyNewItemSaysWhyItStaysAndCanBeRemoved)
{
    items({"a", "b"});
    obrir();
    QTest::mouseClick(w->navegador().Command1(4), Qt::LeftButton);
    ASSERT_EQ(m.n_items(), 3);
    ASSERT_EQ(w->navegador().item_mostrat(), 3);
    clicar_fletxa(*w, false);
    EXPECT_EQ(w->navegador().item_mostrat(), 3);
    ASSERT_EQ(caixes.textos(), std::vector<std::string>{avis_item_sense_accions()});
    EXPECT_FALSE(caixes.textos()[0].empty());
    // Esborrar removes it, without a question, and the item before it is shown.
    QTest::mouseClick(w->navegador().Command1(5), Qt::LeftButton);
    EXPECT_EQ(m.n_items(), 2);
    EXPECT_EQ(w->navegador().item_mostrat(), 2);
    EXPECT_EQ(w->navegador().HScroll1()->maximum(), 2);
    EXPECT_EQ(linies().be[1], f("b.bmp"));
    EXPECT_EQ(caixes.mostrades.size(), 1u);
    // Added again and the window closed: the lost-edits question, and the empty item is not saved.
    QTest::mouseClick(w->navegador().Command1(4), Qt::LeftButton);
    ASSERT_EQ(m.n_items(), 3);
    w->mn_sortir_Click();
    EXPECT_EQ(caixes.textos().back(), missatge(30));
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(be(*recarregat()), (std::vector<std::string>{"a.bmp", "b.bmp"}));
}

} // namespace
