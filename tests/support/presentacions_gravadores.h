#pragma once
// Slide shows and films for tests: every call written down, in order.
#include "player/escenari.h"

#include <string>
#include <vector>

class PresentacionsGravadores : public Presentacions {
public:
    void pps_executa(const std::string& f) override { crides.push_back("pps " + f); }
    void pps_atura() override { crides.push_back("pps_atura"); }
    void flash_obrir(const std::string& e) override { crides.push_back("flash " + e); }
    void flash_tancar() override { crides.push_back("flash_tancar"); }
    void flash_preparar(const std::string& f) override { crides.push_back("flash_preparar " + f); }
    std::vector<std::string> crides;
};
