#pragma once
// What the pattern graphs window and the experimentation window ask of the engine. The engine implements it and
// hands itself to the windows it makes; the windows never see the engine's own header.
#include "engine/dades.h"

#include <cstdint>
#include <string>

namespace sorvin {

class MotorFinestres {
public:
    virtual ~MotorFinestres() = default;

    virtual DadesReconeixement& dades() = 0;
    // The shortest utterance that is recorded (the experiment's table shows it).
    virtual int32_t valor_minim_a_gravar() const = 0;
    // The experimentation window is visible.
    virtual bool experimentant() const = 0;

    // Word n played synchronously, saved as WAV, recorded again.
    virtual void ReproduirParaula(int32_t n) = 0;
    virtual int GuardarParaulaComAWav(int32_t n, const std::string& cami) = 0;
    virtual bool RegravarParaula(int32_t n) = 0;
    virtual int16_t IniciarReconeixement() = 0;
    // Stops recognition and hides the say-the-word prompt.
    virtual void parar_i_amagar_prompt() = 0;
    // The pattern graphs window with its "&FFT" and "Opc&ions" menus, shown or hidden.
    virtual void veure_grafiques_fft() = 0;
    virtual void QuadreAboutBox() = 0;
};

} // namespace sorvin
