#pragma once
// The engine's waits: Esperar keeps the windows, timers and capture alive (a nested event loop woken by a short
// timer); esperar_sense_despatxar handles nothing meanwhile; despatxar runs one round of pending events.
namespace sorvin {

void Esperar(int ms);
void esperar_sense_despatxar(int ms);
void despatxar();

} // namespace sorvin
