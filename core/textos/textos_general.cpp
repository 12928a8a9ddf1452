// Keyed texts that are no control caption: key names in braces, device and direction words, titles
// and dialog filters. Keys and texts are the program's own, blanks and spellings included.
#include "core/textos/textos_taula.h"

namespace textos_detall {

namespace {
// A key is an identifier matched byte for byte and need not equal its Catalan text: "VEU" gives
// "Veu", and "Web", "web" and "Web_Zona" all give "WEB". Spellings that differ by a capital or an
// accent are separate keys, so "Atenció" and "Atencio" each need their row. Blanks count as well:
// "Soroll entre " is found only with its final blank. In the dialog filter the whole string is the
// key, and only the labels are translated; the patterns *.qbl and *.* and the bars between them
// must stay the same in all columns.
const FilaText files[] = {
    {"{Cur.Dreta}", "{Cur.Dreta}", "{Cur.Dere}", "{Cur.Dere}"},
    {"{Cur.Avall}", "{Cur.Avall}", "{Cur.Abajo}", "{Cur.Abaixo}"},
    {"{Cur.Esque}", "{Cur.Esque}", "{Cur.Izqui}", "{Cur.Izqui}"},
    {"{Cur.Amunt}", "{Cur.Amunt}", "{Cur.Arriba}", "{Cur.Arriba}"},
    {"{Win Esqu}", "{Win Esqu}", "{Win Izqui}", "{Win Izqui}"},
    {"{Win Dreta}", "{Win Dreta}", "{Win Dere}", "{Win Dere}"},
    {"{ESPAI}", "{ESPAI}", "{ESPACIO}", "{ESPAZO}"},
    {"{INICI}", "{INICI}", "{INICIO}", "{INICIO}"},
    {"{Fi}", "{Fi}", "{Fin}", "{Fin}"},
    {"{Retrocedir}", "{Retrocedir}", "{Retroceder}", "{Retroceder}"},
    {"Supr", "Supr", "Supr", "Supr"},
    {"Clic", "Clic", "Clic", "Clic"},
    {"Clic esquerre", "Clic esquerre", "Clic izquierdo", "Clic esquerdo"},
    {"Clic dret", "Clic dret", "Clic derecho", "Clic dereito"},
    // The webcam option words of action texts: the same as the action dialog's captions, so that its tokens
    // convert.
    {"Clic web cam", "Clic web cam", "Clic web cam", "Clic web cam"},
    {"Fora web cam", "Fora web cam", "Fuera web cam", "Fóra web cam"},
    {"Soroll", "Soroll", "Ruido", "Ruído"},
    {"Soroll entre ", "Soroll entre ", "Ruido entre", "Ruído entre"},
    {"Soroll_entre", "Soroll_entre", "Ruidol_entre", "Ruidol_entre"},
    {"Botó", "Botó", "Botón", "Botón"},
    {"Amunt", "Amunt", "Arriba", "Arriba"},
    {"Avall", "Avall", "Abajo", "Abaixo"},
    {"Dreta", "Dreta", "Derecha", "Dereita"},
    {"Esquerra", "Esquerra", "Izquierda", "Esquerda"},
    {"Teclat", "Teclat", "Teclado", "Teclado"},
    {"Joystick", "Joystick", "Joystick", "JOYSTICK"},
    {"RATOLI", "RATOLI", "MOUSE", "MOUSE"},
    {"Ratolí", "Ratolí", "Mouse", "Rato"},
    {"Ratolí_Zona", "Ratolí_Zona", "Mouse_Zona", "Mouse_Zona"},
    {"VEU", "Veu", "Voz", "VOZ"},
    {"Web", "WEB", "WEB", "WEB"},
    {"web", "WEB", "WEB", "WEB"},
    {"Web_Zona", "WEB", "WEB", "WEB"},
    {"Llista Tecles", "Llista Tecles", "Lista de Teclas", "Lista de Teclas"},
    {"Tecla de la llista", "Tecla de la llista", "Tecla de la lista", "Tecla da lista"},
    {"Sèrie", "Sèrie", "Série", "Série"},
    {"Escaneig", "Escaneig", "Barrido", "Varrido"},
    {"+ Reaccions", "+ Reaccions", "+ Reacciones", "+ Reaccións"},
    {"- Estímuls", "- Estímuls", "- Estímulos", "- Estímulos"},
    {"- Reaccions", "- Reaccions", "- Reacciones", "- Reaccións"},
    {"0", "0", "0", "0"},
    {"Abandonar", "Abandonar", "Cancelar", "Cancelar"},
    {"Atenció", "Atenció", "Atención", "Atención"},
    {"Atencio", "Atencio", "Atención", "Atención"},
    {"Cancelar", "Cancelar", "Cancelar", "Cancelar"},
    {"Continuar", "Continuar", "Continuar", "Continuar"},
    {"Tancar", "Tancar", "Cerrar", "Pechar"},
    {"Color", "Color", "Color", "Cor"},
    {"Color de fons", "Color de fons", "Color de fons", "Cor de fons"},
    {"Fitxer de fons", "Fitxer de fons", "Imágen de fondo", "Imágen de fondo"},
    {"Lletres", "Lletres", "Letras", "Letras"},
    {"Espera l'estímul", "Espera l'estímul", "Espera estímulo", "Espera estímulo"},
    {"Modificar Totes", "Modificar Totes", "Modificar Todas", "Modificar Todas"},
    {"Paraula", "Paraula", "Palabra", "Palabra"},
    {"Sons", "Sons", "Sonidos", "Sons"},
    {"Tria ...", "Tria ...", "Escoge ...", "Escolle ..."},
    {"Tria Zones...", "Tria Zones...", "Escoge Zona...", "Escolle Zona..."},
    {"Triar Fitxers", "Triar Fitxers", "Seleccionar Archivos", "Seleccionar Arquivos"},
    {"QUIBOLET - Sense nom", "QUIBOLET - Sense nom", "QUIBOLET - Sin título", "QUIBOLET - Sen título"},
    {"Quibolet - Inici", "Quibolet - Inici", "Quibolet - Inicio", "Quibolet - Inicio"},
    {"Fitxers Planificació Quibolet", "Fitxers Planificació Quibolet", "Archivos Planificación Quibolet", "Arquivos Planificación Quibolet"},
    {"Fitxers quibolet|*.qbl|Altres fitxers|*.*", "Fitxers quibolet|*.qbl|Altres fitxers|*.*", "Archivos quibolet|*.qbl|Otros archivos|*.*", "Arquivos quibolet|*.qbl|Outros arquivos|*.*"},
};
} // namespace

// Words that read the same in the three languages, such as "Supr", "Clic" or "0", still need a
// row: in a known language traduir() answers a missing key with "", not with the key, so dropping
// the row would leave the caller with an empty text. This fragment is the first that
// textos_claus() loads and the first row of a repeated key is kept, so a key added here takes
// precedence over the same key in any other fragment. Control captions have "|c|" at the end of
// their keys, which none of the keys here has, so the two kinds do not collide.
std::span<const FilaText> textos_general() { return files; }

} // namespace textos_detall
