#pragma once
// The planning window's nine time boxes and their scroll bars, wherever the panels place them (0, 1, 2, 6 on the
// time panel, 3, 4, 5, 7 under the list grids, 8 the instruction's), with the rules that keep them consistent and
// the "Modificar Temps Totes" box. A box left or a bar moved by the teacher runs the rules (regles_temps) once over
// the boxes, which write the model's default times and the edited item's times; the boxes and bars then show what
// the rules gave, without that showing running the rules again.
#include "platform/controls.h"

#include <QObject>

#include <array>
#include <optional>
#include <string>

class MagatzemItems;
struct Model;
class QCheckBox;
class QLineEdit;
struct TempsCaixes;

class CaixesTemps : public QObject {
    Q_OBJECT
public:
    CaixesTemps(Model& m, MagatzemItems& magatzem);

    // Where the panels put their boxes and bars as they build them.
    MatriuControls<QLineEdit>& retard() { return retard_; }
    MatriuControls<BarraDesplacament>& barres() { return barres_; }
    QLineEdit* caixa(int index) const { return retard_(index); }
    BarraDesplacament* barra(int index) const { return barres_(index); }

    // Once every box is built: at most four characters each, a key marks the exercise changed, leaving a box or
    // moving a bar runs the rules; `tots_temps` is the time panel's "Modificar Temps Totes".
    void connectar(QCheckBox* tots_temps);

    // The rules after box `index` was left (7 also commits them): the model's and the edited item's times change,
    // then the boxes and bars show them. The default times end as whole seconds within their bars' ranges.
    void retard_LostFocus(int index);
    // A bar moved: its whole number into its box, then the rules for that box.
    void T_Scroll_Change(int index);
    // "Modificar Temps Totes" clicked: the choice into the model, then the boxes shown from it.
    void tots_temps_Click();
    // The box and which boxes take input, as the model's choice stands: ticked, the default boxes 0-2 are
    // editable and the item's 3-5 not; clear, the reverse.
    void mostrar_tots_temps();

    // The edited item's times (3, 4, 5, 7) and the defaults (0, 1, 2) into their boxes.
    void mostrar_item();
    // The defaults and the instruction's time into the boxes and bars, as the window opens.
    void mostrar_defectes();
    // Box 4, 5 or 7 after a deleted entry corrected the edited item's time.
    void escriure_temps(int caixa);

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    void posar_caixa(int caixa, const std::string& text);
    std::array<std::string, 9> textos_temps() const;
    // The rules' result into the boxes, the model and the edited item.
    void aplicar(int index, const TempsCaixes& t);
    // The default bars set from the result, quietly; the first bar that cannot show its box's time puts its own
    // value into that box and is returned.
    std::optional<int> alinear_barres(const TempsCaixes& t);

    Model& m_;
    MagatzemItems& magatzem_;
    MatriuControls<QLineEdit> retard_{"retard"};
    MatriuControls<BarraDesplacament> barres_{"T_Scroll"};
    QCheckBox* tots_temps_ = nullptr;
};
