// Captions of the window inici. Catalan is the window's own caption, except where a row corrects it; the
// Spanish and Galician texts are ours.
#include "core/textos/textos_taula.h"

namespace textos_detall {

namespace {
const FilaText files[] = {
    {"inici|Command1 | 0|c|", "Crear Nou Exercici", "Crear Nuevo Ejercicio", "Crear Novo Exercicio"},
    {"inici|Command1 | 1|c|", "Engegar Exercici", "Iniciar Ejercicio", "Iniciar Exercicio"},
    {"inici|Command1 | 2|c|", "Nou Projecte", "Nuevo Proyecto", "Novo Proxecto"},
    {"inici|Command1 | 3|c|", "Acceptar", "Aceptar", "Aceptar"},
    {"inici|Command1 | 4|c|", "Cancel·lar", "Cancelar", "Cancelar"},
    {"inici|Command1 | 5|c|", "Acceptar", "Aceptar", "Aceptar"},
    {"inici|Command1 | 6|c|", "Cancel·lar", "Cancelar", "Cancelar"},
    {"inici|Command1 | 7|c|", "Menú Exercici", "Menú Ejercicio", "Menú Exercicio"},
    {"inici|Label1 ||c|", "Idioma", "Idioma", "Idioma"},
    {"inici|Label3 ||c|", "Nom Fitxer", "Nombre Archivo", "Nome Arquivo"},
    {"inici|Label5 ||c|", "Nom del projecte", "Nombre del proyecto", "Nome do proxecto"},
};
} // namespace

std::span<const FilaText> textos_inici() { return files; }

} // namespace textos_detall
