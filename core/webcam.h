#pragma once
// The webcam's settings and its last measure: a value that the device service keeps (one per program) and that
// the webcam's answer codes read.
#include "core/serveis.h"

#include <cstdint>
#include <string>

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
};
