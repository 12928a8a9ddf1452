#pragma once
// The simulated reader behind a TCP server on loopback (127.0.0.1, a free port the system picks): the network
// reader stand-in. One connection at a time; the test can drop it.
#include "support/lector_simulat.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class ServidorLectorSimulat {
public:
    ServidorLectorSimulat()
        : lector([this](const std::string& b) {
              if (!client_)
                  return false;
              client_->write(b.data(), static_cast<qint64>(b.size()));
              client_->flush();
              return true;
          })
    {
        servidor_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&servidor_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = servidor_.nextPendingConnection()) {
                client_ = s;
                ++connexions;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray b = s->readAll();
                    lector.entrada(std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
                });
            }
        });
    }

    uint16_t port() const { return servidor_.serverPort(); }
    bool escoltant() const { return servidor_.isListening(); }
    // The reader drops the connection.
    void tancar_client()
    {
        if (client_)
            client_->abort();
    }

    LectorSimulat lector;
    int connexions = 0;

private:
    QTcpServer servidor_;
    QPointer<QTcpSocket> client_;
};
