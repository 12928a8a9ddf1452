#pragma once
// The run of an exercise on the main window. One object owns it: the run state, the stage (stimuli, orders,
// reactions and sequence steps, screen preparation), the timers and device pollers, chaining to another
// exercise and the run control (start, stop, the run screen's layout). It is the output through which answers,
// timer ticks and chaining reach the rest of the run (SortidaResposta), and what the stage reaches outside
// itself (ServeisEscenari): one step of each name, whoever asks for it. What it needs of the window it plays on
// (whether the menus or another window are up, the general menu, the start window) goes through VistaPartida,
// which the main window implements; it draws on the window through the window's screen (player/pantalla_partida.h)
// and owns the run's timers.
#include "player/avaluadors.h"
#include "player/encadenament.h"
#include "player/escenari.h"
#include "player/estat_jugador.h"
#include "player/execucio.h"
#include "player/pantalla_partida.h"
#include "player/rellotges_partida.h"
#include "player/temporitzadors.h"

#include <string>

struct Model;
class ServeisDispositius;
class Caixes;
class Punter;
namespace programes {
class Programes;
}
namespace mci {
class Mci;
}

// What the run asks of the window it plays on.
class VistaPartida {
public:
    virtual ~VistaPartida() = default;
    // True while the menu bar is shown or another of the program's windows is loaded.
    virtual bool ocupada() const = 0;
    // The general menu at a first-entry offset, as a new run (its page count read from the settings first).
    virtual void menu_engegar(int desplacament) = 0;
    // Closes the start window when it is loaded.
    virtual void descarregar_inici() = 0;
    // The window's key-down handling (an aborted run start ends with Esc).
    virtual void tecla_avall(int& tecla, int shift) = 0;
    // The run is about to look for its next stimulus.
    virtual void buscant_estimul() = 0;
};

class Partida final : public SortidaResposta, public ServeisEscenari {
public:
    // programes: how the outside programs that lists name start and close; punter: the mouse pointer the run
    // hides, shows and places; mci: the multimedia layer the run's media play through; pantalla and finestra: the
    // window's screen and the window itself; presentacions: slide shows and Flash films (nullptr: none play).
    Partida(Model& model, ServeisDispositius& dispositius, Caixes& caixes, programes::Programes& programes,
            Punter& punter, mci::Mci& mci, PantallaPartida& pantalla, FinestraPartida& finestra, VistaPartida& vista,
            Presentacions* presentacions = nullptr);

    // Hooks the timers' handlers to the run's timers and the time-limit label; once.
    void connectar();
    // The window's key-down handling.
    void tecla_avall(int& tecla, int shift) { vista_.tecla_avall(tecla, shift); }

    EstatTorn& torn() { return torn_; }
    RellotgesPartida& rellotges() { return rellotges_; }
    NivellsSo& nivells() { return nivells_; }
    ControlExecucio& execucio() { return execucio_; }
    Escenari& escenari() { return escenari_; }
    Temporitzadors& temporitzadors() { return temporitzadors_; }
    // The multimedia layer the run plays through (it keeps the medium left open).
    mci::Mci& mci() { return mci_; }
    Encadenament& encadenament() { return encadenament_; }

    // The answer output. Media: one output for the whole run, stimuli, reactions and answers alike.
    void reproduir_fitxer(const std::string& entrada) override;
    bool medi_obert() const override;
    void reproduir_i_esperar(const std::string& fitxer) override { escenari_.reproduir_i_esperar(fitxer); }
    void serie_completa() override;
    void engegar_reforc(int item) override { escenari_.engegar_reforc(item); }
    void engegar_reaccio_mal(int item) override { escenari_.engegar_reaccio_mal(item); }
    void engegar_serie_be(int item) override { escenari_.engegar_serie_be(item); }
    void presentar_estimul(int item, int variant) override { escenari_.presentar_estimul(item, variant); }
    // The next stimulus (the view hears of it first).
    void buscar_estimul() override;
    // The exercise's initial instruction, at the run start.
    void engegar_consigna();
    void pantalla_prepara() override { escenari_.pantalla_prepara(); }
    void netejar_pantalla() override;
    void minimitzar() override;
    void atrapa_si() override { execucio_.atrapa_si(); }
    void atrapa_no() override { execucio_.atrapa_no(); }
    void engegar_home() override { encadenament_.ENGEGA_general_home_fitxer(); }

    // What the timers and chaining ask of the run.
    void focus() override { execucio_.focus(); }
    void exercici_atura() override { execucio_.exercici_atura(); }
    void engegar_exercici() override { execucio_.engegar_exercici(); }
    void carregar_qbl(const std::string& cami) override { encadenament_.carregar_qbl(cami); }
    bool finestra_ocupada() override { return vista_.ocupada(); }
    // Movement by zone through the tracker, over the zones as scaled to the window's screen.
    void moviment_zones_zeb() override;
    void prep_informe() override;
    void executar_reaccio(const std::string& linia, float limit) override { escenari_.executar_reaccio(linia, limit); }
    void menu_engegar(int desplacament) override { vista_.menu_engegar(desplacament); }
    void descarregar_inici() override { vista_.descarregar_inici(); }

    // What the stage asks of the rest of the program (the run's start and stop, chaining, the general menu and
    // media are the steps above).
    void reproduir(const std::string& entrada) override;
    int64_t executar_programa(const std::string& fitxer, int mode) override;
    void tancar_finestra(int64_t finestra) override;
    bool finestra_existeix(int64_t finestra) override;
    // The zone's text on its rectangle as scaled to the window (zones_pantalla); no rectangle, no text.
    void situar_text_zona(int zona) override;
    std::string ajustar_text(const std::string& text, int32_t amplada_twips) override;
    void enviar_xarxa(const std::string& text) override;
    void activar_t_estimular() override;
    int interval_t_estimular() override;
    Presentacions* presentacions() override { return presentacions_; }

private:
    // The station's network name and winner pictures, from the device service into the run state.
    void copiar_xarxa();

    Model& m_;
    ServeisDispositius& d_;
    Caixes& caixes_;
    programes::Programes& programes_;
    mci::Mci& mci_;
    PantallaPartida& pantalla_;
    FinestraPartida& finestra_;
    VistaPartida& vista_;
    Presentacions* presentacions_;
    RellotgesPartida rellotges_;
    EstatTorn torn_;
    NivellsSo nivells_;
    ControlExecucio execucio_;
    Escenari escenari_;
    Encadenament encadenament_;
    Temporitzadors temporitzadors_;
};
