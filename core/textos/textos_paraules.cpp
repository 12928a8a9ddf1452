// Captions of the window paraules: its controls join this table with the window itself.
#include "core/textos/textos_taula.h"

namespace textos_detall {

std::span<const FilaText> textos_paraules() { return {}; }

} // namespace textos_detall
