#pragma once
// The player's own run state: the report record and log, and the flags that the run start, the run stop, the
// timers and the answer handlers share.
#include "devices/dispositius.h"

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

struct EstatJugador {
    DadesInforme informe;
    std::string informe_detall;
    int16_t us_moure_ratoli = 0;
    int16_t flag_estimular = 0;
    std::array<float, 3> temps_estimul{};
    int16_t zona_escaneig_actual = 0;
    // 0: the next activation is a start-up one; 1: activated; 2: the start or planning window just closed.
    int16_t mode_inici = 0;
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

// The player's run state with the current question's part, one object that the main window owns and the stage,
// the timers, chaining and the answer handlers share. The report, the log, flag_estimular and temps_estimul are
// the player's (EstatJugador); item_actual(0), darrer_item, velocitat, zones_pantalla and the reaction keys
// (darrera_reaccio_be/mal) live in Model::execucio, since a new exercise resets them; the open medium is
// kept by the multimedia layer and the general menu's page is the menus' (MenusForm1::menu_general).
struct EstatTorn : EstatJugador {
    int16_t variant_actual = 0; // item_actual(1)
    std::string codis_serie;
    std::string serie_restant;
    std::string salt_pendent;
    AjustosXarxa xarxa;
};
