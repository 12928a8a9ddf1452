#pragma once
// What the run's parts (the timers, chaining, the stage) ask of the run, one small role each. The run
// (player/partida.h) plays every role; a test hands in a recording one for the roles the part under test asks for.
#include <string>

// Starting, stopping and replacing the exercise that runs.
class CicleExercici {
public:
    virtual ~CicleExercici() = default;
    virtual void exercici_atura() = 0;
    virtual void engegar_exercici() = 0;
    // Replaces the current exercise by the file (the caller stops the run before and starts it after).
    virtual void carregar_qbl(const std::string& cami) = 0;
    // The home action.
    virtual void engegar_home() = 0;
    // The report of the run that has just stopped (shows its log in a box when the automatic report is on).
    virtual void prep_informe() = 0;
};

// The general menu and the start window.
class MenuGeneralRun {
public:
    virtual ~MenuGeneralRun() = default;
    // Opens the general menu at a first-entry offset, as a new run.
    virtual void menu_engegar(int desplacament) = 0;
    virtual void descarregar_inici() = 0;
};

// Stimuli and reactions.
class TornsRun {
public:
    virtual ~TornsRun() = default;
    virtual void buscar_estimul() = 0;
    // The exercise's initial instruction, at the run start.
    virtual void engegar_consigna() = 0;
    virtual void presentar_estimul(int item, int variant) = 0;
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

// The window the answers come to.
class FinestraRun {
public:
    virtual ~FinestraRun() = default;
    // True while the menu bar is shown or another of the program's windows is loaded: the device pollers then
    // keep quiet.
    virtual bool finestra_ocupada() = 0;
    // The polled devices clear the stimulus picture, the word, the winner and the background first.
    virtual void netejar_pantalla() = 0;
    // Movement by zone: every zone's movement percentage and zona_mes_moviment, after a movement step.
    virtual void moviment_zones_zeb() = 0;
};

// What the run asks of the window it plays on: the general menu (its page count read from the settings first)
// and the start window, and:
class VistaPartida : public MenuGeneralRun {
public:
    // True while the menu bar is shown or another of the program's windows is loaded.
    virtual bool ocupada() const = 0;
    // The window's key-down handling (an aborted run start ends with Esc).
    virtual void tecla_avall(int& tecla, int shift) = 0;
    // The run is about to look for its next stimulus.
    virtual void buscant_estimul() = 0;
};
