#pragma once
// The clock of a run: the stimulus timer (next stimulus, time limit), the time-limit label's change (stop and
// chain to the next exercise), the device pollers (joysticks, sound level, webcam), the webcam cursor and the
// automatic scanning frame. Each handler is a public member so that tests tick it by hand; connectar() hooks
// them to the window's timers.
#include "player/avaluadors.h"

#include <QObject>

#include <functional>
#include <string>

struct Model;
struct EstatJugador;
struct EstatTorn;
struct ControlsForm1;
class ServeisDispositius;

// What the timers call in the rest of the player. An empty member is a step that is skipped (and answers 0).
struct PassosTemporitzadors {
    std::function<void()> buscar_estimul;
    std::function<void(int item, int variant)> presentar_estimul;
    std::function<void(int item)> engegar_reaccio_mal;
    std::function<void()> focus;
    std::function<void()> exercici_atura;
    std::function<void()> engegar_exercici;
    std::function<void(const std::string& cami)> carregar_qbl;
    // True while the menu bar is shown or another of the program's windows is loaded: the device pollers
    // then keep quiet.
    std::function<bool()> finestra_ocupada;
    // Movement by zone: every zone's movement percentage and zona_mes_moviment, after a movement step.
    std::function<void()> moviment_zones_zeb;
};

// The answer output of the main window: reactions and stimuli through the stage's steps, the window's
// minimising and the pointer's capture through the run control, the home action through chaining.
struct PassosResposta {
    std::function<void(const std::string& entrada)> reproduir_fitxer;
    std::function<void(const std::string& fitxer)> reproduir_i_esperar;
    std::function<void()> serie_completa;
    std::function<void(int item)> engegar_reforc;
    std::function<void(int item)> engegar_reaccio_mal;
    std::function<void(int item)> engegar_serie_be;
    std::function<void(int item, int variant)> presentar_estimul;
    std::function<void()> buscar_estimul;
    std::function<void()> pantalla_prepara;
    std::function<void()> netejar_pantalla;
    std::function<void()> minimitzar;
    std::function<void()> atrapa_si;
    std::function<void()> atrapa_no;
    std::function<void()> engegar_home;
};

class SortidaPassos : public SortidaResposta {
public:
    explicit SortidaPassos(PassosResposta& p) : p_(p) {}
    void reproduir_fitxer(const std::string& e) override { if (p_.reproduir_fitxer) p_.reproduir_fitxer(e); }
    void reproduir_i_esperar(const std::string& f) override { if (p_.reproduir_i_esperar) p_.reproduir_i_esperar(f); }
    void serie_completa() override { if (p_.serie_completa) p_.serie_completa(); }
    void engegar_reforc(int i) override { if (p_.engegar_reforc) p_.engegar_reforc(i); }
    void engegar_reaccio_mal(int i) override { if (p_.engegar_reaccio_mal) p_.engegar_reaccio_mal(i); }
    void engegar_serie_be(int i) override { if (p_.engegar_serie_be) p_.engegar_serie_be(i); }
    void presentar_estimul(int i, int v) override { if (p_.presentar_estimul) p_.presentar_estimul(i, v); }
    void buscar_estimul() override { if (p_.buscar_estimul) p_.buscar_estimul(); }
    void pantalla_prepara() override { if (p_.pantalla_prepara) p_.pantalla_prepara(); }
    void netejar_pantalla() override { if (p_.netejar_pantalla) p_.netejar_pantalla(); }
    void minimitzar() override { if (p_.minimitzar) p_.minimitzar(); }
    void atrapa_si() override { if (p_.atrapa_si) p_.atrapa_si(); }
    void atrapa_no() override { if (p_.atrapa_no) p_.atrapa_no(); }
    void engegar_home() override { if (p_.engegar_home) p_.engegar_home(); }

private:
    PassosResposta& p_;
};

// The web cursor's place for the tracker: the middle of the zone, halves to even.
QPoint centre_zona(int32_t esquerra, int32_t dalt, int32_t dreta, int32_t baix);

class Temporitzadors : public QObject {
public:
    Temporitzadors(Model& model, EstatJugador& jugador, EstatTorn& torn, NivellsSo& nivells,
                   ControlsForm1& controls, ServeisDispositius& dispositius, SortidaResposta& sortida,
                   PassosTemporitzadors& passos);

    // Connects the handlers to the window's timers and to the time-limit label.
    void connectar();

    void t_estimular_Timer();
    void t_total_Change();
    void t_joystick_Timer();
    void T_so_Timer();
    void t_web_Timer();
    void t_web_control_Timer();
    void Timer1_Timer();
    void situar_zona_scan();

private:
    bool ocupada() const;
    // Brings the window back, maximised and in front, before the next stimulus.
    void mostrar_finestra();
    // The shared answer dispatch of a polled device; true when a current item was answered right.
    bool despatxar(const ParametresReaccio& p, bool netejar, bool comptar_abans_home,
                   const std::function<std::string()>& codi_home, const std::function<int16_t(int)>& avaluar);

    Model& m_;
    EstatJugador& e_;
    EstatTorn& t_;
    NivellsSo& nivells_;
    ControlsForm1& c_;
    ServeisDispositius& d_;
    SortidaResposta& s_;
    PassosTemporitzadors& p_;
    ContextAvaluacio ctx_;
};
