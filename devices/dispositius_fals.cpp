/*
 * Stands in for the devices by adding a line of text to a log at each call and returning an answer
 * set in advance. The sound engine and the tracker write to the same log as the service that owns
 * them, so the order of calls across the three can be checked. A few methods of the service also
 * change the shared state behind estat(), and for the microphone level, the marker library and the
 * RFID reader that state moves with the answer set. The log line is written first, so refused
 * calls appear in it too.
 */
#include "devices/dispositius_fals.h"

#include <algorithm>

std::optional<int16_t> MotorSonsFals::IniciarReconeixement()
{
    registre_.push_back("IniciarReconeixement");
    return resultat_reconeixement;
}
void MotorSonsFals::PararReconeixement() { registre_.push_back("PararReconeixement"); }
// The receiver is neither logged nor kept, so no level notification comes from this fake.
std::optional<int16_t> MotorSonsFals::IniciarCapturaNivellDeSo(QObject*)
{
    registre_.push_back("IniciarCapturaNivellDeSo");
    return resultat_nivell;
}
void MotorSonsFals::FinalitzarCapturaNivellDeSo() { registre_.push_back("FinalitzarCapturaNivellDeSo"); }
std::optional<int16_t> MotorSonsFals::IniciarEntrenament()
{
    registre_.push_back("IniciarEntrenament");
    return resultat_entrenament;
}
void MotorSonsFals::CopiarSonsQueSeReconeixerALaCarpeta() { registre_.push_back("CopiarSonsQueSeReconeixerALaCarpeta"); }
void MotorSonsFals::GuardarFitxerReconeixementDeParaules() { registre_.push_back("GuardarFitxerReconeixementDeParaules"); }
std::optional<int16_t> MotorSonsFals::ObrirFitxer()
{
    registre_.push_back("ObrirFitxer");
    return resultat_obrir;
}
void MotorSonsFals::VeureFinestraGrafiques() { registre_.push_back("VeureFinestraGrafiques"); }

TrackerHandle SeguidorFals::ZEBCreate()
{
    registre_.push_back("ZEBCreate");
    return handle;
}
// a, b and c are the declaration's cameraDisabled, flipVertical and flipHorizontal, logged in that
// order after the handle: handle 1 with 0, 1, 0 gives "ZEBInitializeWebcam 1 0 1 0".
int32_t SeguidorFals::ZEBInitializeWebcam(TrackerHandle tracker, int32_t a, int32_t b, int32_t c)
{
    registre_.push_back("ZEBInitializeWebcam " + std::to_string(tracker) + " " + std::to_string(a) + " " +
                        std::to_string(b) + " " + std::to_string(c));
    return resultat_webcam;
}
int32_t SeguidorFals::ZEBGetPixelsNoZero(TrackerHandle tracker, int32_t x, int32_t y, int32_t w, int32_t h)
{
    registre_.push_back("ZEBGetPixelsNoZero " + std::to_string(tracker) + " " + std::to_string(x) + " " +
                        std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h));
    return pixels;
}
void SeguidorFals::ZEBDestroy(TrackerHandle tracker) { registre_.push_back("ZEBDestroy " + std::to_string(tracker)); }

// Compares whole entries, so arguments must be given: after a poll of joystick 1, "joystick_estat
// 1" is found but "joystick_estat" is not.
bool ServeisDispositiusFals::ha_cridat(const std::string& crida) const
{
    return std::find(registre.begin(), registre.end(), crida) != registre.end();
}
void ServeisDispositiusFals::llegir_config_webcam() { registre.push_back("llegir_config_webcam"); }
void ServeisDispositiusFals::llegir_placa_control() { registre.push_back("llegir_placa_control"); }
void ServeisDispositiusFals::llegir_config_xarxa() { registre.push_back("llegir_config_xarxa"); }
void ServeisDispositiusFals::joystick_configuracio() { registre.push_back("joystick_configuracio"); }
std::optional<std::string> ServeisDispositiusFals::engegar_nivell_so(QObject*)
{
    registre.push_back("engegar_nivell_so");
    // Tests whether there is a text, not which one: a refusal text also sets proc_anterior_nivell,
    // and only nullopt leaves it alone.
    if (resultat_nivell_so)
        estat().proc_anterior_nivell = 1;
    return resultat_nivell_so;
}
void ServeisDispositiusFals::aturar_nivell_so()
{
    registre.push_back("aturar_nivell_so");
}
void ServeisDispositiusFals::restaurar_procediments() { registre.push_back("restaurar_procediments"); }
bool ServeisDispositiusFals::joystick_registrar(int n)
{
    registre.push_back("joystick_registrar " + std::to_string(n));
    return joysticks;
}
std::string ServeisDispositiusFals::joystick_estat(int n)
{
    registre.push_back("joystick_estat " + std::to_string(n));
    // Numbers start at 1, so 0, negative numbers and those past the prepared lists read as nothing
    // pressed.
    if (n < 1 || static_cast<size_t>(n) > estats_joystick.size())
        return {};
    auto& cua = estats_joystick[static_cast<size_t>(n) - 1];
    if (cua.empty())
        return {};
    // The state is copied before erase destroys it. With {"D", "E"} prepared for joystick 1, three
    // polls give "D", "E" and then "".
    std::string s = cua.front();
    cua.erase(cua.begin());
    return s;
}
int16_t ServeisDispositiusFals::posicio_mrx(int16_t& y, int16_t& x)
{
    registre.push_back("posicio_mrx");
    // With status 0 the caller's x and y keep their old values. Note that y is the first
    // parameter.
    if (resultat_posicio_mrx != 0) {
        x = mrx_x;
        y = mrx_y;
    }
    return resultat_posicio_mrx;
}
int16_t ServeisDispositiusFals::moviment_zeb(TrackerHandle tracker)
{
    registre.push_back("moviment_zeb " + std::to_string(tracker));
    return resultat_moviment_zeb;
}
int32_t ServeisDispositiusFals::obrir_captura(QWidget*)
{
    registre.push_back("obrir_captura");
    return resultat_captura;
}
void ServeisDispositiusFals::tancar_captura() { registre.push_back("tancar_captura"); }
int32_t ServeisDispositiusFals::iniciar_mrx(int16_t modus)
{
    registre.push_back("iniciar_mrx " + std::to_string(modus));
    if (estat().estat_webcam >= 1)
        return 0;
    if (resultat_mrx == 0)
        estat().estat_webcam = 1;
    return resultat_mrx;
}
void ServeisDispositiusFals::MRXFinalitza() { registre.push_back("MRXFinalitza"); }
int16_t ServeisDispositiusFals::obrir_lector_rfid(const std::string& port, const std::string& ajustos)
{
    registre.push_back("obrir_lector_rfid " + port + " " + ajustos);
    // A reader already open answers 1 whatever resultat_lector says, and the state stays as it is.
    // tancar_lector_rfid sets it back to 0, after which an open can succeed again.
    if (estat().estat_lector_rfid != 0)
        return 1;
    if (resultat_lector == 0)
        estat().estat_lector_rfid = 1;
    return resultat_lector;
}
void ServeisDispositiusFals::tancar_lector_rfid()
{
    registre.push_back("tancar_lector_rfid");
    estat().estat_lector_rfid = 0;
}
// The argument follows one space without quotes, so a test must look for exactly "connectar_xarxa
// " plus the name.
void ServeisDispositiusFals::connectar_xarxa(const std::string& nom) { registre.push_back("connectar_xarxa " + nom); }
void ServeisDispositiusFals::desconnectar_xarxa(const std::string& nom) { registre.push_back("desconnectar_xarxa " + nom); }
void ServeisDispositiusFals::enviar_xarxa(const std::string& text) { registre.push_back("enviar_xarxa " + text); }
