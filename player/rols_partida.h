#pragma once
// What the run's parts (the timers, chaining, the stage) ask of each other, one small role each, played by the
// part that owns the step: the run (player/partida.h) where it does something itself, otherwise the run control,
// chaining, the stage's stimuli or reactions, or the window. A test hands in a recording one for the roles the
// part under test asks for.
#include <string>

// Starting and stopping the run of the loaded exercise (the run control plays it).
class CicleExercici {
public:
    virtual ~CicleExercici() = default;
    virtual void exercici_atura() = 0;
    virtual void engegar_exercici() = 0;
    // A run that was stopped and has nothing to follow it (a chained exercise that could not be loaded): the
    // window stands with its menus, as after Esc, rather than as a run of nothing.
    virtual void tornar_als_menus() = 0;
};

// Handing the run over to another exercise (chaining plays it).
class EncadenamentRun {
public:
    virtual ~EncadenamentRun() = default;
    // Replaces the current exercise by the file (the caller stops the run before and starts it after, when the
    // file was loaded: false when it could not be, and the model is then empty). Taken by value: the path may be
    // one of the model's own texts, which the reset empties.
    virtual bool carregar_qbl(std::string cami) = 0;
    // The home action: the home exercise or, from there, the general menu.
    virtual void ENGEGA_general_home_fitxer() = 0;
};

// The general menu and the start window.
class MenuGeneralRun {
public:
    virtual ~MenuGeneralRun() = default;
    // Opens the general menu at a first-entry offset, as a new run.
    virtual void menu_engegar(int desplacament) = 0;
    virtual void descarregar_inici() = 0;
};

// The next stimulus and the exercise's initial instruction (at the run start): the run looks for them with the
// station's network state of the moment.
class TornsRun {
public:
    virtual ~TornsRun() = default;
    virtual void buscar_estimul() = 0;
    virtual void engegar_consigna() = 0;
};

// Presenting an item's stimulus (the stage's stimuli play it).
class EstimulsRun {
public:
    virtual ~EstimulsRun() = default;
    virtual void presentar_estimul(int item, int variant) = 0;
};

// Reactions (the stage's reactions play it).
class ReaccionsRun {
public:
    virtual ~ReaccionsRun() = default;
    virtual void engegar_reaccio_mal(int item) = 0;
    // Plays one reaction line with a time limit in seconds.
    virtual void executar_reaccio(const std::string& linia, float limit) = 0;
};

// The window's hold on the pointer and the keyboard around an answer (the run control's).
class FocusRun {
public:
    virtual ~FocusRun() = default;
    // The middle click that takes the focus back: the pointer to the middle, the window in front, a short hold.
    virtual void focus() = 0;
    virtual void atrapa_si() = 0;
    virtual void atrapa_no() = 0;
};

// Whether the window is taken: true while the menu bar is shown or another of the program's windows is loaded (the
// device pollers then keep quiet).
class OcupacioFinestra {
public:
    virtual ~OcupacioFinestra() = default;
    virtual bool ocupada() const = 0;
};

// What the run asks of the window it plays on: the general menu (its page count read from the settings first),
// the start window, whether the window is taken, and:
class VistaPartida : public MenuGeneralRun, public OcupacioFinestra {
public:
    // The window's key-down handling (an aborted run start ends with Esc).
    virtual void tecla_avall(int& tecla, int shift) = 0;
    // The run is about to look for its next stimulus.
    virtual void buscant_estimul() = 0;
};
