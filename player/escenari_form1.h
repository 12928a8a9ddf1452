#pragma once
// The stage on the main window: its controls, the services it reaches through the window (media, programs,
// zone texts, the network, the run's start and stop, chaining) and the steps the run start calls (the next
// stimulus, the instruction, zone pictures and texts). The run state is the window's (Form1::torn()).
#include "player/escenari.h"

#include <memory>

class Form1;

struct EscenariForm1 {
    std::unique_ptr<Escenari> escenari;
};

std::unique_ptr<EscenariForm1> connectar_escenari(Form1& f, Model& m);
