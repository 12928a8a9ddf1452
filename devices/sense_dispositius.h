#pragma once
// The devices with nothing connected, one class per device interface: what the device service holds until a device's
// own code installs the real one, and what it holds again after nullptr is installed. Each answers as its device does
// when it is missing, so that the program runs without it.
#include "devices/dispositius.h"
#include "devices/motor_sons.h"
#include "devices/seguidor.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

// No sound engine: level capture cannot start (nullopt, as an engine that cannot be loaded).
class SenseNivellSo : public NivellSo {
public:
    std::optional<std::string> engegar_nivell_so(QObject* finestra) override
    {
        (void)finestra;
        return std::nullopt;
    }
    void aturar_nivell_so() override {}
    void restaurar_procediments() override {}
};

// No sound engine: recognition never starts and no pattern set opens.
class SenseReconeixementSons : public ReconeixementSons {
public:
    bool engegar_reconeixement_sons() override { return false; }
    bool obrir_patrons_carpeta(std::string& cami) override
    {
        (void)cami;
        return false;
    }
    void restaurar_procediments() override {}
};

// No joysticks: none registers and none is ever pressed.
class SenseJoysticks : public Joysticks {
public:
    void joystick_configuracio() override {}
    bool joystick_registrar(int n) override
    {
        (void)n;
        return false;
    }
    std::string joystick_estat(int n) override
    {
        (void)n;
        return {};
    }
};

// No colour library and no capture driver: nothing starts, nothing is seen.
class SenseMarcadorColor : public MarcadorColor {
public:
    void llegir_config_webcam() override {}
    int32_t obrir_captura(QWidget* finestra) override
    {
        (void)finestra;
        return 0;
    }
    void tancar_captura() override {}
    bool desar_captura(const std::string& cami) override
    {
        (void)cami;
        return false;
    }
    int32_t iniciar_mrx(int16_t modus) override
    {
        (void)modus;
        return 0;
    }
    void MRXFinalitza() override {}
    int16_t MRXObtenirPosicio(int16_t& y, int16_t& x) override
    {
        (void)y, (void)x;
        return 0;
    }
    int16_t posicio_mrx(int16_t& y, int16_t& x) override
    {
        (void)y, (void)x;
        return 0;
    }
};

// No RFID reader: every open fails (255) and there is no protocol.
class SenseLectorRfid : public LectorRfid {
public:
    int16_t obrir_lector_rfid(const std::string& port, const std::string& ajustos) override
    {
        (void)port, (void)ajustos;
        return 255;
    }
    void tancar_lector_rfid() override {}
    rfid::ProtocolRfid* protocol() override { return nullptr; }
};

// No network partner: nothing is sent or joined.
class SenseCompanyXarxa : public CompanyXarxa {
public:
    void llegir_config_xarxa() override {}
    void connectar_xarxa(const std::string& nom) override { (void)nom; }
    void desconnectar_xarxa(const std::string& nom) override { (void)nom; }
    void enviar_xarxa(const std::string& text) override { (void)text; }
};

// No control board: its settings are not read.
class SensePlacaControl : public PlacaControl {
public:
    void llegir_placa_control() override {}
};

// Nobody listening: what the devices deliver is dropped (until the player sets its own receiver).
class SenseReceptor : public ReceptorDispositius {
public:
    void bytes_lector_rfid(const std::string& bytes) override { (void)bytes; }
    void bytes_placa_control(const std::string& bytes) override { (void)bytes; }
    void datagrama_xarxa(const EsdevenimentXarxa& e) override { (void)e; }
    void nivell_so(int16_t nivell) override { (void)nivell; }
    void tecla_reconeguda(int tecla, int shift) override { (void)tecla, (void)shift; }
    void patrons_entrenats() override {}
};

// The engine library not loaded: every start answers nullopt (a refusal), every count 0.
class SenseMotorSons : public MotorSons {
public:
    std::optional<int16_t> IniciarUnitReconeixementDeSonsSenseQuadreInicial(QObject* finestra, int32_t nombre,
                                                                            const std::string& sons) override
    {
        (void)finestra, (void)nombre, (void)sons;
        return std::nullopt;
    }
    std::optional<int16_t> IniciarUnitReconeixementDeSons(QObject* finestra, int32_t nombre,
                                                          const std::string& sons) override
    {
        (void)finestra, (void)nombre, (void)sons;
        return std::nullopt;
    }
    float NumeroVersio() override { return 0; }
    std::optional<int32_t> AssignarNumeroDeDecimesDeSegonDereconeixement(int32_t decimes) override
    {
        (void)decimes;
        return std::nullopt;
    }
    std::optional<int16_t> IniciarCapturaNivellDeSo(QObject* finestra) override
    {
        (void)finestra;
        return std::nullopt;
    }
    void FinalitzarCapturaNivellDeSo() override {}
    bool ObrirFitxerReconeixementDeParaulesDeLaCarpeta() override { return false; }
    bool CopiarSonsQueSeReconeixerALaCarpeta() override { return false; }
    std::optional<int16_t> IniciarReconeixement() override { return std::nullopt; }
    void PararReconeixement() override {}
    std::optional<int16_t> IniciarEntrenament() override { return std::nullopt; }
    void GuardarFitxerReconeixementDeParaules() override {}
    std::optional<int16_t> ObrirFitxer() override { return std::nullopt; }
    void VeureFinestraGrafiques() override {}
    void VeureNivellDeSo() override {}
    std::string motiu_refus() const override { return {}; }
    void QuadreAboutBox() override {}
    std::optional<int32_t> Experimentacio() override { return std::nullopt; }
};

// No tracking library: no handle, every count 0, every step refused (-1).
class SenseSeguidor : public Seguidor {
public:
    TrackerHandle ZEBCreate() override { return 0; }
    int32_t ZEBInitializeWebcam(TrackerHandle tracker, int32_t cameraDisabled, int32_t flipVertical,
                                int32_t flipHorizontal) override
    {
        (void)tracker, (void)cameraDisabled, (void)flipVertical, (void)flipHorizontal;
        return -1;
    }
    void ZEBDestroy(TrackerHandle tracker) override { (void)tracker; }
    int32_t ZEBCaptureFrame(TrackerHandle tracker, int32_t width, int32_t height) override
    {
        (void)tracker, (void)width, (void)height;
        return -1;
    }
    void ZEBGetFrameSize(TrackerHandle tracker, int32_t& width, int32_t& height) override
    {
        (void)tracker, (void)width, (void)height;
    }
    QImage ZEBGetWindowsPicture(TrackerHandle tracker, int32_t kind, int32_t slot) override
    {
        (void)tracker, (void)kind, (void)slot;
        return {};
    }
    int32_t ZEBCalculateMovement(TrackerHandle tracker) override
    {
        (void)tracker;
        return -1;
    }
    int32_t ZEBGetPixelsNoZero(TrackerHandle tracker, int32_t x, int32_t y, int32_t width, int32_t height) override
    {
        (void)tracker, (void)x, (void)y, (void)width, (void)height;
        return 0;
    }
    int32_t ZEBSetMoveThreshold(TrackerHandle tracker, int32_t threshold) override
    {
        (void)tracker, (void)threshold;
        return -1;
    }
    void ZEBSourceDlgProperties(TrackerHandle tracker) override { (void)tracker; }
    void ZEBFormatDlgProperties(TrackerHandle tracker) override { (void)tracker; }
    int32_t ZEBGetColorPosition(TrackerHandle tracker, int32_t slot, int32_t& x, int32_t& y) override
    {
        (void)tracker, (void)slot, (void)x, (void)y;
        return -1;
    }
    int32_t ZEBCalculateColorBackground(TrackerHandle tracker, const std::string& histogramFile, int32_t slot,
                                        int32_t maxWidth, int32_t maxHeight, int32_t minWidth, int32_t minHeight,
                                        int32_t vmin, int32_t smin) override
    {
        (void)tracker, (void)histogramFile, (void)slot, (void)maxWidth, (void)maxHeight, (void)minWidth,
            (void)minHeight, (void)vmin, (void)smin;
        return -1;
    }
    int32_t ZEBCreateHistogram(TrackerHandle tracker, int32_t x, int32_t y, int32_t slot) override
    {
        (void)tracker, (void)x, (void)y, (void)slot;
        return -1;
    }
    int32_t ZEBSaveHistFile(TrackerHandle tracker, const std::string& path, int32_t slot) override
    {
        (void)tracker, (void)path, (void)slot;
        return -1;
    }
    void ZEBManipulateImage(TrackerHandle tracker, int32_t operation) override { (void)tracker, (void)operation; }
};
