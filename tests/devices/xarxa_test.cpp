#include "devices/xarxa.h"

#include "core/llistes.h"
#include "core/model.h"
#include "devices/serveis_dispositius.h"
#include "support/caixes_enregistrades.h"
#include "support/receptor_gravat.h"
#include "support/udp_fals.h"
#include "support/espera_carrega.h"
#include "support/port_lliure.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <fstream>

using namespace xarxa;

namespace {

const ValidarEstimul fins_5_2 = [](int16_t item, int16_t variant) {
    return item >= 1 && item <= 5 && variant >= 0 && variant <= 2;
};

} // namespace

// One datagram at a time, as the parser decides it (no sockets).
TEST(MissatgesXarxa, TaulaDeMissatges)
{
    struct Cas {
        const char* nom;
        std::string datagrama;
        std::string origen;
        bool servidor;
        std::string resultat;
        int16_t item, variant;
        std::string dispositiu;
        std::vector<std::string> xat;
    };
    const std::vector<Cas> casos = {
        {"estimul", "MensSERVIDOR|Estimul|3|2", "127.0.10.1", false, estimul_servidor, 3, 2, "",
         {"12:00:00 SERVIDOR|Estimul|3|2"}},
        {"be al servidor", "Mensanna|BE", "127.0.10.2", true, be_xarxa, 0, 0, "anna", {"12:00:00 anna|BE"}},
        {"be a un client", "Mensanna|BE", "127.0.10.2", false, "", 0, 0, "", {"12:00:00 anna|BE"}},
        {"mens en minuscula amb Load", "mensSERVIDOR|Load|c:\\ex\\", "127.0.10.1", false, "", 0, 0, "",
         {"12:00:00 SERVIDOR|Load|c:\\ex\\"}},
        {"linia de xat", "Menspep> hola", "127.0.10.2", false, "", 0, 0, "", {"12:00:00 pep> hola"}},
        {"item fora", "MensSERVIDOR|Estimul|99|1", "127.0.10.1", false, "", 0, 0, "", {}},
        {"variant fora", "MensSERVIDOR|Estimul|2|3", "127.0.10.1", false, "", 0, 0, "", {}},
        {"item no de 16 bits", "MensSERVIDOR|Estimul|65539|1", "127.0.10.1", false, "", 0, 0, "", {}},
        {"item negatiu", "MensSERVIDOR|Estimul|-1|1", "127.0.10.1", false, "", 0, 0, "", {}},
        {"estimul sense numeros", "MensSERVIDOR|Estimul", "127.0.10.1", false, "", 0, 0, "", {}},
        {"estimul d'un altre", "MensSERVIDOR|Estimul|1|1", "127.0.10.2", false, "", 0, 0, "", {}},
        {"estimul al servidor", "MensSERVIDOR|Estimul|1|1", "127.0.10.1", true, "", 0, 0, "",
         {"12:00:00 SERVIDOR|Estimul|1|1"}},
        {"be de qui no s'ha anunciat", "Menspep|BE", "127.0.10.2", true, "", 0, 0, "", {}},
        {"be amb nom d'un altre", "Mensanna|BE", "127.0.10.1", true, "", 0, 0, "", {}},
        {"curt", "Me", "127.0.10.2", false, "", 0, 0, "", {}},
        {"buit", "", "127.0.10.2", false, "", 0, 0, "", {}},
        {"etiqueta desconeguda", "Xxxxhola", "127.0.10.2", false, "", 0, 0, "", {}},
        {"disc", "DisCanna", "127.0.10.2", false, "", 0, 0, "", {"anna ha desconectado."}},
        {"quit", "Quitanna", "127.0.10.2", false, "", 0, 0, "", {"anna ha cerrado la aplicaci\xF3n."}},
    };
    for (const Cas& c : casos) {
        Estacions e;
        e.anunciar("srv", "127.0.10.1");
        e.anunciar("anna", "127.0.10.2");
        // The server is pinned by its first SERVIDOR message.
        rebre_xarxa(e, "MensSERVIDOR|Load|x\\", {"127.0.10.1", false}, false, "12:00:00", fins_5_2);
        ASSERT_EQ(e.servidor_fixat, "127.0.10.1");
        const Rebut r = rebre_xarxa(e, c.datagrama, {c.origen, false}, c.servidor, "12:00:00", fins_5_2);
        EXPECT_EQ(r.esdeveniment.resultat, c.resultat) << c.nom;
        EXPECT_EQ(r.esdeveniment.item, c.item) << c.nom;
        EXPECT_EQ(r.esdeveniment.variant, c.variant) << c.nom;
        EXPECT_EQ(r.esdeveniment.dispositiu, c.dispositiu) << c.nom;
        EXPECT_EQ(r.xat, c.xat) << c.nom;
        EXPECT_FALSE(r.respondre_conc) << c.nom;
    }
}

// SERVIDOR messages: only from an announced station, pinned to the first until disconnecting; a configured
// server address holds over everything.
TEST(MissatgesXarxa, ElServidorEsFixa)
{
    Estacions e;
    const Origen a{"127.0.10.1", false}, b{"127.0.10.2", false};
    EXPECT_EQ(rebre_xarxa(e, "MensSERVIDOR|Estimul|1|1", a, false, "", fins_5_2).esdeveniment.resultat, "");
    EXPECT_TRUE(e.servidor_fixat.empty());
    rebre_xarxa(e, "Usersrv", a, false, "", fins_5_2);
    rebre_xarxa(e, "Userfals", b, false, "", fins_5_2);
    EXPECT_EQ(rebre_xarxa(e, "MensSERVIDOR|Estimul|1|1", a, false, "", fins_5_2).esdeveniment.resultat,
              estimul_servidor);
    EXPECT_EQ(rebre_xarxa(e, "MensSERVIDOR|Estimul|2|1", b, false, "", fins_5_2).esdeveniment.resultat, "");
    e.buidar();
    rebre_xarxa(e, "Userfals", b, false, "", fins_5_2);
    EXPECT_EQ(rebre_xarxa(e, "MensSERVIDOR|Estimul|2|1", b, false, "", fins_5_2).esdeveniment.resultat,
              estimul_servidor);

    Estacions f;
    f.servidor_configurat = "127.0.10.9";
    rebre_xarxa(f, "Userfals", b, false, "", fins_5_2);
    EXPECT_EQ(rebre_xarxa(f, "MensSERVIDOR|Estimul|2|1", b, false, "", fins_5_2).esdeveniment.resultat, "");
    EXPECT_EQ(rebre_xarxa(f, "MensSERVIDOR|Estimul|2|1", {"127.0.10.9", false}, false, "", fins_5_2)
                  .esdeveniment.resultat,
              estimul_servidor);
}

// The user list: one entry per station however often it announces itself, bounded, and a full list answers no
// more; the removal loop stays in bounds and skips the entry after a removal.
TEST(MissatgesXarxa, LlistaDUsuaris)
{
    Estacions e;
    e.maxim = 3;
    EXPECT_TRUE(rebre_xarxa(e, "Useranna", {"127.0.10.2", false}, false, "", fins_5_2).respondre_conc);
    EXPECT_TRUE(rebre_xarxa(e, "Useranna", {"127.0.10.2", false}, false, "", fins_5_2).respondre_conc);
    EXPECT_FALSE(rebre_xarxa(e, "Userjo", {"127.0.10.1", true}, false, "", fins_5_2).respondre_conc);
    rebre_xarxa(e, "Concpep", {"127.0.10.3", false}, false, "", fins_5_2);
    EXPECT_EQ(e.usuaris.size(), 3u);
    const Rebut ple = rebre_xarxa(e, "Userjoan", {"127.0.10.4", false}, false, "", fins_5_2);
    EXPECT_FALSE(ple.respondre_conc);
    EXPECT_EQ(ple.xat, std::vector<std::string>{"Se ha conectado joan"});
    EXPECT_EQ(e.usuaris.size(), 3u);

    Estacions d;
    d.usuaris = {{"a", "1"}, {"a", "2"}, {"b", "3"}, {"a", "4"}};
    d.treure_usuari_xarxa("a");
    EXPECT_EQ(d.usuaris, (std::vector<std::pair<std::string, std::string>>{{"a", "2"}, {"b", "3"}}));
    d.usuaris = {{"a", "1"}, {"a", "2"}};
    d.treure_usuari_xarxa("a");
    EXPECT_EQ(d.usuaris, (std::vector<std::pair<std::string, std::string>>{{"a", "2"}}));
}

TEST(MissatgesXarxa, EstimulsDeLExercici)
{
    Model m;
    m.items.resize(3);
    m.items[1].estimuls = "2\xBB" "a.bmp\xBB" "b.bmp";
    m.items[2].estimuls = "";
    const struct {
        int16_t item, variant;
        bool valid;
    } casos[] = {{1, 0, true}, {1, 2, true}, {1, 3, false}, {2, 0, true}, {2, 1, false},
                 {0, 0, false}, {3, 0, false}, {-1, 0, false}, {1, -1, false}};
    for (const auto& c : casos)
        EXPECT_EQ(estimul_de_l_exercici(m, c.item, c.variant), c.valid) << c.item << "," << c.variant;
}

// [xarxa] from a real settings file: pictures made absolute against the current folder, rows left out empty.
TEST(ConfigXarxa, LlegeixLaSeccio)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const std::string ini = carpeta.filePath(QStringLiteral("quibolet.ini")).toStdString();
    std::ofstream(ini, std::ios::binary) << "[xarxa]\r\nnom=anna\r\nservidor=1\r\nteclat=t.bmp\r\njoystic2=j2.bmp\r\n"
                                            "rfid=/abs/r.bmp\r\nn_jugador=3\r\n1jugador=GRUP1|g1.bmp\r\n"
                                            "3jugador=GRUP3|g3.bmp\r\n2jugador=sense barra\r\n"
                                            "difusio=127.255.255.255\r\nport=4567\r\nadreca=127.0.0.2\r\n"
                                            "servidor_ip=127.0.0.9\r\nmax_usuaris=40\r\n";
    const QString abans = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(carpeta.path()));
    EstatConnexions con;
    EstatDispositius dis;
    Transport t;
    llegir_config_xarxa(ini, con, dis, t);
    QDir::setCurrent(abans);
    const std::string c = QDir(carpeta.path()).canonicalPath().toStdString() + "/";
    EXPECT_EQ(con.nom_xarxa, "anna");
    EXPECT_EQ(dis.servidor_xarxa, -1);
    const ImatgesXarxa& im = con.imatges_xarxa;
    EXPECT_EQ(im.teclat, c + "t.bmp");
    EXPECT_EQ(im.joystic[1], c + "j2.bmp");
    EXPECT_EQ(im.joystic[0], "");
    EXPECT_EQ(im.rfid, "/abs/r.bmp");
    ASSERT_EQ(im.jugadors.size(), 4u);
    EXPECT_EQ(im.jugadors[1], (std::pair<std::string, std::string>{"GRUP1", c + "g1.bmp"}));
    EXPECT_EQ(im.jugadors[2], (std::pair<std::string, std::string>{}));
    EXPECT_EQ(im.jugadors[3], (std::pair<std::string, std::string>{"GRUP3", c + "g3.bmp"}));
    EXPECT_EQ(t.difusio, QHostAddress(QStringLiteral("127.255.255.255")));
    EXPECT_EQ(t.port, 4567);
    EXPECT_EQ(t.adreca, QHostAddress(QStringLiteral("127.0.0.2")));
    EXPECT_EQ(t.servidor, "127.0.0.9");
    EXPECT_EQ(t.maxim_usuaris, 40u);

    // Defaults, and a missing file changes nothing.
    Transport d;
    // The default is the limited broadcast (a default only: nothing is sent here).
    EXPECT_EQ(d.difusio, QHostAddress(QHostAddress::Broadcast));
    EXPECT_EQ(d.port, 2345);
    EXPECT_EQ(d.adreca, QHostAddress(QHostAddress::AnyIPv4));
    llegir_config_xarxa(carpeta.filePath(QStringLiteral("cap.ini")).toStdString(), con, dis, d);
    EXPECT_EQ(con.nom_xarxa, "anna");
    EXPECT_EQ(d.port, 2345);

    // Values that do not parse keep the ones before.
    std::ofstream(ini, std::ios::binary) << "[xarxa]\r\ndifusio=tothom\r\nport=70000\r\nadreca=127.0.0.300\r\n"
                                            "servidor_ip=x\r\nmax_usuaris=0\r\nn_jugador=-4\r\n";
    llegir_config_xarxa(ini, con, dis, d);
    EXPECT_EQ(d.difusio, QHostAddress(QHostAddress::Broadcast));
    EXPECT_EQ(d.port, 2345);
    EXPECT_EQ(d.adreca, QHostAddress(QHostAddress::AnyIPv4));
    EXPECT_EQ(d.servidor, "");
    EXPECT_EQ(d.maxim_usuaris, maxim_usuaris_defecte);
    EXPECT_EQ(con.imatges_xarxa.jugadors.size(), 1u);
}

// The station over a recording link: what it sends and where; datagrams from outside the local networks are
// dropped before anything looks at them.
TEST(EstacioXarxa, EnviaIRebSobreUnEnllacGravat)
{
    std::vector<std::string> registre;
    EnllacUdpFals* enllac = nullptr;
    std::string nom = "anna";
    int16_t servidor = 0;
    Estacio e(nom, servidor, fins_5_2, [&] {
        auto l = std::make_unique<EnllacUdpFals>(registre);
        enllac = l.get();
        return l;
    });
    Transport t;
    t.difusio = QHostAddress(QStringLiteral("127.255.255.255"));
    t.port = 4000;
    e.posar_transport(t);
    std::vector<Rebut> rebuts;
    e.posar_receptor([&](const Rebut& r) { rebuts.push_back(r); });

    e.enviar("perdut"); // not connected: nothing to send with
    e.connectar("anna");
    ASSERT_NE(enllac, nullptr);
    enllac->arribar("Usersrv", QStringLiteral("127.0.0.5"));
    enllac->arribar("MensSERVIDOR|Estimul|2|1", QStringLiteral("127.0.0.5"));
    enllac->arribar("MensSERVIDOR|Estimul|1|1", QStringLiteral("203.0.113.9"));
    e.enviar("anna|BE");
    e.desconnectar("anna");
    e.desconnectar("anna");
    EXPECT_EQ(registre, (std::vector<std::string>{"lligar 0.0.0.0:4000", "enviar 127.255.255.255:4000 Useranna",
                                                  "enviar 127.0.0.5:4000 Concanna",
                                                  "enviar 127.255.255.255:4000 Mensanna|BE",
                                                  "enviar 127.255.255.255:4000 DisCanna", "tancar"}));
    ASSERT_EQ(rebuts.size(), 2u);
    EXPECT_EQ(rebuts[1].esdeveniment.resultat, estimul_servidor);
    EXPECT_EQ(rebuts[1].esdeveniment.item, 2);
}

namespace {

// A station on real loopback sockets, with what it hears.
struct Estacio2 {
    Estacio2(const std::string& n, int16_t s, const QString& lligada, const QString& desti, uint16_t port)
        : nom(n), servidor(s), e(nom, servidor, fins_5_2)
    {
        Transport t;
        t.adreca = QHostAddress(lligada);
        t.difusio = QHostAddress(desti);
        t.port = port;
        e.posar_transport(t);
        e.posar_receptor([this](const Rebut& r) {
            if (!r.esdeveniment.resultat.empty())
                esdeveniments.push_back(r.esdeveniment);
            for (const auto& l : r.xat)
                xat.push_back(l);
        });
    }
    std::vector<std::string> noms()
    {
        std::vector<std::string> v;
        for (const auto& u : e.estacions().usuaris)
            v.push_back(u.first);
        return v;
    }
    std::string nom;
    int16_t servidor;
    Estacio e;
    std::vector<EsdevenimentXarxa> esdeveniments;
    std::vector<std::string> xat;
};

// Sends a chat line from `de` and waits until `a` shows it.
bool mostrada(Estacio2& de, Estacio2& a, const std::string& linia)
{
    de.e.enviar(linia);
    return QTest::qWaitFor([&] { return !a.xat.empty() && a.xat.back().ends_with(" " + linia); },
                           prova::espera_ms(5000));
}

} // namespace

// Two partners on unicast loopback play one exercise: announcements both ways, a stimulus from the server, a
// right answer from the client, spoofed and out-of-range datagrams ignored, and the disconnection.
TEST(EstacioXarxa, DuesEstacionsPerLoopback)
{
    const uint16_t p = port_lliure();
    ASSERT_NE(p, 0);
    Estacio2 srv("Servidor", -1, QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3"), p);
    Estacio2 cli("anna", 0, QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.2"), p);
    srv.e.connectar("Servidor");
    cli.e.connectar("anna");
    ASSERT_TRUE(srv.e.obert());
    ASSERT_TRUE(cli.e.obert());
    // The client's "User" reaches the server, whose "Conc" comes back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return srv.noms().size() == 1 && cli.noms().size() == 1; },
                                prova::espera_ms(5000)));
    EXPECT_EQ(srv.noms(), std::vector<std::string>{"anna"});
    EXPECT_EQ(cli.noms(), std::vector<std::string>{"Servidor"});

    // A third station that announces itself cannot drive the client once the server is pinned, nor count an
    // answer in another's name.
    QUdpSocket intrus;
    ASSERT_TRUE(intrus.bind(QHostAddress(QStringLiteral("127.0.0.7")), 0));
    srv.e.enviar("SERVIDOR|Estimul|3|2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cli.esdeveniments.empty(); }, prova::espera_ms(5000)));
    EXPECT_EQ(cli.esdeveniments[0].resultat, "Estimul_servidor");
    EXPECT_EQ(cli.esdeveniments[0].item, 3);
    EXPECT_EQ(cli.esdeveniments[0].variant, 2);
    intrus.writeDatagram(QByteArray("MensSERVIDOR|Estimul|1|1"), QHostAddress(QStringLiteral("127.0.0.3")), p);
    intrus.writeDatagram(QByteArray("Mensanna|BE"), QHostAddress(QStringLiteral("127.0.0.2")), p);
    srv.e.enviar("SERVIDOR|Estimul|99|1");
    cli.e.enviar("anna|BE");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !srv.esdeveniments.empty(); }, prova::espera_ms(5000)));
    // Each station reads its one socket in order: a chat line sent after the rest, once shown, proves the
    // client has dealt with all that came before it (the server's answer above proves it for the server).
    ASSERT_TRUE(mostrada(srv, cli, "SERVIDOR|fi"));
    ASSERT_EQ(srv.esdeveniments.size(), 1u);
    EXPECT_EQ(srv.esdeveniments[0].resultat, "Be_xarxa");
    EXPECT_EQ(srv.esdeveniments[0].dispositiu, "anna");
    EXPECT_EQ(cli.esdeveniments.size(), 1u);
    EXPECT_EQ(srv.xat.back().substr(8), " anna|BE");

    cli.e.desconnectar("anna");
    EXPECT_FALSE(cli.e.obert());
    ASSERT_TRUE(QTest::qWaitFor([&] { return srv.noms().empty(); }, prova::espera_ms(5000)));
    EXPECT_EQ(srv.xat.back(), "anna ha desconectado.");
    srv.e.desconnectar("Servidor");
}

// Loopback broadcast: a station set up with its own address (adreca) hears its own "User" and another station's
// broadcasts, lists both and answers only the other; a second station with the same settings on the same
// computer cannot bind, and announces nothing, whichever binds first.
TEST(EstacioXarxa, DifusioPerLoopbackIPortOcupat)
{
    const uint16_t p = port_lliure();
    ASSERT_NE(p, 0);
    for (const char* adreca : {"0.0.0.0", "127.0.0.2"}) {
        SCOPED_TRACE(adreca);
        Estacio2 a("joc", 0, QString::fromLatin1(adreca), QStringLiteral("127.255.255.255"), p);
        Estacio2 b("xat", 0, QString::fromLatin1(adreca), QStringLiteral("127.255.255.255"), p);
        ASSERT_EQ(a.e.connectar(a.nom), udp::ResultatLligar::lligat);
        ASSERT_TRUE(QTest::qWaitFor([&] { return a.noms().size() == 1; }, prova::espera_ms(5000)));
        EXPECT_EQ(a.noms(), std::vector<std::string>{"joc"});
        // Another station of the class, on the broadcast address.
        QUdpSocket altra;
        ASSERT_TRUE(altra.bind(QHostAddress(QStringLiteral("127.0.0.7")), 0));
        altra.writeDatagram(QByteArray("Useranna"), QHostAddress(QStringLiteral("127.255.255.255")), p);
        ASSERT_TRUE(QTest::qWaitFor([&] { return a.noms().size() == 2; }, prova::espera_ms(5000)));
        EXPECT_EQ(a.e.estacions().usuaris[1], (std::pair<std::string, std::string>{"anna", "127.0.0.7"}));
        altra.writeDatagram(QByteArray("MensSERVIDOR|Estimul|3|2"), QHostAddress(QStringLiteral("127.255.255.255")), p);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !a.esdeveniments.empty(); }, prova::espera_ms(5000)));
        EXPECT_EQ(a.esdeveniments[0].item, 3);

        EXPECT_EQ(b.e.connectar(b.nom), udp::ResultatLligar::port_ocupat);
        EXPECT_FALSE(b.e.obert());
        // Nothing of b's reached a: the marker sent after is the next datagram there.
        altra.writeDatagram(QByteArray("Mensmarca"), QHostAddress(QStringLiteral("127.255.255.255")), p);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !a.xat.empty() && a.xat.back().ends_with("marca"); }, prova::espera_ms(5000)));
        EXPECT_EQ(a.noms().size(), 2u);
        a.e.desconnectar(a.nom);
        b.e.desconnectar(b.nom);
    }
}

// The play partner hands the checked events to the player through the device service's receiver.
TEST(CompanyXarxaUdp, LliuraAlReceptor)
{
    ServeisDispositius d;
    Model m;
    m.items.resize(3);
    m.items[2].estimuls = "1\xBB" "a.bmp";
    std::vector<std::string> registre;
    EnllacUdpFals* enllac = nullptr;
    QTemporaryDir carpeta_ini;
    const std::string ini = carpeta_ini.filePath(QStringLiteral("quibolet.ini")).toStdString();
    std::ofstream(ini, std::ios::binary) << "[xarxa]\r\ndifusio=127.255.255.255\r\n";
    CaixesEnregistrades caixes;
    auto company = std::make_unique<CompanyXarxaUdp>(d, m, ini, caixes, [&] {
        auto l = std::make_unique<EnllacUdpFals>(registre);
        enllac = l.get();
        return l;
    });
    CompanyXarxaUdp& c = *company;
    d.instal_lar(std::move(company));
    ReceptorGravat receptor;
    d.posar_receptor(&receptor);
    d.xarxa().llegir_config_xarxa();
    d.xarxa().connectar_xarxa("anna");
    ASSERT_NE(enllac, nullptr);
    EXPECT_EQ(registre.at(1), "enviar 127.255.255.255:2345 Useranna");
    enllac->arribar("Usersrv", QStringLiteral("127.0.0.5"));
    enllac->arribar("MensSERVIDOR|Estimul|2|2", QStringLiteral("127.0.0.5"));
    enllac->arribar("MensSERVIDOR|Estimul|2|1", QStringLiteral("127.0.0.5"));
    enllac->arribar("MensSERVIDOR|Load|c:\\", QStringLiteral("127.0.0.5"));
    ASSERT_EQ(receptor.xarxa.size(), 1u);
    EXPECT_EQ(receptor.xarxa[0].item, 2);
    EXPECT_EQ(receptor.xarxa[0].variant, 1);
    EXPECT_EQ(c.estacio().estacions().servidor_fixat, "127.0.0.5");
    d.posar_receptor(nullptr);
}

// A port another program holds, or an address this station does not have: the partner says so once in a box
// that names the port and why, plays without the network (it sends nothing, listens nowhere), and a later
// connection that works is not told.
TEST(CompanyXarxaUdp, PortQueNoEsPotLligar)
{
    const uint16_t p = port_lliure();
    ASSERT_NE(p, 0);
    QUdpSocket ocupa;
    ASSERT_TRUE(ocupa.bind(QHostAddress::AnyIPv4, p));
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const std::string ini = carpeta.filePath(QStringLiteral("quibolet.ini")).toStdString();
    const struct {
        const char* adreca;
        const char* per_que;
    } casos[] = {{"", "ja l'ocupa un altre programa o una altra finestra"},
                 {"203.0.113.5", "no t\xE9 l'adre\xE7" "a 203.0.113.5"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.adreca);
        std::ofstream(ini, std::ios::binary) << "[xarxa]\r\nnom=anna\r\nadreca=" << c.adreca
                                             << "\r\ndifusio=127.255.255.255\r\nport=" << p << "\r\n";
        ServeisDispositius d;
        Model m;
        CaixesEnregistrades caixes;
        auto company = std::make_unique<CompanyXarxaUdp>(d, m, ini, caixes);
        CompanyXarxaUdp& cx = *company;
        d.instal_lar(std::move(company));
        d.xarxa().llegir_config_xarxa();
        d.xarxa().connectar_xarxa("anna");
        EXPECT_FALSE(cx.estacio().obert());
        ASSERT_EQ(caixes.mostrades.size(), 1u);
        const std::string& text = caixes.mostrades[0].text;
        EXPECT_NE(text.find("port " + std::to_string(p)), std::string::npos) << text;
        EXPECT_NE(text.find(c.per_que), std::string::npos) << text;
        d.xarxa().enviar_xarxa("anna|BE");
        d.xarxa().desconnectar_xarxa("anna");
        d.xarxa().connectar_xarxa("anna");
        EXPECT_EQ(caixes.mostrades.size(), 1u);
        // Nothing was sent: the program holding the port hears the marker first.
        QUdpSocket marca;
        marca.writeDatagram(QByteArray("marca"), QHostAddress(QStringLiteral("127.0.0.1")), p);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ocupa.hasPendingDatagrams(); }, prova::espera_ms(5000)));
        EXPECT_EQ(ocupa.receiveDatagram().data(), QByteArray("marca"));
        while (ocupa.hasPendingDatagrams())
            ocupa.receiveDatagram();

        // Once the port is free, the next run connects, without a box.
        if (c.adreca[0] == '\0') {
            ocupa.close();
            d.xarxa().connectar_xarxa("anna");
            EXPECT_TRUE(cx.estacio().obert());
            EXPECT_EQ(caixes.mostrades.size(), 1u);
            d.xarxa().desconnectar_xarxa("anna");
            ASSERT_TRUE(ocupa.bind(QHostAddress::AnyIPv4, p));
        }
    }
}
