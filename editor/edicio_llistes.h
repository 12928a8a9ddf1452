#pragma once
// What the order-cell window asks of the window that shows the lists: the edited lines, where popups open, the
// list edits it makes (the lines' operation, then what the window shows of it), the window its choosers open
// over and the control board's output count.
#include <cstdint>
#include <string>
#include <string_view>

class EdicioOrdres;
class Punter;
class QWidget;

class EdicioLlistes {
public:
    // The edited item's lines and grids.
    virtual EdicioOrdres& ordres() = 0;
    // The mouse pointer, where popups open.
    virtual Punter& punter() = 0;
    // Entry `contingut` into row `fila` at column `columna` of list `tipus`; then the list's scroll bar, the time
    // boxes and the info labels show it.
    virtual void ord_afagir(int fila, int columna, std::string_view tipus, std::string& contingut) = 0;
    // Row `fila`'s cells refilled from its line.
    virtual void ord_omplir_fila(int fila, std::string_view opcio) = 0;
    // The window itself: the choosers open over it, centred on its frame.
    virtual QWidget& finestra() = 0;
    // The control board's outputs.
    virtual int16_t sortides_placa() const = 0;

protected:
    ~EdicioLlistes() = default;
};
