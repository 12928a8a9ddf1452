// The real UDP link on loopback: bytes kept whole, every datagram delivered in order even to a receiver that
// waits, a port held by another socket, a link dropped inside its own receiver, and the address tests.
#include "platform/udp.h"

#include "platform/espera.h"
#include "support/espera_carrega.h"
#include "support/port_lliure.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    ASSERT_EQ(a->lligar(local, p, QHostAddress()), udp::ResultatLligar::lligat);
    EXPECT_TRUE(a->obert());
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
    ASSERT_EQ(a->lligar(QHostAddress::AnyIPv4, p, QHostAddress()), udp::ResultatLligar::lligat);
    EXPECT_EQ(b->lligar(QHostAddress::AnyIPv4, p, QHostAddress()), udp::ResultatLligar::port_ocupat);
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

// Links bound to one loopback address each hear the broadcasts to loopback's broadcast address on their port,
// and what is sent to their own address; a port held by another program on every address, or an address this
// station does not have, cannot be bound, and such a link sends nothing (it would listen on a port the system
// picks).
TEST(Udp, DifusioAmbAdrecaIPortsQueNoEsPodenLligar)
{
    const uint16_t p = port_lliure();
    ASSERT_NE(p, 0);
    const QHostAddress difusio(QStringLiteral("127.255.255.255"));
    const QHostAddress a2(QStringLiteral("127.0.0.2")), a3(QStringLiteral("127.0.0.3"));
    auto a = udp::enllac_real();
    auto b = udp::enllac_real();
    std::vector<std::string> rebuts_a, rebuts_b;
    a->posar_receptor([&](const udp::Datagrama& d) { rebuts_a.push_back(d.dades); });
    b->posar_receptor([&](const udp::Datagrama& d) { rebuts_b.push_back(d.dades); });
    ASSERT_EQ(a->lligar(a2, p, difusio), udp::ResultatLligar::lligat);
    ASSERT_EQ(b->lligar(a3, p, difusio), udp::ResultatLligar::lligat);
    QUdpSocket altre;
    ASSERT_TRUE(altre.bind(QHostAddress(QStringLiteral("127.0.0.9")), 0));
    altre.writeDatagram(QByteArray("a tothom"), difusio, p);
    altre.writeDatagram(QByteArray("a la 3"), a3, p);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rebuts_a.size() == 1 && rebuts_b.size() == 2; }, prova::espera_ms(5000)));
    EXPECT_EQ(rebuts_a, std::vector<std::string>{"a tothom"});
    // Two sockets underneath: no order between them.
    std::sort(rebuts_b.begin(), rebuts_b.end());
    EXPECT_EQ(rebuts_b, (std::vector<std::string>{"a la 3", "a tothom"}));
    // What a link bound to one address sends leaves from that address.
    ASSERT_TRUE(a->enviar("de la 2", QHostAddress(QStringLiteral("127.0.0.9")), altre.localPort()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return altre.hasPendingDatagrams(); }, prova::espera_ms(5000)));
    EXPECT_EQ(altre.receiveDatagram().senderAddress(), a2);
    a->tancar();
    b->tancar();

    const uint16_t q = port_lliure();
    ASSERT_NE(q, 0);
    QUdpSocket ocupa;
    ASSERT_TRUE(ocupa.bind(QHostAddress::AnyIPv4, q));
    const struct {
        QHostAddress adreca;
        uint16_t port;
        udp::ResultatLligar esperat;
    } casos[] = {
        {QHostAddress(QHostAddress::AnyIPv4), q, udp::ResultatLligar::port_ocupat},
        {a2, q, udp::ResultatLligar::port_ocupat},
        {QHostAddress(QStringLiteral("203.0.113.5")), p, udp::ResultatLligar::adreca_aliena}, // documentation range
    };
    for (const auto& c : casos) {
        auto l = udp::enllac_real();
        EXPECT_EQ(l->lligar(c.adreca, c.port, difusio), c.esperat) << c.adreca.toString().toStdString();
        EXPECT_FALSE(l->obert());
        EXPECT_FALSE(l->enviar("res", QHostAddress(QStringLiteral("127.0.0.9")), altre.localPort()));
    }
    // Nothing reached anyone: the marker sent last is the first datagram there.
    QUdpSocket marca;
    marca.writeDatagram(QByteArray("marca"), QHostAddress(QStringLiteral("127.0.0.9")), altre.localPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return altre.hasPendingDatagrams(); }, prova::espera_ms(5000)));
    EXPECT_EQ(altre.receiveDatagram().data(), QByteArray("marca"));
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
