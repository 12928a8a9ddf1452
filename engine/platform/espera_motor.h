#pragma once
// The engine's waits: Esperar keeps the windows, timers and capture alive (a nested event loop woken by a short
// timer); esperar_sense_despatxar handles nothing meanwhile; despatxar runs one round of pending events.
namespace sorvin {

// False when the wait ended early because the application is quitting: the caller then gives up its step.
bool Esperar(int ms);
void esperar_sense_despatxar(int ms);
void despatxar();

} // namespace sorvin
