#pragma once
// Ending the program at once, from wherever it is, nested waits included: the final steps run, then the end
// the caller was handed does the rest. Callers return right after the call.
#include <functional>

// The last act of ending the program, handed to whoever may end it.
class Final {
public:
    virtual ~Final() = default;
    virtual void acabar(int codi) = 0;
};

// The process's own end: what must be written is flushed and the process ends without unwinding (no further
// events of any window run).
Final& final_proces();

void acabar_programa(Final& final, int codi = 0);

// A step that runs when the program ends, by either way (acabar_programa or the end of main, which runs the
// owner's destructor): outside programs of ours that must not outlive us. The number removes it again.
int afegir_pas_final(std::function<void()> pas);
void treure_pas_final(int numero);

// SIGTERM, SIGINT and SIGHUP end the program as acabar_programa does (its final steps run, then `final`), with
// 128 + the signal's number, once the event loop next runs. Called once, where the program is composed, after
// the application object is made.
void acabar_amb_senyals(Final& final);
