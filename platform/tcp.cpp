/*
 * A TCP link over QTcpSocket whose state is driven by the socket's signals. connectar() only
 * starts the attempt; the outcome shows later in estat(), once events have been dispatched, and
 * received bytes go to rebre(). Writing works only in the connected state.
 */
#include "platform/tcp.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>

namespace tcp {

namespace {

class EnllacQt : public EnllacTcp {
public:
    EnllacQt() : socol_(new QTcpSocket)
    {
        QObject::connect(socol_, &QTcpSocket::connected, socol_, [this] { estat_ = Estat::connectat; });
        QObject::connect(socol_, &QTcpSocket::readyRead, socol_, [this] { rebre(*socol_); });
        QObject::connect(socol_, &QTcpSocket::errorOccurred, socol_, [this](QAbstractSocket::SocketError e) {
            // tancar() sets this state before abort(), so signals raised by our own closing do not
            // turn it into a failure.
            if (estat_ == Estat::tancat)
                return;
            estat_ = e == QAbstractSocket::HostNotFoundError ? Estat::error_host : Estat::fallat;
        });
        QObject::connect(socol_, &QTcpSocket::disconnected, socol_, [this] {
            if (estat_ != Estat::tancat)
                estat_ = Estat::fallat;
        });
    }

    ~EnllacQt() override
    {
        // Cut first: the handlers capture this, and abort() can emit signals.
        socol_->disconnect();
        socol_->abort();
        QCoreApplication::removePostedEvents(socol_, QEvent::MetaCall);
        // The socket may be on the stack of a nested wait (its notification dispatched it).
        if (QCoreApplication::instance())
            socol_->deleteLater();
        else
            delete socol_;
    }

    bool connectar(const QString& host, uint16_t port) override
    {
        // Comes before estat_ is set, since aborting a live connection emits disconnected, which
        // would mark the new attempt as failed.
        socol_->abort();
        descartar_pendent();
        const QString nom = host.trimmed();
        if (nom.isEmpty() || nom.contains(QLatin1Char(' '))) {
            estat_ = Estat::error_host;
            return false;
        }
        estat_ = Estat::connectant;
        socol_->connectToHost(nom, port);
        // True means the attempt is under way, not connected; a failure other than the host name
        // shows only in estat().
        return estat_ != Estat::error_host;
    }

    Estat estat() const override { return estat_; }

    void tancar() override
    {
        estat_ = Estat::tancat;
        socol_->abort();
        descartar_pendent();
    }

    int64_t escriure(std::string_view bytes) override
    {
        if (estat_ != Estat::connectat || socol_->state() != QAbstractSocket::ConnectedState)
            return -1;
        const qint64 n = socol_->write(bytes.data(), static_cast<qint64>(bytes.size()));
        if (n < 0)
            return -1;
        // Sends what the system takes now without waiting; n counts bytes accepted by the socket,
        // not bytes delivered.
        socol_->flush();
        return n;
    }

private:
    QTcpSocket* socol_;
    Estat estat_ = Estat::tancat;
};

} // namespace

std::unique_ptr<EnllacTcp> enllac_real() { return std::make_unique<EnllacQt>(); }

} // namespace tcp
