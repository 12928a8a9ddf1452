#pragma once
// Starting and stopping a run of the loaded exercise, and the run screen's layout on the main window.
#include "player/controls_form1.h"
#include "player/disposicio.h"
#include "player/estat_jugador.h"

#include <string>

struct Model;
struct TipusLletra;
class QLabel;
class Dispositius;
class Caixes;
class Punter;

class Partida;

class ControlExecucio {
public:
    // The run it starts and stops: the zone pictures and texts, the scanning frame, its media, instruction and
    // stimuli, and Esc (through the window's key handling) when a start is aborted.
    ControlExecucio(Model& model, EstatJugador& estat, Dispositius& dispositius, ControlsForm1& controls,
                    Partida& partida, Caixes& caixes, Punter& punter);

    void engegar_exercici();
    void exercici_atura();
    void atrapa_si() {}
    void atrapa_no();
    void focus();
    // The run screen: background picture, zones_pantalla, zone controls.
    void disposar_pantalla();

    int engegades() const { return engegades_; }

private:
    void avortar(const std::string& text);
    // Step 9 and 11 of the start; false when the start was aborted.
    bool engegar_nivell_so();
    bool engegar_veu();
    void engegar_webcam();
    void engegar_escaneig();
    void descarregar_zona(int i);
    QPoint a_pantalla(Punt32 p) const;

    Model& m_;
    EstatJugador& e_;
    Dispositius& d_;
    ControlsForm1& c_;
    Partida& partida_;
    Caixes& caixes_;
    Punter& punter_;
    int engegades_ = 0;
};

// Windows colours keep red in the low byte.
QColor color_windows(int32_t rgb);

// A font with its colour put on a label.
void posar_lletra(QLabel& etiqueta, const TipusLletra& l);

// Hides the second picture, the text label and the winner's picture laid over the stage (of either control set).
template <typename Controls>
void amagar_superposats(const Controls& c)
{
    for (QLabel* l : {c.Image2, c.Label_par, c.guanyador})
        if (l)
            l->hide();
}
