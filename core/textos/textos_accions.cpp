// Captions of the window ACCIONS. Its remaining controls join this table with the window itself.
#include "core/textos/textos_taula.h"

namespace textos_detall {

namespace {
// Catalan texts that correct the design captions; the Spanish and Galician texts are ours.
const FilaText files[] = {
    {"ACCIONS|CommandGuardar ||c|", "&Guardar  Patrons", "&Guardar  Patrones", "&Gardar  Patróns"},
    {"ACCIONS|CommandObrir ||c|", "&Obrir  Patrons", "&Cargar  Patrones", "&Cargar  Patróns"},
    {"ACCIONS|mn_accio_amaga ||c|", "amagat", "oculto", "oculto"},
    {"ACCIONS|menu2 | 1|c|", "Cancel·lar", "Cancelar", "Cancelar"},
    {"ACCIONS|ok_text ||c|", "Acceptar", "Aceptar", "Aceptar"},
    {"ACCIONS|Canc | 9|c|", "Control", "Control", "Control"},
    {"ACCIONS|joy | 4|c|", "Botó 1", "Botón 1", "Botón 1"},
    {"ACCIONS|joy | 5|c|", "Botó 2", "Botón 2", "Botón 2"},
    {"ACCIONS|joy | 6|c|", "Botó 3", "Botón 3", "Botón 3"},
    {"ACCIONS|joy | 7|c|", "Botó 4", "Botón 4", "Botón 4"},
    {"ACCIONS|buto | 3|c|", "Fitxer So", "Fichero Sonido", "Arquivo Son"},
};
} // namespace

std::span<const FilaText> textos_accions() { return files; }

} // namespace textos_detall
