#pragma once
// The main window, where the pupil plays. It owns its controls and delegates: the menus to MenusForm1, its life
// (load, activation, unload, resize) to CicleForm1, the run's start and stop and the screen layout to
// ControlExecucio. The other parts of the player plug their steps into passos() and passos_cicle().
#include "platform/formularis.h"
#include "player/cicle_form1.h"
#include "player/controls_form1.h"
#include "player/estat_jugador.h"
#include "player/execucio.h"
#include "player/menus.h"
#include "player/menus_form1.h"
#include "player/obridors.h"

#include <QMainWindow>

#include <memory>

struct Model;
class EntornReproduccio;
class ServeisDispositius;
class Caixes;

class Form1 : public QMainWindow {
public:
    Form1(Model& model, ServeisDispositius& dispositius, Caixes& caixes);
    ~Form1() override;

    // The load step; false when another copy runs (the program has been ended).
    bool carregar(const std::string& linia_ordres);
    // Shows the window and runs its first activation from the event loop.
    void mostrar_i_activar();

    EstatJugador& estat() { return estat_; }
    ControlsForm1& controls() { return c_; }
    MenusForm1& menus() { return menus_; }
    ControlExecucio& execucio() { return execucio_; }
    CicleForm1& cicle() { return cicle_; }
    PassosExecucio& passos() { return passos_; }
    PassosCicle& passos_cicle() { return passos_cicle_; }
    ServeisDispositius& dispositius() { return d_; }
    AccionsMenus& accions_menus() { return *accions_menus_; }
    ObridorsFinestres& obridors() { return obridors_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    void crear_controls();
    void instal_lar_serveis_model();

    Model& m_;
    ServeisDispositius& d_;
    Caixes& caixes_;
    EstatJugador estat_;
    ControlsForm1 c_;
    formularis::RegistreFormulari registre_;
    MenusForm1 menus_;
    PassosExecucio passos_;
    PassosCicle passos_cicle_;
    ControlExecucio execucio_;
    CicleForm1 cicle_;
    ObridorsFinestres obridors_;
    std::unique_ptr<AccionsMenus> accions_menus_;
    bool sortint_ = false;
    std::unique_ptr<EntornReproduccio> entorn_;
};
