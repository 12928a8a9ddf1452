#pragma once
// The webcam settings window's surroundings for tests: a screen of `mida`, and a Morix program whose start
// answers `morix` and whose window is there while `viva` is set.
#include "devices/mdll_calib.h"

#include <cstdint>

#include <QSize>

namespace prova {

class EntornCalibFals : public EntornCalib {
public:
    QSize pantalla() const override { return mida; }
    int32_t engegar_morix() override { return morix; }
    bool finestra_viva(int32_t finestra) const override { return finestra != 0 && viva; }

    QSize mida{640, 480};
    int32_t morix = 0;
    bool viva = false;
};

} // namespace prova
