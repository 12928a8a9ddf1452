#pragma once
// The three ways the program waits. Nothing else in the program waits or spins.
//  - esperar_despatxant: a wait that keeps windows, timers and devices alive (a nested event loop woken by a
//    short timer), optionally ending early when a condition holds;
//  - esperar_sense_despatxar: a wait that handles nothing meanwhile (the thread sleeps);
//  - despatxar: one round of pending events.
// A dispatching wait ends as soon as the application is quitting (its event loop told to end, or already
// ended): nothing it waits for can come any more.
#include <functional>

namespace espera {

void esperar_despatxant(int ms);
// Returns true when the condition held before the time ran out (ms < 0: no limit); false when the time ran
// out or the application is quitting.
bool esperar_despatxant_fins(const std::function<bool()>& condicio, int ms);
// The application's event loop has been told to end (quit, exit, the last window closed) or has ended.
bool aplicacio_acabant();
void esperar_sense_despatxar(int ms);
// A wait that handles nothing, ending as soon as the condition holds (looked at every few milliseconds); true when
// it held before the time ran out (ms < 0: no limit).
bool esperar_sense_despatxar_fins(const std::function<bool()>& condicio, int ms);
void despatxar();

} // namespace espera
