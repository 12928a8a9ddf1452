// The planning window's overview as the teacher meets it: one strip per list showing the list's row 1 with each
// entry's kind picture, and a "+" on each strip that opens the list's own panel.
#include "core/textos/textos.h"
#include "editor/panell_resum.h"
#include "text/cp1252.h"
#include "planificar_obert.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ResumProva : public PlanificarObert {
protected:
    void obrir_resum()
    {
        const std::string S = "\xBB";
        ItemExercici& it = m.items[1];
        it.estimuls = "1" + S + "a.jpg" + S + "b.wav";
        it.reaccions_be = "1" + S + "c.qbl";
        it.reaccions_mal = "1" + S + "d.wav" + S + "e.jpg" + S + "f.avi";
        obrir();
        mostrar_llistes(*w, m, 1);
        // The item number box opens the overview.
        QTest::mouseClick(w->navegador().Label2(), Qt::LeftButton);
        ASSERT_EQ(w->panell_visible(), w->resum().panell());
    }
};

} // namespace

// Each strip shows its list's row 1, entry by entry, with the insertion point after the last entry.
TEST_F(ResumProva, EachStripShowsItsListsFirstRow)
{
    obrir_resum();
    const std::string res;
    EXPECT_EQ(paletes(llista_estimuls, 31, 3), (std::vector<std::string>{"MOD_dib", "MOD_So", res}));
    EXPECT_EQ(paletes(llista_be, 31, 2), (std::vector<std::string>{"MOD_QBL", res}));
    EXPECT_EQ(paletes(llista_mal, 31, 4), (std::vector<std::string>{"MOD_So", "MOD_dib", "MOD_ANIM", res}));
    for (int l : {llista_estimuls, llista_be, llista_mal}) {
        EXPECT_TRUE(w->cel_la(l, 31)->isVisible()) << l;
        // The strips' cells are on the overview, not on the list's own hidden panel.
        EXPECT_TRUE(w->resum().panell()->isAncestorOf(w->cel_la(l, 31))) << l;
    }
    // The action strip shows the item's expected action (a key).
    EXPECT_FALSE(w->cel_la(llista_accio, 31)->paleta().isEmpty());
}

// A click on a strip's "+" opens that list's panel with its title, and the overview goes.
TEST_F(ResumProva, APlusOpensItsListsPanel)
{
    const struct {
        int tira, llista, titol;
    } casos[] = {{0, llista_estimuls, 1}, {1, llista_accio, 2}, {2, llista_be, 0}, {3, llista_mal, 3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tira);
        w.reset();
        obrir_resum();
        QPushButton* mes = w->resum().frame_t_mes(c.tira);
        ASSERT_TRUE(mes->isVisible());
        QTest::mouseClick(mes, Qt::LeftButton);
        EXPECT_EQ(w->panell_visible(), w->panell(c.llista));
        EXPECT_TRUE(w->resum().panell()->isHidden());
        EXPECT_EQ(cp1252::de_qstring(w->etiqueta()->text()), missatge(c.titol));
    }
}
