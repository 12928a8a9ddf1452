#pragma once
// The stage on the main window: its controls, the services it reaches through the window (media, programs,
// zone texts, the network, the run's start and stop, chaining) and the steps the run start calls (the next
// stimulus, the instruction, zone pictures and texts). The run state is the window's (Form1::torn()).
#include "player/escenari.h"

#include <memory>
#include <string>
#include <vector>

class Form1;

// Slide shows and Flash films cannot play here yet: each call is noted, in order, and nothing is shown.
class PresentacionsAnotades : public Presentacions {
public:
    void pps_executa(const std::string& fitxer) override { crides.push_back("pps_executa " + fitxer); }
    void pps_atura() override { crides.push_back("pps_atura"); }
    void flash_obrir(const std::string& entrada) override { crides.push_back("flash_obrir " + entrada); }
    void flash_tancar() override { crides.push_back("flash_tancar"); }
    std::vector<std::string> crides;
};

struct EscenariForm1 {
    ControlsEscena controls;
    std::shared_ptr<PresentacionsAnotades> presentacions;
    std::unique_ptr<Escenari> escenari;
    // The zone controls that the run screen's layout loaded.
    void sincronitzar_zones(Form1& f);
};

std::unique_ptr<EscenariForm1> connectar_escenari(Form1& f, Model& m);
