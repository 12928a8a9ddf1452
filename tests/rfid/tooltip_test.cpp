// The balloon tooltips: the table's bounds, slots reused after IniTip, the balloon shown on hover, and nothing
// left behind when the object goes.
#include "rfid/tooltip.h"
#include "support/espera_carrega.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

int globus_vius()
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("globus"))
            ++n;
    return n;
}

TEST(Tooltip, LaTaulaEsLimitaIIniTipReusaElsSlots)
{
    QWidget finestra;
    auto* a = new QPushButton(&finestra);
    auto* b = new QPushButton(&finestra);
    auto* c = new QPushButton(&finestra);
    Tooltip t;
    t.IniMaxTip(2);
    EXPECT_TRUE(t.CreateTip(a, QStringLiteral("u"), {}));
    EXPECT_TRUE(t.CreateTip(b, QStringLiteral("dos"), {}));
    EXPECT_FALSE(t.CreateTip(c, QStringLiteral("tres"), {}));
    EXPECT_EQ(t.comptar(), 2);
    EXPECT_EQ(globus_vius(), 2);

    t.IniTip();
    EXPECT_EQ(t.comptar(), 0);
    EXPECT_EQ(globus_vius(), 0);
    EXPECT_TRUE(t.CreateTip(c, QStringLiteral("tres"), {}));
    EXPECT_EQ(t.comptar(), 1);
    ASSERT_NE(t.globus(0), nullptr);
    EXPECT_EQ(t.globus(0)->findChild<QLabel*>(QStringLiteral("text"))->text(), QStringLiteral("tres"));
    EXPECT_EQ(t.globus(1), nullptr);
}

TEST(Tooltip, EsMostraEnEntrarIAmagaEnSortir)
{
    QWidget finestra;
    finestra.resize(300, 200);
    auto* a = new QPushButton(QStringLiteral("A"), &finestra);
    auto* b = new QPushButton(QStringLiteral("B"), &finestra);
    b->move(100, 100);
    finestra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&finestra, prova::espera_ms(5000)));
    Tooltip t;
    t.IniMaxTip(120);
    ASSERT_TRUE(t.CreateTip(a, QStringLiteral("Obre el port"), {}));
    ASSERT_TRUE(t.CreateTip(b, QStringLiteral("Tanca"), QStringLiteral("Enllaç")));
    QWidget* ga = t.globus(0);
    QWidget* gb = t.globus(1);
    EXPECT_FALSE(ga->isVisible());

    QTest::mouseMove(a);
    QEvent entra(QEvent::Enter);
    QApplication::sendEvent(a, &entra);
    EXPECT_TRUE(ga->isVisible());
    EXPECT_TRUE(ga->windowFlags() & Qt::WindowStaysOnTopHint);
    // Without a title there is no title row.
    EXPECT_EQ(ga->findChild<QLabel*>(QStringLiteral("titol")), nullptr);
    EXPECT_EQ(ga->findChild<QLabel*>(QStringLiteral("text"))->text(), QStringLiteral("Obre el port"));
    EXPECT_LE(ga->findChild<QLabel*>(QStringLiteral("text"))->width(), Tooltip::amplada_maxima_px);
    QEvent surt(QEvent::Leave);
    QApplication::sendEvent(a, &surt);
    EXPECT_FALSE(ga->isVisible());

    QApplication::sendEvent(b, &entra);
    EXPECT_TRUE(gb->isVisible());
    ASSERT_NE(gb->findChild<QLabel*>(QStringLiteral("titol")), nullptr);
    EXPECT_EQ(gb->findChild<QLabel*>(QStringLiteral("titol"))->text(), QStringLiteral("Enllaç"));
    EXPECT_NE(gb->findChild<QLabel*>(QStringLiteral("icona")), nullptr);
}

TEST(Tooltip, EnAnarSeNoDeixaCapGlobus)
{
    QWidget finestra;
    auto* a = new QPushButton(&finestra);
    {
        auto t = std::make_unique<Tooltip>();
        t->IniMaxTip(5);
        for (int i = 0; i < 5; ++i)
            t->CreateTip(a, QStringLiteral("tip %1").arg(i), QStringLiteral("t"));
        EXPECT_EQ(globus_vius(), 5);
    }
    EXPECT_EQ(globus_vius(), 0);
    // The control's events still go through without the filter that went with the object.
    QEvent entra(QEvent::Enter);
    QApplication::sendEvent(a, &entra);
}

} // namespace
