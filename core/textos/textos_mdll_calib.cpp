// Captions of the window MDLL_CALIB: Catalan is the window's own caption; the Spanish and Galician texts are
// ours.
#include "core/textos/textos_taula.h"

namespace textos_detall {

namespace {
// Each row fills FilaText by position, in the order key, Catalan, Spanish, Galician, so two texts
// swapped by mistake still compile. The key holds the window, the control, the index and the
// letter c. A control with an index has a space before the number, as in "Label1 | 0|c|", and one
// without leaves that place empty, as in "Label2 ||c|".
const FilaText files[] = {
    {"MDLL_CALIB|amaga_fons ||c|", "Fons", "Fondo", "Fondo"},
    {"MDLL_CALIB|calibrar ||c|", "Calibrar mides", "Calibrar medidas", "Calibrar medidas"},
    {"MDLL_CALIB|Check0 ||c|", "Test moviment", "Test movimiento", "Test movemento"},
    {"MDLL_CALIB|chkToggleAlarm ||c|", "Test", "Test", "Test"},
    {"MDLL_CALIB|Command3 ||c|", "Tancar", "Cerrar", "Pechar"},
    {"MDLL_CALIB|F_Color ||c|", "Color", "Color", "Cor"},
    {"MDLL_CALIB|f_moviment ||c|", "Moviment", "Movimiento", "Movemento"},
    {"MDLL_CALIB|Label1 | 0|c|", "Temps", "Tiempo", "Tempo"},
    {"MDLL_CALIB|Label2 ||c|", "Pícsels", "Píxeles", "Píxeles"},
    {"MDLL_CALIB|Label3 ||c|", "Intervals", "Intervalos", "Intervalos"},
    {"MDLL_CALIB|Label4 ||c|", "Retard WebCam", "Retardo WebCam", "Atraso WebCam"},
    {"MDLL_CALIB|Label5 ||c|", "Velocitat WebCam", "Velocidad WebCam", "Velocidade WebCam"},
    {"MDLL_CALIB|M_color_gris | 0|c|", "Imatge", "Imagen", "Imaxe"},
    {"MDLL_CALIB|M_color_gris | 1|c|", "Moviment", "Movimiento", "Movemento"},
    {"MDLL_CALIB|M_color_gris | 2|c|", "zones", "zonas", "zonas"},
    {"MDLL_CALIB|M_webc | 0|c|", "Foto", "Foto", "Foto"},
    {"MDLL_CALIB|M_webc | 1|c|", "Continuo", "Continuo", "Continuo"},
    {"MDLL_CALIB|mides_defecte ||c|", "Mides x defecte", "Medidas por defecto", "Medidas por defecto"},
    {"MDLL_CALIB|morix_engega ||c|", "Morix", "Morix", "Morix"},
    {"MDLL_CALIB|T_webcam | 0|c|", "Color", "Color", "Cor"},
    {"MDLL_CALIB|T_webcam | 1|c|", "Moviment", "Movimiento", "Movemento"},
    {"MDLL_CALIB|webcam ||c|", "Imatge WebCam", "Imagen WebCam", "Imaxe WebCam"},
    {"MDLL_CALIB|WEBCAM_INV_H ||c|", "Inv Horitzontal", "Inv Horizontal", "Inv Horizontal"},
    {"MDLL_CALIB|WEBCAM_INV_V ||c|", "Inv Vertical", "Inv Vertical", "Inv Vertical"},
};
} // namespace

// The span points at the array without copying it. The array lives as long as the program, so the
// view stays valid, and its length comes from the array's type, so a new row needs no count
// changed.
std::span<const FilaText> textos_mdll_calib() { return files; }

} // namespace textos_detall
