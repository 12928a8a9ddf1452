#pragma once
// UDP datagrams. A link binds a local address and port, sends bytes to an address and port (broadcast allowed)
// and hands every received datagram, whole, with its sender, to one receiver. Datagrams are bytes, never text.
//
// Received datagrams are read whole when the socket signals them, queued, and handed over one by one through a
// queued call: the receiver may wait (a nested event loop) and more datagrams may arrive meanwhile, which the
// socket would not signal again while its own notification were still on the stack.
#include <QHostAddress>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace udp {

// How a bind ended.
enum class ResultatLligar {
    lligat,
    port_ocupat,   // another socket holds the port
    sense_permis,  // the system refuses the port to this user
    adreca_aliena, // the address is none of this station's
    altre,         // anything else: the system's own text says what
};

struct Datagrama {
    std::string dades;
    QHostAddress origen;
    uint16_t port_origen = 0;
};

class EnllacUdp {
public:
    using Receptor = std::function<void(const Datagrama& d)>;

    virtual ~EnllacUdp() = default;

    // Binds adreca:port (QHostAddress::AnyIPv4 for every address), for this link alone: a port another socket
    // holds fails. Sharing it would hand each datagram sent to this station's address to only one of the sharers,
    // and two copies on one computer cannot be told apart by their address. Bound to one address, the link also
    // hears the broadcasts sent to `difusio` on the port, when that is a broadcast address of this station's
    // networks (those are shared: a broadcast is for every station). A link whose bind failed sends nothing.
    virtual ResultatLligar lligar(const QHostAddress& adreca, uint16_t port, const QHostAddress& difusio) = 0;
    // True when the whole datagram left (from the bound address); false when not bound.
    virtual bool enviar(std::string_view dades, const QHostAddress& desti, uint16_t port) = 0;
    virtual void tancar() = 0;
    // Bound by lligar.
    virtual bool obert() const = 0;
    // The system's text for the last failed bind (ResultatLligar::altre).
    virtual std::string error_sistema() const = 0;

    // Received datagrams go here (see above). The receiver may close or drop its link.
    void posar_receptor(Receptor receptor) { receptor_ = std::move(receptor); }

protected:
    void lliurar(const Datagrama& d) const
    {
        // A copy: the receiver may drop this link while it runs.
        if (const Receptor r = receptor_)
            r(d);
    }

private:
    Receptor receptor_;
};

using FabricaUdp = std::function<std::unique_ptr<EnllacUdp>()>;

// The real link, over QUdpSocket.
std::unique_ptr<EnllacUdp> enllac_real();

// One of this station's own addresses: any address of its interfaces, or `lligada` when the link is bound to
// one address.
bool adreca_propia(const QHostAddress& adreca, const QHostAddress& lligada);
// Loopback, or an address on a network of one of this station's interfaces.
bool adreca_local(const QHostAddress& adreca);

} // namespace udp
