#pragma once
// The mouse on the planning window's grids: a press pages on a marker, selects a cell, starts a drag on the
// selected one, opens the order-cell window (the action dialog on the action grid) on the insertion point, or
// opens the cell menu; the pointer over a cell shows its text beside it; a drag ends in a move within a row; a
// double click opens the cell. Every edit goes through the window's list edits (FinestraGraelles), which change
// the edited item's lines and paint the list again from them.
#include "editor/edicio_llistes.h"
#include "platform/controls.h"

#include <QPoint>
#include <QSize>

#include <optional>
#include <string>
#include <string_view>

class EdicioOrdres;
class EmergentsEditor;
class MagatzemItems;
struct Model;
struct Serveis;
class QAction;
class QMenu;
class QLabel;
class QString;
class QWidget;
namespace formularis {
class RegistreFormulari;
}
namespace mci {
class Mci;
}

// What the gestures ask of the window that shows the grids, beyond the order-cell window's list edits.
class FinestraGraelles : public EdicioLlistes {
public:
    // A list's cells by control index (0 hidden, 1..28 the panel's rows, 31..37 the overview).
    virtual const MatriuControls<CasellaIcona>& cel_les(int llista) const = 0;
    // Entry n of row `fila` (from 1; the second's cell when `abans` names the first) deleted from list `tipus`.
    virtual void ord_esborrar(int fila, int n, std::string_view tipus, const std::optional<std::string>& abans) = 0;
    // List `tipus` painted again from its lines.
    virtual void ordres_repinta(std::string_view tipus) = 0;
    // Row `fila` pages on (or back), then the list is painted again.
    virtual void pas(int fila, std::string_view tipus, bool endavant) = 0;
    // The action dialog on the edited item in mode 0, on page `tipus` (5 the kind chooser); ACC_Click first closes
    // the other windows and takes the shown panel's caption. Then the action list is rebuilt by accions_llistar.
    virtual void obrir_dialeg_accions(int mode, int tipus, const QString& titol) = 0;
    virtual void ACC_Click(int index) = 0;
    virtual void accions_llistar() = 0;
    // The label beside a list's cells, the overview's four, and hiding every one of them.
    virtual QLabel* informacio(int llista) const = 0;
    virtual QLabel* t_info(int index) const = 0;
    virtual void amagar_informacio() = 0;
    // The shown panel's title (the order-cell window's caption for the instruction row).
    virtual QString titol_panell() const = 0;

protected:
    ~FinestraGraelles() = default;
};

// Where a cell's hover label goes in its parent: at `lloc` (the cell's left edge, a fifth down it, in the
// parent's pixels), moved back just enough to lie whole inside the parent.
QPoint lloc_informacio(QPoint lloc, QSize etiqueta, QSize pare);

class GestosGraelles {
public:
    // serveis: what the order window's choosers use.
    GestosGraelles(FinestraGraelles& finestra, Model& m, const Serveis& serveis, MagatzemItems& magatzem,
                   EmergentsEditor& emergents, mci::Mci& mci, formularis::RegistreFormulari& registre);

    // A press (button 1 left, 2 right), the pointer moving with buttons held (1 left, 2 right, 0 none), and a
    // double click, on list `llista`'s cell of control index `index` (1..28, 31..37 the overview).
    void MouseDown(int llista, int index, int boto);
    void MouseMove(int llista, int index, int botons);
    void obrir_cel_la(int llista, int index);
    void ord_acc_DblClick(int index);
    // A drag of cell `origen` ends on cell `desti` of the same grid: within one row the later cell's entry goes in
    // front of the earlier one's; the undo copy is written first. On the action grid it moves a series step.
    void ord_DragDrop(int desti, int origen, std::string_view tipus);
    void ord_acc_DragDrop(int index, int origen);

    // The drag in progress: the list and the control index of the dragged cell (list 0: none).
    struct Arrossegament {
        int llista = 0;
        int index = -1;
    };
    const Arrossegament& arrossegament() const { return arrossegament_; }
    // Ends the drag over the point (screen pixels): a cell of the same grid under it takes the drop; anything else
    // only ends the drag.
    void deixar_anar(QPoint global);

    // The cell menu: 0 Editar, 1 Insertar, 2 Esborrar, 3 Copiar, 4 Enganxar, 5 nothing; 6 insert from a press.
    void menu2_Click(int index);
    // The cell menu opens: Enganxar follows the order clipboard.
    void amagat_Click();
    QMenu* amagat() const { return amagat_; }
    QAction* menu2(int index) const { return menu2_(index); }

private:
    void ressaltar(int llista, int index);
    void començar_arrossegament(int llista, int index) { arrossegament_ = {llista, index}; }
    void acabar_arrossegament() { arrossegament_ = {}; }
    void finestra_inserir(int llista, int n);
    void mostrar_amagat(bool inserir);
    EdicioOrdres& ordres();

    FinestraGraelles& w_;
    Model& m_;
    const Serveis& serveis_;
    MagatzemItems& magatzem_;
    EmergentsEditor& emergents_;
    mci::Mci& mci_;
    QMenu* amagat_ = nullptr;
    MatriuControls<QAction> menu2_{"menu2"};
    Arrossegament arrossegament_;
    // The cell that a press, the cell menu or the windows they open work on (a cell number, 1..28), and the
    // control pressed for it (an overview cell stands for its cell).
    int cel_la_actual_ = 0;
    int index_actual_ = 0;
};
