// The planning window's panels on their own, as real widgets on the offscreen platform with real clicks through
// QTest: a list panel reports its cells' mouse and paints the grid state; the general panel changes the model on
// a click and shows the model again; the time boxes run their rules when a typed box is left.
#include "core/model.h"
#include "core/textos/textos.h"
#include "editor/caixes_temps.h"
#include "editor/edicio_ordres.h"
#include "editor/emergents.h"
#include "editor/magatzem_items.h"
#include "editor/panell_general.h"
#include "editor/panell_llista.h"
#include "platform/formularis.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/emergents_guionats.h"
#include "support/espera_carrega.h"
#include "support/finestra_exercici_gravada.h"
#include "support/mci_gravador.h"
#include "../core/idioma_prova.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const std::string S = "\xBB";

class Panells : public IdiomaRestaurat {
protected:
    void SetUp() override
    {
        IdiomaRestaurat::SetUp();
        idioma() = idioma_catala;
        finestra.resize(twips.px(disseny::ample_finestra), twips.px(disseny::dalt_panells + disseny::alt_panells));
    }

    QWidget finestra;
    disseny::Twips twips;
    formularis::RegistreFormulari registre{&finestra};
    Model m;
    mci::MciGravador gravador_mci;
};

TEST_F(Panells, AListPanelReportsRealClicksOnItsCellsAndItsBox)
{
    MatriuControls<QLineEdit> retard("retard");
    PanellLlista p(llista_be, &finestra, twips, registre, retard);
    QFrame tira(&finestra);
    tira.setGeometry(0, 0, 600, 80);
    p.afegir_resum(&tira);
    EXPECT_EQ(p.panell()->objectName(), QStringLiteral("Frame2_0"));
    EXPECT_EQ(p.cel_les()(1)->objectName(), QStringLiteral("ord_be_1"));
    EXPECT_EQ(p.barra()->objectName(), QStringLiteral("be_VScroll"));
    EXPECT_EQ(p.tots()->objectName(), QStringLiteral("tots_be"));
    ASSERT_NE(retard(4), nullptr); // the good list's time box
    std::vector<std::pair<int, int>> premudes;
    int tots = 0;
    QObject::connect(&p, &PanellLlista::premuda, [&](int i, int b) { premudes.emplace_back(i, b); });
    QObject::connect(&p, &PanellLlista::tots_clicat, [&] { ++tots; });
    finestra.show();
    p.panell()->show();
    tira.show();
    p.cel_les()(1)->show();
    p.cel_les()(31)->show();
    QTest::mouseClick(p.cel_les()(1), Qt::LeftButton);
    QTest::mouseClick(p.cel_les()(1), Qt::RightButton);
    QTest::mouseClick(p.cel_les()(31), Qt::LeftButton);
    const std::vector<std::pair<int, int>> esperades{{1, 1}, {1, 2}, {31, 1}};
    EXPECT_EQ(premudes, esperades);
    QTest::mouseClick(p.tots(), Qt::LeftButton, {}, QPoint(5, p.tots()->height() / 2));
    EXPECT_EQ(tots, 1);
    EXPECT_TRUE(p.tots()->isChecked());
    // The box follows the exercise's choice when shown from the model.
    p.mostrar_tots(0);
    EXPECT_FALSE(p.tots()->isChecked());
}

TEST_F(Panells, AListPanelPaintsTheGridState)
{
    MatriuControls<QLineEdit> retard("retard");
    PanellLlista p(llista_estimuls, &finestra, twips, registre, retard);
    QFrame tira(&finestra);
    p.afegir_resum(&tira);
    finestra.show();
    p.panell()->show();
    tira.show();
    // Two lines: eight pictures (numbered, the row pages) and one.
    ItemExercici editat;
    EdicioOrdres e(m, gravador_mci, editat);
    std::string llarga;
    for (int i = 1; i <= 8; ++i)
        llarga += (i > 1 ? S : "") + "p" + std::to_string(i) + ".bmp";
    e.linies_item().estimuls = {"", llarga, "q.bmp"};
    e.linies_item().n_estimuls = 2;
    e.graella().nombre_linies(llista_estimuls) = 2;
    p.posar_linies(2);
    EXPECT_EQ(p.barra()->maximum(), 2);
    EXPECT_EQ(p.barra()->value(), 1);
    e.graella().primera_linia(llista_estimuls) = 1;
    e.ordres_OMPLIR("ESTIMULS");
    p.pintar(e.graella());
    // Row 1: six pictures and the "next" marker; row 2: one picture and the empty cell after it; row 3 open.
    for (int c = 1; c <= 7; ++c)
        EXPECT_TRUE(p.cel_les()(c)->isVisible()) << c;
    EXPECT_EQ(p.etis()(2)->text(), QStringLiteral("2"));
    EXPECT_TRUE(p.etis()(2)->isVisible());
    EXPECT_FALSE(p.etis()(7)->isVisible()); // the marker has no number
    EXPECT_TRUE(p.cel_les()(8)->isVisible());
    EXPECT_TRUE(p.cel_les()(9)->isVisible());
    EXPECT_FALSE(p.cel_les()(10)->isVisible());
    EXPECT_FALSE(p.etis()(8)->isVisible()); // a short row is not numbered
    EXPECT_FALSE(p.etis_f()(1)->isVisible()); // not scrolled: no row numbers
    // The overview shows row 1's pictures.
    EXPECT_TRUE(p.cel_les()(31)->isVisible());
    EXPECT_TRUE(p.etis()(31)->isVisible());
    // Scrolled by one: row 1 shows line 2 and the row numbers start at 2.
    p.barra()->setValue(2);
    e.graella().primera_linia(llista_estimuls) = 2;
    e.ordres_OMPLIR("ESTIMULS");
    p.pintar(e.graella());
    EXPECT_TRUE(p.etis_f()(1)->isVisible());
    EXPECT_EQ(p.etis_f()(1)->text(), QStringLiteral("2"));
    EXPECT_TRUE(p.cel_les()(2)->isVisible());
    EXPECT_FALSE(p.cel_les()(3)->isVisible());
}

// The general panel over the item store and the time boxes, as the planning window puts them together.
struct PanellGeneralMuntat {
    PanellGeneralMuntat(Model& m, mci::MciGravador& mci, QWidget& finestra, const disseny::Twips& twips,
                        formularis::RegistreFormulari& registre)
        : magatzem(m, prova::cap_finestra(), prova::cap_dispositiu(), prova::cap_servei(), mci), temps(m, magatzem),
          g(m, prova::cap_finestra(), prova::cap_servei(), mci, e, &finestra, twips, registre, temps.retard(),
            temps.barres())
    {
    }
    MagatzemItems magatzem;
    CaixesTemps temps;
    EmergentsGuionats e;
    PanellGeneral g;
};

TEST_F(Panells, TheGeneralPanelChangesTheModelOnAClickAndShowsIt)
{
    PanellGeneralMuntat muntat(m, gravador_mci, finestra, twips, registre);
    auto& [magatzem, temps, e, g] = muntat;
    temps.connectar(g.tots_temps());
    m.modus_finestra = 0;
    m.ajust_fons = 1;
    m.exercici_seguent = "seguent.qbl";
    m.temps_total = 90;
    g.mostrar();
    finestra.show();
    g.panell()->show();
    EXPECT_TRUE(g.Option1(0)->isChecked());
    EXPECT_TRUE(g.ajustar_finestre(1)->isChecked());
    EXPECT_EQ(g.fit_exer()->text(), QStringLiteral("seguent.qbl"));
    EXPECT_TRUE(g.Exer_seg(2)->isChecked());
    EXPECT_EQ(g.t_total()->text(), QStringLiteral(" 90")); // as the classic Str writes a number
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra, prova::espera_ms(5000)));

    auto clicar = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); };
    clicar(g.Option1(1));
    EXPECT_EQ(m.modus_finestra, 1);
    EXPECT_EQ(m.modificat, -1);
    clicar(g.Exer_seg(1));
    EXPECT_EQ(m.exercici_seguent, " 2");
    EXPECT_TRUE(g.fit_exer()->text().isEmpty());
    EXPECT_FALSE(g.Exer_seg(2)->isChecked());
    clicar(g.consigna_estimul());
    EXPECT_EQ(m.consigna_estimul, 1);
    // Typed into the time limit and taken by the store.
    g.t_total()->setFocus();
    g.t_total()->selectAll();
    QTest::keyClicks(g.t_total(), QStringLiteral("45"));
    g.desar();
    EXPECT_EQ(m.temps_total, 45);
    EXPECT_EQ(m.modus_finestra, 1);
}

TEST_F(Panells, ATypedTimeBoxRunsTheRulesWhenLeft)
{
    PanellGeneralMuntat muntat(m, gravador_mci, finestra, twips, registre);
    auto& [magatzem, temps, e, g] = muntat;
    MatriuControls<QLineEdit>& retard = temps.retard();
    PanellLlista be(llista_be, &finestra, twips, registre, retard);
    PanellLlista mal(llista_mal, &finestra, twips, registre, retard);
    PanellLlista est(llista_estimuls, &finestra, twips, registre, retard);
    PanellLlista acc(llista_accio, &finestra, twips, registre, retard);
    temps.connectar(g.tots_temps());
    QObject::connect(&g, &PanellGeneral::tots_temps_clicat, &temps, &CaixesTemps::tots_temps_Click);
    m.modificar_tots_temps = 1;
    temps.mostrar_tots_temps();
    EXPECT_TRUE(g.tots_temps()->isChecked());
    EXPECT_TRUE(temps.caixa(1)->isEnabled());
    EXPECT_FALSE(temps.caixa(3)->isEnabled());
    temps.mostrar_defectes();
    finestra.show();
    g.panell()->show();
    g.Frame6()->show();
    finestra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra, prova::espera_ms(5000)));
    // The default action time typed and left: the model's default follows, and an apply-to-all is pending.
    QLineEdit* caixa = temps.caixa(1);
    caixa->setFocus();
    caixa->selectAll();
    QTest::keyClicks(caixa, QStringLiteral("12"));
    temps.caixa(2)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(m.temps_accio_defecte, 12);
    EXPECT_EQ(temps.barra(1)->value(), 12);
    EXPECT_EQ(magatzem.pendents.temps, -1);
    EXPECT_EQ(m.modificat, -1);
    // "Modificar Temps Totes" cleared by a click: the model's choice and the boxes that take input follow.
    QTest::mouseClick(g.tots_temps(), Qt::LeftButton, {}, QPoint(5, g.tots_temps()->height() / 2));
    EXPECT_EQ(m.modificar_tots_temps, 0);
    EXPECT_FALSE(temps.caixa(1)->isEnabled());
    EXPECT_TRUE(temps.caixa(3)->isEnabled());
    EXPECT_FALSE(magatzem.ordres().tots_temps);
}

} // namespace
