#pragma once
// One list's panel of the planning window (stimuli, good reactions, bad reactions, the expected actions): its grid
// of icon cells with their numbers, row labels and scroll bar, the "Modificar Totes" box and the list's time box,
// and the list's seven cells in the overview. The panel owns these controls and paints them from the grid state;
// what the teacher does with them goes out as signals, which the window turns into edits of the model.
#include "editor/disseny_planificar.h"
#include "platform/controls.h"

#include <QObject>
#include <QPoint>

class GraellaOrdres;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
namespace formularis {
class RegistreFormulari;
}

// Paints list `llista`'s cells from the grid state: the icon each cell's entry stands for, the next empty cell of
// each row and the first of the next row shown, entry numbers on rows past six entries, row numbers once the list
// is scrolled (`primera_linia` above 1), and for lists 1..4 the overview's cells 31..37 from row 1. `etis` and
// `etis_f` may be null (the instruction row has neither).
void pintar_graella(const GraellaOrdres& g, int llista, const MatriuControls<CasellaIcona>& cel_les,
                    const MatriuControls<QLabel>* etis, const MatriuControls<QLabel>* etis_f, int primera_linia);

// Cells that report the teacher's mouse: the list panels and the general panel's instruction row.
class CelLesRatoli : public QObject {
    Q_OBJECT
signals:
    // A cell's mouse (index 1..28 the panel's cells, 31..37 the overview; button 1 left, 2 right, 4 middle).
    void premuda(int index, int boto);
    void moguda(int index, int botons);
    void alliberada(QPoint global);
    void doble_clic(int index);

protected:
    void connectar(int index, CasellaIcona* cel_la);
};

class PanellLlista : public CelLesRatoli {
    Q_OBJECT
public:
    // Builds list `llista`'s (1..4) panel, hidden, in `finestra` at the panels' place; its captions go into
    // `registre` and its time box into `retard` (box 5 stimuli, 4 good, 7 bad, 3 actions).
    PanellLlista(int llista, QWidget* finestra, const disseny::Twips& twips, formularis::RegistreFormulari& registre,
                 MatriuControls<QLineEdit>& retard);

    // Puts the list's seven overview cells into its overview strip.
    void afegir_resum(QFrame* tira);

    int llista() const { return llista_; }
    QFrame* panell() const { return panell_; }
    const MatriuControls<CasellaIcona>& cel_les() const { return cel_les_; }
    const MatriuControls<QLabel>& etis() const { return etis_; }
    const MatriuControls<QLabel>& etis_f() const { return etis_f_; }
    BarraDesplacament* barra() const { return barra_; }
    // "Modificar Totes" (none on the actions' panel).
    QCheckBox* tots() const { return tots_; }
    // The label that shows a cell's text beside it.
    QLabel* informacio() const { return informacio_; }

    // Paints the cells from the grid state at the scroll bar's line.
    void pintar(const GraellaOrdres& g) const;
    // A list of `n` lines shown from its first: the bar's range 1..n (1..1 for none) and value 1, quietly.
    void posar_linies(int n);
    // The bar's range after an edit changed the count to `n`: a value past the end moves back, which scrolls.
    void ajustar_linies(int n);
    // The "Modificar Totes" box as the exercise's choice stands.
    void mostrar_tots(int16_t modificar);

signals:
    // The scroll bar moved; the "Modificar Totes" box was clicked.
    void desplacada();
    void tots_clicat();

private:
    int llista_;
    QFrame* panell_ = nullptr;
    MatriuControls<CasellaIcona> cel_les_;
    MatriuControls<QLabel> etis_;
    MatriuControls<QLabel> etis_f_;
    BarraDesplacament* barra_ = nullptr;
    QCheckBox* tots_ = nullptr;
    QLabel* informacio_ = nullptr;
    disseny::Twips twips_;
};
