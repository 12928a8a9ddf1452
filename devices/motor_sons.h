#pragma once
// The sound recognition engine's functions that the player calls directly. The library is bound by name at the
// first call; a library that cannot be loaded answers std::nullopt, which callers treat as a refusal.
#include <cstdint>
#include <optional>

class QObject;

// The engine library's file name in the program folder; the loader and the menus' presence check share it.
inline constexpr const char* nom_biblioteca_motor = "libSorvinSpeechRecognitionEngine.so";

class MotorSons {
public:
    virtual ~MotorSons() = default;

    // 0 = recognition started, 1 = no sounds trained, other = not started.
    virtual std::optional<int16_t> IniciarReconeixement() = 0;
    virtual void PararReconeixement() = 0;
    // 0 = level capture started, 1 = engine or device failed, 2 = capture failed. The receiver gets the level
    // notifications (the main window).
    virtual std::optional<int16_t> IniciarCapturaNivellDeSo(QObject* receptor) = 0;
    virtual void FinalitzarCapturaNivellDeSo() = 0;
    virtual std::optional<int16_t> IniciarEntrenament() = 0;
    virtual void CopiarSonsQueSeReconeixerALaCarpeta() = 0;
    virtual void GuardarFitxerReconeixementDeParaules() = 0;
    virtual std::optional<int16_t> ObrirFitxer() = 0;
    virtual void VeureFinestraGrafiques() = 0;
};
