// Captions of the window rec_graf: its controls join this table with the window itself.
#include "core/textos/textos_taula.h"

namespace textos_detall {

std::span<const FilaText> textos_rec_graf() { return {}; }

} // namespace textos_detall
