#pragma once
// The planning window's menu bar: General, Items (Afegir, Esborrar, Copiar, Enganxar), Estímuls, Accions,
// Reaccions (Si be, Si malament), Opcions (Desfer, Crear Zones, Crear Biblioteca RFID, Sortir) and Ajuda. Made once,
// each entry found by its object name; the entries run the window's handlers (FinestraMenus).
#include <QString>

#include <map>

class QAction;
class QMenuBar;
class QWidget;
namespace formularis {
class RegistreFormulari;
}

// What the entries run in the window.
class FinestraMenus {
public:
    // General 0, Items 1, Estímuls 2, Accions 3: the panel; Items' entries 0 Afegir, 1 Esborrar, 2 Copiar,
    // 3 Enganxar; Reaccions' 3 Si be, 4 Si malament.
    virtual void menu1_Click(int index) = 0;
    virtual void mn_acc_Click(int index) = 0;
    virtual void reaccions_Click(int index) = 0;
    // Opcions: Desfer, Crear Zones, Crear Biblioteca RFID, Sortir; Ajuda: Índex, Quant a..
    virtual void desfer_Click() = 0;
    virtual void mn_czones_Click() = 0;
    virtual void mn_c_rfid_Click() = 0;
    virtual void mn_sortir_Click() = 0;
    virtual void ajuda_Click() = 0;
    virtual void quant_a_Click() = 0;

protected:
    ~FinestraMenus() = default;
};

class MenusPlanificar {
public:
    // Builds the bar at the top of `finestra`, whose other controls move down by the bar's height; its entries run
    // `accions`.
    MenusPlanificar(QWidget& finestra, FinestraMenus& accions, formularis::RegistreFormulari& registre);

    QMenuBar* barra() const { return barra_; }
    // An entry by its object name and index (-1 for a single one); nullptr for none.
    QAction* accio(const QString& nom, int index = -1) const;

private:
    QMenuBar* barra_ = nullptr;
    std::map<QString, QAction*> accions_;
};
