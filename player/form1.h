#pragma once
// The main window, where the pupil plays: the view. It owns its controls and hands what happens on them on: the
// pupil's keys, clicks and cards to RespostesForm1, the menus to MenusForm1 and AccionsMenus, its life (load,
// activation, unload, resize) to CicleForm1, and the run itself (stage, timers, chaining, run control) to the
// run object, Partida, for which it is the view (VistaPartida). A new exercise, the exercise file and the zone
// editors ask it for its caption, state and screen (FinestraExercici); the planning window for its pointer picture,
// where its closing is noted and the help (PrincipalPlanificar). It owns the program's outward services (Serveis:
// its message boxes, Qt's dialogs, its outside programs) and hands them to the parts that show or start something.
#include "core/serveis.h"
#include "editor/planificar.h"
#include "platform/formularis.h"
#include "player/cicle_form1.h"
#include "player/controls_form1.h"
#include "player/esdeveniments.h"
#include "player/estat_jugador.h"
#include "player/menus.h"
#include "player/menus_form1.h"
#include "player/pantalla_form1.h"
#include "player/partida.h"
#include "platform/finestres.h"
#include "platform/obridors.h"

#include <QMainWindow>

#include <memory>

struct Model;
class ServeisDispositius;
class Final;
class Caixes;
class Punter;
namespace registre {
class Registre;
}
namespace programes {
class Programes;
}
namespace mci {
class EntornReproduccio;
class Mci;
}

class Form1 : public QMainWindow, public VistaPartida, public VistaRespostes, public FinestraExercici,
              public PrincipalPlanificar, public ActivacioPrincipal {
    Q_OBJECT

public:
    // The registry is where the [RFID] settings look up a port of -1; programes: how outside programs and
    // documents start; punter: the mouse pointer (the run's, the planning window's and the dialogs'); mci: the
    // multimedia layer the run, the planning window and the media choosers play through; presentacions: the
    // run's slide shows and Flash films (nullptr: none play); final: how the program ends (the Escape key, the
    // end order, leaving from the menu).
    // triador_menu: the chooser the general menu's edits pick files with (nullptr: the media chooser).
    Form1(Model& model, ServeisDispositius& dispositius, Caixes& caixes, registre::Registre& registre,
          programes::Programes& programes, Punter& punter, mci::Mci& mci, Final& final,
          Presentacions* presentacions = nullptr,
          TriadorMenu* triador_menu = nullptr);
    ~Form1() override;

    // The load step; false when another copy runs (the program has been ended).
    bool carregar(const std::string& linia_ordres);
    // Shows the window and runs its first activation from the event loop.
    void mostrar_i_activar();

    // The window's controls, for its own parts (life, answers) and tests; the run sees only the screen.
    ControlsForm1& controls() { return c_; }
    PantallaForm1& pantalla() { return pantalla_; }
    MenusForm1& menus() { return menus_; }
    CicleForm1& cicle() { return *cicle_; }
    ServeisDispositius& dispositius() { return d_; }
    AccionsMenus& accions_menus() { return *accions_menus_; }
    ObridorsFinestres& obridors() { return obridors_; }
    // The program's message boxes, common dialogs and outside programs, handed to the file functions, the editor,
    // the dialogs and the run's parts (tests put scripted dialogs in).
    Serveis& serveis() { return serveis_; }
    // The run, and its parts as the menus, the start window and tests reach them.
    Partida& partida() { return partida_; }
    EstatJugador& estat() { return partida_.torn(); }
    EstatTorn& torn() { return partida_.torn(); }
    NivellsSo& nivells() { return partida_.nivells(); }
    ControlExecucio& execucio() { return partida_.execucio(); }
    Escenari& escenari() { return partida_.escenari(); }
    Temporitzadors& temporitzadors() { return partida_.temporitzadors(); }
    Encadenament& encadenament() { return partida_.encadenament(); }
    // The pupil's keys, clicks and card reader, judged on the run state through the run's output.
    RespostesForm1& respostes() { return *respostes_; }

    // The view of the run.
    bool ocupada() const override;
    void menu_engegar(int desplacament) override;
    void descarregar_inici() override;
    void tecla_avall(int& tecla, int shift) override;
    void buscant_estimul() override { emit estimul_buscat(); }

    // The view of the answers.
    void restaurar_finestra() override;
    // The view of the answers, and of a new exercise and the exercise file (its caption).
    void posar_titol(const std::string& titol) override;
    void repintar() override { update(); }
    void recuperar_focus() override { setFocus(); }
    void activar_patrons(int des_de, int fins_a) override;
    bool configurant_menu_general() const override;
    void obrir_mn_medit(int16_t zona) override;

    // What a new exercise, the exercise file and the zone editors ask of the main window.
    bool maximitzada() const override { return isMaximized(); }
    std::optional<Rectangle> escriptori() const override;

    // What the planning window asks of the main window.
    std::optional<QPoint> centre_punter() const override;
    void planificar_tancat(int16_t n_linies_be) override;
    void ajuda() override;

    // The registry's activation step: when one of our windows goes away, the cycle's activation runs.
    void activacio_principal() override;

signals:
    // The run is about to look for its next stimulus (at the run start, after an answer, at a stimulus's end).
    void estimul_buscat();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    void crear_controls();

    Model& m_;
    ServeisDispositius& d_;
    Caixes& caixes_;
    registre::Registre& registre_sistema_;
    programes::Programes& programes_;
    Punter& punter_;
    mci::Mci& mci_;
    // Declared before every part that holds it, so destroyed after them.
    Serveis serveis_;
    ControlsForm1 c_;
    // The run's screen and window on those controls.
    PantallaForm1 pantalla_{c_};
    formularis::RegistreFormulari registre_;
    MenusForm1 menus_;
    // The run: its state, stage, timers, chaining and run control, on this window's controls.
    Partida partida_;
    ObridorsFinestres obridors_;
    // The media chooser, when none was given.
    std::unique_ptr<TriadorMenu> triador_media_;
    std::unique_ptr<AccionsMenus> accions_menus_;
    // Made once the menus' handlers are, which open the start window.
    std::unique_ptr<CicleForm1> cicle_;
    bool sortint_ = false;
    std::unique_ptr<mci::EntornReproduccio> entorn_;
    // Declared last, so destroyed first: it uses the run state, the run's output and the sound levels.
    std::unique_ptr<RespostesForm1> respostes_;
};
