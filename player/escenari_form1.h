#pragma once
// The stage on the main window: its controls, the run state it shares with the window, and the steps the run
// start calls (the next stimulus, the instruction, zone pictures).
#include "player/escenari.h"

#include <memory>

class Form1;

struct EscenariForm1 {
    EstatTorn torn;
    ControlsEscena controls;
    std::unique_ptr<Escenari> escenari;
};

std::unique_ptr<EscenariForm1> connectar_escenari(Form1& f, Model& m);

// The window's current zone controls, handed to the stage.
void sincronitzar_zones(Form1& f, EscenariForm1& e);
// The stage's run state copied to the window's (what a stage step hands back when it ends).
void publicar_torn(Form1& f, const EscenariForm1& e);
