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

struct Datagrama {
    std::string dades;
    QHostAddress origen;
    uint16_t port_origen = 0;
};

class EnllacUdp {
public:
    using Receptor = std::function<void(const Datagrama& d)>;

    virtual ~EnllacUdp() = default;

    // Binds adreca:port (QHostAddress::AnyIPv4 for every interface), not shared: a port already bound by another
    // socket fails. False when it failed; sending still works then (from a port the system picks).
    virtual bool lligar(const QHostAddress& adreca, uint16_t port) = 0;
    // True when the whole datagram left.
    virtual bool enviar(std::string_view dades, const QHostAddress& desti, uint16_t port) = 0;
    virtual void tancar() = 0;
    // Bound by lligar (a socket whose bind failed may still send, from a port the system picks).
    virtual bool obert() const = 0;
    // The address bound to (AnyIPv4 when bound to every interface; null when not bound).
    virtual QHostAddress adreca_lligada() const = 0;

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
