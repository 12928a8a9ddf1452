#pragma once
// The zone editor's subdivision box: the counts of columns and rows (1..15), each as a text box and a scroll bar
// whose upper arrow raises the count, and the buttons "Cancel·lar" (quadric 0) and "Acceptar" (quadric 1). The
// counts live here; the boxes and bars are refreshed from them.
#include "platform/controls.h"

#include <QObject>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollBar;
namespace formularis {
class RegistreFormulari;
}

class SubdivisioZones : public QObject {
    Q_OBJECT
public:
    static constexpr int maxim = 15;

    // Builds the box's controls in `caixa` (placed in twips through `twips_px`) and adds them to `registre`.
    SubdivisioZones(QGroupBox& caixa, double twips_px, formularis::RegistreFormulari& registre);

    int columnes() const { return columnes_; }
    int files() const { return files_; }
    // One column, one row: as the box opens.
    void reiniciar();

    // The user's edits: a bar moved, the columns box left, the rows box typed in.
    void ScrollH_Change();
    void ScrollV_Change();
    void TxH_LostFocus();
    void TxV_Change();

    QLineEdit* TxH() const { return TxH_; }
    QLineEdit* TxV() const { return TxV_; }
    QScrollBar* ScrollH() const { return ScrollH_; }
    QScrollBar* ScrollV() const { return ScrollV_; }
    QPushButton* quadric(int index) const { return quadric_(index); }

signals:
    // A button pressed: 0 "Cancel·lar", 1 "Acceptar".
    void quadric_Click(int index);

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    // A bar and its box show their count (their own signals held meanwhile).
    void refrescar_columnes();
    void refrescar_files();

    int columnes_ = 1;
    int files_ = 1;
    QLineEdit* TxH_ = nullptr;
    QLineEdit* TxV_ = nullptr;
    QScrollBar* ScrollH_ = nullptr;
    QScrollBar* ScrollV_ = nullptr;
    MatriuControls<QPushButton> quadric_{"quadric"};
};
