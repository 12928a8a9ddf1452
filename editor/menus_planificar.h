#pragma once
// The planning window's menu bar: General, Items (Afegir, Esborrar, Copiar, Enganxar), Estímuls, Accions,
// Reaccions (Si be, Si malament), Opcions (Desfer, Crear Zones, Crear Biblioteca RFID, Sortir) and Ajuda. Made once,
// each entry found by its object name; the entries run the window's handlers.
#include <QString>

#include <map>

class QAction;
class QMenuBar;
class planificar;
namespace formularis {
class RegistreFormulari;
}

class MenusPlanificar {
public:
    // Builds the bar at the top of `finestra`, whose other controls move down by the bar's height.
    MenusPlanificar(planificar& finestra, formularis::RegistreFormulari& registre);

    QMenuBar* barra() const { return barra_; }
    // An entry by its object name and index (-1 for a single one); nullptr for none.
    QAction* accio(const QString& nom, int index = -1) const;

private:
    QMenuBar* barra_ = nullptr;
    std::map<QString, QAction*> accions_;
};
