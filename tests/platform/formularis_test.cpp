/*
 * Checks one pair of calls that reads and writes the caption of different Qt objects, and a
 * registry that lists a window's controls by name and index. The adaptors answer for an object
 * without a caption instead of failing. The registry only watches the window and its controls, so
 * its entries must stay readable after these are deleted.
 */
#include "platform/formularis.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(Formularis, CaptionAdaptorsReadAndWriteEachKindOfControl)
{
    QWidget finestra;
    auto* boto = new QPushButton(QStringLiteral("b"), &finestra);
    auto* casella = new QCheckBox(QStringLiteral("c"), &finestra);
    auto* etiqueta = new QLabel(QStringLiteral("l"), &finestra);
    auto* marc = new QGroupBox(QStringLiteral("g"), &finestra);
    auto* accio = new QAction(QStringLiteral("a"), &finestra);
    auto* menu = new QMenu(QStringLiteral("m"), &finestra);
    QObject* amb_caption[] = {boto, casella, etiqueta, marc, accio, menu};
    for (QObject* o : amb_caption) {
        ASSERT_TRUE(formularis::caption(o).has_value()) << o->metaObject()->className();
        EXPECT_TRUE(formularis::posar_caption(o, QStringLiteral("Nou \u00E8")));
        EXPECT_EQ(*formularis::caption(o), QStringLiteral("Nou \u00E8")) << o->metaObject()->className();
    }
    // Read through Qt's own getters: these two keep their caption as a title, not as a text.
    EXPECT_EQ(marc->title(), QStringLiteral("Nou \u00E8"));
    EXPECT_EQ(menu->title(), QStringLiteral("Nou \u00E8"));

    auto* text = new QLineEdit(QStringLiteral("t"), &finestra);
    auto* llista = new QListWidget(&finestra);
    // The casts give the list one element type; the null pointer must be refused like the others.
    for (QObject* o : {static_cast<QObject*>(text), static_cast<QObject*>(llista), static_cast<QObject*>(nullptr)}) {
        EXPECT_FALSE(formularis::caption(o).has_value());
        EXPECT_FALSE(formularis::posar_caption(o, QStringLiteral("x")));
    }
    // A line edit's text is its content, not a caption, so the refused write must leave it alone.
    EXPECT_EQ(text->text(), QStringLiteral("t"));
}

TEST(Formularis, RegistryKeepsCreationOrderNamesAndIndexes)
{
    auto finestra = std::make_unique<QWidget>();
    finestra->setObjectName(QStringLiteral("Finestra2"));
    formularis::RegistreFormulari registre(finestra.get());
    auto* a = new QPushButton(finestra.get());
    auto* b = new QLabel(finestra.get());
    registre.afegir("Canc", 6, a);
    registre.afegir("mn_op", b);
    // A repeated name and object still gets an entry of its own, and the negative index -7 is kept
    // as -1, as when none is given.
    registre.afegir("Canc", -7, a);
    ASSERT_EQ(registre.controls().size(), 3u);
    EXPECT_EQ(registre.controls()[0].nom, "Canc");
    EXPECT_EQ(registre.controls()[0].index, 6);
    EXPECT_EQ(registre.controls()[1].nom, "mn_op");
    EXPECT_EQ(registre.controls()[1].index, -1);
    EXPECT_EQ(registre.controls()[2].index, -1);
    EXPECT_EQ(registre.nom_finestra(), "Finestra2");
    // The entry stays in its place with a null pointer.
    delete b;
    EXPECT_EQ(registre.controls()[1].objecte.data(), nullptr);
    finestra.reset();
    EXPECT_EQ(registre.nom_finestra(), "");
}

} // namespace
