#include "platform/udp.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

#include <deque>
#include <memory>

namespace udp {

namespace {

// Deliveries are bounded: a flood is dropped rather than kept.
constexpr std::size_t maxim_pendents = 1024;

class EnllacQt : public EnllacUdp {
public:
    EnllacQt() : socol_(new QUdpSocket)
    {
        QObject::connect(socol_, &QUdpSocket::readyRead, socol_, [this] { llegir(); });
    }
    ~EnllacQt() override
    {
        // The socket may be on the stack of a nested wait: it goes later, silent.
        socol_->disconnect();
        socol_->close();
        socol_->deleteLater();
    }

    bool lligar(const QHostAddress& adreca, uint16_t port) override
    {
        if (socol_->state() != QAbstractSocket::UnconnectedState)
            socol_->close();
        pendents_.clear();
        lligat_ = socol_->bind(adreca, port, QAbstractSocket::DefaultForPlatform);
        return lligat_;
    }

    bool enviar(std::string_view dades, const QHostAddress& desti, uint16_t port) override
    {
        const qint64 n =
            socol_->writeDatagram(dades.data(), static_cast<qint64>(dades.size()), desti, static_cast<quint16>(port));
        return n == static_cast<qint64>(dades.size());
    }

    void tancar() override
    {
        socol_->close();
        pendents_.clear();
        lligat_ = false;
    }

    bool obert() const override { return lligat_ && socol_->state() == QAbstractSocket::BoundState; }

    QHostAddress adreca_lligada() const override { return obert() ? socol_->localAddress() : QHostAddress(); }

private:
    void llegir()
    {
        const bool programat = !pendents_.empty();
        while (socol_->hasPendingDatagrams()) {
            const QNetworkDatagram d = socol_->receiveDatagram();
            if (!d.isValid() || pendents_.size() >= maxim_pendents)
                continue;
            const QByteArray b = d.data();
            pendents_.push_back({std::string(b.constData(), static_cast<std::size_t>(b.size())), d.senderAddress(),
                                 static_cast<uint16_t>(d.senderPort())});
        }
        if (programat || pendents_.empty())
            return;
        // The link may be gone (its socket only deleted later) by the time the call runs.
        QMetaObject::invokeMethod(
            socol_,
            [this, viu = std::weak_ptr<bool>(viu_)] {
                if (!viu.expired())
                    lliurar_pendents();
            },
            Qt::QueuedConnection);
    }

    void lliurar_pendents()
    {
        const std::weak_ptr<bool> viu = viu_;
        while (!viu.expired() && !pendents_.empty()) {
            const Datagrama d = std::move(pendents_.front());
            pendents_.pop_front();
            lliurar(d);
        }
    }

    QUdpSocket* socol_;
    std::shared_ptr<bool> viu_ = std::make_shared<bool>(true);
    bool lligat_ = false;
    std::deque<Datagrama> pendents_;
};

} // namespace

std::unique_ptr<EnllacUdp> enllac_real() { return std::make_unique<EnllacQt>(); }

bool adreca_propia(const QHostAddress& adreca, const QHostAddress& lligada)
{
    if (!lligada.isNull() && lligada != QHostAddress(QHostAddress::AnyIPv4) &&
        lligada != QHostAddress(QHostAddress::Any) && lligada != QHostAddress(QHostAddress::AnyIPv6))
        return adreca.isEqual(lligada, QHostAddress::TolerantConversion);
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (adreca.isEqual(a, QHostAddress::TolerantConversion))
            return true;
    return false;
}

bool adreca_local(const QHostAddress& adreca)
{
    if (adreca.isLoopback())
        return true;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.prefixLength() >= 0 && adreca.isInSubnet(e.ip(), e.prefixLength()))
                return true;
    return false;
}

} // namespace udp
