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
    // The window's own controls; the Spanish and Galician texts are ours.
    {"planificar|et_inf | 0|c|", "ITEMS", "ITEMS", "ITEMS"},
    {"planificar|tots_estimul ||c|", "Modificar Totes ", "Modificar Todas ", "Modificar Todas "},
    {"planificar|tots_temps ||c|", "Modificar Temps Totes", "Modificar Tiempos Todos", "Modificar Tempos Todos"},
    {"planificar|consigna_estimul ||c|", "CONSIGNA com Estimul", "CONSIGNA como Estímulo", "CONSIGNA como Estímulo"},
    {"planificar|tit_fin | 0|c|", "Estímuls", "Estímulos", "Estímulos"},
    {"planificar|tit_fin | 1|c|", "Accions", "Acciones", "Accións"},
    {"planificar|tit_fin | 2|c|", "Si be", "Si bien", "Se ben"},
    {"planificar|et_temps | 0|c|", "Temps Si be", "Tiempo Si bien", "Tempo Se ben"},
    {"planificar|et_temps | 1|c|", "Temps Acció", "Tiempo Acción", "Tempo Acción"},
    {"planificar|et_temps | 2|c|", "Temps Estímul", "Tiempo Estímulo", "Tempo Estímulo"},
    {"planificar|et_temps | 3|c|", "Temps Acció", "Tiempo Acción", "Tempo Acción"},
    {"planificar|et_temps | 4|c|", "Temps Si be", "Tiempo Si bien", "Tempo Se ben"},
    {"planificar|et_temps | 5|c|", "Temps Estímul", "Tiempo Estímulo", "Tempo Estímulo"},
    {"planificar|et_temps | 6|c|", "Temps Si malament", "Tiempo Si mal", "Tempo Se mal"},
    {"planificar|et_temps | 7|c|", "Temps Si malament", "Tiempo Si mal", "Tempo Se mal"},
    {"planificar|et_temps | 8|c|", "Temps CONSIGNA", "Tiempo CONSIGNA", "Tempo CONSIGNA"},
    {"planificar|amagat ||c|", "amagat", "oculto", "oculto"},
    {"planificar|menu2 | 1|c|", "Insertar", "Insertar", "Inserir"},
    {"planificar|menu2 | 2|c|", "Esborrar", "Borrar", "Borrar"},
    {"planificar|menu2 | 3|c|", "Copiar", "Copiar", "Copiar"},
    {"planificar|menu2 | 4|c|", "Enganxar", "Pegar", "Pegar"},
    {"planificar|menu2 | 5|c|", "ordre", "orden", "orde"},
};
} // namespace

// Hands over the corrections and the window's own captions as one span, so the two groups differ
// for the reader of the table but not for the caller. Because of that grouping the indexes are not
// in order: "tit_fin | 3" stands well before "tit_fin | 0", and "menu2 | 0" before "menu2 | 1".
// Search the whole table before adding a key, as the fragments end up in one map. Equal texts are
// no duplicates when the index differs, as with et_temps 0 and 4. The captions of tots_be,
// tots_mal and tots_estimul end in a space that is part of the text.
std::span<const FilaText> textos_planificar() { return files; }

} // namespace textos_detall
