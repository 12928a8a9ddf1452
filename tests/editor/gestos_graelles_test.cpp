// The grids' mouse as the teacher meets it: real presses, drags and the cell menu on a list's cells, and what the
// cells then show (each entry's kind picture, on the panel and on the overview strip). The popups answer from a
// script; the order-cell window is driven while modal.
#include "editor/edicio_ordres.h"
#include "editor/finestra2.h"
#include "editor/gestos_graelles.h"
#include "support/modal.h"
#include "planificar_obert.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string S = "\xBB";

std::string llista(const std::vector<std::string>& entrades)
{
    std::string r = "1" + S;
    for (size_t i = 0; i < entrades.size(); ++i)
        r += (i ? S : "") + entrades[i];
    return r;
}

class GestosProva : public PlanificarObert {
protected:
    // Item 1 with this stimulus row, its panel opened by a click on its label.
    void obrir(const std::vector<std::string>& estimuls)
    {
        ItemExercici& it = m.items[1];
        it.estimuls = estimuls.empty() ? std::string() : llista(estimuls);
        it.reaccions_be = llista({"x.bmp"});
        PlanificarObert::obrir();
        mostrar_llistes(*w, m, 1);
        QTest::mouseClick(w->et_inf(1), Qt::LeftButton);
        ASSERT_EQ(w->panell_visible(), w->panell(llista_estimuls));
    }
    std::vector<std::string> paletes(int primer, int n = 4) const
    {
        return PlanificarObert::paletes(llista_estimuls, primer, n);
    }
    void premer(int index, Qt::MouseButton boto = Qt::LeftButton)
    {
        QTest::mousePress(w->cel_la(llista_estimuls, index), boto, {}, QPoint(5, 5));
        QTest::mouseRelease(w->cel_la(llista_estimuls, index), boto, {}, QPoint(5, 5));
    }
    std::string fila1() const { return w->ordres().linies_item().estimuls.at(1); }
};

const std::string dib = "MOD_dib", so = "MOD_So", qbl = "MOD_QBL", res;

} // namespace

// Dragging the third cell onto the first with the mouse puts its entry in front: the panel and the overview strip
// show the row in its new order.
TEST_F(GestosProva, ADragWithTheMouseShowsTheRowInItsNewOrder)
{
    obrir({"a.jpg", "b.wav", "c.qbl"});
    ASSERT_EQ(paletes(1), (std::vector<std::string>{dib, so, qbl, res}));
    auto* c3 = w->cel_la(llista_estimuls, 3);
    auto* c1 = w->cel_la(llista_estimuls, 1);
    const QPoint mig(5, 5);
    premer(3); // selects
    QTest::mousePress(c3, Qt::LeftButton, {}, mig); // starts the drag
    QTest::mouseRelease(c3, Qt::LeftButton, {}, c3->mapFromGlobal(c1->mapToGlobal(mig)));
    EXPECT_EQ(fila1(), "c.qbl" + S + "a.jpg" + S + "b.wav");
    EXPECT_EQ(paletes(1), (std::vector<std::string>{qbl, dib, so, res}));
    EXPECT_EQ(paletes(31, 3), (std::vector<std::string>{qbl, dib, so}));
}

// Copiar on a cell and Enganxar on the insertion point, from the cell menu a right press opens: the pasted entry
// shows in its cell and the next cell becomes the insertion point.
TEST_F(GestosProva, APasteFromTheCellMenuShowsTheEntryInItsCell)
{
    obrir({"a.jpg", "b.wav"});
    e.respostes_menu = {"menu2_3"};
    premer(2, Qt::RightButton);
    e.respostes_menu = {"menu2_4"};
    premer(3, Qt::RightButton);
    EXPECT_EQ(fila1(), "a.jpg" + S + "b.wav" + S + "b.wav");
    EXPECT_EQ(paletes(1), (std::vector<std::string>{dib, so, so, res}));
    EXPECT_FALSE(w->cel_la(llista_estimuls, 4)->isHidden());
    // Esborrar on the first: the row closes up.
    e.respostes_menu = {"menu2_2"};
    premer(1, Qt::RightButton);
    EXPECT_EQ(paletes(1), (std::vector<std::string>{so, so, res, res}));
    EXPECT_TRUE(w->cel_la(llista_estimuls, 4)->isHidden());
}

// A press on the insertion point opens the order-cell window; what the teacher accepts there shows in the cell.
TEST_F(GestosProva, AnEntryMadeInTheOrderCellWindowShowsInItsCell)
{
    obrir({"a.jpg"});
    en_modal<Finestra2>([](Finestra2* f) {
        f->posar_text("d.wav");
        f->Canc_Click(1);
    });
    premer(2);
    EXPECT_EQ(fila1(), "a.jpg" + S + "d.wav");
    EXPECT_EQ(paletes(1), (std::vector<std::string>{dib, so, res, res}));
    EXPECT_EQ(paletes(31, 2), (std::vector<std::string>{dib, so}));
}

// A press on the row's "next" marker pages the row on: the cells show the entries one step on, with the "back"
// marker first; a press on that marker pages back.
TEST_F(GestosProva, APressOnAMarkerPagesTheRow)
{
    obrir({"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg", "7.wav", "8.qbl"});
    ASSERT_EQ(paletes(5, 3), (std::vector<std::string>{dib, dib, "MOD_seg"}));
    premer(7);
    EXPECT_EQ(paletes(1, 7), (std::vector<std::string>{"MOD_ant", dib, dib, dib, dib, so, "MOD_seg"}));
    premer(7);
    EXPECT_EQ(paletes(1, 7), (std::vector<std::string>{"MOD_ant", dib, dib, dib, so, qbl, res}));
    premer(1);
    EXPECT_EQ(paletes(1, 7), (std::vector<std::string>{"MOD_ant", dib, dib, dib, dib, so, "MOD_seg"}));
}
