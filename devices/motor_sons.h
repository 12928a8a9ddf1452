#pragma once
// The sound recognition engine's functions as the main program binds them: seventeen names, bound by name from
// the engine library in the program folder and loaded at the first call. A library that cannot be loaded answers
// std::nullopt (or false, or nothing), which callers treat as a refusal; SenseMotorSons
// (devices/sense_dispositius.h) answers so with no library at all. The window handed to the starts is the one
// that receives the engine's notifications.
#include <cstdint>
#include <optional>
#include <string>

class QObject;

// The engine library's file name in the program folder; the loader and the menus' presence check share it.
inline constexpr const char* nom_biblioteca_motor = "libSorvinSpeechRecognitionEngine.so";

class MotorSons {
public:
    virtual ~MotorSons() = default;

    // Starts of the recognition unit: 0 = started, 1 to 4 = refused. sons: the names, comma-separated.
    virtual std::optional<int16_t> IniciarUnitReconeixementDeSonsSenseQuadreInicial(QObject* finestra, int32_t nombre,
                                                                                    const std::string& sons) = 0;
    virtual std::optional<int16_t> IniciarUnitReconeixementDeSons(QObject* finestra, int32_t nombre,
                                                                  const std::string& sons) = 0;
    // The engine's version; 0 when it cannot be loaded.
    virtual float NumeroVersio() = 0;
    virtual std::optional<int32_t> AssignarNumeroDeDecimesDeSegonDereconeixement(int32_t decimes) = 0;
    // 0 = level capture started, 1 = engine or device failed, 2 = capture failed.
    virtual std::optional<int16_t> IniciarCapturaNivellDeSo(QObject* finestra) = 0;
    virtual void FinalitzarCapturaNivellDeSo() = 0;
    // Pattern sets through the clipboard hand-over: true when the engine opened the set / put its names there.
    virtual bool ObrirFitxerReconeixementDeParaulesDeLaCarpeta() = 0;
    virtual bool CopiarSonsQueSeReconeixerALaCarpeta() = 0;
    // 0 = recognition started, 1 = no sounds trained, other = not started.
    virtual std::optional<int16_t> IniciarReconeixement() = 0;
    virtual void PararReconeixement() = 0;
    virtual std::optional<int16_t> IniciarEntrenament() = 0;
    virtual void GuardarFitxerReconeixementDeParaules() = 0;
    virtual std::optional<int16_t> ObrirFitxer() = 0;
    virtual void VeureFinestraGrafiques() = 0;
    virtual void VeureNivellDeSo() = 0;
    // Why the library was refused, for the user's box; "" when it is not known to be refused.
    virtual std::string motiu_refus() const = 0;
    // Bound but called by nothing.
    virtual void QuadreAboutBox() = 0;
    virtual std::optional<int32_t> Experimentacio() = 0;
};
