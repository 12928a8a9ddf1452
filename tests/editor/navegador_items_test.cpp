// The planning window's item navigator as the teacher meets it: the arrows of the bar and the add and delete
// buttons clicked with the mouse, and what the number box, the bar, the lists and the stored items then hold.
#include "core/model.h"
#include "editor/navegador_items.h"
#include "planificar_obert.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class NavegadorProva : public PlanificarObert {
protected:
    // Three items, each with its own good reaction of another kind and an option the add accepts.
    void obrir_tres()
    {
        m.modificar_tots_temps = 0; // the item's time boxes take typing
        m.items.resize(1);
        for (const char* be : {"a.jpg", "b.wav", "c.qbl"}) {
            ItemExercici it;
            it.opcions_ratoli[1] = 1;
            it.reaccions_be = std::string("1\xBB") + be;
            it.temps_accio = 5, it.temps_be = 1, it.temps_mal = 1;
            m.items.push_back(it);
        }
        obrir();
    }
    NavegadorItems& nav() const { return w->navegador(); }
    std::string numero() const { return nav().Label2()->text().toStdString(); }
    std::string be1() const { return w->cel_la(llista_be, 1)->paleta().toStdString(); }
};

} // namespace

// Each click on an arrow stores the shown item with what its boxes hold and opens the next one: the number box,
// the bar and the lists show it.
TEST_F(NavegadorProva, AnArrowStoresTheShownItemAndOpensTheNext)
{
    obrir_tres();
    ASSERT_EQ(numero(), "3");
    ASSERT_EQ(be1(), "MOD_QBL");
    QLineEdit* accio = w->temps().caixa(3);
    accio->clear();
    QTest::keyClicks(accio, QStringLiteral("9"));
    clicar_fletxa(nav().HScroll1(), false);
    EXPECT_EQ(numero(), "2");
    EXPECT_EQ(nav().HScroll1()->value(), 2);
    EXPECT_EQ(be1(), "MOD_So");
    EXPECT_FLOAT_EQ(m.items[3].temps_accio, 9);
    clicar_fletxa(nav().HScroll1(), false);
    EXPECT_EQ(numero(), "1");
    EXPECT_EQ(be1(), "MOD_dib");
    // At the first item the left arrow moves nothing.
    clicar_fletxa(nav().HScroll1(), false);
    EXPECT_EQ(numero(), "1");
    clicar_fletxa(nav().HScroll1(), true);
    clicar_fletxa(nav().HScroll1(), true);
    EXPECT_EQ(numero(), "3");
    EXPECT_EQ(accio->text().trimmed(), QStringLiteral("9"));
}

// The add button stores the shown item and opens a new empty last one; the delete button removes exactly the
// shown item and opens the one that took its place.
TEST_F(NavegadorProva, TheAddAndDeleteButtons)
{
    obrir_tres();
    clicar_fletxa(nav().HScroll1(), false);
    ASSERT_EQ(numero(), "2");
    QTest::mouseClick(nav().Command1(4), Qt::LeftButton);
    ASSERT_EQ(m.n_items(), 4);
    EXPECT_EQ(numero(), "4");
    EXPECT_EQ(nav().HScroll1()->maximum(), 4);
    EXPECT_EQ(nav().HScroll1()->value(), 4);
    EXPECT_EQ(be1(), "");
    // The new item has no expected action: it goes unstored.
    QTest::mouseClick(nav().Command1(5), Qt::LeftButton);
    ASSERT_EQ(m.n_items(), 3);
    EXPECT_EQ(numero(), "3");
    EXPECT_EQ(be1(), "MOD_QBL");
    clicar_fletxa(nav().HScroll1(), false);
    QTest::mouseClick(nav().Command1(5), Qt::LeftButton);
    ASSERT_EQ(m.n_items(), 2);
    EXPECT_EQ(numero(), "2");
    EXPECT_EQ(nav().HScroll1()->maximum(), 2);
    EXPECT_EQ(be1(), "MOD_QBL");
    clicar_fletxa(nav().HScroll1(), false);
    EXPECT_EQ(be1(), "MOD_dib");
}
