// Captions of the window Finestra2.
#include "core/textos/textos_taula.h"

namespace textos_detall {

namespace {
// Catalan texts are the window's own captions (corrected where the built-in caption was a slip); the Spanish and
// Galician texts are ours.
const FilaText files[] = {
    {"Finestra2|Canc | 0|c|", "Cancel·lar", "Cancelar", "Cancelar"},
    {"Finestra2|Canc | 1|c|", "Acceptar", "Aceptar", "Aceptar"},
    {"Finestra2|Canc | 2|c|", "Ordres", "Órdenes", "Ordes"},
    {"Finestra2|Canc | 3|c|", "Fitxers", "Ficheros", "Arquivos"},
    {"Finestra2|Canc | 4|c|", "Paraules", "Palabras", "Palabras"},
    {"Finestra2|Canc | 5|c|", "Colors", "Colores", "Cores"},
    {"Finestra2|Canc | 6|c|", "Colors", "Colores", "Cores"},
    {"Finestra2|mn_control_off | 0|c|", "Aturar", "Apagar", "Apagar"},
    {"Finestra2|mn_control_on | 0|c|", "Engegar", "Encender", "Acender"},
    {"Finestra2|mn_item | 0|c|", "Item 1", "Item 1", "Item 1"},
    {"Finestra2|mn_op ||c|", "Opcions", "Opciones", "Opcións"},
    {"Finestra2|mn_ord | 0|c|", "Canviar fitxer de fons", "Cambiar fichero de fondo", "Cambiar arquivo de fondo"},
    {"Finestra2|mn_ord | 1|c|", "Canviar tipus de lletra", "Cambiar tipo de letra", "Cambiar tipo de letra"},
    {"Finestra2|mn_ord | 2|c|", "Canviar color de la lletra", "Cambiar color de la letra", "Cambiar cor da letra"},
    {"Finestra2|mn_ord | 3|c|", "Canvia color de fons del text", "Cambiar color de fondo del texto",
     "Cambiar cor de fondo do texto"},
    {"Finestra2|mn_ord | 4|c|", "Esperar un temps", "Esperar un tiempo", "Agardar un tempo"},
    {"Finestra2|mn_ord | 5|c|", "Tancar el programa", "Cerrar el programa", "Pechar o programa"},
    {"Finestra2|mn_ord | 6|c|", "Saltar a l'item", "Saltar al ítem", "Saltar ao ítem"},
    {"Finestra2|mn_ord | 7|c|", "Canviar imatge zona", "Cambiar imagen zona", "Cambiar imaxe zona"},
    {"Finestra2|mn_ord | 8|c|", "Canviar text zona", "Cambiar texto zona", "Cambiar texto zona"},
    {"Finestra2|mn_ord | 9|c|", "Separa serie", "Separar serie", "Separar serie"},
    {"Finestra2|mn_ord | 10|c|", "Placa control", "Placa control", "Placa control"},
    {"Finestra2|mn_pcontrol | 0|c|", "Engegar", "Encender", "Acender"},
    {"Finestra2|mn_pcontrol | 2|c|", "Aturar", "Apagar", "Apagar"},
    {"Finestra2|mn_zona | 0|c|", "Zona 1", "Zona 1", "Zona 1"},
};
} // namespace

// The Catalan column is applied like the other two: traduir_formulari() looks captions up in
// Catalan as well, so a corrected text there replaces the caption the window was built with. For
// mn_ord with index 10, clau_control() joins "Finestra2|mn_ord |", " 10" and "|c|", which is the
// key "Finestra2|mn_ord | 10|c|". Since the index is part of the key, Canc 5 and Canc 6 need a row
// each although their texts are equal. mn_pcontrol has rows for 0 and 2 only; an index without a
// row yields "" and the control keeps its caption.
std::span<const FilaText> textos_finestra2() { return files; }

} // namespace textos_detall
