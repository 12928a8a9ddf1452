#pragma once
// The webcam's settings and its last measure: a value that the device service keeps (one per program) and that
// the webcam's answer codes read.
#include "core/serveis.h"

#include <cstdint>
#include <string>
#include <vector>

struct AjustosWebcam {
    int16_t web_inv_v = 0; // 1: the camera picture mirrored top to bottom
    int16_t web_inv_h = 0; // 1: mirrored left to right
    std::string motor_webcam; // "mrx" or "zeb"
    int16_t wc_retard = 0;
    int16_t wc_modus = 0;
    int16_t zeb_retard = 0;
    int16_t zeb_sensi = 0;
    int16_t zeb_precis = 0;
    TrackerHandle handle_zeb = 0;
    int16_t zona_mes_moviment = 0;
    // The movement measured in each zone of the exercise by the last movement step, as a percentage of the
    // zone's area: element z for zone z, element 0 unused.
    std::vector<int16_t> moviment_zones;
};

// Zone z's last measured movement; 0 for a zone not measured.
inline int16_t moviment_zona(const AjustosWebcam& w, int z)
{
    return z >= 0 && static_cast<size_t>(z) < w.moviment_zones.size() ? w.moviment_zones[static_cast<size_t>(z)] : 0;
}
