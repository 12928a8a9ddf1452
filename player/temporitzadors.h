#pragma once
// The clock of a run: the stimulus timer (next stimulus, time limit), the time-limit label's change (stop and
// chain to the next exercise), the device pollers (joysticks, sound level, webcam), the webcam cursor and the
// automatic scanning frame. Each handler is a public member so that tests tick it by hand; connectar() hooks
// them to the run's timers. What a tick decides (an answer's reaction) the run carries out; what it starts
// (stimuli, the run's stop and start, chaining) goes through the run's roles.
#include "player/avaluadors.h"
#include "player/pantalla_partida.h"
#include "player/rellotges_partida.h"
#include "player/rols_partida.h"

#include <QObject>

#include <functional>
#include <string>

struct Model;
struct EstatJugador;
struct EstatTorn;
class ServeisDispositius;
class Seguidor;
class Punter;

// The tracker's counts of moving pixels that the webcam codes and the evaluator judge, measured once per tick.
PixelsWebcam mesurar_pixels_webcam(Seguidor& seguidor, TrackerHandle tracker);

// The web cursor's place for the tracker: the middle of the zone, halves to even.
QPoint centre_zona(int32_t esquerra, int32_t dalt, int32_t dreta, int32_t baix);

class Temporitzadors : public QObject {
public:
    Temporitzadors(Model& model, EstatJugador& jugador, EstatTorn& torn, NivellsSo& nivells,
                   PantallaPartida& pantalla, FinestraPartida& finestra, RellotgesPartida& rellotges,
                   ServeisDispositius& dispositius, ExecutorRespostes& respostes, CicleExercici& cicle,
                   EncadenamentRun& encadenament, TornsRun& torns, EstimulsRun& estimuls, ReaccionsRun& reaccions,
                   OcupacioFinestra& ocupacio, FocusRun& focus, Punter& punter);

    // Connects the handlers to the run's timers and to the time-limit label.
    void connectar();

    void t_estimular_Timer();
    void t_total_Change();
    void t_joystick_Timer();
    void T_so_Timer();
    void t_web_Timer();
    void t_web_control_Timer();
    void Timer1_Timer();
    void situar_zona_scan();
    // The polled devices clear the stimulus picture, the word, the winner and the background first.
    void netejar_pantalla();

private:
    bool ocupada() const { return ocupacio_.ocupada(); }
    // Movement by zone through the tracker, over the zones as scaled to the window's screen.
    void moviment_zones_zeb();
    // Brings the window back, maximised and in front, before the next stimulus.
    void mostrar_finestra();
    // The shared answer dispatch of a polled device; true when a current item was answered right.
    bool despatxar(const ParametresReaccio& p, bool netejar, bool comptar_abans_home,
                   const std::function<std::string()>& codi_home, const std::function<Decisio(int)>& avaluar);

    Model& m_;
    EstatJugador& e_;
    EstatTorn& t_;
    NivellsSo& nivells_;
    PantallaPartida& pantalla_;
    FinestraPartida& finestra_;
    RellotgesPartida& r_;
    ServeisDispositius& d_;
    ExecutorRespostes& respostes_;
    CicleExercici& cicle_;
    EncadenamentRun& encadenament_;
    TornsRun& torns_;
    EstimulsRun& estimuls_;
    ReaccionsRun& reaccions_;
    OcupacioFinestra& ocupacio_;
    FocusRun& focus_;
    Punter& punter_;
    ContextAvaluacio ctx_;
};
