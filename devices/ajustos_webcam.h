#pragma once
// The webcam's settings in the [WEBCAM] section of the settings file, and the four-point calibration kept
// there: four marker positions in the 640 x 480 camera frame turned into the eight coefficients a..h of the
// perspective transform u = (ax + by + c) / (gx + hy + 1), v = (dx + ey + f) / (gx + hy + 1) that takes them to
// the frame's corners (point 1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left).
#include "core/webcam.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class Caixes;

// Reads the eight settings; a missing or empty key leaves its value, a number is the text's leading number
// rounded half to even (a value outside 16 bits also leaves it).
void llegir_config_webcam(const std::string& fitxer, AjustosWebcam& w);
// Writes the eight settings, in the order web_inv_v, web_inv_h, wc_modus, wc_retard, wc_tipus, zeb_sensi,
// zeb_retard, zeb_precis; false when the file could not be written.
bool desar_config_webcam(const std::string& fitxer, const AjustosWebcam& w);

struct PuntsCalibratge {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};

// Indexes 1..8 by 1..16 are used, as the inversion works on them; row 0 and column 0 stay 0.
using MatriuCalibratge = std::array<std::array<double, 17>, 9>;
// Element 0 stays 0; 1..8 are a..h.
using CoeficientsCalibratge = std::array<double, 9>;

// Writes "data" (today's short date) and the eight coordinates.
void desar_punts_calibratge(const std::string& fitxer, const PuntsCalibratge& p);
// Fills the coordinates from x1..y4; a missing or empty key leaves its coordinate.
void llegir_punts_calibratge(const std::string& fitxer, PuntsCalibratge& p);

// The system of the eight equations, element (k, q) the coefficient of variable k in equation q.
MatriuCalibratge matriu_calibratge(const PuntsCalibratge& p);
// Gauss-Jordan on the system with the identity beside it (columns 9..16 then hold the inverse). A pivot is
// searched for only when the diagonal element is exactly 0; nullopt when no row has one or any element
// becomes non-finite.
std::optional<MatriuCalibratge> invertir_matriu(const MatriuCalibratge& sistema);
// The coefficients that take the four points to the frame's corners; nullopt when the points define no transform.
std::optional<CoeficientsCalibratge> coeficients_calibratge(const PuntsCalibratge& p);

// The calibration stored in the file: false, with the coefficients unchanged, when no calibration date is
// stored or the points define no transform (this one shows its message first). The settings are read again
// from the file, as the stored calibration goes with them.
bool calcular_calibratge(const std::string& fitxer, AjustosWebcam& w, CoeficientsCalibratge& coeficients,
                         Caixes& caixes);

inline constexpr const char* missatge_calibratge = "The Structure is Not Stable, Please Check the InputData.";
