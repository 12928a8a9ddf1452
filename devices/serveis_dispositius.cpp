/*
 * Keeps one object per device and puts the shared link state in front of them. The constructor
 * fills each slot with a device that does nothing, and instal_lar swaps devices without ever
 * leaving a slot null, which is why the accessors can dereference unchecked. The start and open
 * steps consult the link state first, so a failed webcam or an open reader is not tried again.
 */
#include "devices/serveis_dispositius.h"

#include "devices/sense_dispositius.h"

namespace {

// A device in its place; nullptr puts the one with nothing connected (N) back.
template <class N, class D>
void posar(std::unique_ptr<D>& lloc, std::unique_ptr<D> d)
{
    // The old device is destroyed by this assignment, so a reference taken earlier through an
    // accessor no longer holds.
    lloc = d ? std::move(d) : std::make_unique<N>();
}

} // namespace

ServeisDispositius::ServeisDispositius()
    : motor_(std::make_unique<SenseMotorSons>()), nivell_so_(std::make_unique<SenseNivellSo>()),
      reconeixement_(std::make_unique<SenseReconeixementSons>()),
      joysticks_(std::make_unique<SenseJoysticks>()), seguidor_(std::make_unique<SenseSeguidor>()),
      marcador_color_(std::make_unique<SenseMarcadorColor>()), lector_rfid_(std::make_unique<SenseLectorRfid>()),
      xarxa_(std::make_unique<SenseCompanyXarxa>()), placa_control_(std::make_unique<SensePlacaControl>()),
      cap_receptor_(std::make_unique<SenseReceptor>())
{
}

// Members go in reverse order of declaration, so the devices are destroyed before estat_, which
// the sound devices still write when their destructors give back their hooks. Keep the states
// declared first.
ServeisDispositius::~ServeisDispositius() = default;

void ServeisDispositius::instal_lar(std::unique_ptr<MotorSons> d) { posar<SenseMotorSons>(motor_, std::move(d)); }
void ServeisDispositius::instal_lar(std::unique_ptr<NivellSo> d) { posar<SenseNivellSo>(nivell_so_, std::move(d)); }
void ServeisDispositius::instal_lar(std::unique_ptr<ReconeixementSons> d)
{
    posar<SenseReconeixementSons>(reconeixement_, std::move(d));
}
void ServeisDispositius::instal_lar(std::unique_ptr<Joysticks> d) { posar<SenseJoysticks>(joysticks_, std::move(d)); }
void ServeisDispositius::instal_lar(std::unique_ptr<Seguidor> d) { posar<SenseSeguidor>(seguidor_, std::move(d)); }
void ServeisDispositius::instal_lar(std::unique_ptr<MarcadorColor> d)
{
    posar<SenseMarcadorColor>(marcador_color_, std::move(d));
}
void ServeisDispositius::instal_lar(std::unique_ptr<LectorRfid> d)
{
    posar<SenseLectorRfid>(lector_rfid_, std::move(d));
}
void ServeisDispositius::instal_lar(std::unique_ptr<CompanyXarxa> d)
{
    posar<SenseCompanyXarxa>(xarxa_, std::move(d));
}
void ServeisDispositius::instal_lar(std::unique_ptr<PlacaControl> d)
{
    posar<SensePlacaControl>(placa_control_, std::move(d));
}

int32_t ServeisDispositius::iniciar_mrx(int16_t modus)
{
    // Only a failed webcam (1) stops here; 0, -1 and -2 go on to the library.
    if (estat_.estat_webcam >= 1)
        return 0;
    const int32_t r = marcador_color_->iniciar_mrx(modus);
    if (r == 0)
        estat_.estat_webcam = 1;
    return r;
}

int16_t ServeisDispositius::obrir_lector_rfid(const std::string& port, const std::string& ajustos)
{
    if (estat_.estat_lector_rfid != 0)
        return 1;
    const int16_t r = lector_rfid_->obrir_lector_rfid(port, ajustos);
    // Here 0 means opened, the opposite of iniciar_mrx. After 255 the flag stays 0, so a later
    // call tries again.
    if (r == 0)
        estat_.estat_lector_rfid = 1;
    return r;
}

void ServeisDispositius::tancar_lector_rfid()
{
    lector_rfid_->tancar_lector_rfid();
    estat_.estat_lector_rfid = 0;
}

void ServeisDispositius::nou_exercici(bool durant_execucio)
{
    if (dispositius_.versio_motor_sons == 0) {
        nivell_so().restaurar_procediments();
        reconeixement().restaurar_procediments();
    }
    dispositius_.codi_targeta.clear();
    if (dispositius_.n_joysticks == 0) {
        // Joysticks count from 1, so element 0 of the array is unused. If 1 registers and 2 fails,
        // entries 1 and 2 are set to 1 while 3 and 4 keep their values.
        for (int16_t k = 1; k <= 4; ++k) {
            dispositius_.sensibilitat_joystick[static_cast<std::size_t>(k)] = 1;
            if (!joysticks().joystick_registrar(k))
                break;
        }
    }
    AjustosWebcam& w = webcam_;
    // Zero stands for unset, so a configured 0 becomes the default; other values are kept.
    if (w.wc_retard == 0)
        w.wc_retard = 100;
    w.wc_modus = 0;
    if (w.zeb_retard == 0)
        w.zeb_retard = 100;
    if (w.zeb_sensi == 0)
        w.zeb_sensi = 2;
    if (w.zeb_precis == 0)
        w.zeb_precis = 80;
    w.moviment_zones.clear(); // the old exercise's zones
    if (!durant_execucio)
        dispositius_.patrons_preparats = 0;
}

bool ServeisDispositius::obrir_patrons(const std::string& cami)
{
    // The device takes the path by non-const reference, so it gets a copy and its changes do not
    // reach the caller.
    std::string c = cami;
    return reconeixement().obrir_patrons_carpeta(c);
}

void ServeisDispositius::exercici_carregat(const std::string& carpeta)
{
    if (dispositius_.servidor_xarxa == -1)
        xarxa().enviar_xarxa("SERVIDOR|Load|" + carpeta);
}
