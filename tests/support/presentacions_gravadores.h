#pragma once
// Slide shows and films for tests: every call written down, in order.
#include "player/escenari.h"

#include <string>
#include <vector>

class PresentacionsGravadores : public Presentacions {
public:
    void pps_executa(const std::string& f) override { crides.push_back("pps " + f); }
    void pps_atura() override { crides.push_back("pps_atura"); }
    bool pps_mostrada() override { return mostrada; }
    void flash_obrir(const std::string& e) override
    {
        crides.push_back("flash " + e);
        obert_sense_estar_llesta = obert_sense_estar_llesta || !llesta;
    }
    void flash_obrir_negra(const std::string& e) override { crides.push_back("flash_negra " + e); }
    void flash_tancar() override { crides.push_back("flash_tancar"); }
    void flash_preparar(const std::string& f) override { crides.push_back("flash_preparar " + f); }
    bool flash_llesta() override { return llesta; }
    bool flash_mostrat() override { return mostrat; }
    std::vector<std::string> crides;
    // The film player's state, as a test sets it; whether a film was opened before its player was ready.
    bool llesta = true;
    bool mostrat = true;
    // The show's window, as a test sets it.
    bool mostrada = true;
    bool obert_sense_estar_llesta = false;
};
