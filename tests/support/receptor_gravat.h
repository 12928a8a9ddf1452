#pragma once
// The player's side of the devices for tests: keeps everything the devices hand over, in order of kind. en_rebre,
// when set, runs after each thing is kept (benchmarks time the arrival there).
#include "devices/dispositius.h"
#include "devices/reconeixement_sons.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ReceptorGravat : public ReceptorDispositius {
public:
    void bytes_lector_rfid(const std::string& bytes) override { lector += bytes, rebut(); }
    void bytes_placa_control(const std::string& bytes) override { placa += bytes, rebut(); }
    void datagrama_xarxa(const EsdevenimentXarxa& e) override { xarxa.push_back(e), rebut(); }
    void nivell_so(int16_t nivell) override { nivells.push_back(nivell), rebut(); }
    void tecla_reconeguda(int tecla, int shift) override { tecles.push_back({tecla, shift}), rebut(); }
    void patrons_entrenats() override { ++entrenats, rebut(); }

    std::string lector, placa; // the reader's and the board's bytes, joined
    std::vector<EsdevenimentXarxa> xarxa;
    std::vector<int16_t> nivells;
    std::vector<TeclaNom> tecles;
    int entrenats = 0;
    std::function<void()> en_rebre;

private:
    void rebut()
    {
        if (en_rebre)
            en_rebre();
    }
};
