#pragma once
// The colour marker as the program runs it: the webcam settings read into the model from the settings file.
#include "devices/dispositius.h"

#include <string>

struct AjustosWebcam;

class MarcadorColorMorix : public MarcadorColor {
public:
    // ajustos: the model's webcam settings; fitxer: the settings file.
    MarcadorColorMorix(AjustosWebcam& ajustos, std::string fitxer);

    void llegir_config_webcam() override;

private:
    AjustosWebcam& ajustos_;
    std::string fitxer_;
};
