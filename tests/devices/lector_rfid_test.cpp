// The reader protocol over the real serial link, against the simulated reader on a pseudo-terminal.
#include "devices/lector_rfid.h"

#include "core/ajustos.h"
#include "devices/serveis_dispositius.h"
#include "text/cp1252.h"
#include "platform/finestres.h"
#include "platform/ini.h"
#include "platform/serie.h"
#include "support/banc_lector.h"
#include "support/espera_carrega.h"
#include "support/receptor_gravat.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace rfid;

namespace {

class LectorRfidTest : public BancLector {
protected:
    void SetUp() override
    {
        BancLector::SetUp();
        enllac = serie::enllac_real();
        // The player's side, as its one-character receive events did: before each byte the card code is emptied,
        // and a card code there after it is a card read.
        enllac->posar_receptor([this](const std::string& b) {
            rebut += b;
            for (char c : b) {
                codi_targeta.clear();
                protocol->rebre_rfid(std::string_view(&c, 1));
                if (!codi_targeta.empty())
                    targetes.push_back(codi_targeta);
            }
        });
    }

    void obrir() { ASSERT_EQ(protocol->obrir_lector_rfid(*enllac, port_lector, "9600,n,8,1"), 0); }

    // The player alone, or the player and the reader window with its log list.
    void carregar_jugador() { carregar(std::make_unique<QWidget>()); }
    QListWidget* carregar_finestra_lector()
    {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(QLatin1String(nom_finestra_lector));
        auto* llista = new QListWidget(w.get());
        llista->setObjectName(QLatin1String(nom_llista_info));
        carregar(std::move(w));
        return llista;
    }
    static std::vector<std::string> linies(QListWidget* llista)
    {
        std::vector<std::string> r;
        for (int i = 0; i < llista->count(); ++i)
            r.push_back(cp1252::de_qstring(llista->item(i)->text()));
        return r;
    }

    bool esperar_targetes(std::size_t n, int ms = 3000)
    {
        return QTest::qWaitFor([&] { return targetes.size() >= n; }, prova::espera_ms(ms));
    }

    LectorSimulat& lector = sim;
    std::unique_ptr<serie::EnllacSerie> enllac;
    std::string rebut;
    std::vector<std::string> targetes;
};

} // namespace

TEST_F(LectorRfidTest, OpensOnceAndFailsCleanlyWithoutAReader)
{
    EXPECT_EQ(protocol->obrir_lector_rfid(*enllac, port_lector, "9600,n,8,1"), 0);
    EXPECT_EQ(estat, 1);
    EXPECT_TRUE(enllac->obert());
    EXPECT_EQ(protocol->obrir_lector_rfid(*enllac, port_lector, "9600,n,8,1"), 1);
    protocol->tancar_lector_rfid(*enllac);
    EXPECT_EQ(estat, 0);
    EXPECT_FALSE(enllac->obert());

    // No device behind COM8 (nothing in [ports], no /dev/ttyUSB7 here): 255, the state stays closed.
    EXPECT_EQ(protocol->obrir_lector_rfid(*enllac, 8, "9600,n,8,1"), 255);
    EXPECT_EQ(estat, 0);
    EXPECT_EQ(protocol->obrir_lector_rfid(*enllac, 0, "9600,n,8,1"), 255);
    EXPECT_EQ(protocol->obrir_lector_rfid(*enllac, port_lector, "9600,n,8"), 255);
    EXPECT_FALSE(enllac->obert());

    // A network link held by the reader window: 1, and the port stays closed.
    estat = 2;
    EXPECT_EQ(protocol->obrir_lector_rfid(*enllac, port_lector, "9600,n,8,1"), 1);
    EXPECT_FALSE(enllac->obert());
    EXPECT_EQ(protocol->EnviaTrama(*enllac, 0x00, {}), 1);
}

TEST_F(LectorRfidTest, TestLinkWithThePlayerAloneIsACardAndNothingElse)
{
    carregar_jugador();
    obrir();
    lector.soroll(bytes({0x02, 0x80, 0x00, 0x80, 0x03}));
    ASSERT_TRUE(esperar_targetes(1));
    EXPECT_EQ(targetes[0], "0280008003");
    EXPECT_EQ(protocol->respostes.rebut_test_link, 0);
}

TEST_F(LectorRfidTest, ReaderWindowLogsTheAnswerAndTheSenderGetsIt)
{
    carregar_jugador();
    QListWidget* info = carregar_finestra_lector();
    obrir();
    EXPECT_EQ(protocol->enviar_esperant_resposta(*enllac, 0x00, {}), "8000");
    EXPECT_EQ(protocol->respostes.rebut_test_link, -1);
    EXPECT_EQ(linies(info), std::vector<std::string>{">>> AnsTestLink"});
    EXPECT_EQ(info->currentRow(), 0);
    ASSERT_EQ(lector.ordres.size(), 1u);
    EXPECT_EQ(lector.ordres[0], bytes({0x02, 0x00, 0x00, 0x00, 0x03}));

    // A block read comes back whole, by its length byte.
    const std::string resposta = protocol->enviar_esperant_resposta(*enllac, 0x22, bytes({0x05}));
    EXPECT_EQ(resposta, "A210" + TextoAHex(std::string(lector.blocs[5].data(), 16)));
    EXPECT_EQ(protocol->respostes.rebut_read, -1);
    EXPECT_EQ(protocol->respostes.dades_bloc[1], 0x50);
    EXPECT_EQ(protocol->respostes.dades_bloc[16], 0x5F);

    // The secret configuration byte is read but never shown.
    EXPECT_EQ(protocol->enviar_esperant_resposta(*enllac, 0x3A, bytes({0x11})), "BA02115A");
    EXPECT_EQ(protocol->respostes.valor_cfg_resposta, 0x5A);
    EXPECT_EQ(linies(info).back(), ">>> AnsReadCFGByte:  0x11 0x**");
    EXPECT_EQ(info->currentRow(), info->count() - 1);
}

TEST_F(LectorRfidTest, AnswerWaitTakesOnlyItsOwnAnswer)
{
    carregar_jugador();
    QListWidget* info = carregar_finestra_lector();
    obrir();
    // Before the block, the reader reports a card and a late answer to an earlier test link.
    lector.abans = lector.trama_targeta() + *trama_ordre(0x80, {});
    const std::string resposta = protocol->enviar_esperant_resposta(*enllac, 0x22, bytes({0x01}));
    EXPECT_EQ(resposta.substr(0, 4), "A210");
    // The card is a card (every good frame lands in the empty card code, answers too, as they always did).
    ASSERT_EQ(targetes.size(), 3u);
    EXPECT_EQ(targetes[0], TextoAHex(lector.trama_targeta()));
    EXPECT_EQ(targetes[1], "0280008003");
    EXPECT_EQ(protocol->respostes.rebut_uid, -1);
    EXPECT_EQ(protocol->respostes.tipus_uid, 1);
    EXPECT_EQ(protocol->respostes.uid[2], 0x04);
    EXPECT_EQ(protocol->respostes.rebut_test_link, -1);
    const auto l = linies(info);
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[0], ">>> AnsGetUID:  0xA8 0x44 0x00 0x04 0xC1 0x5E 0x22");
    EXPECT_EQ(l[1], TextoAHex(lector.trama_targeta()));
    EXPECT_EQ(l[2], ">>> AnsTestLink");
}

TEST_F(LectorRfidTest, SilenceAndBadAnswersTimeOut)
{
    carregar_jugador();
    QListWidget* info = carregar_finestra_lector();
    obrir();
    lector.silenci = true;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(protocol->enviar_esperant_resposta(*enllac, 0x00, {}, 3), "");
    EXPECT_GE(t.elapsed(), 280);
    EXPECT_EQ(protocol->espera_resposta, 0);

    lector.silenci = false;
    lector.corrompre = 1;
    EXPECT_EQ(protocol->enviar_esperant_resposta(*enllac, 0x00, {}, 3), "");
    lector.final_dolent = true;
    EXPECT_EQ(protocol->enviar_esperant_resposta(*enllac, 0x00, {}, 3), "");
    EXPECT_EQ(protocol->respostes.rebut_test_link, 0);
    EXPECT_TRUE(targetes.empty());
    EXPECT_TRUE(linies(info).empty());
    // And the link is still in step.
    EXPECT_EQ(protocol->enviar_esperant_resposta(*enllac, 0x00, {}), "8000");
}

TEST_F(LectorRfidTest, CardsAreReadWholeWhateverThePieces)
{
    carregar_jugador();
    obrir();
    lector.tros = 1;
    lector.posar_targeta();
    lector.tros = 3;
    lector.soroll("noise between frames");
    lector.posar_targeta();
    ASSERT_TRUE(esperar_targetes(2));
    EXPECT_EQ(targetes[0], TextoAHex(lector.trama_targeta()));
    EXPECT_EQ(targetes[1], targetes[0]);
    EXPECT_EQ(rebut, lector.trama_targeta() + "noise between frames" + lector.trama_targeta());
}

TEST_F(LectorRfidTest, NextCardIsReadAfterEachKindOfFault)
{
    carregar_jugador();
    QListWidget* info = carregar_finestra_lector(); // the reader window's log shows the dropped stub
    obrir();
    const std::string codi = TextoAHex(lector.trama_targeta());

    // A frame cut short: dropped after half a second; the next card, laid later, is read.
    lector.truncar = 5;
    lector.posar_targeta();
    // The next card is laid once the stub has been dropped: the log shows it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !linies(info).empty(); }, prova::espera_ms(3000)));
    lector.posar_targeta();
    ASSERT_TRUE(esperar_targetes(1));
    EXPECT_EQ(targetes.back(), codi);
    ASSERT_FALSE(linies(info).empty());
    EXPECT_EQ(linies(info)[0], ">>> " + lector.trama_targeta().substr(0, 5));

    // Noise "02 xx FF" right before a card.
    lector.soroll(bytes({0x02, 0x41, 0xFF}));
    lector.posar_targeta();
    ASSERT_TRUE(esperar_targetes(2));
    EXPECT_EQ(targetes.back(), codi);

    // A frame with a bad end byte, then a card at once.
    lector.final_dolent = true;
    lector.posar_targeta();
    lector.posar_targeta();
    ASSERT_TRUE(esperar_targetes(3));
    EXPECT_EQ(targetes.back(), codi);

    // A corrupted checksum never becomes a card.
    lector.corrompre = 1;
    lector.posar_targeta();
    // A good card laid after it is read next: the bad one before it became nothing.
    lector.posar_targeta();
    ASSERT_TRUE(esperar_targetes(4));
    EXPECT_EQ(targetes.size(), 4u);
    EXPECT_EQ(targetes.back(), codi);
}

TEST_F(LectorRfidTest, TimeOutRunsWithThePlayerAloneToo)
{
    carregar_jugador();
    obrir();
    lector.truncar = 4;
    lector.posar_targeta();
    // The stub has come, and the tick drops it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rebut.size() >= 4; }, prova::espera_ms(3000)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return protocol->trama.trama_rebuda.empty(); }, prova::espera_ms(3000)));
    lector.posar_targeta();
    ASSERT_TRUE(esperar_targetes(1));
    // A closed link stops the tick: three of its periods go by and what it would drop stays.
    protocol->tancar_lector_rfid(*enllac);
    protocol->trama.trama_rebuda = "left";
    prova::passat_el_pas(300);
    EXPECT_EQ(protocol->trama.trama_rebuda, "left");
}

TEST_F(LectorRfidTest, TextFramesOfTheSecondReaderType)
{
    ajustos.rfid_tipus = "14";
    carregar_jugador();
    obrir();
    lector.soroll("xx\x02" "0012345678" "\r\n\x03" "\x02" "00ABCDEF01" "\r\n\x03");
    ASSERT_TRUE(esperar_targetes(2));
    EXPECT_EQ(targetes[0], "0012345678");
    EXPECT_EQ(targetes[1], "00ABCDEF01");
}

TEST_F(LectorRfidTest, CommandsOfThirtyTwoBytesAreRefused)
{
    obrir();
    EXPECT_EQ(protocol->EnviaTrama(*enllac, 0x23, std::string(32, 'x')), 2);
    EXPECT_EQ(protocol->EnviaTrama(*enllac, 0x00, {}), 0);
    protocol->tancar_lector_rfid(*enllac);
    EXPECT_EQ(protocol->EnviaTrama(*enllac, 0x00, {}), 1);
}

// The program's reader in the device service: the run start's open, the bytes handed to the player's receiver.
TEST_F(LectorRfidTest, TheServiceReaderHandsTheBytesToThePlayer)
{
    ServeisDispositius serveis;
    ReceptorGravat receptor;
    serveis.posar_receptor(&receptor);
    std::string codi;
    serveis.instal_lar(std::make_unique<LectorRfidSerie>(serveis, codi, ajustos));
    ProtocolRfid* p = serveis.lector_rfid().protocol();
    ASSERT_NE(p, nullptr);

    // No reader behind COM8: refused, the state stays closed, and a later open still works.
    EXPECT_EQ(serveis.obrir_lector_rfid("8", "9600,n,8,1"), 255);
    EXPECT_EQ(serveis.estat().estat_lector_rfid, 0);

    ASSERT_EQ(serveis.obrir_lector_rfid(std::to_string(port_lector), "9600,n,8,1"), 0);
    EXPECT_EQ(serveis.estat().estat_lector_rfid, 1);
    EXPECT_EQ(serveis.obrir_lector_rfid(std::to_string(port_lector), "9600,n,8,1"), 1);

    lector.posar_targeta();
    ASSERT_TRUE(QTest::qWaitFor([&] { return receptor.lector.size() >= lector.trama_targeta().size(); },
                                prova::espera_ms(3000)));
    EXPECT_EQ(receptor.lector, lector.trama_targeta());
    // The player's handler turns them into the card code, byte by byte.
    std::vector<std::string> llegides;
    for (char c : receptor.lector) {
        codi.clear();
        p->rebre_rfid(std::string_view(&c, 1));
        if (!codi.empty())
            llegides.push_back(codi);
    }
    EXPECT_EQ(llegides, std::vector<std::string>{TextoAHex(lector.trama_targeta())});

    serveis.tancar_lector_rfid();
    EXPECT_EQ(serveis.estat().estat_lector_rfid, 0);
    lector.posar_targeta();
    // The card lies unread at the port once the event loop has seen it there; the player got nothing more.
    EXPECT_EQ(pty.no_llegit(prova::espera_ms(3000)), lector.trama_targeta());
    EXPECT_EQ(receptor.lector, lector.trama_targeta());
}

TEST(LectorRfidBuit, NothingConnectedHasNoProtocol)
{
    ServeisDispositius serveis;
    EXPECT_EQ(serveis.lector_rfid().protocol(), nullptr);
    EXPECT_EQ(serveis.obrir_lector_rfid("7", "9600,n,8,1"), 255);
}
