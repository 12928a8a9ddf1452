// Captions of the window rec_graf: its controls join this table with the window itself.
#include "core/textos/textos_taula.h"

namespace textos_detall {

namespace {
// The window's name at the start of the key keeps these rows apart from other windows' controls of
// the same name. The index has no shared meaning between windows: Command1 0 is "Acceptar" here
// but "Cancel·lar" in the window paraules.
const FilaText files[] = {
    {"rec_graf|Command1 | 0|c|", "Acceptar", "Aceptar", "Aceptar"},
    {"rec_graf|Command1 | 1|c|", "Cancel·lar", "Cancelar", "Cancelar"},
    {"rec_graf|Frame1 ||c|", "Mida Gràfics", "Tamaño Gráficos", "Tamaño Gráficos"},
    {"rec_graf|Label2 ||c|", "Tipus Fitxer", "Tipo de Archivo", "Tipo de Arquivo"},
    {"rec_graf|Label3 ||c|", "Nom Fitxer", "Nombre de Archivo", "Nome do Arquivo"},
    {"rec_graf|MIDA_GRAF | 0|c|", "Mida Original", "Tamaño Original", "Tamaño Orixinal"},
    {"rec_graf|MIDA_GRAF | 1|c|", "Pantalla Sencera", "Pantalla Completa", "Pantalla Completa"},
    {"rec_graf|MIDA_GRAF | 2|c|", "Percentatge", "Porcentaje", "Porcentaxe"},
    {"rec_graf|Option1 | 0|c|", "Ajustar So a l'estimul", "Ajustar Sonido al estímulo", "Axustar Son ao estímulo"},
    {"rec_graf|Option1 | 1|c|", "Part So", "Parte Sonido", "Parte Son"},
    {"rec_graf|Option1 | 2|c|", "Tot el so", "Todo el sonido", "Todo o son"},
};
} // namespace

// The unnamed namespace lets each fragment call its array files without a clash when linking.
std::span<const FilaText> textos_rec_graf() { return files; }

} // namespace textos_detall
