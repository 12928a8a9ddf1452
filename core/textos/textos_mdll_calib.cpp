// Captions of the window MDLL_CALIB: its controls join this table with the window itself.
#include "core/textos/textos_taula.h"

namespace textos_detall {

std::span<const FilaText> textos_mdll_calib() { return {}; }

} // namespace textos_detall
