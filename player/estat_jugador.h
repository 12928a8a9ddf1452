#pragma once
// The player's own run state: the report record and log, and the flags that the run start, the run stop, the
// timers and the answer handlers share.
#include <array>
#include <cstdint>
#include <string>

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
