#include "devices/serveis_dispositius.h"

namespace {

template <class D>
void posar(std::unique_ptr<D>& lloc, std::unique_ptr<D> d)
{
    lloc = d ? std::move(d) : std::make_unique<D>();
}

} // namespace

Dispositius::Dispositius()
    : motor_(std::make_unique<MotorSons>()), nivell_so_(std::make_unique<NivellSo>()),
      reconeixement_(std::make_unique<ReconeixementSons>()),
      joysticks_(std::make_unique<Joysticks>()), seguidor_(std::make_unique<Seguidor>()),
      marcador_color_(std::make_unique<MarcadorColor>()), lector_rfid_(std::make_unique<LectorRfid>()),
      xarxa_(std::make_unique<CompanyXarxa>()), placa_control_(std::make_unique<PlacaControl>())
{
}

Dispositius::~Dispositius() = default;

void Dispositius::instal_lar(std::unique_ptr<MotorSons> d) { posar(motor_, std::move(d)); }
void Dispositius::instal_lar(std::unique_ptr<NivellSo> d) { posar(nivell_so_, std::move(d)); }
void Dispositius::instal_lar(std::unique_ptr<ReconeixementSons> d) { posar(reconeixement_, std::move(d)); }
void Dispositius::instal_lar(std::unique_ptr<Joysticks> d) { posar(joysticks_, std::move(d)); }
void Dispositius::instal_lar(std::unique_ptr<Seguidor> d) { posar(seguidor_, std::move(d)); }
void Dispositius::instal_lar(std::unique_ptr<MarcadorColor> d) { posar(marcador_color_, std::move(d)); }
void Dispositius::instal_lar(std::unique_ptr<LectorRfid> d) { posar(lector_rfid_, std::move(d)); }
void Dispositius::instal_lar(std::unique_ptr<CompanyXarxa> d) { posar(xarxa_, std::move(d)); }
void Dispositius::instal_lar(std::unique_ptr<PlacaControl> d) { posar(placa_control_, std::move(d)); }

int32_t Dispositius::iniciar_mrx(int16_t modus)
{
    if (estat_.estat_webcam >= 1)
        return 0;
    const int32_t r = marcador_color_->iniciar_mrx(modus);
    if (r == 0)
        estat_.estat_webcam = 1;
    return r;
}

int16_t Dispositius::obrir_lector_rfid(const std::string& port, const std::string& ajustos)
{
    if (estat_.estat_lector_rfid != 0)
        return 1;
    const int16_t r = lector_rfid_->obrir_lector_rfid(port, ajustos);
    if (r == 0)
        estat_.estat_lector_rfid = 1;
    return r;
}

void Dispositius::tancar_lector_rfid()
{
    lector_rfid_->tancar_lector_rfid();
    estat_.estat_lector_rfid = 0;
}

void Dispositius::nou_exercici(bool durant_execucio)
{
    if (dispositius_.versio_motor_sons == 0) {
        nivell_so().restaurar_procediments();
        reconeixement().restaurar_procediments();
    }
    dispositius_.codi_targeta.clear();
    if (dispositius_.n_joysticks == 0) {
        for (int16_t k = 1; k <= 4; ++k) {
            dispositius_.sensibilitat_joystick[static_cast<std::size_t>(k)] = 1;
            if (!joysticks().joystick_registrar(k))
                break;
        }
    }
    AjustosWebcam& w = webcam_;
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

bool Dispositius::obrir_patrons(const std::string& cami)
{
    std::string c = cami;
    return reconeixement().obrir_patrons_carpeta(c);
}

void Dispositius::exercici_carregat(const std::string& carpeta)
{
    if (dispositius_.servidor_xarxa == -1)
        xarxa().enviar_xarxa("SERVIDOR|Load|" + carpeta);
}
