#pragma once
// The planning window's general data panel: colours, font and sounds with the font's preview, the background
// picture and how it fits, the player's window, the item order, the run's time limit, what follows the exercise,
// the exercise's initial instruction as one row of cells, and the time panel over it. It owns these controls and
// the settings behind its buttons; each handler changes the model, then shows the model again.
#include "core/model.h"
#include "editor/disseny_planificar.h"
#include "editor/panell_llista.h"
#include "platform/controls.h"

#include <string>

class EmergentsEditor;
struct Serveis;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace formularis {
class RegistreFormulari;
}
namespace mci {
class Mci;
}

class PanellGeneral : public CelLesRatoli {
    Q_OBJECT
public:
    // Builds the panel, hidden, in `finestra` (the owner of the choosers it opens). Its time boxes go into `retard`
    // (0, 1, 2, 6 on the time panel, 8 the instruction's) and their bars into `barres`. finestra_exercici: the main
    // window, whose desktop a new background picture fits the zones to; serveis: the choosers' dialogs and boxes.
    PanellGeneral(Model& m, const FinestraExercici& finestra_exercici, const Serveis& serveis, mci::Mci& mci,
                  EmergentsEditor& emergents, QWidget* finestra, const disseny::Twips& twips,
                  formularis::RegistreFormulari& registre, MatriuControls<QLineEdit>& retard,
                  MatriuControls<BarraDesplacament>& barres);

    // Shows the model's general data: the font and background previews, the window choices, the time limit and
    // what follows the exercise. The font being edited starts as the exercise's.
    void mostrar();
    // Takes what the panel shows into the model as the item store does: the font, the window choices, the time
    // limit.
    void desar();

    // 0 next exercise file, 1 background colour, 2 font, 4 text colour, 5 background sound, 6 background picture,
    // 7 no next exercise, 8 bad sound, 9 good sound.
    void buto_Click(int index);
    void buto_MouseMove(int index);
    void Exer_seg_Click(int index);
    void fit_exer_LostFocus();
    void atzar_Click();
    void ajustar_finestre_Click(int index);
    void Option1_Click(int index);
    void IMG_fons_MouseMove();
    void so_Click();
    void consigna_estimul_Click();
    // 1 opens the time panel, 0 closes it.
    void frame6_t_Click(int index);
    // Rescales the zones to the design screen the background picture gives.
    void ajustar_zones();
    // 1 once a new background picture was chosen, until the zones are fitted to it.
    int16_t fons_canviat() const { return fons_canviat_; }
    // The font as the panel edits it (stored with the item).
    const TipusLletra& lletra() const { return lletra_; }

    QFrame* panell() const { return panell_; }
    const MatriuControls<CasellaIcona>& cel_les() const { return cel_les_; }
    QPushButton* buto(int index) const { return buto_(index); }
    QRadioButton* Exer_seg(int index) const { return Exer_seg_(index); }
    QRadioButton* ajustar_finestre(int index) const { return ajustar_finestre_(index); }
    QRadioButton* Option1(int index) const { return Option1_(index); }
    QLineEdit* fit_exer() const { return fit_exer_; }
    QLineEdit* t_total() const { return t_total_; }
    QCheckBox* atzar() const { return atzar_; }
    QCheckBox* consigna_estimul() const { return consigna_estimul_; }
    QCheckBox* tots_temps() const { return tots_temps_; }
    QLabel* Text2() const { return Text2_; }
    QLabel* IMG_fons() const { return IMG_fons_; }
    QFrame* Frame6() const { return Frame6_; }
    // The buttons that open (1) and close (0) the time panel.
    QPushButton* frame6_t(int index) const { return frame6_t_(index); }
    QLabel* inf_con() const { return inf_con_; }

signals:
    void tots_temps_clicat();

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    void construir_temps(formularis::RegistreFormulari& registre, MatriuControls<QLineEdit>& retard,
                         MatriuControls<BarraDesplacament>& barres);
    void mostrar_lletra();
    void mostrar_fons();
    // The information label: shows `text` at `lloc`, or hides itself when it is empty.
    void mostrar_inf_con(const std::string& text, QPoint lloc);
    // A setting the teacher changed: the new value taken, and the exercise marked changed when it differs, so that
    // leaving without saving asks.
    template <class T>
    void canviar(T& valor, const T& nou)
    {
        if (valor != nou) {
            valor = nou;
            m_.modificat = -1;
        }
    }

    Model& m_;
    const FinestraExercici& finestra_exercici_;
    const Serveis& serveis_;
    mci::Mci& mci_;
    EmergentsEditor& emergents_;
    QWidget* finestra_;
    disseny::Twips twips_;
    QFrame* panell_ = nullptr;
    MatriuControls<QPushButton> buto_{"buto"};
    MatriuControls<QRadioButton> Exer_seg_{"Exer_seg"};
    MatriuControls<QRadioButton> ajustar_finestre_{"ajustar_finestre"};
    MatriuControls<QRadioButton> Option1_{"Option1"};
    MatriuControls<QPushButton> frame6_t_{"frame6_t"};
    MatriuControls<CasellaIcona> cel_les_{"ICO_SER"};
    QPushButton* so_ = nullptr;
    QLabel* Text2_ = nullptr;
    QLabel* IMG_fons_ = nullptr;
    QCheckBox* atzar_ = nullptr;
    QLineEdit* t_total_ = nullptr;
    QLineEdit* fit_exer_ = nullptr;
    QCheckBox* consigna_estimul_ = nullptr;
    QFrame* Frame6_ = nullptr;
    QCheckBox* tots_temps_ = nullptr;
    QLabel* inf_con_ = nullptr;
    TipusLletra lletra_;
    int16_t fons_canviat_ = 0;
};
