#include "engine/motor.h"

namespace sorvin {

void Motor::GuardarFitxerReconeixementDeParaules() {}
bool Motor::ObrirFitxerReconeixementDeParaules(const std::string&) { return false; }
void Motor::ReproduirParaula(int32_t) {}
int Motor::GuardarParaulaComAWav(int32_t, const std::string&) { return 1; }

} // namespace sorvin
