#pragma once
// The main window's life: its load step, its activation step (which at start-up runs the command-line
// exercise or opens the start window), its unload step (the program's exit) and the layout of its fixed
// auxiliary controls after a resize.
#include "player/controls_form1.h"
#include "player/estat_jugador.h"

#include <string>

struct Model;
class ServeisDispositius;
class FinestraExercici;
struct Serveis;
class Final;
class Caixes;
class Punter;
class ControlExecucio;
class MenusForm1;
class AccionsMenus;
namespace formularis {
class RegistreFormulari;
}
namespace registre {
class Registre;
}

class CicleForm1 {
public:
    // The menus' handlers open the start window; the registry is where the [RFID] settings look up a port of -1;
    // finestra_exercici: the main window's part of a new or loaded exercise; serveis: the boxes a file that
    // cannot be loaded and unsaved changes are told in.
    CicleForm1(Model& model, EstatTorn& estat, FinestraExercici& finestra_exercici, ServeisDispositius& dispositius,
               const Serveis& serveis, ControlsForm1& controls, MenusForm1& menus,
               formularis::RegistreFormulari& registre, ControlExecucio& execucio, AccionsMenus& accions,
               registre::Registre& registre_sistema, Caixes& caixes, Punter& punter, Final& final);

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
    // Loads the command line's exercise; false (its message shown) when it could not be loaded.
    bool carregar_linia_ordres();
    // The count of good-reaction lines split last, by the run or by the planning window.
    int16_t linies_be_separades() const;
    Model& m_;
    EstatTorn& e_;
    FinestraExercici& finestra_exercici_;
    ServeisDispositius& d_;
    const Serveis& serveis_;
    ControlsForm1& c_;
    MenusForm1& menus_;
    formularis::RegistreFormulari& registre_;
    ControlExecucio& execucio_;
    AccionsMenus& accions_;
    registre::Registre& registre_sistema_;
    Caixes& caixes_;
    Final& final_;
    Punter& punter_;
    std::string linia_ordres_;
    std::string carpeta_inicial_;
    std::string fitxer_ajuda_;
};
