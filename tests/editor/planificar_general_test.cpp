// The planning window's panels, time boxes and general settings on the offscreen platform: panel switching, the
// time rules driven through the boxes and their scroll bars, the time panel's apply-to-all box, what follows the
// exercise, the colour and font dialogs, and a new background picture rescaling the zones when the window closes.
#include "core/model.h"
#include "devices/serveis_dispositius.h"
#include "core/textos/textos.h"
#include "dialogs/accions.h"
#include "dialogs/editor_zones.h"
#include "editor/finestra2.h"
#include "editor/planificar.h"
#include "platform/obridors.h"
#include "platform/punter.h"
#include "support/caixes_enregistrades.h"
#include "support/dialegs_guionats.h"
#include "support/principal_planificar_gravat.h"
#include "support/dispositius_fals.h"
#include "support/finestra_exercici_gravada.h"
#include "support/emergents_guionats.h"
#include "support/espera_carrega.h"
#include "support/mci_gravador.h"
#include "support/modal.h"
#include "support/teclejar.h"
#include "text/cp1252.h"
#include "../core/idioma_prova.h"
#include "planificar_obert.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

class GeneralPlanificar : public PlanificarObert {
protected:
    void SetUp() override
    {
        PlanificarObert::SetUp();
        serveis.dialegs = dialegs;
        m.modificar_tots_temps = 0;
    }
    std::string text(int caixa) const { return w->temps().caixa(caixa)->text().toStdString(); }
    // Types into a box and leaves it, as the teacher does.
    void escriure(int caixa, const char* t)
    {
        QLineEdit* r = w->temps().caixa(caixa);
        r->setText({});
        QTest::keyClicks(r, QString::fromLatin1(t));
        w->temps().retard_LostFocus(caixa);
    }

    std::shared_ptr<DialegsGuionats> dialegs = std::make_shared<DialegsGuionats>();
};

TEST_F(GeneralPlanificar, EachPanelShowsItsFrameAndTitle)
{
    obrir();
    struct Cas {
        void (planificar::*obrir)(int);
        int index;
        QFrame* (planificar::*panell)(int) const;
        int llista;
        int titol;
    } casos[] = {
        {&planificar::menu1_Click, 0, &planificar::panell, llista_consigna, 4},
        {&planificar::menu1_Click, 2, &planificar::panell, llista_estimuls, 1},
        {&planificar::menu1_Click, 3, &planificar::panell, llista_accio, 2},
        {&planificar::reaccions_Click, 3, &planificar::panell, llista_be, 0},
        {&planificar::reaccions_Click, 4, &planificar::panell, llista_mal, 3},
    };
    for (const Cas& c : casos) {
        (w.get()->*c.obrir)(c.index);
        EXPECT_EQ(w->panell_visible(), (w.get()->*c.panell)(c.llista)) << c.index;
        EXPECT_EQ(cp1252::de_qstring(w->etiqueta()->text()), missatge(c.titol)) << c.index;
        EXPECT_FALSE(w->navegador().Label2()->isHidden());
    }
    w->menu1_Click(1);
    EXPECT_EQ(w->panell_visible(), w->Frame_t());
    EXPECT_EQ(cp1252::de_qstring(w->etiqueta()->text()), missatge(84));
    EXPECT_FALSE(w->et_inf(1)->isHidden());
    // The general panel hides the info labels; every panel keeps the navigator.
    w->menu1_Click(0);
    EXPECT_TRUE(w->et_inf(1)->isHidden());
    EXPECT_FALSE(w->navegador().HScroll1()->isHidden());
    // Submenus only.
    w->menu1_Click(4);
    EXPECT_EQ(w->panell_visible(), w->panell(llista_consigna));
    // The time panel opens over the general one and closes.
    w->general().frame6_t_Click(1);
    EXPECT_FALSE(w->general().Frame6()->isHidden());
    w->general().frame6_t_Click(0);
    EXPECT_TRUE(w->general().Frame6()->isHidden());
}

// The item number opens the overview with the lists' heading row, even from the general panel that hides it.
TEST_F(GeneralPlanificar, TheItemNumberShowsTheOverviewWithItsHeadingRow)
{
    obrir();
    w->menu1_Click(0);
    ASSERT_FALSE(w->et_inf(0)->isVisible());
    QTest::mouseClick(w->navegador().Label2(), Qt::LeftButton);
    EXPECT_EQ(w->panell_visible(), w->Frame_t());
    EXPECT_EQ(cp1252::de_qstring(w->etiqueta()->text()), missatge(84));
    for (int i = 0; i <= 4; ++i)
        EXPECT_TRUE(w->et_inf(i)->isVisible()) << i;
    EXPECT_EQ(w->et_inf(0)->text(), QStringLiteral("ITEMS"));
}

TEST_F(GeneralPlanificar, TimeBoxesFollowTheRulesWhenLeft)
{
    m.temps_accio_defecte = 5, m.durada_estimul_defecte = 2, m.temps_be_defecte = 2, m.temps_mal_defecte = 2;
    m.modificar_tots_temps = 1; // the default boxes take typing while the defaults go to every item
    obrir();
    escriure(0, "4");
    EXPECT_EQ(text(1), "6");
    EXPECT_FLOAT_EQ(m.temps_accio_defecte, 6);
    EXPECT_EQ(w->temps().barra(1)->value(), 6);
    EXPECT_EQ(w->temps().barra(0)->maximum(), 4);
    escriure(1, "3");
    EXPECT_EQ(text(2), "1");
    EXPECT_EQ(text(0), "2");
    EXPECT_EQ(text(6), "2");
    // Decimal defaults end up whole seconds through their bars.
    escriure(2, "0.4");
    EXPECT_EQ(text(2), "0");
    w->general().tots_temps()->click();
    // The item's boxes: good 7 over action 5 leaves no stimulus time.
    escriure(3, "5");
    escriure(5, "2");
    escriure(4, "7");
    EXPECT_EQ(text(5), "0");
    EXPECT_EQ(text(3), "7");
    EXPECT_FLOAT_EQ(w->magatzem().item().temps_accio, 7);
    // A stimulus typed over a longer reaction never goes below 0.
    escriure(3, "2");
    escriure(5, "3");
    EXPECT_EQ(text(5), "0");
    EXPECT_EQ(text(3), "7");
    escriure(8, "3.5");
    EXPECT_EQ(m.temps_consigna, 4);
    EXPECT_EQ(w->temps().caixa(8)->maxLength(), 4);
    EXPECT_EQ(w->temps().barra(8)->maximum(), 600);
    // Typing marks the exercise changed.
    EXPECT_EQ(m.modificat, -1);
}

TEST_F(GeneralPlanificar, TheStimulusBarCannotPassTheRoomTheReactionsLeave)
{
    m.temps_accio_defecte = 8, m.durada_estimul_defecte = 1, m.temps_be_defecte = 2, m.temps_mal_defecte = 3;
    m.modificar_tots_temps = 1;
    obrir();
    escriure(2, "1");
    EXPECT_EQ(w->temps().barra(2)->maximum(), 5);
    w->temps().barra(2)->setValue(5);
    EXPECT_EQ(text(2), "5");
    EXPECT_FLOAT_EQ(m.durada_estimul_defecte, 5);
    w->temps().barra(2)->setValue(7);
    EXPECT_EQ(text(2), "5");
    // Typed into the box, a larger stimulus time raises the action time instead.
    escriure(2, "9");
    EXPECT_EQ(text(1), "12");
}

TEST_F(GeneralPlanificar, TheApplyToAllTimesBoxSwitchesTheBoxes)
{
    obrir();
    w->general().tots_temps()->click();
    ASSERT_TRUE(w->general().tots_temps()->isChecked());
    EXPECT_EQ(m.modificar_tots_temps, 1);
    EXPECT_EQ(w->magatzem().pendents.temps, -1);
    for (int i : {0, 1, 2})
        EXPECT_TRUE(w->temps().caixa(i)->isEnabled()) << i;
    for (int i : {3, 4, 5})
        EXPECT_FALSE(w->temps().caixa(i)->isEnabled()) << i;
    for (int i : {6, 7})
        EXPECT_TRUE(w->temps().caixa(i)->isEnabled()) << i;
    w->general().tots_temps()->click();
    EXPECT_EQ(m.modificar_tots_temps, 0);
    for (int i : {0, 1, 2})
        EXPECT_FALSE(w->temps().caixa(i)->isEnabled()) << i;
    for (int i : {3, 4, 5, 6, 7})
        EXPECT_TRUE(w->temps().caixa(i)->isEnabled()) << i;
}

TEST_F(GeneralPlanificar, WhatFollowsTheExercise)
{
    obrir();
    w->general().Exer_seg(1)->click();
    EXPECT_EQ(m.exercici_seguent, " 2");
    EXPECT_TRUE(w->general().fit_exer()->text().isEmpty());
    EXPECT_EQ(m.modificat, -1);
    // The focus passing through the untouched box changes nothing.
    m.modificat = 0;
    w->general().fit_exer_LostFocus();
    EXPECT_EQ(m.exercici_seguent, " 2");
    EXPECT_TRUE(w->general().Exer_seg(1)->isChecked());
    EXPECT_EQ(m.modificat, 0);
    teclejar(w->general().fit_exer(), QStringLiteral("altre.qbl"));
    w->general().fit_exer_LostFocus();
    EXPECT_EQ(m.exercici_seguent, "altre.qbl");
    EXPECT_TRUE(w->general().Exer_seg(2)->isChecked());
    EXPECT_FALSE(w->general().Exer_seg(1)->isChecked());
    // A typed name the exercise file cannot keep: a box names the character and the box goes back.
    caixes.mostrades.clear();
    w->general().fit_exer()->selectAll();
    teclejar(w->general().fit_exer(), QStringLiteral("ελ.qbl"));
    w->general().fit_exer_LostFocus();
    EXPECT_EQ(m.exercici_seguent, "altre.qbl");
    EXPECT_EQ(w->general().fit_exer()->text(), QStringLiteral("altre.qbl"));
    ASSERT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_NE(caixes.mostrades[0].text.find("U+03B5"), std::string::npos) << caixes.mostrades[0].text;
    w->general().fit_exer()->selectAll();
    QTest::keyClick(w->general().fit_exer(), Qt::Key_Backspace);
    w->general().fit_exer_LostFocus();
    EXPECT_EQ(m.exercici_seguent, "");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(w->general().Exer_seg(i)->isChecked()) << i;
    // Chosen with the chooser (message 37); a cancelled chooser empties it.
    e.respostes_fitxer = {"seguent.qbl"};
    w->general().buto(0)->click();
    EXPECT_EQ(m.exercici_seguent, "seguent.qbl");
    EXPECT_TRUE(w->general().Exer_seg(2)->isChecked());
    EXPECT_EQ(e.fitxers.back().caption, missatge(37));
    w->general().buto(0)->click();
    EXPECT_EQ(m.exercici_seguent, "");
    // Loaded again, " 1" selects "Següent".
    m.exercici_seguent = " 1";
    w->item_carregar(1);
    EXPECT_TRUE(w->general().Exer_seg(0)->isChecked());
}

TEST_F(GeneralPlanificar, ColoursFontAndOptions)
{
    m.color_fons = 255;
    obrir();
    dialegs->respostes_color = {std::nullopt, 0x00ff00u, 0u, 0x0000ffu};
    w->general().buto(1)->click();
    EXPECT_EQ(m.color_fons, 255);
    w->general().buto(1)->click();
    EXPECT_EQ(m.color_fons, 0x00ff00);
    EXPECT_EQ(w->general().Text2()->palette().color(QPalette::Window), QColor(0, 255, 0));
    const int32_t abans = m.lletra_exercici.color;
    w->general().buto(4)->click(); // black is not taken
    EXPECT_EQ(m.lletra_exercici.color, abans);
    w->general().buto(4)->click();
    EXPECT_EQ(m.lletra_exercici.color, 0x0000ff);
    // The font goes into the exercise when the item is stored; its colour at once.
    dialegs->respostes_lletra = {LletraDialeg{"Courier", 20, true, false, 0x123456u}};
    w->general().buto(2)->click();
    EXPECT_TRUE(w->general().Text2()->text().startsWith(QStringLiteral("Courier")));
    EXPECT_EQ(m.lletra_exercici.color, 0x123456);
    EXPECT_NE(m.lletra_exercici.nom, "Courier");
    ASSERT_TRUE(w->item_desar(1));
    EXPECT_EQ(m.lletra_exercici.nom, "Courier");
    // Window and fit options, item order, the run's time limit.
    w->general().Option1(1)->click();
    w->general().ajustar_finestre(1)->click();
    w->general().atzar()->setChecked(true);
    w->general().atzar()->click();
    EXPECT_EQ(m.sequencial, "1");
    w->general().t_total()->setText(QStringLiteral("90"));
    ASSERT_TRUE(w->item_desar(1));
    EXPECT_EQ(m.modus_finestra, 1);
    EXPECT_EQ(m.ajust_fons, 1);
    EXPECT_EQ(m.temps_total, 90);
}

// Every control whose value the exercise file keeps, changed as the teacher changes it (a click or keys on the
// widget itself), marks the exercise changed, so that leaving without saving asks (message 30).
TEST_F(GeneralPlanificar, EveryChangeOfASavedSettingMarksTheExerciseChanged)
{
    // A check box or option button is clicked on its mark.
    auto marcar = [](QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, {8, b->height() / 2}); };
    // The panel a time box or bar is on: the time panel (0, 1, 2, 6), a list's (3 actions, 4 good, 5 stimuli,
    // 7 bad), or the general panel itself (8).
    auto panell_temps = [](planificar& w, int k) {
        switch (k) {
        case 3: w.menu1_Click(3); break;
        case 4: w.reaccions_Click(3); break;
        case 5: w.menu1_Click(2); break;
        case 7: w.reaccions_Click(4); break;
        case 8: break;
        default: w.general().frame6_t_Click(1); break;
        }
    };
    // A time box typed into.
    auto caixa_temps = [panell_temps](int k) {
        return [panell_temps, k](planificar& w) {
            panell_temps(w, k);
            QLineEdit* caixa = w.temps().caixa(k);
            caixa->setFocus();
            caixa->selectAll();
            QTest::keyClicks(caixa, QStringLiteral("3"));
        };
    };
    // A time bar's arrow at its right end: one step up.
    auto barra_temps = [panell_temps](int k) {
        return [panell_temps, k](planificar& w) {
            panell_temps(w, k);
            BarraDesplacament* barra = w.temps().barra(k);
            QTest::mouseClick(barra, Qt::LeftButton, {}, {barra->width() - 4, barra->height() / 2});
        };
    };
    // An empty cell pressed opens the order-cell window, which takes an entry.
    auto entrada = [](CasellaIcona* cel_la) {
        en_modal<Finestra2>([](Finestra2* f) {
            f->posar_text("a.bmp");
            f->Canc_Click(1);
        });
        QTest::mousePress(cel_la, Qt::LeftButton, {}, cel_la->rect().center());
        QTest::mouseRelease(cel_la, Qt::LeftButton, {}, cel_la->rect().center());
    };
    // A button whose chooser (file, colour or font) answers.
    auto triar_fitxer = [this](int boto, std::string fitxer) {
        return [this, boto, fitxer](planificar& w) {
            e.respostes_fitxer = {fitxer};
            QTest::mouseClick(w.general().buto(boto), Qt::LeftButton);
        };
    };
    auto triar_color = [this](int boto, uint32_t color) {
        return [this, boto, color](planificar& w) {
            dialegs->respostes_color = {color};
            QTest::mouseClick(w.general().buto(boto), Qt::LeftButton);
        };
    };
    struct Cas {
        const char* control;
        int16_t modificar_tots_temps;
        std::function<void(planificar&)> canviar;
    } casos[] = {
        {"atzar", 0, [marcar](planificar& w) { marcar(w.general().atzar()); }},
        {"consigna_estimul", 0, [marcar](planificar& w) { marcar(w.general().consigna_estimul()); }},
        {"ajustar_finestre", 0, [marcar](planificar& w) { marcar(w.general().ajustar_finestre(1)); }},
        {"Option1", 0, [marcar](planificar& w) { marcar(w.general().Option1(1)); }},
        {"Exer_seg", 0, [marcar](planificar& w) { marcar(w.general().Exer_seg(0)); }},
        {"buto(7) Esborrar", 0, [](planificar& w) { QTest::mouseClick(w.general().buto(7), Qt::LeftButton); }},
        {"buto(0) Tria exercici", 0, triar_fitxer(0, "seguent.qbl")},
        {"buto(1) Color fons", 0, triar_color(1, 0x00ff00u)},
        {"buto(2) Tipus de lletra", 0,
         [this](planificar& w) {
             dialegs->respostes_lletra = {LletraDialeg{"Courier", 20, true, false, 0}};
             QTest::mouseClick(w.general().buto(2), Qt::LeftButton);
         }},
        {"buto(4) Color lletres", 0, triar_color(4, 0x0000ffu)},
        {"buto(5) So de fons", 0, triar_fitxer(5, "fons.wav")},
        {"buto(6) Fitxer fons", 0, triar_fitxer(6, "fons.bmp")},
        {"buto(8) So mal", 0, triar_fitxer(8, "mal.wav")},
        {"buto(9) So be", 0, triar_fitxer(9, "be.wav")},
        {"t_total", 0,
         [](planificar& w) {
             w.general().t_total()->setFocus();
             QTest::keyClicks(w.general().t_total(), QStringLiteral("30"));
         }},
        {"fit_exer", 0,
         [](planificar& w) {
             w.general().fit_exer()->setFocus();
             QTest::keyClicks(w.general().fit_exer(), QStringLiteral("b.qbl"));
             QTest::keyClick(w.general().fit_exer(), Qt::Key_Tab); // leaves the box
         }},
        {"ICO_SER (instruction row)", 0, [entrada](planificar& w) { entrada(w.cel_la(llista_consigna, 1)); }},
        {"retard(8)", 0, caixa_temps(8)},
        {"T_Scroll(8)", 0, barra_temps(8)},
        {"tots_temps", 0,
         [marcar](planificar& w) {
             w.general().frame6_t_Click(1);
             marcar(w.general().tots_temps());
         }},
        {"retard(0)", 1, caixa_temps(0)},
        {"retard(1)", 1, caixa_temps(1)},
        {"retard(2)", 1, caixa_temps(2)},
        {"retard(6)", 0, caixa_temps(6)},
        {"T_Scroll(0)", 0, barra_temps(0)},
        {"T_Scroll(1)", 0, barra_temps(1)},
        {"T_Scroll(2)", 0, barra_temps(2)},
        {"T_Scroll(6)", 0, barra_temps(6)},
        {"retard(3)", 0, caixa_temps(3)},
        {"retard(4)", 0, caixa_temps(4)},
        {"retard(5)", 0, caixa_temps(5)},
        {"retard(7)", 0, caixa_temps(7)},
        {"overview cell (stimuli)", 0,
         [entrada](planificar& w) { w.menu1_Click(1), entrada(w.cel_la(llista_estimuls, 31)); }},
        {"overview cell (bad reactions)", 0,
         [entrada](planificar& w) { w.menu1_Click(1), entrada(w.cel_la(llista_mal, 31)); }},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.control);
        m.modificar_tots_temps = c.modificar_tots_temps;
        obrir();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), prova::espera_ms(5000)));
        w->menu1_Click(0);
        m.modificat = 0;
        c.canviar(*w);
        EXPECT_EQ(m.modificat, -1);
        w.reset();
    }
}

TEST_F(GeneralPlanificar, ANewBackgroundRescalesTheZonesWhenTheWindowCloses)
{
    QTemporaryDir dir;
    const std::string fons = dir.filePath(QStringLiteral("fons.png")).toStdString();
    QImage im(400, 600, QImage::Format_RGB32);
    im.fill(Qt::white);
    ASSERT_TRUE(im.save(QString::fromStdString(fons)));
    principal.rectangle = Rectangle{0, 0, 1024, 768};
    m.zones[0].dreta = 1024, m.zones[0].baix = 768;
    Zona z;
    z.esquerra = 100, z.dalt = 100, z.dreta = 300, z.baix = 200;
    m.zones.push_back(z);
    obrir();
    e.respostes_fitxer = {fons};
    w->general().buto(6)->click();
    EXPECT_EQ(w->general().fons_canviat(), 1);
    EXPECT_EQ(e.fitxers.back().caption, missatge(34));
    // The zone editor's menu reaches the same button through the window's background role.
    e.respostes_fitxer = {fons};
    static_cast<FonsZones&>(*w).triar_fons_zones();
    EXPECT_EQ(e.fitxers.size(), 2u);
    EXPECT_FALSE(w->general().IMG_fons()->pixmap().isNull());
    // 400 x 600 fitted into 1024 x 768: 512 x 768.
    ASSERT_TRUE(w->Form_Unload());
    EXPECT_EQ(w->general().fons_canviat(), 0);
    EXPECT_EQ(m.zones[0].dreta, 512);
    EXPECT_EQ(m.zones[0].baix, 768);
    EXPECT_EQ(m.zones[1].esquerra, 50);
    EXPECT_EQ(m.zones[1].dreta, 150);
    EXPECT_EQ(m.zones[1].dalt, 100);
    EXPECT_EQ(m.zones[1].baix, 200);
}

TEST_F(GeneralPlanificar, TheMenusOpenTheActionDialogsModesAndTheHelp)
{
    std::vector<int> modes;
    obridors.registrar("ACCIONS", [&modes](QWidget* propietari, bool) {
        modes.push_back(propietari->property("mode_accions").toInt());
    });
    prova::PrincipalPlanificarGravat finestra_principal;
    w = std::make_unique<planificar>(m, principal, dispositius, serveis, obridors, punter, gravador_mci, nullptr, &e,
                                     &finestra_principal);
    w->menus().accio(QStringLiteral("mn_czones"))->trigger();
    w->menus().accio(QStringLiteral("mn_c_rfid"))->trigger();
    w->menus().accio(QStringLiteral("ajuda"))->trigger();
    EXPECT_EQ(modes, (std::vector<int>{2, 1}));
    EXPECT_EQ(finestra_principal.ajudes, 1);
    w->menus().accio(QStringLiteral("quant_a"))->trigger();
    ASSERT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_EQ(caixes.mostrades[0].text, missatge(14));
    EXPECT_EQ(caixes.mostrades[0].titol, missatge(15));
    // Captions come from the keyed texts.
    idioma() = idioma_espanyol;
    w->traduir();
    EXPECT_EQ(w->menus().accio(QStringLiteral("desfer"))->text(), QStringLiteral("Deshacer"));
    EXPECT_EQ(w->general().buto(1)->text(), QStringLiteral("Color fondo"));
}

// Pointing at a media button or the background picture shows the file's name in the panel's information label;
// nothing chosen hides it.
TEST_F(GeneralPlanificar, PointingAtAMediaButtonShowsItsFile)
{
    m.so_fons = "fons.wav";
    m.fitxer_fons = "prat.bmp";
    obrir();
    w->menu1_Click(0);
    QLabel* inf = w->general().inf_con();
    w->general().buto_MouseMove(5);
    EXPECT_TRUE(inf->isVisible());
    EXPECT_EQ(inf->text(), QStringLiteral("fons.wav"));
    EXPECT_GT(inf->x(), w->general().atzar()->mapTo(w->panell(llista_consigna), QPoint(0, 0)).x());
    w->general().IMG_fons_MouseMove();
    EXPECT_EQ(inf->text(), QStringLiteral("prat.bmp"));
    EXPECT_EQ(inf->pos(), w->general().IMG_fons()->pos());
    m.so_mal.clear();
    w->general().buto_MouseMove(8);
    EXPECT_FALSE(inf->isVisible());
}

// "Crear Zones " with the real action dialog: the zone editor comes up over the design screen, a zone drawn there
// is the exercise's, and Sortir closes it.
TEST_F(GeneralPlanificar, CreateZonesOpensTheZoneEditor)
{
    DispositiusFals d;
    registrar_accions(obridors, m, principal, d, serveis, caixes, punter, gravador_mci);
    obrir();
    bool vist = false;
    en_modal<ACCIONS>([&](ACCIONS* a) {
        vist = true;
        EXPECT_EQ(cp1252::de_qstring(a->windowTitle()), missatge(78));
        EditorZones* ed = a->editor_zones();
        ASSERT_NE(ed, nullptr);
        const QPoint de = ed->a_pixels(100, 100).toPoint(), fins = ed->a_pixels(300, 200).toPoint();
        QTest::mousePress(ed, Qt::LeftButton, Qt::NoModifier, de);
        QMouseEvent mv(QEvent::MouseMove, QPointF(fins), ed->mapToGlobal(QPointF(fins)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ed, &mv);
        QTest::mouseRelease(ed, Qt::LeftButton, Qt::NoModifier, fins);
        ed->mn_zona(5)->trigger();
    });
    const int16_t abans = m.n_zones();
    w->menus().accio(QStringLiteral("mn_czones"))->trigger();
    EXPECT_TRUE(vist);
    EXPECT_EQ(m.n_zones(), abans + 1);
}

} // namespace

namespace {

// Each opening of the action dialog from the action grid says what it opens: a keyboard action's cell opens the
// keyboard page; an empty cell opens the kind chooser, also right after the keyboard page was cancelled.
TEST_F(GeneralPlanificar, AnEmptyActionCellOpensTheKindChooser)
{
    DispositiusFals d;
    registrar_accions(obridors, m, principal, d, serveis, caixes, punter, gravador_mci);
    obrir();
    w->menus().accio(QStringLiteral("menu1"), 3)->trigger();
    int teclat = 1;
    while (teclat < 28 && w->cel_la(llista_accio, teclat)->paleta() != QStringLiteral("mod_teclat"))
        ++teclat;
    ASSERT_LT(teclat, 28);
    CasellaIcona* accio = w->cel_la(llista_accio, teclat);
    CasellaIcona* buida = w->cel_la(llista_accio, teclat + 1);
    ASSERT_FALSE(buida->te_imatge());

    // Every action dialog that comes up: its caption and the page it shows, then Cancel·lar.
    struct Obert {
        std::string titol;
        int pagina;
    };
    std::vector<Obert> oberts;
    QTimer vigilant;
    vigilant.setInterval(10);
    QPointer<ACCIONS> tancat;
    QObject::connect(&vigilant, &QTimer::timeout, [&oberts, &tancat] {
        auto* a = qobject_cast<ACCIONS*>(QApplication::activeModalWidget());
        if (!a || !a->isVisible() || a == tancat)
            return;
        tancat = a;
        int pagina = -1;
        for (int k = 0; k <= 8; ++k)
            if (k != 4 && a->Frame1(k)->isVisible())
                pagina = k;
        oberts.push_back({cp1252::a_utf8(cp1252::de_qstring(a->windowTitle())), pagina});
        QTest::mouseClick(a->Canc(0), Qt::LeftButton);
    });
    vigilant.start();
    // A double click: the first click, then the second press that the system turns into a double click.
    const QPoint mig(5, 5);
    QTest::mouseClick(accio, Qt::LeftButton, {}, mig);
    QTest::mouseDClick(accio, Qt::LeftButton, {}, mig);
    ASSERT_FALSE(oberts.empty());
    EXPECT_EQ(oberts.back().pagina, 1);
    EXPECT_EQ(oberts.back().titol, "Accions de  Teclat");
    const size_t abans = oberts.size();
    QTest::mouseClick(buida, Qt::LeftButton, {}, mig);
    QTest::mouseDClick(buida, Qt::LeftButton, {}, mig);
    ASSERT_GT(oberts.size(), abans); // the first press on the insertion point opens it
    for (size_t i = abans; i < oberts.size(); ++i)
        EXPECT_EQ(oberts[i].pagina, 5) << oberts[i].titol;
}

} // namespace
