#pragma once
// The device service (ServeisDispositius): the main program's side of the devices, as the player sees it, composed of
// one interface per device (sound engine, sound level, joysticks, webcam tracker, colour marker, RFID reader,
// network partner, control board). Each starts with nothing connected; a device's own code installs the real
// one, tests install recording fakes. The state the devices and the player share lives here too: the links
// (EstatConnexions), the devices' settings and readings (EstatDispositius) and the webcam's (AjustosWebcam), one
// of each per program.
#include "core/serveis.h"
#include "core/webcam.h"
#include "devices/dispositius.h"
#include "devices/motor_sons.h"
#include "devices/seguidor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The states of the device links that the player and the device services share.
struct EstatConnexions {
    int16_t estat_reconeixement = 0;  // -2 recognising, -1 started and idle, 0 not started
    int32_t proc_anterior_sons = 0;   // non-zero: the recognised-sound hook is installed
    int32_t proc_anterior_nivell = 0; // non-zero: the level hook is installed
    int16_t estat_webcam = 0;         // -1 ready, -2 timers running, 1 failed, 0 off
    int16_t estat_lector_rfid = 0;    // 1 open, 0 closed

    // Joystick button table ([Joystick]); the main window's load step sets the defaults.
    int16_t num_joy_button = 4;
    std::vector<std::string> taula_joystick{"1234", "1", "2", "3", "4"};

    // Network partner ([xarxa]): this station's player name, empty = no network play; the winner pictures.
    std::string nom_xarxa;
    ImatgesXarxa imatges_xarxa;
};

// The devices' settings and readings that a new exercise resets in part.
struct EstatDispositius {
    int16_t n_joysticks = 0;
    std::array<int16_t, 5> sensibilitat_joystick{};
    int16_t patrons_preparats = 0;
    float versio_motor_sons = 0;
    int16_t servidor_xarxa = 0; // -1 on the network server
    std::string codi_targeta;   // the card code just read
    int16_t placa_num_p = 0;    // the control board's outputs ([PlacaControl] num_p), 0..13
};

class ServeisDispositius : public DispositiusExercici {
public:
    ServeisDispositius();
    ServeisDispositius(const ServeisDispositius&) = delete;
    ServeisDispositius& operator=(const ServeisDispositius&) = delete;
    ~ServeisDispositius();

    EstatConnexions& estat() { return estat_; }
    const EstatConnexions& estat() const { return estat_; }
    EstatDispositius& dispositius() { return dispositius_; }
    const EstatDispositius& dispositius() const { return dispositius_; }
    AjustosWebcam& webcam() { return webcam_; }
    const AjustosWebcam& webcam() const { return webcam_; }

    MotorSons& motor() { return *motor_; }
    NivellSo& nivell_so() { return *nivell_so_; }
    ReconeixementSons& reconeixement() { return *reconeixement_; }
    Joysticks& joysticks() { return *joysticks_; }
    Seguidor& seguidor() { return *seguidor_; }
    MarcadorColor& marcador_color() { return *marcador_color_; }
    LectorRfid& lector_rfid() { return *lector_rfid_; }
    CompanyXarxa& xarxa() { return *xarxa_; }
    PlacaControl& placa_control() { return *placa_control_; }

    // Installs a device in place of the one there (nullptr: nothing connected again).
    void instal_lar(std::unique_ptr<MotorSons> d);
    void instal_lar(std::unique_ptr<NivellSo> d);
    void instal_lar(std::unique_ptr<ReconeixementSons> d);
    void instal_lar(std::unique_ptr<Joysticks> d);
    void instal_lar(std::unique_ptr<Seguidor> d);
    void instal_lar(std::unique_ptr<MarcadorColor> d);
    void instal_lar(std::unique_ptr<LectorRfid> d);
    void instal_lar(std::unique_ptr<CompanyXarxa> d);
    void instal_lar(std::unique_ptr<PlacaControl> d);

    // Where the devices deliver what comes from outside; one that does nothing until the player sets its own.
    ReceptorDispositius& receptor() { return receptor_ ? *receptor_ : *cap_receptor_; }
    void posar_receptor(ReceptorDispositius* r) { receptor_ = r; }

    // The device steps that keep the shared state.
    // The colour library's start: 0 without trying again once the webcam failed; a start that fails marks it failed.
    int32_t iniciar_mrx(int16_t modus);
    // 0 opened, 1 already open, 255 failed.
    int16_t obrir_lector_rfid(const std::string& port, const std::string& ajustos);
    void tancar_lector_rfid();

    // What a new exercise and the exercise file ask of the devices. A new exercise: the level and recognition
    // hooks given back while no engine is loaded, the card code cleared, the joysticks registered once (each
    // at sensitivity 1, up to the first that fails), the webcam's unset timings and thresholds to their
    // defaults, and outside a run the sound patterns marked not ready.
    void nou_exercici(bool durant_execucio) override;
    bool obrir_patrons(const std::string& cami) override;
    // On the network server: "SERVIDOR|Load|" and the folder to the stations.
    void exercici_carregat(const std::string& carpeta) override;

private:
    EstatConnexions estat_;
    EstatDispositius dispositius_;
    AjustosWebcam webcam_;
    std::unique_ptr<MotorSons> motor_;
    std::unique_ptr<NivellSo> nivell_so_;
    std::unique_ptr<ReconeixementSons> reconeixement_;
    std::unique_ptr<Joysticks> joysticks_;
    std::unique_ptr<Seguidor> seguidor_;
    std::unique_ptr<MarcadorColor> marcador_color_;
    std::unique_ptr<LectorRfid> lector_rfid_;
    std::unique_ptr<CompanyXarxa> xarxa_;
    std::unique_ptr<PlacaControl> placa_control_;
    std::unique_ptr<ReceptorDispositius> cap_receptor_;
    ReceptorDispositius* receptor_ = nullptr;
};
