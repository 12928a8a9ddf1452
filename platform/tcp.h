#pragma once
// A TCP client link to a network device (the network RFID reader): connect to a host and port, write bytes and
// hand every received byte to one receiver (see enllac_bytes.h). Bytes stay bytes.
#include "platform/enllac_bytes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tcp {

class EnllacTcp : public enllac::EnllacBytes {
public:
    enum class Estat {
        tancat,     // nothing under way
        connectant, // asked to connect, no answer yet
        connectat,  // the peer accepted
        fallat,     // refused, unreachable or dropped: what a wait for the connection cannot tell from silence
        error_host, // the host name cannot be used (empty, unknown): an error the caller reports at once
    };

    // Starts connecting (from any local port). False, with the state error_host, when the host text cannot be
    // used at all.
    virtual bool connectar(const QString& host, uint16_t port) = 0;
    virtual Estat estat() const = 0;
    virtual void tancar() = 0;
    // Writes every byte: the count taken, or -1 when the link is not connected or the write failed.
    virtual int64_t escriure(std::string_view bytes) = 0;
};

using FabricaTcp = std::function<std::unique_ptr<EnllacTcp>()>;

// The real link, over QTcpSocket.
std::unique_ptr<EnllacTcp> enllac_real();

} // namespace tcp
