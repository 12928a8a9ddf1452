#pragma once
// The run of an exercise on the main window. One object owns it: the run state, the stage (stimuli, orders,
// reactions and sequence steps, screen preparation), the timers and device pollers, chaining to another
// exercise and the run control (start, stop, the run screen's layout). It carries the answers' decisions out,
// looks for the next stimulus, and plays the roles of the stage that reach the rest of the program
// (player/escenari.h); it hands each of its parts the others that own what the part asks for
// (player/rols_partida.h). What it needs of the window it plays on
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
#include "player/rols_partida.h"
#include "player/temporitzadors.h"

#include <string>

struct Model;
class ServeisDispositius;
struct Serveis;
class Final;
class Caixes;
class Punter;
struct EstatMenu;
namespace programes {
class Programes;
}
namespace mci {
class Mci;
}

class Partida final : public ExecutorRespostes, public TornsRun, public MediaEscena, public ProgramesEscena,
                      public FinestraEscena, public XarxaEscena {
public:
    // finestra_exercici: the main window's part of an exercise chaining loads (its caption, its screen); serveis:
    // the boxes a chained file that cannot be loaded is told in; programes: how the outside programs that lists
    // name start and close; punter: the mouse pointer the run hides, shows and places; mci: the multimedia layer the
    // run's media play through; final: how the program ends (the end order); pantalla and finestra: the window's
    // screen and the window itself; estat_menu: the general menu the page orders turn and the home action counts;
    // presentacions: slide shows and Flash films (nullptr: none play).
    Partida(Model& model, FinestraExercici& finestra_exercici, ServeisDispositius& dispositius, const Serveis& serveis,
            Caixes& caixes, programes::Programes& programes, Punter& punter, mci::Mci& mci, Final& final,
            PantallaPartida& pantalla,
            FinestraPartida& finestra, VistaPartida& vista, EstatMenu& estat_menu,
            Presentacions* presentacions = nullptr);

    // Hooks the timers' handlers to the run's timers and the time-limit label; once.
    void connectar();

    EstatTorn& torn() { return torn_; }
    RellotgesPartida& rellotges() { return rellotges_; }
    NivellsSo& nivells() { return nivells_; }
    ControlExecucio& execucio() { return execucio_; }
    Escenari& escenari() { return escenari_; }
    Temporitzadors& temporitzadors() { return temporitzadors_; }
    // The multimedia layer the run plays through (it keeps the medium left open).
    mci::Mci& mci() { return mci_; }
    Encadenament& encadenament() { return encadenament_; }
    Presentacions* presentacions() { return presentacions_; }

    // Carries an answer's decision out.
    FinalReaccio executar(const Resposta& r) override;
    // The server's stimulus on a client: the open medium closed, the item presented.
    void presentar_estimul_servidor(int item, int variant);

    // The next stimulus (the view hears of it first) and the initial instruction.
    void buscar_estimul() override;
    void engegar_consigna() override;

    // What the stage asks of the rest of the program. Media: one output for the whole run, stimuli, reactions
    // and answers alike.
    void reproduir_fitxer(const std::string& entrada) override;
    void reproduir(const std::string& entrada) override;
    int64_t executar_programa(const std::string& fitxer, int mode) override;
    void tancar_finestra(int64_t finestra) override;
    bool finestra_existeix(int64_t finestra) override;
    // The zone's text on its rectangle as scaled to the window (zones_pantalla); no rectangle, no text.
    void situar_text_zona(int zona) override;
    std::string ajustar_text(const std::string& text, int32_t amplada_twips) override;
    void enviar_xarxa(const std::string& text) override;

private:
    // The station's network name, role and winner pictures, from the device service into the run state.
    void copiar_xarxa();
    // A completed sequence: Label_par back to automatic size and hidden, the winner picture hidden.
    void serie_completa();
    // executar's steps, the answers left open after them.
    FinalReaccio reaccionar(const Resposta& r);
    // After a right answer to the current item: the waiting mode minimises the window (atrapa_no done),
    // otherwise the next stimulus is looked for.
    FinalReaccio seguir_encert();

    Model& m_;
    ServeisDispositius& d_;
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
