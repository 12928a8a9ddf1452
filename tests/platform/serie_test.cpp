#include "platform/serie.h"

#include "platform/espera.h"
#include "support/espera_carrega.h"
#include "support/pseudoterminal.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cerrno>
#include <termios.h>

using serie::AjustosSerie;

TEST(AjustosSerie, TextForms)
{
    struct Cas {
        const char* text;
        std::optional<AjustosSerie> esperat;
    };
    const Cas casos[] = {
        {"9600,n,8,1", AjustosSerie{9600, 'N', 8, 1}},
        {"38400,E,7,2", AjustosSerie{38400, 'E', 7, 2}},
        {" 19200 , o , 8 , 1.5 ", AjustosSerie{19200, 'O', 8, 3}},
        {"9600,n,8", std::nullopt},
        {"9600,x,8,1", std::nullopt},
        {"9600,n,9,1", std::nullopt},
        {"9600,n,8,3", std::nullopt},
        {"-1,n,8,1", std::nullopt},
        {"abc,n,8,1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(serie::ajustos_de_text(c.text), c.esperat) << c.text;
}

TEST(AjustosSerie, DeviceControlBlockForm)
{
    const AjustosSerie base{1200, 'E', 7, 2};
    struct Cas {
        const char* text;
        std::optional<AjustosSerie> esperat;
    };
    const Cas casos[] = {
        {"baud=9600 parity=N data=8 stop=1", AjustosSerie{9600, 'N', 8, 1}},
        {"STOP=1 Baud=4800", AjustosSerie{4800, 'E', 7, 1}},
        {"baud=9600  parity=n", AjustosSerie{9600, 'N', 7, 2}},
        {"baud=9600 parity=Q data=8 stop=1", std::nullopt},
        {"baud=9600 speed=2", std::nullopt},
        {"baud", std::nullopt},
        {"", std::nullopt},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(serie::ajustos_de_dcb(c.text, base), c.esperat) << c.text;
}

class SerieReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.valid());
        enllac = serie::enllac_real();
    }

    Pseudoterminal pty;
    std::unique_ptr<serie::EnllacSerie> enllac;
};

TEST_F(SerieReal, OpensAPseudoTerminalAndSetsTheLine)
{
    ASSERT_TRUE(enllac->obrir(pty.cami_q())) << enllac->error().text;
    EXPECT_TRUE(enllac->obert());
    ASSERT_TRUE(enllac->configurar(AjustosSerie{9600, 'N', 8, 1}));
    termios t{};
    ASSERT_EQ(tcgetattr(pty.esclau(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & PARENB, 0u);
    EXPECT_EQ(t.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(enllac->error().numero, 0);

    ASSERT_TRUE(enllac->configurar(AjustosSerie{19200, 'N', 8, 2}));
    ASSERT_EQ(tcgetattr(pty.esclau(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B19200);
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(enllac->ajustos(), (AjustosSerie{19200, 'N', 8, 2}));

    // A pseudo-terminal keeps 8 data bits without parity: a line it cannot take is a failure, and the link keeps
    // the settings it had.
    EXPECT_FALSE(enllac->configurar(AjustosSerie{9600, 'E', 7, 1}));
    EXPECT_NE(enllac->error().numero, 0);
    EXPECT_EQ(enllac->ajustos(), (AjustosSerie{19200, 'N', 8, 2}));
}

TEST_F(SerieReal, EveryByteValueGoesBothWays)
{
    ASSERT_TRUE(enllac->obrir(pty.cami_q()));
    std::string tots;
    for (int b = 0; b < 256; ++b)
        tots += static_cast<char>(b);

    EXPECT_EQ(enllac->escriure(tots, 1000), 256);
    EXPECT_EQ(pty.llegir(256, prova::espera_ms(2000)), tots);

    std::string rebut;
    enllac->posar_receptor([&](const std::string& b) { rebut += b; });
    ASSERT_TRUE(pty.escriure(tots));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rebut.size() >= 256; }, prova::espera_ms(3000)));
    EXPECT_EQ(rebut, tots);
}

TEST_F(SerieReal, ReceiverThatWaitsStillGetsWhatArrivesMeanwhile)
{
    ASSERT_TRUE(enllac->obrir(pty.cami_q()));
    std::vector<std::string> lliuraments;
    int profunditat = 0, maxima = 0;
    enllac->posar_receptor([&](const std::string& b) {
        lliuraments.push_back(b);
        maxima = std::max(maxima, ++profunditat);
        if (lliuraments.size() == 1) {
            // The handler of the first bytes waits (as a reaction does); the device goes on sending.
            pty.escriure("\x02\x80");
            espera::esperar_despatxant_fins([&] { return lliuraments.size() >= 2; }, prova::espera_ms(3000));
        }
        --profunditat;
    });
    ASSERT_TRUE(pty.escriure("A"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return lliuraments.size() >= 2; }, prova::espera_ms(4000)));
    ASSERT_EQ(lliuraments.size(), 2u);
    EXPECT_EQ(lliuraments[0], "A");
    EXPECT_EQ(lliuraments[1], std::string("\x02\x80"));
    EXPECT_EQ(maxima, 2);
}

TEST_F(SerieReal, MissingDeviceFailsWithTheSystemNumber)
{
    EXPECT_FALSE(enllac->obrir(QStringLiteral("/dev/quibolet-no-such-port")));
    EXPECT_FALSE(enllac->obert());
    EXPECT_EQ(enllac->error().numero, ENOENT);
    EXPECT_EQ(enllac->error().text, std::strerror(ENOENT));
    EXPECT_EQ(enllac->escriure("x", 100), -1);
}

TEST_F(SerieReal, SecondOpenOfTheSameLinkFails)
{
    ASSERT_TRUE(enllac->obrir(pty.cami_q()));
    EXPECT_FALSE(enllac->obrir(pty.cami_q()));
    EXPECT_TRUE(enllac->obert());
    enllac->tancar();
    EXPECT_FALSE(enllac->obert());
    EXPECT_TRUE(enllac->obrir(pty.cami_q()));
}

TEST_F(SerieReal, WriteToADeviceGoneFails)
{
    ASSERT_TRUE(enllac->obrir(pty.cami_q()));
    pty.tancar_mestre();
    EXPECT_EQ(enllac->escriure("hello", 1000), -1);
}

TEST_F(SerieReal, DroppingTheLinkInsideItsReceiverIsSafe)
{
    ASSERT_TRUE(enllac->obrir(pty.cami_q()));
    int crides = 0;
    enllac->posar_receptor([&](const std::string&) {
        ++crides;
        enllac.reset();
    });
    ASSERT_TRUE(pty.escriure("xy"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return crides > 0; }, prova::espera_ms(3000)));
    pty.escriure("z");
    // The byte lies unread at the port once the event loop has seen it there: nothing reads the port any more.
    EXPECT_EQ(pty.no_llegit(prova::espera_ms(3000)), "z");
    EXPECT_EQ(crides, 1);
}
