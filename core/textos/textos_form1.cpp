// Captions of the main window (Form1): its menus and two labels.
#include "core/textos/textos_taula.h"

namespace textos_detall {

namespace {
// Keys are compared exactly, capitals included: mn_FI, mn_FITXERS and mn_Ajuda must be spelled as
// the controls are registered, or the lookup gives "" and the caption stays untranslated. An array
// of one element still carries its index: mn_xarxa registered with index 0 asks for
// "Form1|mn_xarxa | 0|c|", while mn_vel with a negative index asks for "Form1|mn_vel ||c|".
// Changing a control from one kind to the other therefore means changing its key here too.
const FilaText files[] = {
    {"Form1|mn_opcions ||c|", "Opcions", "Opciones", "Opcións"},
    {"Form1|mn_inici ||c|", "Inici", "Inicio", "Inicio"},
    {"Form1|mn_d ||c|", "Fitxers", "Archivos", "Arquivos"},
    {"Form1|mn_disc | 0|c|", "Nou", "Nuevo", "Novo"},
    {"Form1|mn_disc | 1|c|", "Obrir", "Abrir", "Abrir"},
    {"Form1|mn_disc | 2|c|", "Desar", "Guardar", "Gardar"},
    {"Form1|mn_disc | 3|c|", "Recuperar", "Recuperar", "Recuperar"},
    {"Form1|mn_disc | 4|c|", "Crear Drecera", "Crear Acceso directo", "Crear Atallo"},
    {"Form1|mn_FITXERS ||c|", "Planificar", "Planificar", "Planificar"},
    {"Form1|mn_engegar ||c|", "Engegar", "Ejercicios", "Exercicios"},
    {"Form1|mn_informe | 0|c|", "Veure Informe", "Ver Informe", "Mostrar Informe"},
    {"Form1|mn_informe | 1|c|", "Mostrar informe automàticament", "Mostrar informe automáticamente", "Mostrar automaticamente o informe"},
    {"Form1|mn_FI ||c|", "Sortir", "Salir", "Saír"},
    {"Form1|mn_conf ||c|", "Configurar", "Configurar", "Configurar"},
    {"Form1|mn_menu_cfg ||c|", "Activar Confingurar Menu", "Activar Confingurar Menu", "Activar o menú Confingurar"},
    {"Form1|mn_mrx | 0|c|", "Calibrar Sistema WebCam", "Calibrar Sistema WebCam", "Sistema WebCam"},
    {"Form1|mn_mrx | 1|c|", "Imatge WebCam", "Imagen WebCam", "Imaxe WebCam"},
    {"Form1|mn_mrx | 2|c|", "Morix", "Morix", "Morix"},
    {"Form1|mn_rfid ||c|", "Configurar RFID", "Configurar RFID", "Configurar RFID"},
    {"Form1|mn_vel ||c|", "Velocitat", "Velocidad", "Velocidade"},
    {"Form1|mn_velocitat | 0|c|", "+ Ràpid", "+ Rápido", "+ Rápido"},
    {"Form1|mn_velocitat | 1|c|", "Normal", "Normal", "Normal"},
    {"Form1|mn_velocitat | 2|c|", "- Ràpid", "- Rápido", "- Rápido"},
    {"Form1|mn_velocitat | 3|c|", "Incial 100", "Incial 100", "Iniciais 100"},
    {"Form1|mn_rec_s | 0|c|", "RECONEIXEMENT DE SONS", "RECONOCIMIENTO DE SONIDOS", "RECOÑECEMENTO DE SONS"},
    {"Form1|mn_nafuro | 0|c|", "&Obrir  Patrons", "&Cargar  Patrones", "&Cargar  Patróns"},
    {"Form1|mn_nafuro | 1|c|", "&Crear Patrons", "&Crear Patrones", "&Crear Patróns"},
    {"Form1|mn_nafuro | 2|c|", " &Millorar Patrons", "&Mejorar los Patrones", "&Mellorar os Patróns"},
    {"Form1|mn_nafuro | 3|c|", "&Guardar  Patrons", "&Guardar  Patrones", "&Gardar  Patróns"},
    {"Form1|mn_nafuro | 4|c|", "Control del &volum", "Control del &volumen", "Control do &volume"},
    {"Form1|mn_xarxa | 0|c|", "Xarxa", "Red", "Rede"},
    {"Form1|mn_id ||c|", "Idioma", "Idioma", "Idioma"},
    {"Form1|mn_Ajuda ||c|", "Ajuda", "Ayuda", "Axuda"},
    {"Form1|Ajuda ||c|", "Índex", "Indice", "Indice"},
    {"Form1|Quant_a ||c|", "Quant a..", "Acerca de..", "Achega de.."},
    {"Form1|mn_medit ||c|", "Editar Menú", "Editar Menú", "Menú Editar"},
    {"Form1|mn_m_edit | 0|c|", "Afegir", "Añadir", "Engadir"},
    {"Form1|mn_m_edit | 1|c|", "Editar", "Editar", "Editar"},
    {"Form1|mn_m_edit | 2|c|", "Eliminar", "Eliminar", "Borrar"},
    {"Form1|mn_m_edit | 3|c|", "Copiar", "Copiar", "Copiar"},
    {"Form1|mn_m_edit | 4|c|", "Enganxar", "Pegar", "Pegar"},
    {"Form1|mn_m_edit | 5|c|", "Cancelar", "Cancelar", "Cancelar"},
    {"Form1|mn_m_edit_e | 0|c|", "Imatge", "Imagen", "Imaxe"},
    {"Form1|mn_m_edit_e | 1|c|", "Exercici", "Ejercicio", "Exercicio"},
    {"Form1|guanyador1 ||c|", "guanyador", "ganador", "gañador"},
    {"Form1|Label_par ||c|", "hola", "hola", "Ola"},
};
} // namespace

// The order of the rows has no effect, since textos_claus() puts them in a hash map, but of two
// rows with the same key only the first counts. The window name at the start of the key keeps
// equal control names in different windows apart, as with Canc in ACCIONS and in Finestra2. For
// guanyador1 and Label_par, note that traduir_formulari() checks only that the present caption is
// not empty: if either is registered and shows some other text when it runs, the text from this
// table replaces it.
std::span<const FilaText> textos_form1() { return files; }

} // namespace textos_detall
