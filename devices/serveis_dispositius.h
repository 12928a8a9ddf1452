#pragma once
// The main program's side of the devices, as the player sees it: the sound engine binding, the joysticks, the
// webcam settings and engines, the RFID reader link, the control board and the network partner. The state
// these services and the player share lives in EstatConnexions, one per program.
#include "devices/motor_sons.h"
#include "devices/seguidor.h"

#include <array>
#include <memory>
#include <optional>
#include <cstdint>
#include <string>

class QWidget;

// The states of the device links that the player and the device services share. The devices' settings and the
// engine's version live in the exercise model (AjustosWebcam, EstatDispositius).
struct EstatConnexions {
    int16_t estat_reconeixement = 0;  // -2 recognising, -1 started and idle, 0 not started
    int32_t proc_anterior_sons = 0;   // non-zero: the recognised-sound hook is installed
    int32_t proc_anterior_nivell = 0; // non-zero: the level hook is installed
    int16_t estat_webcam = 0;         // -1 ready, -2 timers running, 1 failed, 0 off
    int16_t estat_lector_rfid = 0;    // 1 open, 0 closed

    // Joystick button table ([Joystick]); the main window's load step sets the defaults.
    int16_t num_joy_button = 4;
    std::array<std::string, 5> taula_joystick{"1234", "1", "2", "3", "4"};

    // Network partner ([xarxa]): this station's player name, empty = no network play.
    std::string nom_xarxa;
};

class ServeisDispositius {
public:
    virtual ~ServeisDispositius() = default;

    EstatConnexions& estat() { return estat_; }
    const EstatConnexions& estat() const { return estat_; }

    virtual MotorSons& motor() = 0;
    virtual Seguidor& seguidor() = 0;

    // Settings sections, read once at start-up.
    virtual void llegir_config_webcam() = 0;
    virtual void llegir_placa_control() = 0;
    virtual void llegir_config_xarxa() = 0;
    virtual void joystick_configuracio() = 0;

    // Sound engine binding. engegar_nivell_so answers "ok" or the text that explains the refusal; nullopt when
    // the engine library cannot be loaded.
    virtual std::optional<std::string> engegar_nivell_so(QObject* receptor) = 0;
    // Stops level capture; the caller then marks estat_nivell_so stopped (-1) in the model.
    virtual void aturar_nivell_so() = 0;
    // Gives the main window back the procedures the engine hooks replaced (at program end).
    virtual void restaurar_procediments() = 0;

    // Joysticks. The state of joystick n: "D"/"E", "R"/"A" past the sensitivity, then the pressed buttons'
    // digits, mapped through [Joystick]; "" when nothing is pressed or n is not registered.
    virtual bool joystick_registrar(int n) = 0;
    virtual std::string joystick_estat(int n) = 0;

    // Webcam: the capture probe (non-zero when a capture driver connects), the outside colour library.
    virtual int32_t obrir_captura(QWidget* finestra) = 0;
    virtual void tancar_captura() = 0;
    virtual int32_t iniciar_mrx(int16_t modus) = 0;
    virtual void MRXFinalitza() = 0;
    // The colour marker in screen pixels, written only when it is seen; the status is non-zero then.
    virtual int16_t posicio_mrx(int16_t& y, int16_t& x) = 0;
    // One movement step of the run's tracker (capture, then movement): 1 when it succeeded, else 0.
    virtual int16_t moviment_zeb(TrackerHandle tracker) = 0;

    // RFID reader: 0 opened, 1 already open, 255 failed.
    virtual int16_t obrir_lector_rfid(const std::string& port, const std::string& ajustos) = 0;
    virtual void tancar_lector_rfid() = 0;

    // Network partner.
    virtual void connectar_xarxa(const std::string& nom) = 0;
    virtual void desconnectar_xarxa(const std::string& nom) = 0;
    virtual void enviar_xarxa(const std::string& text) = 0;

private:
    EstatConnexions estat_;
};

// The set the program uses while no device library is present here: every library reports that it cannot be
// loaded, no capture driver connects, no reader port opens, and the network is left alone.
std::unique_ptr<ServeisDispositius> serveis_sense_dispositius();
