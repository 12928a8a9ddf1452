#pragma once
// A viewer the program starts for the teacher (the report's text editor, the help page's browser): the main
// window, kept on top since a run, gives way to it as it does to a slide show, so that it opens in front, readable,
// with the keyboard, and stays behind it while it is up (a click still gives the main window the keyboard, for
// the next run's F5). The main window takes its layer and its place in front back, with the keyboard, when the
// viewer has ended and its window is gone, or when a run starts (the main window's own step, which ends the
// give-way: the pupil's keys are the run's). A viewer that shows no window of its own (an opener that hands the
// file to a program running elsewhere) is left to that program.
#include "platform/finestres_mostrades.h"
#include "platform/programes.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>

// What the viewer's watch knows between looks.
struct EstatVisor {
    uint32_t finestra = 0;       // the viewer's window last given the front; 0: none yet
    bool vista_al_davant = false; // that window seen in front since
};

// What one look sees.
struct VistaVisor {
    bool cessio = true;           // the main window still gives way for this viewer (no run took its place back)
    uint32_t finestra = 0;        // the viewer's window on the screen now; 0: none
    bool al_davant = false;       // that window in front
    bool teclat = false;          // and the keyboard on a window of the viewer's
    bool mostrada = false;        // a window of its own has shown since it started, there still or gone
    bool acabat = false;          // the started process has ended
    bool fallit = false;          // and failed
    bool temps_esgotat = false;   // ended long enough ago with no window shown
};

enum class PasVisor {
    esperar,   // look again
    cedir,     // give way to the viewer's window (activate and raise it)
    tornar,    // the viewer is gone: the main window in front with the keyboard, which it watches for a while
    deixar,    // stop watching, changing nothing
};

struct DecisioVisor {
    PasVisor pas;
    EstatVisor estat;
};

// The step after a look. A window is given way to when it first shows, and again at each look until it has been
// seen in front; after that it is the teacher's to move. One that shows in front with the keyboard already (the
// window manager gave it them) is not asked for them again: by then the teacher may have clicked elsewhere.
DecisioVisor pas_visor(EstatVisor estat, const VistaVisor& vista);

class VisorExtern {
public:
    explicit VisorExtern(programes::Programes& programes);
    // The viewer just started (`h`) is given way to; one followed before is left as it stands.
    void seguir(programes::Handle h);

private:
    void mirar();
    void deixar_mostrades();

    programes::Programes& programes_;
    QTimer mirada_;
    programes::Handle h_ = 0;
    std::optional<uint32_t> cessio_;
    EstatVisor estat_;
    QElapsedTimer acabat_fa_;
    // What the viewer shows between looks: a window the teacher closed at once was shown all the same.
    std::unique_ptr<FinestresMostrades> mostrades_;
};
