// The planning window's menu bar as the teacher meets it: entries clicked on the bar and in its drop-down menus
// open the panels, copy and paste whole items, and close the window.
#include "core/textos/textos.h"
#include "editor/menus_planificar.h"
#include "text/cp1252.h"
#include "planificar_obert.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace {

class MenusProva : public PlanificarObert {
protected:
    QAction* accio(const char* nom, int index = -1) const
    {
        return w->menus().accio(QString::fromLatin1(nom), index);
    }
    // A click on an entry of the bar; for an entry of a drop-down menu, on the bar's menu first, then on the entry
    // in the menu that opened.
    void clicar(QAction* a, QAction* menu = nullptr)
    {
        QMenuBar* barra = w->menus().barra();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(menu ? menu : a).center());
        if (!menu)
            return;
        QMenu* desplegat = menu->menu();
        ASSERT_TRUE(desplegat->isVisible());
        QTest::mouseClick(desplegat, Qt::LeftButton, {}, desplegat->actionGeometry(a).center());
    }
};

} // namespace

// Each panel entry, on the bar or in its menu, opens its panel under its title.
TEST_F(MenusProva, ThePanelEntriesOpenTheirPanels)
{
    obrir();
    const struct {
        const char* nom;
        int index;
        const char* menu;
        int menu_index;
        int llista; // 0: the overview
        int titol;
    } casos[] = {{"menu1", 2, nullptr, 0, llista_estimuls, 1}, {"menu1", 3, nullptr, 0, llista_accio, 2},
                 {"reaccions", 3, "menu1", 4, llista_be, 0},     {"reaccions", 4, "menu1", 4, llista_mal, 3},
                 {"menu1", 0, nullptr, 0, llista_consigna, 4},   {"mn_acc", 2, "menu1", 1, 0, 84}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nom) + " " + std::to_string(c.index));
        clicar(accio(c.nom, c.index), c.menu ? accio(c.menu, c.menu_index) : nullptr);
        if (c.llista)
            EXPECT_EQ(w->panell_visible(), w->panell(c.llista));
        else
            EXPECT_EQ(w->panell_visible(), w->Frame_t());
        EXPECT_EQ(cp1252::de_qstring(w->etiqueta()->text()), missatge(c.titol));
    }
}

// Items > Copiar, then Items > Enganxar: the copy comes in as a new last item, once.
TEST_F(MenusProva, CopyAndPasteAnItemFromTheItemsMenu)
{
    m.items.push_back(m.items[1]);
    m.items[2].reaccions_be = "1\xBB" "b.bmp";
    obrir();
    QAction* items = accio("menu1", 1);
    ASSERT_TRUE(accio("mn_acc", 2)->isEnabled());
    EXPECT_FALSE(accio("mn_acc", 3)->isEnabled());
    clicar(accio("mn_acc", 2), items);
    EXPECT_TRUE(accio("mn_acc", 3)->isEnabled());
    clicar(accio("mn_acc", 3), items);
    ASSERT_EQ(m.n_items(), 3);
    EXPECT_EQ(m.items[3].reaccions_be, m.items[2].reaccions_be);
    EXPECT_EQ(w->navegador().HScroll1()->maximum(), 3);
    EXPECT_FALSE(accio("mn_acc", 3)->isEnabled());
}

// Opcions > Sortir closes the window; the bar sits above every other control, the window grown by its height.
TEST_F(MenusProva, TheBarIsAboveTheControlsAndSortirCloses)
{
    obrir();
    const int alt = w->menus().barra()->height();
    ASSERT_GT(alt, 0);
    for (QObject* o : w->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && c != w->menus().barra() && !c->isWindow() && !c->isHidden()) {
            EXPECT_GE(c->y(), alt) << c->objectName().toStdString();
        }
    clicar(accio("mn_sortir"), accio("menu1", 6));
    EXPECT_FALSE(w->isVisible());
}
