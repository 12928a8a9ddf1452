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
    // The check boxes whose captions the planning window's action list reads.
    {"ACCIONS|teclat | 0|c|", "Qualsevol tecla", "Cualquier tecla", "Calquera tecla"},
    {"ACCIONS|teclat | 1|c|", "Tecla {ENTER}", "Tecla {ENTER}", "Tecla {ENTER}"},
    {"ACCIONS|teclat | 2|c|", "Tecla {ESPAI}", "Tecla {ESPACIO}", "Tecla {ESPAZO}"},
    {"ACCIONS|teclat | 4|c|", "Tecles de funció", "Teclas de función", "Teclas de función"},
    {"ACCIONS|teclat | 5|c|", "Bloc Numèric", "Bloque Numérico", "Bloque Numérico"},
    {"ACCIONS|teclat | 6|c|", "Cursor {Amunt}", "Cursor {Arriba}", "Cursor {Arriba}"},
    {"ACCIONS|teclat | 7|c|", "Cursor {Avall}", "Cursor {Abajo}", "Cursor {Abaixo}"},
    {"ACCIONS|teclat | 8|c|", "Cursor {Dreta}", "Cursor {Derecha}", "Cursor {Dereita}"},
    {"ACCIONS|teclat | 9|c|", "Cursor {Esquerra}", "Cursor {Izquierda}", "Cursor {Esquerda}"},
    {"ACCIONS|web | 0|c|", "Moure web cam", "Mover web cam", "Mover web cam"},
    {"ACCIONS|web | 1|c|", "Clic web cam", "Clic web cam", "Clic web cam"},
    {"ACCIONS|web | 2|c|", "Fora web cam", "Fuera web cam", "Fóra web cam"},
    {"ACCIONS|web | 3|c|", "Amunt Esquerra", "Arriba Izquierda", "Arriba Esquerda"},
    {"ACCIONS|web | 4|c|", "Amunt", "Arriba", "Arriba"},
    {"ACCIONS|web | 5|c|", "Amunt Dreta", "Arriba Derecha", "Arriba Dereita"},
    {"ACCIONS|web | 6|c|", "Dreta", "Derecha", "Dereita"},
    {"ACCIONS|web | 7|c|", "Avall Dreta", "Abajo Derecha", "Abaixo Dereita"},
    {"ACCIONS|web | 8|c|", "Avall", "Abajo", "Abaixo"},
    {"ACCIONS|web | 9|c|", "Avall Esquerra", "Abajo Izquierda", "Abaixo Esquerda"},
    {"ACCIONS|web | 10|c|", "Esquerra", "Izquierda", "Esquerda"},
    {"ACCIONS|jostick | 0|c|", "Amunt", "Arriba", "Arriba"},
    {"ACCIONS|jostick | 1|c|", "Avall", "Abajo", "Abaixo"},
    {"ACCIONS|jostick | 2|c|", "Dreta", "Derecha", "Dereita"},
    {"ACCIONS|jostick | 3|c|", "Esquerra", "Izquierda", "Esquerda"},
    {"ACCIONS|jostick | 4|c|", "Botó 1", "Botón 1", "Botón 1"},
    {"ACCIONS|jostick | 5|c|", "Botó 2", "Botón 2", "Botón 2"},
    {"ACCIONS|jostick | 6|c|", "Botó 3", "Botón 3", "Botón 3"},
    {"ACCIONS|jostick | 7|c|", "Botó 4", "Botón 4", "Botón 4"},
    {"ACCIONS|ratoli | 0|c|", "Moure el ratolí", "Mover el ratón", "Mover o rato"},
    {"ACCIONS|ratoli | 1|c|", "Clic esquerre", "Clic izquierdo", "Clic esquerdo"},
    {"ACCIONS|ratoli | 2|c|", "Clic dret", "Clic derecho", "Clic dereito"},
};
} // namespace

// textos_claus() reads these rows once, at the first keyed lookup, and copies them into its map;
// the span points at the array above, which lives as long as the program. Each key must match what
// clau_control() builds, blanks included: index 9 of Canc gives "ACCIONS|Canc | 9|c|", a single
// control such as ok_text gives "ACCIONS|ok_text ||c|". The number is the control's index, not the
// row's place, so gaps are allowed: no row has teclat 3, traduir() gives "" for it and
// traduir_formulari() would leave that caption alone. Rows web 1 and 2 repeat texts of
// textos_general; change both together.
std::span<const FilaText> textos_accions() { return files; }

} // namespace textos_detall
