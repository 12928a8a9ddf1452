// The TCP link against a real server on loopback.
#include "platform/tcp.h"
#include "support/espera_carrega.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

using Estat = tcp::EnllacTcp::Estat;

TEST(EnllacTcp, ConnectaIPassaTotsElsBytes)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
    QPointer<QTcpSocket> client;
    QByteArray rebut_servidor;
    QObject::connect(&servidor, &QTcpServer::newConnection, [&] {
        client = servidor.nextPendingConnection();
        QObject::connect(client, &QTcpSocket::readyRead, [&] { rebut_servidor += client->readAll(); });
    });
    auto e = tcp::enllac_real();
    std::string rebut;
    e->posar_receptor([&](const std::string& b) { rebut += b; });
    EXPECT_EQ(e->escriure("x"), -1);
    ASSERT_TRUE(e->connectar(QStringLiteral("127.0.0.1"), servidor.serverPort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e->estat() == Estat::connectat; }, prova::espera_ms(3000)));

    std::string tots;
    for (int i = 0; i < 256; ++i)
        tots += static_cast<char>(i);
    EXPECT_EQ(e->escriure(tots), 256);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rebut_servidor.size() == 256; }, prova::espera_ms(3000)));
    EXPECT_EQ(rebut_servidor.toStdString(), tots);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client; }, prova::espera_ms(1000)));
    client->write(QByteArray(tots.data(), 256));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rebut.size() == 256; }, prova::espera_ms(3000)));
    EXPECT_EQ(rebut, tots);

    // The peer goes: writes fail from then on.
    client->abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e->estat() == Estat::fallat; }, prova::espera_ms(3000)));
    EXPECT_EQ(e->escriure("x"), -1);
    e->tancar();
    EXPECT_EQ(e->estat(), Estat::tancat);
}

TEST(EnllacTcp, RefusatIHostBuit)
{
    uint16_t port = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        port = s.serverPort();
    }
    auto e = tcp::enllac_real();
    ASSERT_TRUE(e->connectar(QStringLiteral("127.0.0.1"), port));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e->estat() != Estat::connectant; }, prova::espera_ms(3000)));
    EXPECT_EQ(e->estat(), Estat::fallat);
    EXPECT_FALSE(e->connectar(QString(), 1001));
    EXPECT_EQ(e->estat(), Estat::error_host);
    EXPECT_FALSE(e->connectar(QStringLiteral("  "), 1001));
    EXPECT_EQ(e->estat(), Estat::error_host);
}

} // namespace
