#pragma once
// The other devices of the main program, one interface each: the sound level, the joysticks, the colour marker
// (with the webcam's capture probe), the RFID reader, the network partner and the control board. The real device
// implements its interface in its own file (JoysticksSdl, LectorRfidSerie, CompanyXarxaUdp...) and the program
// installs it in the device service; the device with nothing connected is in devices/sense_dispositius.h.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QObject;
class QWidget;

namespace rfid {
class ProtocolRfid;
}

// The engine's level capture as the player starts and stops it.
class NivellSo {
public:
    virtual ~NivellSo() = default;
    // "ok", or the text that explains the refusal; nullopt when the engine library cannot be loaded. The window
    // receives the level notifications.
    virtual std::optional<std::string> engegar_nivell_so(QObject* finestra) = 0;
    // Stops level capture; the caller, the run's stop, then marks the run's capture stopped (-1).
    virtual void aturar_nivell_so() = 0;
    // Gives the main window back the procedures the engine hooks replaced (at program end).
    virtual void restaurar_procediments() = 0;
};

// The engine's recognition unit and its pattern sets, as the menus, the exercise reader and the action dialog
// use them.
class ReconeixementSons {
public:
    virtual ~ReconeixementSons() = default;
    // True when the unit was started; the caller stores the result (-1/0) in estat_reconeixement.
    virtual bool engegar_reconeixement_sons() = 0;
    // True when the set at cami is open: llista_sons(0) then holds its names and fitxer_patrons its path.
    virtual bool obrir_patrons_carpeta(std::string& cami) = 0;
    // Takes the recognised-sound hook off the main window (at program end, after the level's).
    virtual void restaurar_procediments() = 0;
};

class Joysticks {
public:
    virtual ~Joysticks() = default;
    // Reads the [Joystick] settings section.
    virtual void joystick_configuracio() = 0;
    virtual bool joystick_registrar(int n) = 0;
    // The state of joystick n: "D"/"E", "R"/"A" past the sensitivity, then the pressed buttons' digits, mapped
    // through [Joystick]; "" when nothing is pressed or n is not registered.
    virtual std::string joystick_estat(int n) = 0;
};

// The outside colour library and the webcam's capture probe.
class MarcadorColor {
public:
    virtual ~MarcadorColor() = default;
    // Reads the [webcam] settings section (both webcam engines use it).
    virtual void llegir_config_webcam() = 0;
    // Non-zero when a capture driver connects.
    virtual int32_t obrir_captura(QWidget* finestra) = 0;
    virtual void tancar_captura() = 0;
    // The open capture window's current frame saved as a BMP file; false when there is no frame.
    virtual bool desar_captura(const std::string& cami) = 0;
    // Non-zero when the library started; 0 when it cannot start or cannot be loaded.
    virtual int32_t iniciar_mrx(int16_t modus) = 0;
    virtual void MRXFinalitza() = 0;
    // The marker as the library sees it, in its 640 x 480 frame (y downwards), written only when it is seen;
    // 1 then.
    virtual int16_t MRXObtenirPosicio(int16_t& y, int16_t& x) = 0;
    // The marker in screen pixels, written only when it is seen; the status is non-zero then.
    virtual int16_t posicio_mrx(int16_t& y, int16_t& x) = 0;
};

class LectorRfid {
public:
    virtual ~LectorRfid() = default;
    // 0 opened, 255 failed.
    virtual int16_t obrir_lector_rfid(const std::string& port, const std::string& ajustos) = 0;
    virtual void tancar_lector_rfid() = 0;
    // The reader's protocol (frame assembly, card codes, answers), shared by every window that uses the reader;
    // nullptr while no reader is connected.
    virtual rfid::ProtocolRfid* protocol() = 0;
};

// Network play's winner pictures ([xarxa]): by device, and by player (rows 1..n_jugador of name and picture;
// row 0 and the rows the settings leave out are empty).
struct ImatgesXarxa {
    std::string teclat, mouse, micro, webcam, rfid, control;
    std::array<std::string, 4> joystic;
    std::vector<std::pair<std::string, std::string>> jugadors;
};

// What a checked datagram of network play asks of the player: "Estimul_servidor" (a client presents the
// server's item and variant, both inside the exercise) or "Be_xarxa" (the server counts a station's right
// answer; dispositiu is that station's player name).
struct EsdevenimentXarxa {
    std::string resultat;
    int16_t item = 0;
    int16_t variant = 0;
    std::string dispositiu;
};

class CompanyXarxa {
public:
    virtual ~CompanyXarxa() = default;
    // Reads the [xarxa] settings section.
    virtual void llegir_config_xarxa() = 0;
    virtual void connectar_xarxa(const std::string& nom) = 0;
    virtual void desconnectar_xarxa(const std::string& nom) = 0;
    virtual void enviar_xarxa(const std::string& text) = 0;
};

class PlacaControl {
public:
    virtual ~PlacaControl() = default;
    // Reads the control board's settings.
    virtual void llegir_placa_control() = 0;
};

// What comes from outside reaches the player through here: the devices call it, the player implements it, and
// devices/ never sees the player. Until the player sets its own, SenseReceptor drops everything.
class ReceptorDispositius {
public:
    virtual ~ReceptorDispositius() = default;
    // Bytes as the RFID reader's port delivers them.
    virtual void bytes_lector_rfid(const std::string& bytes) = 0;
    // Bytes as the control board's port delivers them.
    virtual void bytes_placa_control(const std::string& bytes) = 0;
    // A network play event of the network partner (its datagram checked).
    virtual void datagrama_xarxa(const EsdevenimentXarxa& e) = 0;
    // A level report of the sound engine (0..128).
    virtual void nivell_so(int16_t nivell) = 0;
    // One key of a recognised sound's name (a virtual key; shift 1 when the character needs Shift), posted.
    virtual void tecla_reconeguda(int tecla, int shift) = 0;
    // The first end of a training: the main window's pattern commands become available.
    virtual void patrons_entrenats() = 0;
};
