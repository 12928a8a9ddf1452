#pragma once
// The main window, where the pupil plays. It owns its controls and delegates: the menus to MenusForm1, its life
// (load, activation, unload, resize) to CicleForm1, the run's start and stop and the screen layout to
// ControlExecucio. The other parts of the player plug their steps into passos() and passos_cicle().
#include "platform/formularis.h"
#include "player/cicle_form1.h"
#include "player/controls_form1.h"
#include "player/estat_jugador.h"
#include "player/encadenament.h"
#include "player/escenari.h"
#include "player/execucio.h"
#include "player/menus.h"
#include "player/menus_form1.h"
#include "platform/obridors.h"
#include "player/temporitzadors.h"

#include <QMainWindow>

#include <memory>

struct Model;
class EntornReproduccio;
class ServeisDispositius;
class Caixes;
struct EscenariForm1;
class RespostesForm1;
class SortidaForm1;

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
    // The run's timers and chaining, with the answer output they share with the device handlers.
    EstatTorn& torn() { return estat_; }
    NivellsSo& nivells() { return nivells_; }
    Temporitzadors& temporitzadors() { return *temporitzadors_; }
    Encadenament& encadenament() { return *encadenament_; }
    PassosTemporitzadors& passos_temporitzadors() { return passos_temporitzadors_; }
    PassosEncadenament& passos_encadenament() { return passos_encadenament_; }
    // The run's stage (stimuli, orders, reactions, sequence steps) and the two answer reactions.
    Escenari& escenari();
    void engegar_reforc(int item);
    void engegar_reaccio_mal(int item);
    // The pupil's keys, clicks and card reader, judged on the run state through the same answer output.
    RespostesForm1& respostes() { return *respostes_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    friend class SortidaForm1;

    void crear_controls();
    void instal_lar_serveis_model();
    void connectar_temporitzadors();

    Model& m_;
    ServeisDispositius& d_;
    Caixes& caixes_;
    EstatTorn estat_; // the player's run state, shared by the stage, the timers and the answer handlers
    ControlsForm1 c_;
    formularis::RegistreFormulari registre_;
    MenusForm1 menus_;
    PassosExecucio passos_;
    PassosCicle passos_cicle_;
    ControlExecucio execucio_;
    CicleForm1 cicle_;
    ObridorsFinestres obridors_;
    std::unique_ptr<AccionsMenus> accions_menus_;
    NivellsSo nivells_;
    // The answer output that keys, clicks, cards and the polled devices share; it reaches the stage, the run
    // control and chaining itself.
    std::unique_ptr<SortidaForm1> sortida_;
    PassosTemporitzadors passos_temporitzadors_;
    PassosEncadenament passos_encadenament_;
    std::unique_ptr<Temporitzadors> temporitzadors_;
    std::unique_ptr<Encadenament> encadenament_;
    bool sortint_ = false;
    std::unique_ptr<EntornReproduccio> entorn_;
    std::unique_ptr<EscenariForm1> escenari_;
    // Declared last, so destroyed first: it uses the stage's run state, the answer output and the sound levels.
    std::unique_ptr<RespostesForm1> respostes_;
};
