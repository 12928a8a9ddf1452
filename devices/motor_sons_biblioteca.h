#pragma once
// The sound recognition engine bound by name from libSorvinSpeechRecognitionEngine.so in the program folder,
// loaded at the first call with every name the program binds; a library that lacks one is refused whole and
// answers as the engine with nothing connected.
#include "devices/motor_sons.h"
#include "platform/biblioteca.h"

class MotorSonsBiblioteca : public MotorSons {
public:
    MotorSonsBiblioteca();

    // The names bound, seventeen.
    static const std::vector<std::string>& noms();
    Biblioteca& biblioteca() { return biblioteca_; }
    // In the user's language, as it is when asked.
    std::string motiu_refus() const override;

    std::optional<int16_t> IniciarUnitReconeixementDeSonsSenseQuadreInicial(QObject* finestra, int32_t nombre,
                                                                            const std::string& sons) override;
    std::optional<int16_t> IniciarUnitReconeixementDeSons(QObject* finestra, int32_t nombre,
                                                          const std::string& sons) override;
    float NumeroVersio() override;
    std::optional<int32_t> AssignarNumeroDeDecimesDeSegonDereconeixement(int32_t decimes) override;
    std::optional<int16_t> IniciarCapturaNivellDeSo(QObject* finestra) override;
    void FinalitzarCapturaNivellDeSo() override;
    bool ObrirFitxerReconeixementDeParaulesDeLaCarpeta() override;
    bool CopiarSonsQueSeReconeixerALaCarpeta() override;
    std::optional<int16_t> IniciarReconeixement() override;
    void PararReconeixement() override;
    std::optional<int16_t> IniciarEntrenament() override;
    void GuardarFitxerReconeixementDeParaules() override;
    std::optional<int16_t> ObrirFitxer() override;
    void VeureFinestraGrafiques() override;
    void VeureNivellDeSo() override;
    void QuadreAboutBox() override;
    std::optional<int32_t> Experimentacio() override;

private:
    Biblioteca biblioteca_;
};
