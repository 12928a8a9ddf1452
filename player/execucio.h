#pragma once
// Starting and stopping a run of the loaded exercise, and the run screen's layout on the main window.
#include "player/disposicio.h"
#include "player/estat_jugador.h"
#include "player/pantalla_partida.h"
#include "player/rellotges_partida.h"
#include "player/rols_partida.h"

#include <string>

struct Model;
class QColor;
class ServeisDispositius;
class Caixes;
class Punter;

class Escenari;
class Temporitzadors;
class TornsRun;
class VistaPartida;
namespace mci {
class Mci;
}

class ControlExecucio final : public FocusRun, public CicleExercici {
public:
    // The run it starts and stops on the window's screen, with the run's timers: the zone pictures and texts (the
    // stage's), the scanning frame (the timers'), its media, instruction and stimuli, and Esc (through the window's
    // key handling) when a start is aborted.
    ControlExecucio(Model& model, EstatTorn& estat, ServeisDispositius& dispositius, PantallaPartida& pantalla,
                    FinestraPartida& finestra, RellotgesPartida& rellotges, VistaPartida& vista, TornsRun& torns,
                    Escenari& escenari, Temporitzadors& temporitzadors, mci::Mci& mci, Caixes& caixes,
                    Punter& punter);

    void engegar_exercici() override;
    // A film's player takes seconds to start: when the exercise names a film, the player is made ready now (off
    // the pupil's path: the exercise's load, the run's start) with the first film loaded ahead, so that the run's
    // first film shows as soon as later ones. An exercise without films starts nothing.
    void preparar_films();
    void exercici_atura() override;
    void tornar_als_menus() override;
    // Nothing to hold before an answer; after one, the window takes the keyboard back.
    void atrapa_si() override {}
    void atrapa_no() override;
    void focus() override;
    // The run screen: background picture, zones_pantalla, zone controls.
    void disposar_pantalla();

    int engegades() const { return engegades_; }

private:
    void avortar(const std::string& text);
    // The text followed by why the engine library was refused, when it was.
    std::string amb_motiu_refus(const std::string& text);
    // Step 9 and 11 of the start; false when the start was aborted.
    bool engegar_nivell_so();
    bool engegar_veu();
    void engegar_webcam();
    void engegar_escaneig();
    void descarregar_zona(int i);
    QPoint a_pantalla(Punt32 p) const;

    Model& m_;
    EstatTorn& e_;
    ServeisDispositius& d_;
    PantallaPartida& pantalla_;
    FinestraPartida& finestra_;
    RellotgesPartida& r_;
    VistaPartida& vista_;
    TornsRun& torns_;
    Escenari& escenari_;
    Temporitzadors& temporitzadors_;
    mci::Mci& mci_;
    Caixes& caixes_;
    Punter& punter_;
    int engegades_ = 0;
};
