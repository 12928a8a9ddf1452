#pragma once
// Picture placement on the run screen, as values. Rounding goes to the nearest pixel, halves to even.
#include "player/disposicio.h"

#include <cstdint>
#include <string>

// The size option of a stimulus or reaction picture: the first ":"-option beginning with "P" (1 without one).
int opcio_mida(const std::string& entrada);
// The size option of a zone picture: only when the options begin with "P" (1 otherwise).
int opcio_mida_zona(const std::string& entrada);

// A picture of w×h with size option p in a window of sw×sh: 1 own size centred (the whole window when larger),
// 100 the whole window, else p % of the limiting side with proportions kept, centred.
Lloc lloc_imatge(int w, int h, int p, int sw, int sh);

// The background picture with the design screen's proportions, centred in the window.
Lloc lloc_fons_proporcional(int dw, int dh, int w, int h);

// A zone's rectangle on the window: ajust_fons 1 scales against the background picture's place, anything else
// against the whole window.
Lloc rectangle_zona(const Rect32& zona, int dw, int dh, int ajust_fons, const Lloc& fons, int w, int h);

// A zone picture of w×h fitted into the zone's rectangle with size option a (anchored top-left).
Lloc encaix_zona(int w, int h, int a, const Lloc& zona);

// The step picture of a sequence: the box at the first step with size option p (not 1).
Lloc caixa_serie(int w, int h, int p, int sw, int sh);
// The cover over the part of the picture not revealed yet.
Lloc coberta_serie(const Lloc& imatge, double fraccio);

int arrodonir(double v);
