// The real UDP link on loopback: bytes kept whole, every datagram delivered in order even to a receiver that
// waits, a port held by another socket, a link dropped inside its own receiver, and the address tests.
#include "platform/udp.h"

#include "platform/espera.h"
#include "support/espera_carrega.h"
#include "support/port_lliure.h"

#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

namespace {

const QHostAddress local(QStringLiteral("127.0.0.1"));

} // namespace

TEST(Udp, BytesSencersIEnOrdre)
{
    const uint16_t p = port_lliure();
    ASSERT_NE(p, 0);
    auto a = udp::enllac_real();
    std::vector<udp::Datagrama> rebuts;
    bool esperant = false;
    a->posar_receptor([&](const udp::Datagrama& d) {
        rebuts.push_back(d);
        // The first one waits: the others arrive meanwhile and are still delivered, after it.
        if (rebuts.size() == 1) {
            esperant = true;
            espera::esperar_despatxant(50);
            esperant = false;
        }
        EXPECT_FALSE(esperant && rebuts.size() > 1);
    });
    ASSERT_TRUE(a->lligar(local, p));
    EXPECT_TRUE(a->obert());
    EXPECT_EQ(a->adreca_lligada(), local);
    std::string tots;
    for (int i = 0; i < 256; ++i)
        tots += static_cast<char>(i);
    QUdpSocket b;
    ASSERT_TRUE(b.bind(QHostAddress(QStringLiteral("127.0.0.5")), 0));
    for (const std::string& d : {tots, std::string("dos"), std::string("tres")})
        b.writeDatagram(d.data(), static_cast<qint64>(d.size()), local, p);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rebuts.size() == 3; }, prova::espera_ms(5000)));
    EXPECT_EQ(rebuts[0].dades, tots);
    EXPECT_EQ(rebuts[1].dades, "dos");
    EXPECT_EQ(rebuts[2].dades, "tres");
    EXPECT_EQ(rebuts[0].origen, QHostAddress(QStringLiteral("127.0.0.5")));
    EXPECT_EQ(rebuts[0].port_origen, b.localPort());

    // The link sends too.
    EXPECT_TRUE(a->enviar("resposta", QHostAddress(QStringLiteral("127.0.0.5")), b.localPort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.hasPendingDatagrams(); }, prova::espera_ms(5000)));
    EXPECT_EQ(b.receiveDatagram().data(), QByteArray("resposta"));
    a->tancar();
    EXPECT_FALSE(a->obert());
}

TEST(Udp, PortOcupatIEnllacTretDinsElReceptor)
{
    const uint16_t p = port_lliure();
    ASSERT_NE(p, 0);
    auto a = udp::enllac_real();
    auto b = udp::enllac_real();
    ASSERT_TRUE(a->lligar(QHostAddress::AnyIPv4, p));
    EXPECT_FALSE(b->lligar(QHostAddress::AnyIPv4, p));
    EXPECT_FALSE(b->obert());
    b.reset();

    int rebuts = 0;
    a->posar_receptor([&](const udp::Datagrama&) {
        ++rebuts;
        a.reset(); // dropped inside its own receiver, with more queued
    });
    QUdpSocket s;
    for (int i = 0; i < 3; ++i)
        s.writeDatagram(QByteArray("x"), local, p);
    // Datagrams sent after those to a socket of our own, each once the one before has been read: by then the
    // dropped link has had its turns at the ones queued for it.
    QUdpSocket marca;
    ASSERT_TRUE(marca.bind(local, 0));
    for (int i = 0; i < 2; ++i) {
        QSignalSpy llegible(&marca, &QUdpSocket::readyRead);
        s.writeDatagram(QByteArray("m"), local, marca.localPort());
        ASSERT_TRUE(llegible.wait(prova::espera_ms(5000)));
        while (marca.hasPendingDatagrams())
            (void)marca.receiveDatagram();
    }
    EXPECT_EQ(rebuts, 1);
}

TEST(Udp, AdrecesLocalsIPropies)
{
    EXPECT_TRUE(udp::adreca_local(local));
    EXPECT_TRUE(udp::adreca_local(QHostAddress(QStringLiteral("127.3.4.5"))));
    EXPECT_TRUE(udp::adreca_local(QHostAddress(QStringLiteral("::1"))));
    EXPECT_FALSE(udp::adreca_local(QHostAddress(QStringLiteral("203.0.113.1")))); // a documentation range
    EXPECT_TRUE(udp::adreca_propia(local, QHostAddress(QHostAddress::AnyIPv4)));
    EXPECT_FALSE(udp::adreca_propia(QHostAddress(QStringLiteral("127.0.0.9")), QHostAddress(QHostAddress::AnyIPv4)));
    EXPECT_TRUE(udp::adreca_propia(QHostAddress(QStringLiteral("127.0.0.2")), QHostAddress(QStringLiteral("127.0.0.2"))));
    EXPECT_FALSE(udp::adreca_propia(local, QHostAddress(QStringLiteral("127.0.0.2"))));
}
