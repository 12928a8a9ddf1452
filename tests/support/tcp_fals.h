#pragma once
// A recording TCP link: every call is logged (with its argument), the test decides how a connection attempt
// ends, and hands bytes to the receiver as the peer would.
#include "platform/tcp.h"

#include <memory>
#include <string>
#include <vector>

class EnllacTcpFals : public tcp::EnllacTcp {
public:
    explicit EnllacTcpFals(std::vector<std::string>& registre) : registre_(registre) {}

    // How the next connection attempt ends: connectat at once, or left connectant (silence), fallat, error_host.
    Estat resposta = Estat::connectat;
    bool falla_escriure = false;
    std::string escrit; // every byte written, in order

    bool connectar(const QString& host, uint16_t port) override
    {
        registre_.push_back("connectar " + host.toStdString() + ":" + std::to_string(port));
        estat_ = resposta;
        return estat_ != Estat::error_host;
    }
    Estat estat() const override { return estat_; }
    void tancar() override
    {
        registre_.push_back("tancar");
        estat_ = Estat::tancat;
    }
    int64_t escriure(std::string_view bytes) override
    {
        registre_.push_back("escriure " + std::to_string(bytes.size()));
        if (estat_ != Estat::connectat || falla_escriure)
            return -1;
        escrit.append(bytes);
        return static_cast<int64_t>(bytes.size());
    }

    // The peer accepts late, or goes away.
    void posar_estat(Estat e) { estat_ = e; }
    // The peer sends these bytes.
    void rebre(const std::string& bytes) { lliurar(bytes); }

private:
    std::vector<std::string>& registre_;
    Estat estat_ = Estat::tancat;
};

// A factory that makes recording links and keeps a pointer to each (the owner holds the link itself).
struct FabricaTcpFalsa {
    std::vector<std::string> registre;
    std::vector<EnllacTcpFals*> fets;
    tcp::EnllacTcp::Estat resposta = tcp::EnllacTcp::Estat::connectat;

    tcp::FabricaTcp fabrica()
    {
        return [this] {
            auto e = std::make_unique<EnllacTcpFals>(registre);
            e->resposta = resposta;
            fets.push_back(e.get());
            return std::unique_ptr<tcp::EnllacTcp>(std::move(e));
        };
    }
};
