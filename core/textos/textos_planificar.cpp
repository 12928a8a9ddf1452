// Captions of the window planificar. Its remaining controls join this table with the window itself.
#include "core/textos/textos_taula.h"

namespace textos_detall {

namespace {
// Catalan texts that correct the design captions; the Spanish and Galician texts are ours.
const FilaText files[] = {
    {"planificar|menu2 | 0|c|", "Ordres", "Órdenes", "Ordes"},
    {"planificar|tots_be ||c|", "Modificar Totes ", "Modificar Todas ", "Modificar Todas "},
    {"planificar|tots_mal ||c|", "Modificar Totes ", "Modificar Todas ", "Modificar Todas "},
    {"planificar|tit_fin | 3|c|", "Si malament", "Si mal", "Se mal"},
    {"planificar|Frame7 ||c|", "- Estímuls", "- Estímulos", "- Estímulos"},
};
} // namespace

std::span<const FilaText> textos_planificar() { return files; }

} // namespace textos_detall
