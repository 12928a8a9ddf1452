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

// Whether `a` is the limited broadcast or the broadcast address of one of this station's networks (loopback's
// included, which lists no broadcast of its own).
bool es_difusio(const QHostAddress& a)
{
    const quint32 v = a.toIPv4Address();
    if (a.protocol() != QAbstractSocket::IPv4Protocol || v == 0)
        return false;
    if (a == QHostAddress(QHostAddress::Broadcast))
        return true;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            const int prefix = e.prefixLength();
            if (e.ip().protocol() != QAbstractSocket::IPv4Protocol || prefix < 0 || prefix >= 31)
                continue;
            const quint32 xarxa = e.ip().toIPv4Address() & (~quint32{0} << (32 - prefix));
            if ((xarxa | ~(~quint32{0} << (32 - prefix))) == v)
                return true;
        }
    return false;
}

ResultatLligar causa(const QUdpSocket& s)
{
    switch (s.error()) {
    case QAbstractSocket::AddressInUseError: return ResultatLligar::port_ocupat;
    case QAbstractSocket::SocketAccessError: return ResultatLligar::sense_permis;
    case QAbstractSocket::SocketAddressNotAvailableError: return ResultatLligar::adreca_aliena;
    default: return ResultatLligar::altre;
    }
}

class EnllacQt : public EnllacUdp {
public:
    EnllacQt() : socol_(new QUdpSocket), socol_difusio_(new QUdpSocket)
    {
        for (QUdpSocket* s : {socol_, socol_difusio_})
            QObject::connect(s, &QUdpSocket::readyRead, s, [this, s] { llegir(*s); });
    }
    ~EnllacQt() override
    {
        // The sockets may be on the stack of a nested wait: they go later, silent.
        for (QUdpSocket* s : {socol_, socol_difusio_}) {
            s->disconnect();
            s->close();
            s->deleteLater();
        }
    }

    ResultatLligar lligar(const QHostAddress& adreca, uint16_t port, const QHostAddress& difusio) override
    {
        tancar();
        error_.clear();
        // Not shared (no SO_REUSEADDR): see the header.
        if (!socol_->bind(adreca, port, QAbstractSocket::DontShareAddress))
            return fallat(*socol_);
        // A socket bound to one address hears no broadcast: the class's broadcasts come on a second one, bound
        // to the broadcast address itself and shared, as a broadcast is for every station that listens.
        const bool una_adreca =
            adreca != QHostAddress(QHostAddress::AnyIPv4) && adreca != QHostAddress(QHostAddress::Any);
        if (una_adreca && es_difusio(difusio) &&
            !socol_difusio_->bind(difusio, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
            return fallat(*socol_difusio_);
        lligat_ = true;
        return ResultatLligar::lligat;
    }

    bool enviar(std::string_view dades, const QHostAddress& desti, uint16_t port) override
    {
        // An unbound socket would bind itself to a port the system picks, and listen there unseen.
        if (!obert())
            return false;
        const qint64 n =
            socol_->writeDatagram(dades.data(), static_cast<qint64>(dades.size()), desti, static_cast<quint16>(port));
        return n == static_cast<qint64>(dades.size());
    }

    void tancar() override
    {
        socol_->close();
        socol_difusio_->close();
        pendents_.clear();
        lligat_ = false;
    }

    bool obert() const override { return lligat_ && socol_->state() == QAbstractSocket::BoundState; }

    std::string error_sistema() const override { return error_; }

private:
    ResultatLligar fallat(QUdpSocket& s)
    {
        error_ = s.errorString().toStdString();
        const ResultatLligar r = causa(s);
        tancar();
        return r;
    }

    void llegir(QUdpSocket& s)
    {
        const bool programat = !pendents_.empty();
        while (s.hasPendingDatagrams()) {
            const QNetworkDatagram d = s.receiveDatagram();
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
    QUdpSocket* socol_difusio_;
    std::shared_ptr<bool> viu_ = std::make_shared<bool>(true);
    bool lligat_ = false;
    std::string error_;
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
