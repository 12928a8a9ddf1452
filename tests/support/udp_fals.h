#pragma once
// A recording UDP link: every bind, send and close is logged as text (a link that is not bound sends nothing),
// binding fails for the ports the test names, and the test hands datagrams to the receiver as the network would.
#include "platform/udp.h"

#include <set>
#include <string>
#include <vector>

class EnllacUdpFals : public udp::EnllacUdp {
public:
    explicit EnllacUdpFals(std::vector<std::string>& registre) : registre_(registre) {}

    std::set<uint16_t> ports_ocupats; // binding them fails

    udp::ResultatLligar lligar(const QHostAddress& adreca, uint16_t port, const QHostAddress&) override
    {
        registre_.push_back("lligar " + adreca.toString().toStdString() + ":" + std::to_string(port));
        if (ports_ocupats.count(port))
            return udp::ResultatLligar::port_ocupat;
        obert_ = true;
        return udp::ResultatLligar::lligat;
    }
    bool enviar(std::string_view dades, const QHostAddress& desti, uint16_t port) override
    {
        if (!obert_)
            return false;
        registre_.push_back("enviar " + desti.toString().toStdString() + ":" + std::to_string(port) + " " +
                            std::string(dades));
        return true;
    }
    void tancar() override
    {
        registre_.push_back("tancar");
        obert_ = false;
    }
    bool obert() const override { return obert_; }
    std::string error_sistema() const override { return {}; }

    // A datagram from the network.
    void arribar(const std::string& dades, const QString& origen, uint16_t port = 2345)
    {
        lliurar({dades, QHostAddress(origen), port});
    }

private:
    std::vector<std::string>& registre_;
    bool obert_ = false;
};
