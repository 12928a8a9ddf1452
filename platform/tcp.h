#pragma once
// A TCP client link to a network device (the network RFID reader): connect to a host and port, write bytes and
// hand every received byte to one receiver. Bytes stay bytes.
//
// As with the serial link, received data is queued and handed over by a queued call, so the receiver may wait
// (a nested event loop) while more data arrives.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tcp {

class EnllacTcp {
public:
    enum class Estat {
        tancat,     // nothing under way
        connectant, // asked to connect, no answer yet
        connectat,  // the peer accepted
        fallat,     // refused, unreachable or dropped: what a wait for the connection cannot tell from silence
        error_host, // the host name cannot be used (empty, unknown): an error the caller reports at once
    };
    using Receptor = std::function<void(const std::string& bytes)>;

    virtual ~EnllacTcp() = default;

    // Starts connecting (from any local port). False, with the state error_host, when the host text cannot be
    // used at all.
    virtual bool connectar(const QString& host, uint16_t port) = 0;
    virtual Estat estat() const = 0;
    virtual void tancar() = 0;
    // Writes every byte: the count taken, or -1 when the link is not connected or the write failed.
    virtual int64_t escriure(std::string_view bytes) = 0;

    void posar_receptor(Receptor receptor) { receptor_ = std::move(receptor); }

protected:
    void lliurar(const std::string& bytes) const
    {
        // A copy: the receiver may drop this link while it runs.
        if (const Receptor r = receptor_)
            r(bytes);
    }

private:
    Receptor receptor_;
};

using FabricaTcp = std::function<std::unique_ptr<EnllacTcp>()>;

// The real link, over QTcpSocket.
std::unique_ptr<EnllacTcp> enllac_real();

} // namespace tcp
