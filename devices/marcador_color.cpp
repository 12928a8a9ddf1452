#include "devices/marcador_color.h"

#include "devices/ajustos_webcam.h"

#include <utility>

MarcadorColorMorix::MarcadorColorMorix(AjustosWebcam& ajustos, std::string fitxer)
    : ajustos_(ajustos), fitxer_(std::move(fitxer))
{
}

void MarcadorColorMorix::llegir_config_webcam() { ::llegir_config_webcam(fitxer_, ajustos_); }
