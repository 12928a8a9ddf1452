#pragma once
// The network partner: the [xarxa] settings, and a station of network play over UDP (a socket, the stations
// heard from, the sender checks of missatges_xarxa). The main window's play partner and the chat window each
// hold one station; both bind the same port, so whichever binds second fails and takes no part.
#include "devices/dispositius.h"
#include "devices/missatges_xarxa.h"
#include "platform/udp.h"

#include <QHostAddress>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct Model;
struct EstatDispositius;
struct EstatConnexions;
class ServeisDispositius;
class Caixes;

namespace xarxa {

// Where the station sends and listens: [xarxa] difusio (the broadcast address, heard on the port whatever
// adreca says), port, adreca (the address bound and sent from, which chooses the interface; AnyIPv4: every
// address, the system chooses), servidor_ip (the server's address that clients take SERVIDOR messages from; empty:
// learned), max_usuaris (the user list's bound).
struct Transport {
    QHostAddress difusio{QString::fromLatin1(difusio_defecte)};
    uint16_t port = port_defecte;
    QHostAddress adreca{QHostAddress::AnyIPv4};
    std::string servidor;
    std::size_t maxim_usuaris = maxim_usuaris_defecte;
};

// The [xarxa] section of `fitxer`: nom into nom_xarxa, servidor into servidor_xarxa (-1 for a non-zero number),
// the winner pictures and the players' rows (pictures made absolute against the current folder), and the
// transport. A key without a value leaves its value as it was.
void llegir_config_xarxa(const std::string& fitxer, EstatConnexions& connexions, EstatDispositius& dispositius,
                         Transport& transport);

// Whether item and variant are a stimulus of the exercise: item 1..n_items, variant 0..the item's stimulus count.
bool estimul_de_l_exercici(const Model& m, int16_t item, int16_t variant);

// One station of network play.
class Estacio {
public:
    using Receptor = std::function<void(const Rebut& r)>;

    // nom_xarxa: this station's name for "Conc" replies; servidor_xarxa: -1 on the server; valid: the exercise's
    // range check.
    Estacio(const std::string& nom_xarxa, const int16_t& servidor_xarxa, ValidarEstimul valid,
            udp::FabricaUdp fabrica = udp::enllac_real);

    void posar_transport(const Transport& t);
    const Transport& transport() const { return transport_; }

    // Binds and sends "User" + nom. When the bind fails, nothing is sent and the station stays closed: the result
    // says why.
    udp::ResultatLligar connectar(const std::string& nom);
    // The system's text for a bind that failed for another reason.
    std::string error_sistema() const { return enllac_ ? enllac_->error_sistema() : std::string(); }
    // When open: sends "DisC" + nom and closes.
    void desconnectar(const std::string& nom);
    // Sends "Mens" + text to the broadcast address.
    void enviar(const std::string& text);
    // When open: sends "Quit" + nick to every station (the broadcast address, as "User" and "DisC"), and closes
    // (dispatching pending events between, unless the caller is being destroyed).
    void sortir(const std::string& nick, bool despatxar = true);
    bool obert() const;

    // Every datagram that passed the checks, as decided.
    void posar_receptor(Receptor r) { receptor_ = std::move(r); }
    Estacions& estacions() { return estacions_; }

    // One datagram from the wire (the socket's receiver; tests call it with a made-up sender).
    void rebre(const udp::Datagrama& d);

private:
    void enviar_a(const std::string& dades, const QHostAddress& desti);

    const std::string& nom_xarxa_;
    const int16_t& servidor_xarxa_;
    ValidarEstimul valid_;
    udp::FabricaUdp fabrica_;
    std::unique_ptr<udp::EnllacUdp> enllac_;
    Transport transport_;
    Estacions estacions_;
    Receptor receptor_;
};

} // namespace xarxa

// The main window's play partner: reads [xarxa] from the program's settings file, and hands the network play
// events of its station to the player through the device service's receiver.
class CompanyXarxaUdp : public CompanyXarxa {
public:
    // A port that cannot be bound is told in `caixes` (once, until a connection works again), and that run plays
    // without the network.
    CompanyXarxaUdp(ServeisDispositius& serveis, Model& model, std::string fitxer_ajustos, Caixes& caixes,
                    udp::FabricaUdp fabrica = udp::enllac_real);

    void llegir_config_xarxa() override;
    void connectar_xarxa(const std::string& nom) override;
    void desconnectar_xarxa(const std::string& nom) override;
    void enviar_xarxa(const std::string& text) override;

    xarxa::Estacio& estacio() { return estacio_; }
    const xarxa::Transport& transport() const { return estacio_.transport(); }

private:
    ServeisDispositius& serveis_;
    Model& model_;
    std::string fitxer_;
    Caixes& caixes_;
    xarxa::Estacio estacio_;
    bool avisat_ = false;
};
