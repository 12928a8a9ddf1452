// The classic control semantics: sparse control arrays, scroll bars that refuse Max < Min and fire Change on a
// value set by code, picture cells that are flat or raised.
#include "platform/controls.h"

#include <QFrame>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(MatriuControls, SparseIndexes)
{
    QWidget pare;
    MatriuControls<CasellaIcona> ord("ord_est");
    for (int i : {0, 1, 2, 28, 31, 37})
        ord.afegir(i, new CasellaIcona(&pare));
    EXPECT_EQ(ord.comptar(), 6);
    EXPECT_EQ(ord.lbound(), 0);
    EXPECT_EQ(ord.ubound(), 37);
    EXPECT_EQ(ord(30), nullptr);
    EXPECT_FALSE(ord.existeix(29));
    EXPECT_EQ(ord(31)->objectName(), QStringLiteral("ord_est_31"));
    EXPECT_EQ(ord(31)->property("index").toInt(), 31);
    EXPECT_EQ(pare.findChild<CasellaIcona*>(QStringLiteral("ord_est_28")), ord(28));
    const auto taula = ord.taula();
    ASSERT_EQ(taula.size(), 38u);
    EXPECT_EQ(taula[3], nullptr);
    EXPECT_EQ(taula[37], ord(37));
    EXPECT_EQ(ord.indexos(), (std::vector<int>{0, 1, 2, 28, 31, 37}));
}

TEST(BarraDesplacament, RefusesAMaximumBelowTheMinimum)
{
    BarraDesplacament b(Qt::Vertical);
    ASSERT_TRUE(b.posar_min(1));
    ASSERT_TRUE(b.posar_max(6));
    b.setValue(4);
    QSignalSpy canvi(&b, &QScrollBar::valueChanged);
    EXPECT_FALSE(b.posar_max(0));
    EXPECT_EQ(b.minimum(), 1);
    EXPECT_EQ(b.maximum(), 6);
    EXPECT_FALSE(b.posar_min(7));
    EXPECT_EQ(b.minimum(), 1);
    EXPECT_EQ(canvi.count(), 0);
    // A value set by code fires Change; so does a maximum that moves the value inside the range.
    b.setValue(5);
    EXPECT_EQ(canvi.count(), 1);
    EXPECT_TRUE(b.posar_max(2));
    EXPECT_EQ(b.value(), 2);
    EXPECT_EQ(canvi.count(), 2);
    // The same value again is no change.
    b.setValue(2);
    EXPECT_EQ(canvi.count(), 2);
}

TEST(CasellaIcona, FlatOrRaisedAndTheMouse)
{
    QWidget pare;
    auto* c = new CasellaIcona(&pare);
    c->setGeometry(0, 0, 57, 57);
    pare.show();
    EXPECT_FALSE(c->seleccionada());
    EXPECT_TRUE(c->hasScaledContents());
    c->seleccionar(true);
    EXPECT_TRUE(c->seleccionada());
    EXPECT_TRUE(c->property("seleccionada").toBool());
    QSignalSpy baix(c, &CasellaIcona::MouseDown);
    QSignalSpy doble(c, &CasellaIcona::DblClick);
    QTest::mousePress(c, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 6));
    ASSERT_EQ(baix.count(), 1);
    EXPECT_EQ(baix[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(baix[0][2].toPoint(), QPoint(5, 6));
    QTest::mouseDClick(c, Qt::LeftButton);
    EXPECT_EQ(doble.count(), 1);
    EXPECT_FALSE(c->te_imatge());
}
