// The reader window's links on their own, without the window: the serial one on the simulated reader behind a
// pseudo-terminal, the network one on a recorded stand-in; the waits and how the window's closing ends them.
#include "rfid/enllac_lector.h"

#include "core/ajustos.h"
#include "devices/lector_rfid.h"
#include "platform/obridors.h"
#include "rfid/frmkrd13mv2.h"
#include "support/banc_lector.h"
#include "support/caixes_enregistrades.h"
#include "support/espera_carrega.h"
#include "support/programes_gravats.h"
#include "support/tcp_fals.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

namespace {

class EnllacLectorTest : public BancLector {
protected:
    EntornLector entorn()
    {
        EntornLector e{estat, codi_targeta, *protocol, ajustos, obridors, caixes, programes};
        e.fabrica_tcp = xarxa.fabrica();
        return e;
    }

    ObridorsFinestres obridors;
    CaixesEnregistrades caixes;
    programes::ProgramesGravats programes;
    FabricaTcpFalsa xarxa;
};

TEST_F(EnllacLectorTest, ElSerieObreEnviaEsperaITanca)
{
    EntornLector e = entorn();
    EnllacLector l(e);
    // Nothing open: nothing to send or wait for.
    EXPECT_EQ(l.EnviaTrama(0x00, {}), 1);
    EXPECT_EQ(l.SendTrama_EspResp("0000"), "");
    EXPECT_EQ(l.tancar(), 1);
    EXPECT_EQ(l.obrir_com(std::nullopt, "9600,n,8,1"), 255);
    EXPECT_EQ(l.estat(), 0);

    ASSERT_EQ(l.obrir_com(port_lector, "9600,n,8,1"), 0);
    EXPECT_EQ(l.estat(), 1);
    EXPECT_EQ(l.obrir_com(port_lector, "9600,n,8,1"), 1); // one link at a time
    EXPECT_EQ(l.obrir_tcp(QStringLiteral("127.0.0.1")), 1);
    EXPECT_TRUE(xarxa.registre.empty());
    EXPECT_EQ(l.SendTrama_EspResp("0202AABB"), "8202" "0213");
    EXPECT_EQ(l.pols(EnllacLector::sortida_vermell), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.ordres.size() >= 2; }, prova::espera_ms(2000)));
    EXPECT_EQ(sim.ordres.back(), bytes({2, 0x06, 2, 0x01, 0x64, 0x6D, 3}));
    EXPECT_EQ(l.EnviaTrama(0x55, std::string(32, 'x')), 2);

    EXPECT_EQ(l.tancar(), 0);
    EXPECT_EQ(l.estat(), 0);
    EXPECT_EQ(l.EnviaTrama(0x00, {}), 1);
}

TEST_F(EnllacLectorTest, LaXarxaNomesAmbElLectorQueRespon)
{
    ajustos.rfid_port_tcp = 4321;
    EntornLector e = entorn();
    EnllacLector l(e);
    xarxa.resposta = tcp::EnllacTcp::Estat::error_host;
    EXPECT_EQ(l.obrir_tcp(QStringLiteral("lector")), 255);
    xarxa.resposta = tcp::EnllacTcp::Estat::connectat;
    ASSERT_EQ(l.obrir_tcp(QStringLiteral("lector")), 0);
    EXPECT_EQ(l.estat(), 2);
    // A host that cannot be reached is refused at once.
    EXPECT_EQ(xarxa.registre, (std::vector<std::string>{"connectar lector:4321", "connectar lector:4321"}));
    // The answer comes on the socket and goes through the protocol.
    QTimer::singleShot(50, [&] { xarxa.fets.back()->rebre(bytes({0x02, 0x80, 0x00, 0x80, 0x03})); });
    EXPECT_EQ(l.SendTrama_EspResp("0000"), "8000");
    EXPECT_EQ(xarxa.fets.back()->escrit, bytes({0x02, 0x00, 0x00, 0x00, 0x03}));
    EXPECT_EQ(l.tancar(), 0);
    EXPECT_EQ(xarxa.registre.back(), "tancar");
    // A port out of range tries nothing.
    const std::size_t n = xarxa.registre.size();
    ajustos.rfid_port_tcp = 70000;
    EXPECT_EQ(l.obrir_tcp(QStringLiteral("lector")), 255);
    EXPECT_EQ(xarxa.registre.size(), n);
}

TEST_F(EnllacLectorTest, TancarLaFinestraAcabaCadaEspera)
{
    EntornLector e = entorn();
    EnllacLector l(e);
    ASSERT_EQ(l.obrir_com(port_lector, "9600,n,8,1"), 0);
    // A stop request ends a wait without a limit; were it not heard, the window's close (long after, as a guard)
    // would end it instead.
    int16_t atura = 0;
    QTimer::singleShot(100, [&] { atura = -1; });
    bool rescatada = false;
    QTimer guarda;
    guarda.setSingleShot(true);
    QObject::connect(&guarda, &QTimer::timeout, [&] {
        rescatada = true;
        l.tancar_tot();
    });
    guarda.start(prova::espera_ms(10000));
    EXPECT_FALSE(l.esperar([] { return false; }, -1, &atura));
    guarda.stop();
    EXPECT_EQ(atura, -1); // not before it
    ASSERT_FALSE(rescatada) << "the stop request did not end the wait";

    // The window closes while an answer is awaited: the wait ends at once. The reader answers only after the
    // close, so a wait that went on would take that answer.
    sim.silenci = true;
    QTimer resposta;
    resposta.setSingleShot(true);
    QObject::connect(&resposta, &QTimer::timeout, [&] { sim.enviar(0x80, {}); });
    QTimer::singleShot(100, &resposta, [&] {
        l.tancar_tot();
        resposta.start(100);
    });
    EXPECT_EQ(l.SendTrama_EspResp("0000"), "");
    EXPECT_TRUE(l.tancant());
    // And no other wait starts, though the reader answers again: neither handles an event.
    sim.silenci = false;
    const prova::MarcaALaCua marca;
    EXPECT_EQ(l.SendTrama_EspResp("0000"), "");
    EXPECT_FALSE(l.esperar([] { return false; }, 20));
    EXPECT_FALSE(marca.despatxada());
    EXPECT_EQ(l.tancar(), 0);
}

} // namespace
