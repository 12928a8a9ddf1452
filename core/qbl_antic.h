#pragma once
// Exercise files of versions 1 to 7.2 ("QUIBOLET1" .. "QUIBOLET7.2"), read and never written: a loaded exercise
// is saved as the current version. The loader has read the header and made the exercise's folder the current
// folder; these readers go on from there. A value that cannot be read keeps its target as it was. The exercise's
// sound patterns open through the devices (d); the zones are scaled to the desktop the main window (finestra)
// is on.
#include "core/serveis.h"

#include <string>

struct Model;
class LectorValors;

// By the header: one of the readers below; an unknown header reads nothing.
void llegir_qbl_antic(Model& m, const FinestraExercici& finestra, DispositiusExercici& d, LectorValors& f,
                      const std::string& capcalera);

void llegir_qbl_v1(Model& m, const FinestraExercici& finestra, DispositiusExercici& d, LectorValors& f,
                   const std::string& capcalera);
void llegir_qbl_v2(Model& m, const FinestraExercici& finestra, DispositiusExercici& d, LectorValors& f,
                   const std::string& capcalera);
void llegir_qbl_v3(Model& m, const FinestraExercici& finestra, DispositiusExercici& d, LectorValors& f,
                   const std::string& capcalera);
// "QUIBOLET4", "QUIBOLET4_1", "QUIBOLET4_2".
void llegir_qbl_v4(Model& m, const FinestraExercici& finestra, DispositiusExercici& d, LectorValors& f,
                   const std::string& capcalera);
// "QUIBOLET5", "QUIBOLET6", "QUIBOLET6.1".
void llegir_qbl_v5_6(Model& m, const FinestraExercici& finestra, DispositiusExercici& d, LectorValors& f,
                     const std::string& capcalera);
// "QUIBOLET7", "QUIBOLET7.1", "QUIBOLET7.2".
void llegir_qbl_v7(Model& m, const FinestraExercici& finestra, DispositiusExercici& d, LectorValors& f,
                   const std::string& capcalera);

// The old recogniser's word list in llista_sons becomes slot numbers ("1,2,..."), and every item whose action
// text holds word k gets veus(k) = 1. Only 15 slots exist: later words are left out.
void convertir_sons_antics(Model& m);

// The scale of an old file's zone sizes: the smaller of the screen-to-design ratios of the two axes; 1 for a
// design screen with no width or height.
double escala_pantalla(const Rectangle& pantalla, const Rectangle& disseny);

// Reads zone z's four values and rescales them from the design screen to the screen in zones[0]: positions
// by their own axis's ratio, sizes by escala_pantalla.
void llegir_zona_antiga(Model& m, int z, LectorValors& f, const Rectangle& disseny);
