#pragma once
// The planning window's overview of the edited item: one strip per list (stimuli, actions, good and bad reactions)
// showing row 1 of the list, each with its title and a "+" that opens the list's panel, and the labels that show
// an overview cell's text. The strips' cells belong to the list panels (cells 31..37).
#include "editor/disseny_planificar.h"
#include "platform/controls.h"

#include <QObject>

#include <array>
#include <memory>

class PanellLlista;
class QFrame;
class QLabel;
class QPushButton;
namespace formularis {
class RegistreFormulari;
}

class PanellResum : public QObject {
    Q_OBJECT
public:
    // Builds the overview, hidden, in `finestra`; `llistes` (1..4) put their cells into their strips.
    PanellResum(QWidget* finestra, const std::array<std::unique_ptr<PanellLlista>, 5>& llistes,
                const disseny::Twips& twips, formularis::RegistreFormulari& registre);

    QFrame* panell() const { return panell_; }
    QLabel* t_info(int index) const { return t_info_(index); }
    // The "+" of strip 0 stimuli, 1 actions, 2 good, 3 bad.
    QPushButton* frame_t_mes(int index) const { return frame_t_mes_(index); }
    const MatriuControls<QLabel>& t_infos() const { return t_info_; }

signals:
    // The "+" of strip 0 stimuli, 1 actions, 2 good, 3 bad.
    void mes_clicat(int index);

private:
    QFrame* panell_ = nullptr;
    MatriuControls<QLabel> tit_fin_{"tit_fin"};
    MatriuControls<QPushButton> frame_t_mes_{"frame_t_mes"};
    MatriuControls<QLabel> t_info_{"t_info"};
};
