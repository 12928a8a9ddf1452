// The planning window's time boxes and bars as the teacher meets them: a box typed into and left, a bar moved with
// the mouse; what the boxes and bars then show, and what the saved exercise holds.
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "editor/caixes_temps.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "planificar_obert.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class CaixesTempsProva : public PlanificarObert {
protected:
    void SetUp() override
    {
        PlanificarObert::SetUp();
        m.modificar_tots_temps = 1; // the default boxes take typing
        m.temps_accio_defecte = 5, m.durada_estimul_defecte = 1, m.temps_be_defecte = 2, m.temps_mal_defecte = 2;
    }
    QLineEdit* caixa(int k) const { return w->temps().caixa(k); }
    std::string text(int k) const { return caixa(k)->text().toStdString(); }
    BarraDesplacament* barra(int k) const { return w->temps().barra(k); }
    // Types into a box and leaves it: the keys, then the focus going elsewhere.
    void escriure(int k, const char* t)
    {
        caixa(k)->clear();
        QTest::keyClicks(caixa(k), QString::fromLatin1(t));
        QFocusEvent sortida(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(caixa(k), &sortida);
    }
    // The exercise saved and read back.
    Model desat()
    {
        const std::string cami = carpeta.filePath(QStringLiteral("temps.qbl")).toStdString();
        EXPECT_TRUE(desar_qbl(m, principal, serveis, cami, carpeta_treball()));
        Model llegit;
        nou_exercici(llegit, prova::cap_finestra(), prova::cap_dispositiu());
        EXPECT_TRUE(llegir_qbl(llegit, prova::cap_finestra(), prova::cap_dispositiu(), prova::cap_servei(), cami));
        return llegit;
    }

    QTemporaryDir carpeta;
};

} // namespace

// A decimal default time ends up the whole number its bar shows, in the box, in the model and in the saved file;
// the other bars' ranges follow it.
TEST_F(CaixesTempsProva, ADecimalDefaultTimeIsSavedAsTheWholeSecondsItsBarShows)
{
    const struct {
        int caixa;
        const char* escrit;
        const char* mostrat;
        float estimul, be, accio;
    } casos[] = {
        {2, "2.6", "3", 3, 2, 5},   // stimulus: rounded up to 3, the room left for it
        {2, "0.4", "0", 0, 2, 5},   // stimulus: down to 0
        {0, "1.6", "2", 1, 2, 5},   // good reaction
        {1, "6.5", "6", 1, 2, 6},   // action time: halves to even
        {2, "4.5", "4", 4, 2, 6},   // a stimulus over the room raises the action time, then rounds
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escrit);
        w.reset();
        m.temps_accio_defecte = 5, m.durada_estimul_defecte = 1, m.temps_be_defecte = 2, m.temps_mal_defecte = 2;
        obrir();
        escriure(c.caixa, c.escrit);
        EXPECT_EQ(text(c.caixa), c.mostrat);
        EXPECT_EQ(barra(c.caixa)->value(), std::stoi(c.mostrat));
        const Model llegit = desat();
        EXPECT_FLOAT_EQ(llegit.durada_estimul_defecte, c.estimul);
        EXPECT_FLOAT_EQ(llegit.temps_be_defecte, c.be);
        EXPECT_FLOAT_EQ(llegit.temps_accio_defecte, c.accio);
        // Every bar shows its box, within the room the others leave.
        for (int k : {0, 1, 2, 6})
            EXPECT_EQ(barra(k)->value(), std::stoi(text(k))) << k;
        EXPECT_EQ(barra(2)->maximum(), std::stoi(text(1)) - std::max(std::stoi(text(0)), std::stoi(text(6))));
        EXPECT_EQ(barra(0)->maximum(), std::stoi(text(1)) - std::stoi(text(2)));
    }
}

// The largest action time a box takes, with reactions that need more: the action bar stops at its end and the
// other times are scaled into it, every box and bar in step.
TEST_F(CaixesTempsProva, TimesBeyondTheActionBarAreScaledIntoIt)
{
    obrir();
    escriure(1, "9999");
    escriure(0, "9999");
    escriure(2, "9999");
    EXPECT_EQ(text(1), "9999");
    EXPECT_EQ(barra(1)->value(), 9999);
    const int s = std::stoi(text(2)), g = std::stoi(text(0)), b = std::stoi(text(6));
    EXPECT_LE(std::max(g, b) + s, 9999);
    EXPECT_GE(std::max(g, b), 1);
    for (int k : {0, 1, 2, 6})
        EXPECT_EQ(barra(k)->value(), std::stoi(text(k))) << k;
    EXPECT_FLOAT_EQ(m.temps_accio_defecte, 9999);
    EXPECT_FLOAT_EQ(m.durada_estimul_defecte, static_cast<float>(s));
}

// The teacher's click on a bar's arrow moves its box by a second and runs the rules once: the boxes it limits
// follow, and the exercise is marked changed.
TEST_F(CaixesTempsProva, AClickOnABarsArrowMovesItsBoxAndTheOthersFollow)
{
    m.temps_accio_defecte = 5, m.durada_estimul_defecte = 2, m.temps_be_defecte = 2, m.temps_mal_defecte = 2;
    obrir();
    // The general panel's "times" button opens the time panel.
    w->menu1_Click(0);
    QTest::mouseClick(w->general().frame6_t(1), Qt::LeftButton);
    ASSERT_TRUE(barra(1)->isVisible());
    m.modificat = 0;
    clicar_fletxa(barra(1), false);
    EXPECT_EQ(text(1), "4");
    EXPECT_FLOAT_EQ(m.temps_accio_defecte, 4);
    // 4 seconds leave room for 2 of reaction and 2 of stimulus: the stimulus bar's end moves in.
    EXPECT_EQ(barra(2)->maximum(), 2);
    EXPECT_EQ(m.modificat, -1);
    clicar_fletxa(barra(1), false);
    // 3 seconds: the stimulus is scaled to round(3 x 2 / 4) = 2 and the reactions get the 1 left.
    EXPECT_EQ(text(1), "3");
    EXPECT_EQ(text(2), "2");
    EXPECT_EQ(text(0), "1");
    EXPECT_EQ(text(6), "1");
    for (int k : {0, 1, 2, 6})
        EXPECT_EQ(barra(k)->value(), std::stoi(text(k))) << k;
    clicar_fletxa(barra(2), true);
    EXPECT_EQ(text(2), "2"); // no room for more
}
