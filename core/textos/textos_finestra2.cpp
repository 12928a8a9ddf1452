// Captions of the window Finestra2. Its remaining controls join this table with the window itself.
#include "core/textos/textos_taula.h"

namespace textos_detall {

namespace {
// Catalan texts that correct the design captions; the Spanish and Galician texts are ours.
const FilaText files[] = {
    {"Finestra2|mn_op ||c|", "Opcions", "Opciones", "Opcións"},
    {"Finestra2|mn_ord | 0|c|", "Canviar fitxer de fons", "Cambiar fichero de fondo", "Cambiar arquivo de fondo"},
    {"Finestra2|mn_control_on | 0|c|", "Engegar", "Encender", "Acender"},
    {"Finestra2|mn_control_off | 0|c|", "Aturar", "Apagar", "Apagar"},
};
} // namespace

std::span<const FilaText> textos_finestra2() { return files; }

} // namespace textos_detall
