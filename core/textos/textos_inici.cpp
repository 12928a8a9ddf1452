// Captions of the window inici. Its remaining controls join this table with the window itself.
#include "core/textos/textos_taula.h"

namespace textos_detall {

namespace {
// Catalan texts that correct the design captions; the Spanish and Galician texts are ours.
const FilaText files[] = {
    {"inici|Command1 | 0|c|", "Crear Nou Exercici", "Crear Nuevo Ejercicio", "Crear Novo Exercicio"},
    {"inici|Command1 | 7|c|", "Menú Exercici", "Menú Ejercicio", "Menú Exercicio"},
};
} // namespace

std::span<const FilaText> textos_inici() { return files; }

} // namespace textos_detall
