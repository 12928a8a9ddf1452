// Captions widened to their text in a window laid out by hand: the row moves along and stays in its parent, a
// right-aligned label grows to the left, a label with no room breaks its lines, a frame with a layout takes what
// its layout needs and the window grows with it.
#include "platform/encabir_textos.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

bool dins(const QWidget* w)
{
    return QRect(QPoint(0, 0), w->parentWidget()->size()).contains(w->geometry());
}

TEST(EncabirTextos, ARowOfCaptionsFitsItsLongerTexts)
{
    QWidget finestra;
    finestra.resize(400, 200);
    auto* fila = new QFrame(&finestra);
    fila->setGeometry(0, 0, 400, 40);
    auto* opcio = new QRadioButton(QStringLiteral("A"), fila);
    opcio->setGeometry(8, 10, 40, 20);
    auto* caixa = new QLineEdit(fila);
    caixa->setGeometry(60, 10, 200, 20);
    auto* boto = new QPushButton(QStringLiteral("B"), fila);
    boto->setGeometry(270, 8, 60, 24);
    auto* dreta = new QLabel(QStringLiteral("T"), &finestra);
    dreta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dreta->setGeometry(300, 60, 40, 20);
    auto* tira = new QFrame(&finestra);
    tira->setGeometry(0, 90, 400, 60);
    auto* cel_les = new QFrame(tira); // what stands on its left
    cel_les->setGeometry(0, 10, 325, 40);
    auto* cantonada = new QLabel(QStringLiteral("Si"), tira);
    cantonada->setGeometry(330, 10, 50, 40);
    auto* propia = new QLabel(QStringLiteral("x"), &finestra);
    propia->setProperty(encabir::propi, true);
    propia->setGeometry(0, 160, 20, 20);

    const QString llarg = QStringLiteral("Una opció força llarga");
    opcio->setText(llarg);
    boto->setText(QStringLiteral("Escoller exercicio"));
    dreta->setText(QStringLiteral("Temps Si malament"));
    cantonada->setText(QStringLiteral("Si malament del tot"));
    propia->setText(QStringLiteral("Un text que no hi cap"));
    ASSERT_EQ(encabir::retallats(&finestra).size(), 5u);

    encabir::eixamplar(&finestra);
    std::vector<const QWidget*> retallats = encabir::retallats(&finestra);
    ASSERT_EQ(retallats.size(), 1u);
    EXPECT_EQ(retallats[0], propia);
    EXPECT_EQ(propia->width(), 20);
    for (const QWidget* w : {static_cast<QWidget*>(opcio), static_cast<QWidget*>(caixa), static_cast<QWidget*>(boto),
                             static_cast<QWidget*>(dreta), static_cast<QWidget*>(cantonada)})
        EXPECT_TRUE(dins(w)) << w->metaObject()->className();
    // The row keeps its order without overlaps; the text box gave up room.
    EXPECT_LT(opcio->geometry().right(), caixa->x());
    EXPECT_LT(caixa->geometry().right(), boto->x());
    EXPECT_LT(caixa->width(), 200);
    // Right-aligned: its right edge stays.
    EXPECT_EQ(dreta->geometry().right(), 339);
    EXPECT_LT(dreta->x(), 300);
    // No room on its row: it breaks its lines, and its neighbour stays.
    EXPECT_TRUE(cantonada->wordWrap());
    EXPECT_EQ(cel_les->geometry(), QRect(0, 10, 325, 40));
    EXPECT_EQ(finestra.size(), QSize(400, 200));
}

TEST(EncabirTextos, AFrameWithALayoutTakesWhatItNeedsAndTheWindowGrows)
{
    QWidget finestra;
    finestra.setFixedSize(300, 200);
    auto* esquerra = new QGroupBox(QStringLiteral("A"), &finestra);
    esquerra->setGeometry(8, 8, 100, 150);
    auto* marc = new QGroupBox(QStringLiteral("B"), &finestra);
    marc->setGeometry(120, 8, 170, 150);
    auto* capsa = new QVBoxLayout(marc);
    auto* casella = new QCheckBox(marc);
    capsa->addWidget(casella);
    casella->setText(QStringLiteral("Increment / Decrement, una casella amb un text llarg"));
    encabir::eixamplar(&finestra);
    EXPECT_GE(marc->width(), marc->minimumSizeHint().width());
    EXPECT_EQ(marc->x(), 120);
    EXPECT_GT(finestra.width(), 300);
    EXPECT_EQ(finestra.minimumSize(), finestra.maximumSize());
    EXPECT_TRUE(QRect(QPoint(0, 0), finestra.size()).contains(marc->geometry()));
    finestra.show();
    EXPECT_TRUE(encabir::retallats(&finestra).empty());
}

} // namespace
