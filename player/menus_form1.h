#pragma once
// The main window's menu actions, made once and named after their menu items; the four top-level
// menus and the general menu's edit popup are assembled from them. Tests and other windows reach an action by
// its name and element; a submenu is reached the same way (its menu action, whose menu() is the submenu).
#include "core/menu_general.h"
#include "platform/formularis.h"

#include <QAction>
#include <QMenu>
#include <map>
#include <string>
#include <utility>

class QMainWindow;

class MenusForm1 {
public:
    MenusForm1(QMainWindow& finestra, formularis::RegistreFormulari& registre);

    // nullptr for a name the window does not have.
    QAction* accio(const std::string& nom, int index = -1) const;
    QMenu* mn_opcions() const { return mn_opcions_; }
    QMenu* mn_conf() const { return mn_conf_; }
    QMenu* mn_id() const { return mn_id_; }
    QMenu* mn_Ajuda() const { return mn_Ajuda_; }
    // The edit popup of the general menu; never on the bar.
    QMenu* mn_medit() const { return mn_medit_; }
    void mostrar_menus(bool visibles);
    bool menus_visibles() const;
    // The general menu of exercises: its entries, page and count, which the menu entries edit and the run's
    // page orders turn.
    EstatMenu& menu_general() { return menu_general_; }

private:
    QAction* afegir(QMenu* menu, const char* nom, int index, const char* caption);
    QMenu* submenu(QMenu* pare, const char* nom, int index, const char* caption);

    QMainWindow& finestra_;
    formularis::RegistreFormulari& registre_;
    std::map<std::pair<std::string, int>, QAction*> accions_;
    QMenu* mn_opcions_ = nullptr;
    QMenu* mn_conf_ = nullptr;
    QMenu* mn_id_ = nullptr;
    QMenu* mn_Ajuda_ = nullptr;
    QMenu* mn_medit_ = nullptr;
    EstatMenu menu_general_;
};
