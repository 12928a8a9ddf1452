#pragma once
// The main window's life: its load step, its activation step (which at start-up runs the command-line
// exercise or opens the start window), its unload step (the program's exit) and the layout of its fixed
// auxiliary controls after a resize.
#include "player/controls_form1.h"
#include "player/estat_jugador.h"

#include <functional>
#include <string>

struct Model;
class ServeisDispositius;
class Caixes;
class ControlExecucio;
class MenusForm1;
namespace formularis {
class RegistreFormulari;
}

// What the life steps call in the other parts of the program. An empty member is a step that is skipped,
// except avis_modificacions, whose stand-in asks message 30 itself.
struct PassosCicle {
    std::function<void()> llegir_ini_rfid;                  // [RFID] of the settings file
    std::function<bool()> avis_modificacions;               // true: go on (no changes, or OK)
    std::function<void(const std::string& cami)> llegir_qbl; // load an exercise file
    std::function<void()> mn_inici_Click;                   // the start window, modally
    std::function<void()> reiniciar_menu_general;           // the general-menu table back to element 0
};

class CicleForm1 {
public:
    CicleForm1(Model& model, EstatJugador& estat, ServeisDispositius& dispositius, ControlsForm1& controls,
               MenusForm1& menus, formularis::RegistreFormulari& registre, ControlExecucio& execucio,
               PassosCicle& passos, Caixes& caixes);

    // The command line (one exercise path), empty when none.
    // Also keeps the folder the program was started in, where a relative command-line path is looked for first.
    void posar_linia_ordres(std::string linia);

    // False when another copy runs: message 31 was shown and the program ended.
    bool pas_carrega();
    void pas_activacio();
    // False when the user kept the exercise's unsaved changes (the window stays open).
    bool pas_descarrega();
    void situar_controls();

    const std::string& fitxer_ajuda() const { return fitxer_ajuda_; }

private:
    Model& m_;
    EstatJugador& e_;
    ServeisDispositius& d_;
    ControlsForm1& c_;
    MenusForm1& menus_;
    formularis::RegistreFormulari& registre_;
    ControlExecucio& execucio_;
    PassosCicle& p_;
    Caixes& caixes_;
    std::string linia_ordres_;
    std::string carpeta_inicial_;
    std::string fitxer_ajuda_;
};
