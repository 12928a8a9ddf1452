#pragma once
// Ending the program at once, from wherever it is, nested waits included: what must be written is flushed and
// the process ends without unwinding (no further events of any window run). Tests install a recorder instead;
// callers return right after the call.
#include <functional>

void acabar_programa(int codi = 0);
// nullptr restores the real end.
void instal_lar_final(std::function<void(int)> f);

// A step that runs when the program ends, by either way (acabar_programa or the end of main, which runs the
// owner's destructor): outside programs of ours that must not outlive us. The number removes it again.
int afegir_pas_final(std::function<void()> pas);
void treure_pas_final(int numero);

// SIGTERM, SIGINT and SIGHUP end the program as acabar_programa does (its final steps run), with 128 + the
// signal's number, once the event loop next runs. Called once, where the program is composed, after the
// application object is made.
void acabar_amb_senyals();
