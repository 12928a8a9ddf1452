#include "devices/xarxa.h"

#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/avisos.h"
#include "devices/serveis_dispositius.h"
#include "platform/caixes.h"
#include "platform/espera.h"
#include "platform/ini.h"
#include "text/vbtext.h"

#include <QTime>

#include <algorithm>

namespace xarxa {

namespace {

constexpr const char* seccio = "xarxa";
// A hand-edited count is bounded before anything is made for it.
constexpr int maxim_jugadors = 1000;

std::string hora_xat()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString();
}

} // namespace

void llegir_config_xarxa(const std::string& fitxer, EstatConnexions& con, EstatDispositius& dis, Transport& t)
{
    auto llegir = [&](const char* clau) { return ini::llegir(fitxer, seccio, clau); };
    if (std::string v = llegir("nom"); !v.empty())
        con.nom_xarxa = std::move(v);
    if (const std::string v = llegir("servidor"); !v.empty())
        dis.servidor_xarxa = vb::val(v) != 0 ? -1 : 0;
    ImatgesXarxa& im = con.imatges_xarxa;
    auto imatge = [&](const std::string& clau, std::string& desti) {
        if (const std::string v = llegir(clau.c_str()); !v.empty())
            desti = completar_camins(v);
    };
    imatge("teclat", im.teclat);
    for (int j = 1; j <= 4; ++j)
        imatge("joystic" + std::to_string(j), im.joystic[static_cast<size_t>(j - 1)]);
    imatge("mouse", im.mouse);
    imatge("webcam", im.webcam);
    imatge("rfid", im.rfid);
    imatge("control", im.control);
    if (const std::string v = llegir("n_jugador"); !v.empty()) {
        const int n = std::clamp(vb::cint_sat(vb::val(v)), int16_t{0}, int16_t{maxim_jugadors});
        im.jugadors.assign(static_cast<size_t>(n) + 1, {});
        for (int i = 1; i <= n; ++i) {
            const std::string fila = ini::llegir(fitxer, seccio, std::to_string(i) + "jugador");
            const std::size_t p = fila.find('|');
            if (p == std::string::npos)
                continue;
            im.jugadors[static_cast<size_t>(i)] = {fila.substr(0, p), completar_camins(fila.substr(p + 1))};
        }
    }
    // An address that does not parse keeps the one before.
    auto adreca = [&](const char* clau, QHostAddress& desti) {
        const QHostAddress a(QString::fromLatin1(llegir(clau)));
        if (!a.isNull())
            desti = a;
    };
    adreca("difusio", t.difusio);
    if (const std::string v = llegir("port"); !v.empty()) {
        const double p = vb::val(v);
        if (p >= 1 && p <= 65535)
            t.port = static_cast<uint16_t>(p);
    }
    adreca("adreca", t.adreca);
    QHostAddress servidor;
    adreca("servidor_ip", servidor);
    if (!servidor.isNull())
        t.servidor = servidor.toString().toStdString();
    if (const std::string v = llegir("max_usuaris"); !v.empty()) {
        const double n = vb::val(v);
        if (n >= 1 && n <= 100000)
            t.maxim_usuaris = static_cast<std::size_t>(n);
    }
}

bool estimul_de_l_exercici(const Model& m, int16_t item, int16_t variant)
{
    if (item < 1 || item > m.n_items())
        return false;
    std::vector<std::string> l;
    const int n = std::max<int>(separar_llista(m.items[static_cast<size_t>(item)].estimuls, l), 0);
    return variant >= 0 && variant <= n;
}

Estacio::Estacio(const std::string& nom_xarxa, const int16_t& servidor_xarxa, ValidarEstimul valid,
                 udp::FabricaUdp fabrica)
    : nom_xarxa_(nom_xarxa), servidor_xarxa_(servidor_xarxa), valid_(std::move(valid)), fabrica_(std::move(fabrica))
{
}

void Estacio::posar_transport(const Transport& t)
{
    transport_ = t;
    estacions_.maxim = t.maxim_usuaris;
    estacions_.servidor_configurat = t.servidor;
}

bool Estacio::obert() const { return enllac_ && enllac_->obert(); }

void Estacio::enviar_a(const std::string& dades, const QHostAddress& desti)
{
    if (!enllac_)
        return;
    enllac_->enviar(dades, desti, transport_.port);
}

udp::ResultatLligar Estacio::connectar(const std::string& nom)
{
    espera::despatxar();
    if (!enllac_) {
        enllac_ = fabrica_();
        enllac_->posar_receptor([this](const udp::Datagrama& d) { rebre(d); });
    }
    estacions_.buidar();
    estacions_.maxim = transport_.maxim_usuaris;
    estacions_.servidor_configurat = transport_.servidor;
    const udp::ResultatLligar r = enllac_->lligar(transport_.adreca, transport_.port, transport_.difusio);
    if (r != udp::ResultatLligar::lligat) {
        enllac_->tancar();
        return r;
    }
    enviar_a("User" + nom, transport_.difusio);
    return r;
}

void Estacio::desconnectar(const std::string& nom)
{
    if (!obert())
        return;
    enviar_a("DisC" + nom, transport_.difusio);
    espera::despatxar();
    if (enllac_)
        enllac_->tancar();
    estacions_.buidar();
}

void Estacio::enviar(const std::string& text) { enviar_a("Mens" + text, transport_.difusio); }

void Estacio::sortir(const std::string& nick, bool despatxar)
{
    if (!obert())
        return;
    // Every station lists this one: every station must hear that it left.
    enviar_a("Quit" + nick, transport_.difusio);
    estacions_.treure_usuari_xarxa(nick);
    if (despatxar)
        espera::despatxar();
    if (enllac_)
        enllac_->tancar();
}

void Estacio::rebre(const udp::Datagrama& d)
{
    // Only stations of this station's own networks take part.
    if (!udp::adreca_local(d.origen))
        return;
    const QHostAddress origen = d.origen.toIPv4Address() ? QHostAddress(d.origen.toIPv4Address()) : d.origen;
    const Origen o{origen.toString().toStdString(),
                   udp::adreca_propia(origen, transport_.adreca)};
    const Rebut r = rebre_xarxa(estacions_, d.dades, o, servidor_xarxa_ != 0, hora_xat(), valid_);
    if (r.respondre_conc)
        enviar_a("Conc" + nom_xarxa_, origen);
    if (receptor_)
        receptor_(r);
}

} // namespace xarxa

CompanyXarxaUdp::CompanyXarxaUdp(ServeisDispositius& serveis, Model& model, std::string fitxer_ajustos,
                                 Caixes& caixes, udp::FabricaUdp fabrica)
    : serveis_(serveis), model_(model), fitxer_(std::move(fitxer_ajustos)), caixes_(caixes),
      estacio_(
          serveis.estat().nom_xarxa, serveis.dispositius().servidor_xarxa,
          [&model](int16_t item, int16_t variant) { return xarxa::estimul_de_l_exercici(model, item, variant); },
          std::move(fabrica))
{
    estacio_.posar_receptor([this](const xarxa::Rebut& r) {
        if (!r.esdeveniment.resultat.empty())
            serveis_.receptor().datagrama_xarxa(r.esdeveniment);
    });
}

void CompanyXarxaUdp::llegir_config_xarxa()
{
    xarxa::Transport t = estacio_.transport();
    xarxa::llegir_config_xarxa(fitxer_, serveis_.estat(), serveis_.dispositius(), t);
    estacio_.posar_transport(t);
}

void CompanyXarxaUdp::connectar_xarxa(const std::string& nom)
{
    const udp::ResultatLligar r = estacio_.connectar(nom);
    if (r == udp::ResultatLligar::lligat) {
        avisat_ = false;
        return;
    }
    if (avisat_)
        return;
    avisat_ = true;
    const xarxa::Transport& t = estacio_.transport();
    caixes_.mostrar(avis_xarxa_sense_port(r, t.port, t.adreca.toString().toStdString(), estacio_.error_sistema()),
                    Caixes::Botons::ok, Caixes::Icona::exclamacio);
}
void CompanyXarxaUdp::desconnectar_xarxa(const std::string& nom) { estacio_.desconnectar(nom); }
void CompanyXarxaUdp::enviar_xarxa(const std::string& text) { estacio_.enviar(text); }
