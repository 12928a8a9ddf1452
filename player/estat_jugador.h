#pragma once
// The player's own run state: the report record and log, and the flags that the run start, the run stop, the
// timers and the answer handlers share.
#include "core/ajustos.h"
#include "core/model.h"
#include "core/serveis.h"
#include "devices/dispositius.h"
#include "player/porta_respostes.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct DadesInforme {
    std::string data_hora;
    int32_t temps_inici = 0;
    int32_t temps_final = 0;
    int32_t durada = 0;
    // Counted wider than the report shows them, and stopped at the top rather than wrapped.
    int32_t n_be = 0;
    int32_t n_mal = 0;
    int32_t n_preguntes = 0;
    int32_t n_respostes = 0;
    int32_t n_no_respostes = 0;
    int16_t sense_resposta = 0;
    std::string nom_exercici;
    std::string dispositiu;
    bool operator==(const DadesInforme&) const = default;
};

// The run's part that a new exercise resets (nou_exercici below); the current item and the screen zones are set by
// the run itself, and the level capture's state is the run's from its start to its stop.
struct EstatExecucio {
    float velocitat = 1;
    int16_t item_actual = 0;
    // The run's copy of the item in hand: the initial instruction built for the run, or the item an answer was
    // last evaluated against (the steps that follow an evaluation read it).
    ItemExercici item_en_curs;
    int16_t darrer_item = 0;
    // The keys ("<item>R<index>") of the good and the bad reaction line played last.
    std::string darrera_reaccio_be;
    std::string darrera_reaccio_mal;
    // Read at each run start; a negative type stops the scanning frame.
    AjustosEscaneig escaneig;
    float temps_pas_escaneig = 0;
    // The zones scaled to the player window (element 0: the background picture's area); rebuilt at run start.
    std::vector<Rectangle> zones_pantalla;
    // The sound level capture: -2 while the run captures it (its start began it, some item answering by level),
    // -1 once the run's stop stopped it, 0 before any run captured. A new exercise leaves it: only the stop of the
    // run that began the capture ends it. The exercise's own flag (Model::estat_nivell_so) says whether any item
    // answers by level.
    int16_t captura_nivell_so = 0;
};

struct EstatJugador {
    DadesInforme informe;
    std::string informe_detall;
    int16_t us_moure_ratoli = 0;
    int16_t flag_estimular = 0;
    std::array<float, 3> temps_estimul{};
    int16_t zona_escaneig_actual = 0;
    // 0: the next activation is a start-up one; 1: activated; 2: the start or planning window just closed.
    int16_t mode_inici = 0;
    // The count of good-reaction lines split last: by the run's good reaction, or left by the planning window when
    // it closed (while it is open the activation reads the window's own). While it is 0 (nothing split since the
    // program started) a start-up activation opens the start window.
    int16_t n_linies_be = 0;
    int16_t informe_flag = 0;
    std::array<int16_t, 2> posicio_punter{};
    // Counts the run stops, so that a start whose wait saw a stop does not go on.
    uint32_t aturades = 0;
};

// The report record the answers count into: the player's own (EstatJugador::informe).
using InformeTorn = DadesInforme;

// Network settings of this station ([xarxa]): its name and the winner pictures, copied from the device service
// at the run start.
struct AjustosXarxa : ImatgesXarxa {
    std::string nom_xarxa;      // empty: no network play
    int16_t servidor_xarxa = 0; // -1 on the network server
};

// The player's run state with the current question's part, one object that the run owns and the stage, the
// timers, chaining and the answer handlers share. The report, the log, flag_estimular and temps_estimul are the
// player's (EstatJugador); item_actual(0), item_en_curs, darrer_item, velocitat, zones_pantalla and the reaction keys
// (darrera_reaccio_be/mal) are its execucio, the part a new exercise resets, which also holds the level capture's
// state; the open medium is kept by the multimedia layer and the general menu's page is the menus'
// (MenusForm1::menu_general).
struct EstatTorn : EstatJugador {
    EstatExecucio execucio;
    int16_t variant_actual = 0; // item_actual(1)
    std::string codis_serie;
    std::string serie_restant;
    std::string salt_pendent;
    AjustosXarxa xarxa;
    // Whether the pupil's answers are taken now (shut out while a reaction plays).
    PortaRespostes porta;
};

// A new exercise in the player: the exercise, the main window's and the devices' part (core's nou_exercici), then
// the run's part: speed 1, no item before, no reaction line played, the scanning settings unset.
void nou_exercici(Model& m, FinestraExercici& finestra, DispositiusExercici& dispositius, EstatExecucio& execucio);
