#include "devices/placa_control.h"

#include "core/model.h"
#include "devices/serveis_dispositius.h"
#include "support/pseudoterminal.h"
#include "support/receptor_gravat.h"
#include "support/serie_fals.h"
#include "support/espera_carrega.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <termios.h>

namespace {

class PlacaControlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(carpeta.isValid()); }

    std::string fitxer(const std::string& text)
    {
        const std::string cami = carpeta.filePath(QStringLiteral("quibolet.ini")).toStdString();
        std::ofstream(cami, std::ios::binary) << text;
        return cami;
    }

    QTemporaryDir carpeta;
};

} // namespace

TEST_F(PlacaControlTest, SettingsTable)
{
    struct Cas {
        const char* nom;
        std::string ini;
        int16_t num_p;
        std::string configuracio;
        std::vector<std::pair<std::string, std::string>> entrades; // entries 1.. of the "a" and "p" tables
    };
    const Cas casos[] = {
        {"two outputs, a text value, a missing key", "[PlacaControl]\nnum_p=2\nconfiguracio=R2\n1a=5\n1p=abc\n2p=7.5\n",
         2, "R2", {{"5", "0"}, {"", "7.5"}}},
        {"no section", "[inici]\nidioma=catala\n", 0, "", {}},
        {"no file at all", "", 0, "", {}},
        {"more outputs than the tables hold", "[PlacaControl]\nnum_p=20\n13a=1\n14a=2\n", 13, "", {}},
        {"a negative count", "[PlacaControl]\nnum_p=-3\n1a=1\n", 0, "", {}},
        {"a count that is no number", "[PlacaControl]\nnum_p=molts\n1a=1\n", 0, "", {}},
        {"a count beyond 16 bits keeps the old value", "[PlacaControl]\nnum_p=99999\n", 0, "", {}},
    };
    for (const Cas& c : casos) {
        EstatDispositius d;
        AjustosPlacaControl placa;
        llegir_placa_control(std::string(c.nom) == std::string("no file at all")
                                 ? carpeta.filePath(QStringLiteral("absent.ini")).toStdString()
                                 : fitxer(c.ini),
                             d, placa);
        EXPECT_EQ(d.placa_num_p, c.num_p) << c.nom;
        EXPECT_EQ(placa.placa_configuracio, c.configuracio) << c.nom;
        for (std::size_t n = 0; n < c.entrades.size(); ++n) {
            EXPECT_EQ(placa.placa_ordres[0][n + 1], c.entrades[n].first) << c.nom << " " << n + 1;
            EXPECT_EQ(placa.placa_ordres[1][n + 1], c.entrades[n].second) << c.nom << " " << n + 1;
        }
    }
    // The mended bound: entry 13 is read, nothing beyond it.
    EstatDispositius d;
    AjustosPlacaControl placa;
    llegir_placa_control(fitxer("[PlacaControl]\nnum_p=20\n13a=1\n14a=2\n"), d, placa);
    EXPECT_EQ(placa.placa_ordres[0][13], "1");
}

TEST_F(PlacaControlTest, PortOnAPseudoTerminal)
{
    Pseudoterminal pty;
    ASSERT_TRUE(pty.valid());
    const std::string ini = fitxer("[ports]\nCOM3=" + pty.cami() + "\n");
    PortsComm ports(serie::enllac_real, ini);

    EXPECT_EQ(ports.CommOpen(1, "COM3", "baud=9600 parity=N data=8 stop=1"), 0);
    termios t{};
    ASSERT_EQ(tcgetattr(pty.esclau(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & PARENB, 0u);
    EXPECT_EQ(t.c_cflag & CSTOPB, 0u);

    EXPECT_EQ(ports.CommWrite(1, "hello"), 5);
    EXPECT_EQ(pty.llegir(5, prova::espera_ms(2000)), "hello");

    EXPECT_EQ(ports.CommOpen(1, "COM3", "baud=9600 parity=N data=8 stop=1"), -1);
    EXPECT_EQ(ports.darrer_error().numero, -1);
    EXPECT_EQ(ports.darrer_error().origen, "CommOpen");
    EXPECT_EQ(ports.darrer_error().descripcio, "Port in use.");

    // The device goes away: the write fails with -1 and the error is kept with its flags.
    pty.tancar_mestre();
    EXPECT_EQ(ports.CommWrite(1, "again"), -1);
    EXPECT_EQ(ports.darrer_error().origen, "CommWrite (WriteFile)");
    EXPECT_NE(ports.darrer_error().descripcio.find("  COMM Error Flags = 0"), std::string::npos);

    EXPECT_EQ(ports.CommClose(1), 0);
    EXPECT_FALSE(ports.obert(1));
    EXPECT_EQ(ports.CommClose(2), 0); // never opened
    EXPECT_EQ(ports.CommWrite(2, "x"), -1);
}

TEST_F(PlacaControlTest, FailedOpens)
{
    Pseudoterminal pty;
    ASSERT_TRUE(pty.valid());
    const std::string ini = fitxer("[ports]\nCOM3=" + pty.cami() + "\nCOM4=/dev/quibolet-no-such-port\n");
    PortsComm ports(serie::enllac_real, ini);

    EXPECT_EQ(ports.CommOpen(1, "COM4", "baud=9600 parity=N data=8 stop=1"), ENOENT);
    EXPECT_EQ(ports.darrer_error().origen, "CommOpen (CreateFile)");
    EXPECT_EQ(ports.darrer_error().descripcio, std::strerror(ENOENT));
    EXPECT_EQ(SystemErrorText(ENOENT), std::strerror(ENOENT));
    EXPECT_FALSE(ports.obert(1));

    // Bad settings text: the port is closed again and the slot free, so a retry with good settings opens.
    EXPECT_EQ(ports.CommOpen(1, "COM3", "baud=9600 parity=Q"), EINVAL);
    EXPECT_EQ(ports.darrer_error().origen, "CommOpen (BuildCommDCB)");
    EXPECT_FALSE(ports.obert(1));
    EXPECT_EQ(ports.CommOpen(1, "COM3", "baud=9600 parity=N data=8 stop=1"), 0);
    // Not shared: a second slot on the same device fails at the open.
    EXPECT_NE(ports.CommOpen(2, "COM3", "baud=9600 parity=N data=8 stop=1"), 0);
    EXPECT_EQ(ports.darrer_error().origen, "CommOpen (CreateFile)");
    EXPECT_FALSE(ports.obert(2));

    EXPECT_EQ(ports.CommOpen(0, "COM3", "baud=9600"), EINVAL);
    EXPECT_EQ(ports.CommOpen(5, "COM3", "baud=9600"), EINVAL);
}

TEST_F(PlacaControlTest, FailedSettingClosesThePort)
{
    FabricaSerieFalsa fals;
    PortsComm ports(fals.fabrica(), fitxer("[ports]\nCOM3=/dev/fals\n"));
    fals.camins_absents = {};
    // The line cannot be set: the port is closed and the slot stays free.
    auto fabrica = [&fals] {
        auto e = fals.fabrica()();
        static_cast<EnllacSerieFals*>(e.get())->falla_configurar = true;
        return e;
    };
    PortsComm ports_falla(fabrica, fitxer("[ports]\nCOM3=/dev/fals\n"));
    EXPECT_EQ(ports_falla.CommOpen(1, "COM3", "baud=9600 parity=N data=8 stop=1"), EINVAL);
    EXPECT_EQ(ports_falla.darrer_error().origen, "CommOpen (SetCommState)");
    EXPECT_FALSE(ports_falla.obert(1));
    EXPECT_EQ(fals.registre, (std::vector<std::string>{"obrir /dev/fals", "purgar", "configurar 9600,N,8,1",
                                                        "tancar"}));
    // A write the device does not take whole: the count it took.
    EXPECT_EQ(ports.CommOpen(1, "COM3", "baud=9600 parity=N data=8 stop=1"), 0);
    fals.fets.back()->resultat_escriure = 3;
    EXPECT_EQ(ports.CommWrite(1, "hello"), 3);
    fals.fets.back()->resultat_escriure = -1;
    EXPECT_EQ(ports.CommWrite(1, "hello"), -1);
}

// The program's board in the device service: the settings of the program's own file reach the model, and what an
// open port receives reaches the player's receiver.
TEST_F(PlacaControlTest, TheServiceBoardReadsTheProgramSettings)
{
    Pseudoterminal pty;
    ASSERT_TRUE(pty.valid());
    qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
    fitxer("[PlacaControl]\nnum_p=3\nconfiguracio=xyz\n2p=4\n[ports]\nCOM3=" + pty.cami() + "\n");
    ServeisDispositius serveis;
    ReceptorGravat receptor;
    serveis.posar_receptor(&receptor);
    EstatDispositius d;
    auto placa = std::make_unique<PlacaControlSerie>(serveis, d);
    PlacaControlSerie& p = *placa;
    serveis.instal_lar(std::move(placa));

    serveis.placa_control().llegir_placa_control();
    EXPECT_EQ(d.placa_num_p, 3);
    EXPECT_EQ(p.ajustos().placa_configuracio, "xyz");
    EXPECT_EQ(p.ajustos().placa_ordres[1][2], "4");

    ASSERT_EQ(p.ports().CommOpen(1, "COM3", "baud=9600 parity=N data=8 stop=1"), 0);
    pty.escriure("ok\r");
    EXPECT_TRUE(QTest::qWaitFor([&] { return receptor.placa.size() >= 3; }, prova::espera_ms(3000)));
    EXPECT_EQ(receptor.placa, "ok\r");
    qunsetenv("QUIBOLET_CARPETA");
}
