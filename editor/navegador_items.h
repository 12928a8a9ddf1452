#pragma once
// The planning window's item navigator: the number of the shown item (Label2), the scroll bar that moves between
// items (HScroll1) and the add and delete buttons (Command1 4 and 5). A move stores the shown item before the chosen
// one opens; its questions open once the press that moved the navigator is over, never inside the bar's change, and
// ask about the item looked up again, not about one held across the question.
#include "editor/disseny_planificar.h"
#include "platform/controls.h"

#include <QObject>

class CaixesTemps;
class MagatzemItems;
struct Model;
struct Serveis;
class QLabel;
class QPushButton;
namespace formularis {
class RegistreFormulari;
}

// What the navigator asks of the window around it: store the shown item with what its controls hold (false when
// refused), and open item n in them.
class FinestraItems {
public:
    virtual bool item_desar(int n, bool* cancel_lat = nullptr) = 0;
    virtual void item_carregar(int n) = 0;

protected:
    ~FinestraItems() = default;
};

class NavegadorItems : public QObject {
    Q_OBJECT
public:
    // Builds the number box, the bar and the two buttons in `finestra`'s heading. serveis: the box a refused item
    // is told in.
    NavegadorItems(FinestraItems& finestra, QWidget* pare, Model& m, const Serveis& serveis, MagatzemItems& magatzem,
                   CaixesTemps& temps, const disseny::Twips& twips, formularis::RegistreFormulari& registre);

    // The number of the item the window shows.
    int item_mostrat() const;
    // Item n of the exercise's items shown: the number box and the bar (its range the item count), quietly.
    void mostrar(int n);

    // The bar moved: once the press is over, the shown item is stored and the chosen one opened. A press moves it
    // by one; while a move is under way the bar stays on it. A refused store or a cancelled question keeps the
    // shown item and puts the bar back.
    void HScroll1_Change();
    // 4 adds an item after the shown one is stored, 5 deletes the shown item (both only after a store that passed).
    void Command1_Click(int index);

    QLabel* Label2() const { return Label2_; }
    BarraDesplacament* HScroll1() const { return HScroll1_; }
    QPushButton* Command1(int index) const { return Command1_(index); }

signals:
    // The item count changed by an add.
    void afegit();

private:
    void navegar();

    FinestraItems& finestra_;
    Model& m_;
    const Serveis& serveis_;
    MagatzemItems& magatzem_;
    CaixesTemps& temps_;
    QLabel* Label2_ = nullptr;
    BarraDesplacament* HScroll1_ = nullptr;
    MatriuControls<QPushButton> Command1_{"Command1"};
    int navegacio_ = 0; // the item a move under way opens (0: none)
};
