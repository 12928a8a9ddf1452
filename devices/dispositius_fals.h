/*
 * Lets a test run code that needs devices without having them. The test creates one
 * ServeisDispositiusFals, sets the public answer fields, hands it over as a ServeisDispositius and
 * then reads registre or asks ha_cridat. The sound engine and tracker fakes live inside it and
 * share its log by reference. Answers stay in force until changed, except the joystick states,
 * which are used up as they are read.
 */
#pragma once
// Recording fakes of the device services: every call is logged by name (with its arguments) and answers what
// the test set beforehand.
#include "devices/serveis_dispositius.h"

#include <optional>
#include <string>
#include <vector>

using RegistreCrides = std::vector<std::string>;

// Methods that return a value take it from the matching resultat_ field, which may also be set to
// nullopt; the others just leave their name in the log.
class MotorSonsFals : public MotorSons {
public:
    explicit MotorSonsFals(RegistreCrides& registre) : registre_(registre) {}

    std::optional<int16_t> resultat_reconeixement = 0;
    std::optional<int16_t> resultat_nivell = 0;
    std::optional<int16_t> resultat_entrenament = 0;
    // The default here is 1, unlike the other three answers, which start at 0.
    std::optional<int16_t> resultat_obrir = 1;

    std::optional<int16_t> IniciarReconeixement() override;
    void PararReconeixement() override;
    std::optional<int16_t> IniciarCapturaNivellDeSo(QObject* receptor) override;
    void FinalitzarCapturaNivellDeSo() override;
    std::optional<int16_t> IniciarEntrenament() override;
    void CopiarSonsQueSeReconeixerALaCarpeta() override;
    void GuardarFitxerReconeixementDeParaules() override;
    std::optional<int16_t> ObrirFitxer() override;
    void VeureFinestraGrafiques() override;

private:
    // A reference, not a copy: the log must outlive this object.
    RegistreCrides& registre_;
};

class SeguidorFals : public Seguidor {
public:
    explicit SeguidorFals(RegistreCrides& registre) : registre_(registre) {}

    // ZEBCreate returns this same number at each call, so two trackers cannot be told apart in the
    // log unless the test changes it in between.
    TrackerHandle handle = 1;
    int32_t resultat_webcam = 0;
    int32_t pixels = 0;

    TrackerHandle ZEBCreate() override;
    int32_t ZEBInitializeWebcam(TrackerHandle tracker, int32_t cameraDisabled, int32_t flipVertical,
                                int32_t flipHorizontal) override;
    int32_t ZEBGetPixelsNoZero(TrackerHandle tracker, int32_t x, int32_t y, int32_t width, int32_t height) override;
    void ZEBDestroy(TrackerHandle tracker) override;

private:
    RegistreCrides& registre_;
};

class ServeisDispositiusFals : public ServeisDispositius {
public:
    // Members are built in the order of their declaration, so registre must stay above motor_ and
    // seguidor_, which bind to it here and are destroyed before it.
    ServeisDispositiusFals() : motor_(registre), seguidor_(registre) {}

    RegistreCrides registre;
    // Answers.
    std::optional<std::string> resultat_nivell_so = std::string("ok");
    int32_t resultat_captura = 1;       // non-zero: a capture driver connected
    int32_t resultat_mrx = 0;
    int16_t resultat_lector = 0;
    // One answer for any joystick number; joystick_registrar logs n but does not check it.
    bool joysticks = false;
    // Joystick states by number (1-based), read once each: a state is taken off the front at each poll.
    std::vector<std::vector<std::string>> estats_joystick;
    // The colour marker: status, x, y.
    int16_t resultat_posicio_mrx = 0;
    // Copied to the caller only while resultat_posicio_mrx is not 0.
    int16_t mrx_x = 0, mrx_y = 0;
    int16_t resultat_moviment_zeb = 0;

    // Gives the fake's own type, through which a test reaches the answer fields; motor() returns
    // the same object as the plain interface.
    MotorSonsFals& motor_fals() { return motor_; }
    SeguidorFals& seguidor_fals() { return seguidor_; }
    bool ha_cridat(const std::string& crida) const;

    MotorSons& motor() override { return motor_; }
    Seguidor& seguidor() override { return seguidor_; }
    void llegir_config_webcam() override;
    void llegir_placa_control() override;
    void llegir_config_xarxa() override;
    void joystick_configuracio() override;
    std::optional<std::string> engegar_nivell_so(QObject* receptor) override;
    void aturar_nivell_so() override;
    void restaurar_procediments() override;
    bool joystick_registrar(int n) override;
    std::string joystick_estat(int n) override;
    int16_t posicio_mrx(int16_t& y, int16_t& x) override;
    int16_t moviment_zeb(TrackerHandle tracker) override;
    int32_t obrir_captura(QWidget* finestra) override;
    void tancar_captura() override;
    int32_t iniciar_mrx(int16_t modus) override;
    void MRXFinalitza() override;
    int16_t obrir_lector_rfid(const std::string& port, const std::string& ajustos) override;
    void tancar_lector_rfid() override;
    void connectar_xarxa(const std::string& nom) override;
    void desconnectar_xarxa(const std::string& nom) override;
    void enviar_xarxa(const std::string& text) override;

private:
    MotorSonsFals motor_;
    SeguidorFals seguidor_;
};
