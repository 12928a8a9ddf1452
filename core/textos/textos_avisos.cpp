// Keyed texts of the program's own messages (core/textos/avisos.h): the key is the Catalan text, "%1" what the
// message is about.
#include "core/textos/textos_taula.h"

namespace textos_detall {

namespace {
// Columns are key, Catalan, Spanish, Galician. With the Catalan text as key, an unknown language
// still gets a readable message, because traduir() then returns the key itself. The key is matched
// byte for byte, so a correction to the Catalan wording belongs in the second column; editing the
// first would make a caller that asks by the old key get "". Keep %1 and %2 in each column of a
// row that has them: in the port row %1 is the port and %2 the reason, and in the last row %1 is
// the library and %2 the function.
const FilaText files[] = {
    {"El nom conté el caràcter %1, que els fitxers d'exercici no poden guardar: només admeten els caràcters de Windows-1252 (lletres llatines). Trieu o escriviu un altre nom.",
     "El nom conté el caràcter %1, que els fitxers d'exercici no poden guardar: només admeten els caràcters de Windows-1252 (lletres llatines). Trieu o escriviu un altre nom.",
     "El nombre contiene el carácter %1, que los archivos de ejercicio no pueden guardar: solo admiten los caracteres de Windows-1252 (letras latinas). Elija o escriba otro nombre.",
     "O nome contén o carácter %1, que os arquivos de exercicio non poden gardar: só admiten os caracteres de Windows-1252 (letras latinas). Escolla ou escriba outro nome."},
    {"Drecera a l'escriptori", "Drecera a l'escriptori", "Acceso directo en el escritorio", "Atallo no escritorio"},
    {"Drecera al menú d'aplicacions", "Drecera al menú d'aplicacions", "Acceso directo en el menú de aplicaciones", "Atallo no menú de aplicacións"},
    {"l'exercici no és a cap fitxer: deseu-lo primer", "l'exercici no és a cap fitxer: deseu-lo primer", "el ejercicio no está en ningún archivo: guárdelo primero", "o exercicio non está en ningún arquivo: gárdeo primeiro"},
    {"no existeix la carpeta %1", "no existeix la carpeta %1", "no existe la carpeta %1", "non existe o cartafol %1"},
    {"no s'ha pogut crear la carpeta %1", "no s'ha pogut crear la carpeta %1", "no se ha podido crear la carpeta %1", "non se puido crear o cartafol %1"},
    {"no s'ha pogut escriure el fitxer %1", "no s'ha pogut escriure el fitxer %1", "no se ha podido escribir el archivo %1", "non se puido escribir o arquivo %1"},
    {"No s'ha pogut obrir la pàgina d'ajuda: no hi ha cap programa que obri pàgines HTML. Obriu-la vós mateix: %1",
     "No s'ha pogut obrir la pàgina d'ajuda: no hi ha cap programa que obri pàgines HTML. Obriu-la vós mateix: %1",
     "No se ha podido abrir la página de ayuda: no hay ningún programa que abra páginas HTML. Ábrala usted mismo: %1",
     "Non se puido abrir a páxina de axuda: non hai ningún programa que abra páxinas HTML. Ábraa vostede mesmo: %1"},
    {"No s'ha pogut escriure la pàgina d'ajuda a %1", "No s'ha pogut escriure la pàgina d'ajuda a %1", "No se ha podido escribir la página de ayuda en %1", "Non se puido escribir a páxina de axuda en %1"},
    {"Aquest item encara no té cap acció esperada: afegiu-n'hi una o esborreu l'item.",
     "Aquest item encara no té cap acció esperada: afegiu-n'hi una o esborreu l'item.",
     "Este item todavía no tiene ninguna acción esperada: añádale una o borre el item.",
     "Este item aínda non ten ningunha acción esperada: engádalle unha ou borre o item."},
    {"No s'ha trobat la biblioteca %1", "No s'ha trobat la biblioteca %1", "No se ha encontrado la biblioteca %1", "Non se atopou a biblioteca %1"},
    {"La biblioteca %1 no s'ha pogut carregar: el fitxer no és una biblioteca d'aquest ordinador",
     "La biblioteca %1 no s'ha pogut carregar: el fitxer no és una biblioteca d'aquest ordinador",
     "La biblioteca %1 no se ha podido cargar: el archivo no es una biblioteca de este ordenador",
     "A biblioteca %1 non se puido cargar: o arquivo non é unha biblioteca deste ordenador"},
    {"No s'ha pogut obrir l'informe a l'editor de text. L'informe és al porta-retalls i al fitxer %1",
     "No s'ha pogut obrir l'informe a l'editor de text. L'informe és al porta-retalls i al fitxer %1",
     "No se ha podido abrir el informe en el editor de texto. El informe está en el portapapeles y en el archivo %1",
     "Non se puido abrir o informe no editor de texto. O informe está no portapapeis e no arquivo %1"},
    {"No s'ha pogut escriure l'informe en cap fitxer: és al porta-retalls.",
     "No s'ha pogut escriure l'informe en cap fitxer: és al porta-retalls.",
     "No se ha podido escribir el informe en ningún archivo: está en el portapapeles.",
     "Non se puido escribir o informe en ningún arquivo: está no portapapeis."},
    {"No es pot jugar en xarxa: no es pot fer servir el port %1 ([xarxa] port), perquè %2. Aquesta partida es juga sense xarxa.",
     "No es pot jugar en xarxa: no es pot fer servir el port %1 ([xarxa] port), perquè %2. Aquesta partida es juga sense xarxa.",
     "No se puede jugar en red: no se puede usar el puerto %1 ([xarxa] port), porque %2. Esta partida se juega sin red.",
     "Non se pode xogar en rede: non se pode usar o porto %1 ([xarxa] port), porque %2. Esta partida xógase sen rede."},
    {"ja l'ocupa un altre programa o una altra finestra", "ja l'ocupa un altre programa o una altra finestra", "ya lo ocupa otro programa u otra ventana", "xa o ocupa outro programa ou outra xanela"},
    {"el sistema no permet fer-lo servir", "el sistema no permet fer-lo servir", "el sistema no permite usarlo", "o sistema non permite usalo"},
    {"aquest ordinador no té l'adreça %1 ([xarxa] adreca)", "aquest ordinador no té l'adreça %1 ([xarxa] adreca)",
     "este ordenador no tiene la dirección %1 ([xarxa] adreca)", "este ordenador non ten o enderezo %1 ([xarxa] adreca)"},
    {"A la biblioteca %1 li falta la funció %2", "A la biblioteca %1 li falta la funció %2", "A la biblioteca %1 le falta la función %2", "Á biblioteca %1 fáltalle a función %2"},
};
} // namespace

// Comes last in the list textos_claus() walks, where the first row of a repeated key wins, so a
// key already used by an earlier fragment would take that fragment's text. Keys and texts are
// converted there from UTF-8, so write them with Windows-1252 characters, and look them up with
// Windows-1252 bytes: the "ç" in the key about the address is the single byte E7, not two. Rows
// that start in lower case are pieces of a sentence; the three port causes read on after "perquè",
// hence no capital or full stop. The bracketed [xarxa] stays untranslated in every column.
std::span<const FilaText> textos_avisos() { return files; }

} // namespace textos_detall
