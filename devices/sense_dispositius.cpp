#include "devices/serveis_dispositius.h"

namespace {

// The engine and tracker libraries are not present: every call answers "cannot be loaded".
class MotorAbsent : public MotorSons {
public:
    // An empty optional is not an engine code: callers tell "no library" from a refusal, which
    // arrives as a non-zero number.
    std::optional<int16_t> IniciarReconeixement() override { return std::nullopt; }
    void PararReconeixement() override {}
    std::optional<int16_t> IniciarCapturaNivellDeSo(QObject*) override { return std::nullopt; }
    void FinalitzarCapturaNivellDeSo() override {}
    std::optional<int16_t> IniciarEntrenament() override { return std::nullopt; }
    void CopiarSonsQueSeReconeixerALaCarpeta() override {}
    void GuardarFitxerReconeixementDeParaules() override {}
    std::optional<int16_t> ObrirFitxer() override { return std::nullopt; }
    void VeureFinestraGrafiques() override {}
};

class SeguidorAbsent : public Seguidor {
public:
    TrackerHandle ZEBCreate() override { return 0; }
    int32_t ZEBInitializeWebcam(TrackerHandle, int32_t, int32_t, int32_t) override { return -1; }
    int32_t ZEBGetPixelsNoZero(TrackerHandle, int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void ZEBDestroy(TrackerHandle) override {}
};

class SenseDispositius : public ServeisDispositius {
public:
    MotorSons& motor() override { return motor_; }
    Seguidor& seguidor() override { return seguidor_; }
    void llegir_config_webcam() override {}
    void llegir_placa_control() override {}
    void llegir_config_xarxa() override {}
    void joystick_configuracio() override {}
    std::optional<std::string> engegar_nivell_so(QObject*) override { return std::nullopt; }
    void aturar_nivell_so() override {}
    void restaurar_procediments() override {}
    bool joystick_registrar(int) override { return false; }
    std::string joystick_estat(int) override { return {}; }
    int32_t obrir_captura(QWidget*) override { return 0; }
    void tancar_captura() override {}
    int32_t iniciar_mrx(int16_t) override
    {
        // There is no outside colour library here: the start fails as a missing library does.
        estat().estat_webcam = 1;
        // The pair 0 and estat_webcam 1 is what ServeisDispositius::iniciar_mrx also leaves after
        // a failed start.
        return 0;
    }
    void MRXFinalitza() override {}
    int16_t posicio_mrx(int16_t&, int16_t&) override { return 0; }
    // No tracker library: the movement step fails.
    int16_t moviment_zeb(TrackerHandle) override { return 0; }
    int16_t obrir_lector_rfid(const std::string&, const std::string&) override
    {
        // Nothing in this class sets the flag, so 1 (already open) comes back only when other code
        // has set it. With the flag at its initial 0 the answer is 255, failed.
        return estat().estat_lector_rfid != 0 ? 1 : 255;
    }
    void tancar_lector_rfid() override { estat().estat_lector_rfid = 0; }
    void connectar_xarxa(const std::string&) override {}
    void desconnectar_xarxa(const std::string&) override {}
    void enviar_xarxa(const std::string&) override {}

private:
    MotorAbsent motor_;
    SeguidorAbsent seguidor_;
};

} // namespace

// The caller owns the service, and what motor() and seguidor() return must not be used after it is
// gone.
std::unique_ptr<ServeisDispositius> serveis_sense_dispositius() { return std::make_unique<SenseDispositius>(); }
