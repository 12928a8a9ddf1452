// Answers that come as device events: the serial card reader (a simulated reader on a pseudo-terminal, on the real
// main window) and network play (decisions over a recording output, and two stations on loopback).
#include "form1_prova.h"

#include "core/ajustos.h"
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/reproduir.h"
#include "devices/lector_rfid.h"
#include "devices/trames_rfid.h"
#include "devices/xarxa.h"
#include "platform/ini.h"
#include "player/esdeveniments.h"
#include "player/respostes_dispositius.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/finestra_exercici_gravada.h"
#include "support/lector_simulat.h"
#include "support/pseudoterminal.h"
#include "support/port_lliure.h"
#include "support/espera_carrega.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <QTest>
#include <gmock/gmock.h>
#include <QUdpSocket>

using ::testing::ElementsAre;

namespace {

struct Banc {
    Model m;
    EstatTorn t;
    NivellsSo n;
    ContextAvaluacio c{m, t, n};
    Banc()
    {
        m.items.assign(4, ItemExercici{});
        m.so_be = "be.wav";
    }
};

} // namespace

// A client makes the server's item the current one and logs the new stimulus, then presents it; the server
// ignores it.
TEST(RespostesXarxa, EstimulDelServidor)
{
    Banc b;
    EXPECT_TRUE(estimul_servidor(b.c, 2, 1));
    EXPECT_EQ(b.t.execucio.item_actual, 2);
    EXPECT_EQ(b.t.variant_actual, 1);
    EXPECT_NE(b.t.informe_detall.find("|************ NOU ESTIMUL ************"), std::string::npos);
    EXPECT_EQ(b.t.informe_detall.substr(0, 2), "\r\n");

    Banc s;
    s.t.xarxa.servidor_xarxa = -1;
    EXPECT_FALSE(estimul_servidor(s.c, 2, 1));
    EXPECT_EQ(s.t.execucio.item_actual, 0);
    EXPECT_TRUE(s.t.informe_detall.empty());
}

// The server counts another station's right answer among its wrong ones; the decision is the good sound and
// reaction with that station's name as the device, then going on; a client ignores it.
TEST(RespostesXarxa, BeDUnaAltraEstacio)
{
    Banc b;
    b.t.xarxa.servidor_xarxa = -1;
    b.t.execucio.item_actual = 3;
    b.t.flag_estimular = -1;
    EXPECT_EQ(be_xarxa(b.c, "anna"), (Resposta{Reaccio::encert, 3, {}, false, "be.wav", true}));
    EXPECT_EQ(b.t.informe.n_mal, 1);
    EXPECT_EQ(b.t.informe.n_be, 0);
    EXPECT_EQ(b.t.informe.dispositiu, "anna");
    EXPECT_EQ(b.t.flag_estimular, 0);

    Banc c;
    EXPECT_EQ(be_xarxa(c.c, "anna"), Resposta{});
    EXPECT_EQ(c.t.informe.n_mal, 0);
}

namespace {

constexpr int port_lector = 7;

// The real main window with the program's serial reader on a pseudo-terminal played by the simulated reader.
class AmbRellotge : public Form1Prova {
protected:
    // The run's clock moves on, so that the reactions' waits end.
    void en_marxa()
    {
        rellotge = std::make_unique<QTimer>();
        QObject::connect(rellotge.get(), &QTimer::timeout, [this] { ara += 0.5; });
        rellotge->start(2);
    }
    void TearDown() override
    {
        rellotge.reset();
        Form1Prova::TearDown();
    }
    std::unique_ptr<QTimer> rellotge;
};

class LectorSerie : public AmbRellotge {
protected:
    void SetUp() override
    {
        AmbRellotge::SetUp();
        ajustos_rfid() = AjustosRfid{};
        ASSERT_TRUE(pty.valid());
        ASSERT_TRUE(ini::escriure(fitxer_ajustos(), "ports", "COM" + std::to_string(port_lector), pty.cami()));
        dispositius.instal_lar(
            std::make_unique<LectorRfidSerie>(dispositius, dispositius.dispositius().codi_targeta, ajustos_rfid()));
    }
    void TearDown() override
    {
        dispositius.tancar_lector_rfid();
        AmbRellotge::TearDown();
        ajustos_rfid() = AjustosRfid{};
    }
    Form1& en_joc(int actual)
    {
        Form1& w = jugador();
        m.items.assign(3, ItemExercici{});
        estat_execucio().item_actual = static_cast<int16_t>(actual);
        m.fitxer_actual = "/exercicis/prova.qbl";
        w.menus().mostrar_menus(false);
        EXPECT_EQ(dispositius.obrir_lector_rfid(std::to_string(port_lector), "9600,n,8,1"), 0);
        en_marxa();
        return w;
    }
    // The card the reader reports with this UID, as the card table names it.
    std::string codi(const std::string& uid)
    {
        lector.uid = uid;
        return rfid::TextoAHex(lector.trama_targeta());
    }
    InformeTorn& informe() { return f->respostes().torn().informe; }
    // What the reader sent has reached the program's handler: it waits in the port (the program reads only while
    // events are dispatched, so the blocking look sees it first), the program takes all of it, and its link hands
    // it on at the next turn of the loop.
    void llegit_pel_programa()
    {
        pollfd p{pty.esclau(), POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, prova::espera_ms(5000)), 1) << "the reader's bytes never reached the port";
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                int n = 0;
                return ::ioctl(pty.esclau(), FIONREAD, &n) == 0 && n == 0;
            },
            prova::espera_ms(5000)));
        QCoreApplication::sendPostedEvents();
    }
    // The good reactions' lines, in the run log's order.
    std::vector<std::string> reaccions_be() const
    {
        const std::string& d = f->respostes().torn().informe_detall;
        std::vector<std::string> r;
        for (size_t p = d.find("| BE "); p != std::string::npos; p = d.find("| BE ", p + 1)) {
            const size_t inici = p + 5;
            const size_t fi = d.find("\r\n", inici);
            r.push_back(d.substr(inici, fi == std::string::npos ? std::string::npos : fi - inici));
        }
        return r;
    }

    Pseudoterminal pty;
    LectorSimulat lector{pty};
};

} // namespace

// Cards laid on the reader reach the player as answers: right and wrong with a current item, and tried on every
// item without one.
TEST_F(LectorSerie, TargetesComARespostes)
{
    Form1& w = en_joc(1);
    const std::string bona = codi(std::string("\x04\xC1\x5E\x22", 4));
    const std::string dolenta = codi(std::string("\x04\x00\x11\x22", 4));
    const std::string segona = codi(std::string("\x04\x99\x88\x77", 4));
    m.targetes_rfid = "#" + bona + "=5#" + dolenta + "=6#" + segona + "=7#";
    m.items[1].targetes = "I05";
    m.items[2].targetes = "I07";

    lector.uid = std::string("\x04\xC1\x5E\x22", 4);
    lector.posar_targeta();
    ASSERT_TRUE(QTest::qWaitFor([&] { return informe().n_respostes == 1; }, prova::espera_ms(5000)));
    EXPECT_EQ(informe().n_be, 1);
    EXPECT_EQ(informe().dispositiu, "RFID");
    EXPECT_TRUE(dispositius.dispositius().codi_targeta.empty());

    estat_execucio().item_actual = 1;
    lector.uid = std::string("\x04\x00\x11\x22", 4);
    lector.posar_targeta();
    ASSERT_TRUE(QTest::qWaitFor([&] { return informe().n_respostes == 2; }, prova::espera_ms(5000)));
    EXPECT_EQ(informe().n_be, 1);

    // No current item: every item is tried, the second answers.
    estat_execucio().item_actual = 0;
    lector.uid = std::string("\x04\x99\x88\x77", 4);
    lector.posar_targeta();
    ASSERT_TRUE(QTest::qWaitFor([&] { return informe().n_respostes == 3; }, prova::espera_ms(5000)));
    EXPECT_EQ(informe().n_be, 2);
    EXPECT_EQ(informe().dispositiu, "rfid");
    (void)w;
}

// Two cards in one delivery are both judged, in their order; bytes while the link is not serial are dropped, and
// a broken frame is no card.
TEST_F(LectorSerie, DuesTargetesIEnllacNoSerie)
{
    // No current item: each card is tried on every item, and the item expecting it reacts with its own picture.
    en_joc(0);
    const std::string t1 = codi(std::string("\x04\xC1\x5E\x22", 4));
    const std::string trama1 = lector.trama_targeta();
    const std::string t2 = codi(std::string("\x04\x00\x11\x22", 4));
    m.targetes_rfid = "#" + t1 + "=1#" + t2 + "=2#";
    m.items[1].targetes = "I01";
    m.items[1].reaccions_be = "1\xBB" "u.bmp";
    m.items[2].targetes = "I02";
    m.items[2].reaccions_be = "1\xBB" "d.bmp";
    lector.soroll(trama1 + lector.trama_targeta());
    ASSERT_TRUE(QTest::qWaitFor([&] { return informe().n_respostes == 2; }, prova::espera_ms(5000)));
    EXPECT_EQ(informe().n_be, 2);
    EXPECT_EQ(reaccions_be(), (std::vector<std::string>{"u.bmp", "d.bmp"}));

    dispositius.estat().estat_lector_rfid = 2;
    lector.posar_targeta();
    ASSERT_NO_FATAL_FAILURE(llegit_pel_programa());
    EXPECT_EQ(informe().n_respostes, 2);
    EXPECT_TRUE(dispositius.dispositius().codi_targeta.empty());
    dispositius.estat().estat_lector_rfid = 1;

    lector.corrompre = 1;
    lector.posar_targeta();
    ASSERT_NO_FATAL_FAILURE(llegit_pel_programa());
    EXPECT_EQ(informe().n_respostes, 2);
}

// A card that is the home action takes the run to the home exercise, and is used up there: the home exercise
// starts and waits for its own answer, without judging the card that brought it.
TEST_F(LectorSerie, LaTargetaQueEncadenaEsGasta)
{
    Model casa;
    nou_exercici(casa, prova::cap_finestra(), prova::cap_dispositiu());
    amb_estimul(casa, 1);
    casa.items[1].targetes = "I07";
    casa.items[1].temps_mal = 0; // a wrong answer's reaction must not wait on the test's clock
    casa.zones[0].dreta = 1024;
    casa.zones[0].baix = 768;
    const std::string cami_casa = cami("casa.qbl").toStdString();
    ASSERT_TRUE(desar_qbl(casa, prova::cap_finestra(), prova::cap_servei(), cami_casa, carpeta_treball()));

    en_joc(1);
    const std::string uid("\x04\xC1\x5E\x22", 4);
    m.targetes_rfid = "#" + codi(uid) + "=5#";
    m.items[1].targetes = "I07";
    m.home_accio = "I05";
    m.home_fitxer = cami_casa;
    lector.uid = uid;
    lector.posar_targeta();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m.fitxer_actual == cami_casa && estimuls() >= 1; }, prova::espera_ms(10000)))
        << m.fitxer_actual;
    // The wait above looks only between turns of the event loop: the reader's handler that chained has returned.
    // Whatever it left for later is run too.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(m.fitxer_actual, cami_casa);
    EXPECT_EQ(informe().n_respostes, 0);
    EXPECT_EQ(informe().n_mal, 0);
    EXPECT_EQ(estat_execucio().item_actual, 1);
    EXPECT_TRUE(dispositius.dispositius().codi_targeta.empty());
}

// With no reader connected the window's handler does nothing.
TEST_F(LectorSerie, SenseLector)
{
    Form1& w = jugador();
    dispositius.instal_lar(std::unique_ptr<LectorRfid>());
    w.respostes().bytes_lector_rfid(lector.trama_targeta());
    EXPECT_TRUE(dispositius.dispositius().codi_targeta.empty());
    EXPECT_EQ(informe().n_respostes, 0);
}

namespace {

class XarxaForm1 : public AmbRellotge {};

} // namespace

// The real main window as a client on loopback: the server's stimulus is presented; an out-of-range one and one
// from a station that is not the server are ignored.
TEST_F(XarxaForm1, ElClientPresentaLEstimulDelServidor)
{
    const uint16_t p = port_lliure();
    ASSERT_NE(p, 0);
    const std::string ini = fitxer_ajustos();
    ASSERT_TRUE(ini::escriure(ini, "xarxa", "nom", "anna"));
    ASSERT_TRUE(ini::escriure(ini, "xarxa", "difusio", "127.0.0.2"));
    ASSERT_TRUE(ini::escriure(ini, "xarxa", "adreca", "127.0.0.3"));
    ASSERT_TRUE(ini::escriure(ini, "xarxa", "port", std::to_string(p)));
    auto company = std::make_unique<CompanyXarxaUdp>(dispositius, m, ini, caixes);
    xarxa::Estacio& client = company->estacio();
    dispositius.instal_lar(std::move(company));
    Form1& w = jugador();
    en_marxa();
    EXPECT_EQ(dispositius.estat().nom_xarxa, "anna");
    m.items.assign(4, ItemExercici{});
    m.items[2].estimuls = "1\xBB" "hola";
    m.items[3].estimuls = "1\xBB" "adeu";

    std::string nom_servidor = "Servidor";
    int16_t servidor = -1;
    xarxa::Estacio srv(nom_servidor, servidor, [](int16_t, int16_t) { return true; });
    xarxa::Transport t;
    t.adreca = QHostAddress(QStringLiteral("127.0.0.2"));
    t.difusio = QHostAddress(QStringLiteral("127.0.0.3"));
    t.port = p;
    srv.posar_transport(t);
    srv.connectar("Servidor");
    dispositius.xarxa().connectar_xarxa("anna");
    ASSERT_TRUE(QTest::qWaitFor([&] { return srv.estacions().usuaris.size() == 1; }, prova::espera_ms(5000)));
    // The client has heard the server's answer to its announcement.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !client.estacions().usuaris.empty(); }, prova::espera_ms(5000)));

    gravador_mci.media_obert() = "v.wav";
    srv.enviar("SERVIDOR|Estimul|2|1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return estat_execucio().item_actual == 2; }, prova::espera_ms(5000)));
    EXPECT_EQ(f->respostes().torn().variant_actual, 1);
    // The medium left open is closed before the stimulus.
    ASSERT_FALSE(gravador_mci.ordres.empty());
    EXPECT_EQ(gravador_mci.ordres[0], "close v.wav");
    EXPECT_EQ(medis().at(0), "");
    EXPECT_NE(f->respostes().torn().informe_detall.find("NOU ESTIMUL"), std::string::npos);

    QUdpSocket intrus;
    ASSERT_TRUE(intrus.bind(QHostAddress(QStringLiteral("127.0.0.7")), 0));
    intrus.writeDatagram(QByteArray("Userfals"), QHostAddress(QStringLiteral("127.0.0.3")), p);
    intrus.writeDatagram(QByteArray("MensSERVIDOR|Estimul|3|1"), QHostAddress(QStringLiteral("127.0.0.3")), p);
    srv.enviar("SERVIDOR|Estimul|99|1");
    srv.enviar("SERVIDOR|Estimul|2|2");
    // The server's next stimulus, sent after them, comes after them: once it is presented the ones before have
    // been read, and none of them was presented.
    srv.enviar("SERVIDOR|Estimul|3|1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return estat_execucio().item_actual == 3; }, prova::espera_ms(5000)));
    const std::string& detall = f->respostes().torn().informe_detall;
    std::size_t presentats = 0;
    for (std::size_t p = detall.find("NOU ESTIMUL"); p != std::string::npos; p = detall.find("NOU ESTIMUL", p + 1))
        ++presentats;
    EXPECT_EQ(presentats, 2u);
    EXPECT_EQ(f->respostes().torn().variant_actual, 1);

    dispositius.xarxa().desconnectar_xarxa("anna");
    srv.desconnectar("Servidor");
    (void)w;
}

// The real main window as the server: a client's right answer is counted with the client's name as the device.
TEST_F(XarxaForm1, ElServidorComptaLEncertDelClient)
{
    const uint16_t p = port_lliure();
    ASSERT_NE(p, 0);
    const std::string ini = fitxer_ajustos();
    ASSERT_TRUE(ini::escriure(ini, "xarxa", "nom", "Servidor"));
    ASSERT_TRUE(ini::escriure(ini, "xarxa", "servidor", "1"));
    ASSERT_TRUE(ini::escriure(ini, "xarxa", "difusio", "127.0.0.3"));
    ASSERT_TRUE(ini::escriure(ini, "xarxa", "adreca", "127.0.0.2"));
    ASSERT_TRUE(ini::escriure(ini, "xarxa", "port", std::to_string(p)));
    dispositius.instal_lar(std::make_unique<CompanyXarxaUdp>(dispositius, m, ini, caixes));
    Form1& w = jugador();
    en_marxa();
    EXPECT_EQ(dispositius.dispositius().servidor_xarxa, -1);
    m.items.assign(2, ItemExercici{});
    amb_estimul(1);
    estat_execucio().item_actual = 1;
    dispositius.xarxa().connectar_xarxa("Servidor");

    std::string nom_client = "anna";
    int16_t client = 0;
    xarxa::Estacio cli(nom_client, client, [](int16_t, int16_t) { return true; });
    xarxa::Transport t;
    t.adreca = QHostAddress(QStringLiteral("127.0.0.3"));
    t.difusio = QHostAddress(QStringLiteral("127.0.0.2"));
    t.port = p;
    cli.posar_transport(t);
    cli.connectar("anna");
    ASSERT_TRUE(QTest::qWaitFor([&] { return cli.estacions().usuaris.size() == 1; }, prova::espera_ms(5000)));
    cli.enviar("anna|BE");
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->respostes().torn().informe.n_mal == 1; }, prova::espera_ms(5000)));
    EXPECT_EQ(f->respostes().torn().informe.dispositiu, "anna");
    EXPECT_EQ(estimuls(), 1); // the next stimulus

    cli.desconnectar("anna");
    dispositius.xarxa().desconnectar_xarxa("Servidor");
    (void)w;
}
