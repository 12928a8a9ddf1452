#pragma once
// The sound recognition engine's functions as the main program binds them: seventeen names, bound by name from
// the engine library in the program folder and loaded at the first call. The base class is the engine with
// nothing connected: a library that cannot be loaded answers std::nullopt (or false, or nothing), which callers
// treat as a refusal. The window handed to the starts is the one that receives the engine's notifications.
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
                                                                                    const std::string& sons)
    {
        (void)finestra, (void)nombre, (void)sons;
        return std::nullopt;
    }
    virtual std::optional<int16_t> IniciarUnitReconeixementDeSons(QObject* finestra, int32_t nombre,
                                                                  const std::string& sons)
    {
        (void)finestra, (void)nombre, (void)sons;
        return std::nullopt;
    }
    // The engine's version; 0 when it cannot be loaded.
    virtual float NumeroVersio() { return 0; }
    virtual std::optional<int32_t> AssignarNumeroDeDecimesDeSegonDereconeixement(int32_t decimes)
    {
        (void)decimes;
        return std::nullopt;
    }
    // 0 = level capture started, 1 = engine or device failed, 2 = capture failed.
    virtual std::optional<int16_t> IniciarCapturaNivellDeSo(QObject* finestra)
    {
        (void)finestra;
        return std::nullopt;
    }
    virtual void FinalitzarCapturaNivellDeSo() {}
    // Pattern sets through the clipboard hand-over: true when the engine opened the set / put its names there.
    virtual bool ObrirFitxerReconeixementDeParaulesDeLaCarpeta() { return false; }
    virtual bool CopiarSonsQueSeReconeixerALaCarpeta() { return false; }
    // 0 = recognition started, 1 = no sounds trained, other = not started.
    virtual std::optional<int16_t> IniciarReconeixement() { return std::nullopt; }
    virtual void PararReconeixement() {}
    virtual std::optional<int16_t> IniciarEntrenament() { return std::nullopt; }
    virtual void GuardarFitxerReconeixementDeParaules() {}
    virtual std::optional<int16_t> ObrirFitxer() { return std::nullopt; }
    virtual void VeureFinestraGrafiques() {}
    virtual void VeureNivellDeSo() {}
    // Why the library was refused, for the user's box; "" when it is not known to be refused.
    virtual std::string motiu_refus() const { return {}; }
    // Bound but called by nothing.
    virtual void QuadreAboutBox() {}
    virtual std::optional<int32_t> Experimentacio() { return std::nullopt; }
};
