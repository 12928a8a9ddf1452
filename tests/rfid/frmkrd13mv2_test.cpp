// The reader window against the simulated reader: on a pseudo-terminal mapped to a COM number, and behind a
// TCP server on loopback. Also with no reader at all.
#include "rfid/frmkrd13mv2.h"

#include "core/ajustos.h"
#include "devices/lector_rfid.h"
#include "platform/encabir_textos.h"
#include "platform/finestres.h"
#include "platform/ini.h"
#include "platform/obridors.h"
#include "rfid/tooltip.h"
#include "support/caixes_enregistrades.h"
#include "support/banc_lector.h"
#include "support/lector_simulat_tcp.h"
#include "support/programes_gravats.h"
#include "support/tcp_fals.h"
#include "text/cp1252.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace rfid;

namespace {

class FinestraLectorTest : public BancLector {
protected:
    void SetUp() override
    {
        BancLector::SetUp();
        ASSERT_TRUE(instal_lar_missatges());
        // The player is the first window loaded; the reader window the second.
        carregar(std::make_unique<QWidget>());
    }

    void TearDown() override
    {
        if (w) {
            w->close();
            delete w.data();
        }
        BancLector::TearDown();
    }

    EntornLector entorn()
    {
        return EntornLector{estat, codi_targeta, *protocol, ajustos, obridors, caixes, programes};
    }

    frmKRD13Mv2& obrir_finestra()
    {
        w = new frmKRD13Mv2(entorn(), carpeta.path());
        RegistreFinestres::actual().registrar(w);
        w->show();
        return *w;
    }

    frmKRD13Mv2& obrir_com()
    {
        frmKRD13Mv2& f = obrir_finestra();
        f.cEditCfg1->setText(QString::number(port_lector));
        f.cmdOpenCom_Click();
        EXPECT_EQ(estat, 1);
        return f;
    }

    std::vector<std::string> linies() const
    {
        std::vector<std::string> r;
        for (int i = 0; i < w->listInfo->count(); ++i)
            r.push_back(cp1252::de_qstring(w->listInfo->item(i)->text()));
        return r;
    }
    bool te_linia(const std::string& l) const
    {
        const auto v = linies();
        return std::find(v.begin(), v.end(), l) != v.end();
    }
    bool esperar_linia(const std::string& l, int ms = 3000)
    {
        return QTest::qWaitFor([&] { return te_linia(l); }, ms);
    }
    // The lines logged after `des_de` lines.
    std::vector<std::string> linies_des_de(std::size_t des_de) const
    {
        auto v = linies();
        return {v.begin() + static_cast<std::ptrdiff_t>(std::min(des_de, v.size())), v.end()};
    }
    // The user (and the reader) while the sequence runs inside Start: `pas` is called every 20 ms from within
    // the sequence's waits until it answers true.
    void guio(std::function<bool()> pas)
    {
        auto* t = new QTimer(w);
        t->setInterval(20);
        QObject::connect(t, &QTimer::timeout, t, [t, pas = std::move(pas)] {
            if (pas())
                t->stop();
        });
        t->start();
    }
    int64_t compte(const std::string& l) const
    {
        const auto v = linies();
        return std::count(v.begin(), v.end(), l);
    }
    static constexpr const char* esperant = "--------------------- ESPERANDO TARJETA ---------------------";

    ObridorsFinestres obridors;
    CaixesEnregistrades caixes;
    programes::ProgramesGravats programes;
    QPointer<frmKRD13Mv2> w;
};

// ---------------------------------------------------------------- load, texts

TEST_F(FinestraLectorTest, EnCarregarEstaTancatIAmbLaPista)
{
    estat = 1; // another window's link: the window starts closed all the same
    frmKRD13Mv2& f = obrir_finestra();
    EXPECT_EQ(estat, 0);
    EXPECT_EQ(linies(), std::vector<std::string>{"Para empezar, seleccione Puerto COM, Velocidad de comunicacion, "
                                                 "instrucciones a realizar y pulse Inicio."});
    EXPECT_EQ(f.cEditCfg1->text(), QStringLiteral("1"));
    EXPECT_EQ(f.cCombo1->currentText(), QStringLiteral("9600"));
    EXPECT_TRUE(f.cEditCfg3->text().isEmpty());
    EXPECT_EQ(f.selIncDec->currentText(), QStringLiteral("Incremento"));
    // The key comes from the settings, shown as a password.
    EXPECT_EQ(f.eValKey->text(), QStringLiteral("3A7D91C4E26B"));
    EXPECT_EQ(f.eValKey->echoMode(), QLineEdit::PasswordEchoOnEdit);
    EXPECT_EQ(f.txtDataWrite->text(), QStringLiteral("000102030405060708090A0B0C0D0E0F"));
    EXPECT_TRUE(f.chkSelect->isChecked());
    EXPECT_FALSE(f.chkSelect->isEnabled());
    EXPECT_TRUE(f.chkBeeper->isChecked());
    EXPECT_TRUE(f.chkLogin->isChecked());
    EXPECT_TRUE(f.chkReadBlock->isChecked());
    EXPECT_FALSE(f.chkWriteBlock->isChecked());
}

TEST_F(FinestraLectorTest, TextosEnTresIdiomes)
{
    frmKRD13Mv2& f = obrir_finestra();
    // Three files: columns 3 to 5, the labels on the right; the first file is the default.
    EXPECT_TRUE(f.cIdioma[0]->text().isEmpty());
    EXPECT_TRUE(f.cIdioma[1]->text().isEmpty());
    EXPECT_EQ(f.cIdioma[2]->text(), QStringLiteral("Español"));
    EXPECT_EQ(f.cIdioma[3]->text(), QStringLiteral("Català"));
    EXPECT_EQ(f.cIdioma[4]->text(), QStringLiteral("English"));
    EXPECT_EQ(f.idioma_finestra(), 3);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Programa de demostración - KRD13Mv2"));
    EXPECT_EQ(f.cmdOpenCom->text(), QStringLiteral("Abrir COM"));
    EXPECT_EQ(f.cFrame[0]->title(), QStringLiteral("Canal de comunicaciones"));
    EXPECT_EQ(f.cLabel[0]->text(), QStringLiteral("Posición (0..23):"));
    EXPECT_EQ(f.tooltips().comptar(), 51);

    f.cIdioma_Click(3);
    EXPECT_EQ(f.idioma_finestra(), 4);
    EXPECT_EQ(f.cmdOpenCom->text(), QStringLiteral("Obrir COM"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Programa de demostració - KRD13Mv2"));
    EXPECT_EQ(f.tooltips().comptar(), 51);
    f.cIdioma_Click(4);
    EXPECT_EQ(f.cmdStart->text(), QStringLiteral("Start"));
    EXPECT_EQ(f.chkLedGreen->text(), QStringLiteral("Green LED"));
    EXPECT_EQ(cp1252::a_qstring(f.GetMis(2)), QStringLiteral("Demonstration program - KRD13Mv2"));
    // An empty label is no language.
    f.cIdioma_Click(0);
    EXPECT_EQ(f.idioma_finestra(), 5);
    EXPECT_EQ(f.tooltips().comptar(), 51);
}

// Every caption shows whole in each of the three languages, chosen by a click on its label, and every frame
// stays inside the window.
TEST_F(FinestraLectorTest, ElsTextosHiCabenEnTresIdiomes)
{
    frmKRD13Mv2& f = obrir_finestra();
    for (int k : {3, 4, 2}) {
        QTest::mouseClick(f.cIdioma[static_cast<size_t>(k)], Qt::LeftButton);
        ASSERT_EQ(f.idioma_finestra(), k + 1);
        QTest::qWait(50); // the frames lay their controls out
        for (const QWidget* c : encabir::retallats(&f))
            ADD_FAILURE() << f.cIdioma[static_cast<size_t>(k)]->text().toStdString() << ": "
                          << encabir::descripcio(c).toStdString();
        for (QGroupBox* g : f.cFrame) {
            EXPECT_GE(g->width(), g->minimumSizeHint().width()) << g->title().toStdString();
            EXPECT_TRUE(f.rect().contains(g->mapTo(&f, g->rect().bottomRight()))) << g->title().toStdString();
        }
    }
}

// ---------------------------------------------------------------- the serial link

TEST_F(FinestraLectorTest, EnllacSerieObrirProvarTancar)
{
    frmKRD13Mv2& f = obrir_com();
    EXPECT_TRUE(te_linia("OpenPortCOM: OK"));
    EXPECT_FALSE(f.cmdOpenCom->isEnabled());
    EXPECT_FALSE(f.cmdScanCom->isEnabled());
    EXPECT_TRUE(f.cTestLink->isEnabled());
    EXPECT_TRUE(f.cmdClose->isEnabled());

    f.cTestLink_Click();
    ASSERT_TRUE(esperar_linia(">>> AnsTestLink"));
    ASSERT_FALSE(sim.ordres.empty());
    EXPECT_EQ(sim.ordres.back(), bytes({0x02, 0x00, 0x00, 0x00, 0x03}));
    EXPECT_EQ(f.SendTrama_EspResp("0000"), "8000");
    EXPECT_EQ(f.SendTrama_EspResp("0202AABB"), "8202" "0213");

    // A second open is refused without touching the link.
    f.cmdOpenCom_Click();
    EXPECT_TRUE(te_linia("OpenPortCOM: ERROR(1)"));
    f.cmdClose_Click();
    EXPECT_EQ(estat, 0);
    EXPECT_TRUE(te_linia("ClosePort: OK"));
    EXPECT_TRUE(f.cmdOpenCom->isEnabled());
    EXPECT_FALSE(f.cTestLink->isEnabled());
    f.cmdClose_Click();
    EXPECT_TRUE(te_linia("ClosePort: ERROR(1)"));

    // A port text that is no number tries port 0.
    f.cEditCfg1->setText(QStringLiteral("abc"));
    f.cmdOpenCom_Click();
    EXPECT_TRUE(te_linia("OpenPortCOM: ERROR(255)"));
    f.cEditCfg1->setText(QStringLiteral("70000"));
    f.cmdOpenCom_Click();
    EXPECT_EQ(linies().back(), "OpenPortCOM: ERROR(255)");
    EXPECT_EQ(estat, 0);
}

TEST_F(FinestraLectorTest, TramesIRespostesDolentes)
{
    frmKRD13Mv2& f = obrir_com();
    // 31 data bytes make a 36-byte frame; 32 send nothing.
    const std::size_t abans = sim.ordres.size();
    EXPECT_EQ(f.EnviaTrama(0x55, std::string(31, 'x')), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.ordres.size() > abans; }, 2000));
    EXPECT_EQ(sim.ordres.back().size(), 36u);
    EXPECT_EQ(f.EnviaTrama(0x55, std::string(32, 'x')), 2);

    // A wrong checksum is neither logged nor taken as the answer.
    sim.corrompre = 1;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(f.SendTrama_EspResp("0000"), "");
    EXPECT_GE(t.elapsed(), 1900);
    // Stray bytes are logged by the next tick.
    sim.soroll("abc");
    EXPECT_TRUE(esperar_linia(">>> abc"));
}

TEST_F(FinestraLectorTest, OrdresDirectesAmbLaSevaTrama)
{
    frmKRD13Mv2& f = obrir_com();
    struct Cas {
        void (frmKRD13Mv2::*boto)();
        std::string trama;
        std::string linia;
    };
    const Cas casos[] = {
        {&frmKRD13Mv2::cTestLink_Click, bytes({2, 0x00, 0, 0x00, 3}), ">>> AnsTestLink"},
        {&frmKRD13Mv2::cStartUp_Click, bytes({2, 0x01, 0, 0x01, 3}), ">>> AnsStartUp"},
        {&frmKRD13Mv2::cGetFWVersion_Click, bytes({2, 0x02, 0, 0x02, 3}), ">>> FW Version: 0x02 0x13"},
        {&frmKRD13Mv2::cShutDown_Click, bytes({2, 0x05, 0, 0x05, 3}), ">>> AnsShutDown"},
        {&frmKRD13Mv2::cLedGreen_Click, bytes({2, 0x06, 2, 0x00, 0x64, 0x6C, 3}), ">>> AnsDOutTemp"},
        {&frmKRD13Mv2::cLedRed_Click, bytes({2, 0x06, 2, 0x01, 0x64, 0x6D, 3}), ">>> AnsDOutTemp"},
        {&frmKRD13Mv2::cBeeper_Click, bytes({2, 0x06, 2, 0x03, 0x64, 0x6F, 3}), ">>> AnsDOutTemp"},
        {&frmKRD13Mv2::cWakeUp_Click, bytes({2, 0x13, 0, 0x13, 3}), ">>> AnsWakeUp"},
    };
    for (const Cas& c : casos) {
        f.cmdClear_Click();
        const std::size_t abans = sim.ordres.size();
        (f.*c.boto)();
        ASSERT_TRUE(esperar_linia(c.linia)) << c.linia;
        ASSERT_EQ(sim.ordres.size(), abans + 1);
        EXPECT_EQ(sim.ordres.back(), c.trama) << c.linia;
    }
    // The settings window opens modally through the opener (a stand-in here: this test registers none).
    bool config = false;
    QTimer::singleShot(0, [this, &config] {
        if (QWidget* c = obridors.substitut("frmConfig")) {
            config = c->isModal() && c->isVisible();
            c->close();
        }
    });
    f.cConfig_Click();
    EXPECT_TRUE(config);
    f.cKimaldi_Click();
    ASSERT_EQ(programes.crides.size(), 1u);
    EXPECT_EQ(programes.crides[0].cami, QLatin1String(frmKRD13Mv2::adreca_venedor));
}

TEST_F(FinestraLectorTest, CercaDePorts)
{
    Pseudoterminal u, tres;
    ASSERT_TRUE(ini::escriure(fitxer_ajustos(), "ports", "COM1", u.cami()));
    ASSERT_TRUE(ini::escriure(fitxer_ajustos(), "ports", "COM3", tres.cami()));
    ASSERT_TRUE(ini::escriure(fitxer_ajustos(), "ports", "COM7", "/nonexistent/tty"));
    frmKRD13Mv2& f = obrir_finestra();
    QElapsedTimer t;
    t.start();
    f.cmdScanCom_Click();
    std::printf("port scan over 64 COM numbers: %lld ms\n", static_cast<long long>(t.elapsed()));
    ASSERT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_EQ(caixes.mostrades[0].text, "Puertos disponibles: 1 3 ");
    EXPECT_EQ(caixes.mostrades[0].titol, "Puertos COM o Virtual COM Disponibles");
    EXPECT_EQ(caixes.mostrades[0].icona, Caixes::Icona::informacio);
    EXPECT_EQ(linies_des_de(1), (std::vector<std::string>{"ClosePort: ERROR(1)", "ClosePort: OK", "ClosePort: OK"}));
    EXPECT_EQ(estat, 0);

    // With a link open it does nothing at all.
    f.cEditCfg1->setText(QStringLiteral("1"));
    f.cmdOpenCom_Click();
    const std::size_t n = linies().size();
    f.cmdScanCom_Click();
    EXPECT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_EQ(linies().size(), n);
}

TEST_F(FinestraLectorTest, SenseLectorElProgramaSegueix)
{
    ASSERT_TRUE(ini::escriure(fitxer_ajustos(), "ports", "COM7", "/nonexistent/tty"));
    frmKRD13Mv2& f = obrir_finestra();
    f.cEditCfg1->setText(QStringLiteral("7"));
    f.cmdOpenCom_Click();
    EXPECT_EQ(linies().back(), "OpenPortCOM: ERROR(255)");
    EXPECT_EQ(estat, 0);
    // Nothing to send on: results, no lines, no waits.
    EXPECT_EQ(f.EnviaTrama(0x00, {}), 1);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(f.SendTrama_EspResp("0000"), "");
    EXPECT_LT(t.elapsed(), 500);
    const std::size_t n = linies().size();
    f.cTestLink_Click();
    EXPECT_EQ(linies().size(), n);
    f.cmdStart_Click();
    EXPECT_EQ(linies().back(), "Para empezar, seleccione Puerto COM, Velocidad de comunicacion, instrucciones a "
                               "realizar y pulse Inicio.");
    EXPECT_FALSE(f.sequencia_en_marxa());
    f.cmdScanCom_Click();
    EXPECT_EQ(caixes.mostrades.back().text, "Puertos disponibles: ");
}

// ---------------------------------------------------------------- the network link

TEST_F(FinestraLectorTest, EnllacTcpAmbElLectorDeXarxa)
{
    ServidorLectorSimulat servidor;
    ASSERT_TRUE(servidor.escoltant());
    ajustos.rfid_port_tcp = servidor.port();
    frmKRD13Mv2& f = obrir_finestra();
    f.cEditCfg3->setText(QStringLiteral("127.0.0.1"));
    f.cmdOpenTCP_Click();
    EXPECT_EQ(linies().back(), "OpenPortTCP OK");
    EXPECT_EQ(estat, 2);
    EXPECT_FALSE(f.cmdOpenCom->isEnabled());

    f.cTestLink_Click();
    ASSERT_TRUE(esperar_linia(">>> AnsTestLink"));
    EXPECT_EQ(servidor.lector.ordres.back(), bytes({0x02, 0x00, 0x00, 0x00, 0x03}));
    EXPECT_EQ(f.SendTrama_EspResp("0000"), "8000");
    // A second open: 1.
    f.cmdOpenTCP_Click();
    EXPECT_EQ(linies().back(), "OpenPortTCP ERROR(1)");

    // The reader drops the connection: a send is a failure, not a success; the state stays until Close.
    servidor.tancar_client();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.EnviaTrama(0x00, {}) == 255; }, 3000));
    EXPECT_EQ(estat, 2);
    f.cmdClose_Click();
    EXPECT_EQ(linies().back(), "ClosePort: OK");
    EXPECT_EQ(estat, 0);
}

TEST_F(FinestraLectorTest, TcpSenseLectorIAmbUnNomQueNoServeix)
{
    // A port nobody listens on: the wait runs its 40 ticks and the result is 2.
    uint16_t port_lliure = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        port_lliure = s.serverPort();
    }
    ajustos.rfid_port_tcp = port_lliure;
    frmKRD13Mv2& f = obrir_finestra();
    f.cEditCfg3->setText(QStringLiteral("127.0.0.1"));
    QElapsedTimer t;
    t.start();
    f.cmdOpenTCP_Click();
    EXPECT_GE(t.elapsed(), 3900);
    EXPECT_EQ(linies().back(), "OpenPortTCP ERROR(2)");
    EXPECT_EQ(estat, 0);
    EXPECT_TRUE(f.cmdOpenTCP->isEnabled());

    // No host: an error at once, 255.
    f.cEditCfg3->clear();
    t.restart();
    f.cmdOpenTCP_Click();
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(linies().back(), "OpenPortTCP ERROR(255)");
    EXPECT_EQ(estat, 0);
}

// ---------------------------------------------------------------- card steps on the simulated card

TEST_F(FinestraLectorTest, PassosDeTargeta)
{
    frmKRD13Mv2& f = obrir_com();
    EXPECT_EQ(f.LoginBloque(), 0);
    EXPECT_EQ(sim.ordres.back(), bytes({2, 0x21, 3, 0x08, 0x00, 0x00, 0x2C, 3}));
    f.optKeyB->setChecked(true);
    EXPECT_EQ(f.LoginBloque(), 0);
    EXPECT_EQ(sim.ordres.back().substr(3, 3), bytes({0x08, 0x01, 0x00}));

    f.cmdClear_Click();
    EXPECT_EQ(f.LeeBloque(), 0);
    std::string bloc9;
    for (int i = 0; i < 16; ++i)
        bloc9 += static_cast<char>(9 * 16 + i);
    EXPECT_EQ(linies_des_de(0).front(), "Read Block");
    EXPECT_TRUE(te_linia(cp1252::de_utf8("Datos leídos: ") + " 90 91 92 93 94 95 96 97 98 99 9A 9B 9C 9D 9E 9F"));

    f.txtNumBlockWrite->setText(QStringLiteral("&H0A"));
    f.txtDataWrite->setText(QStringLiteral("00112233445566778899AABBCCDDEEFF"));
    EXPECT_EQ(f.EscribeBloque(), 0);
    EXPECT_TRUE(te_linia("Write Block[&H0A,&H00112233445566778899AABBCCDDEEFF]"));
    EXPECT_TRUE(te_linia("AnsWrite"));
    EXPECT_EQ(std::string(sim.blocs[10].data(), 16),
              bytes({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}));
    EXPECT_EQ(f.EscribeLeeBloque(), 0);
    EXPECT_TRUE(te_linia("Write-Read Block[&H0A, &H00112233445566778899AABBCCDDEEFF"));
    EXPECT_TRUE(te_linia("AnsWriteRead: OK"));
    f.txtDataWrite->setText(QStringLiteral("00112233445566778899AABBCCDDEEF"));
    EXPECT_EQ(f.EscribeBloque(), 2);
    EXPECT_EQ(linies().back(), "Datos para Write Incorrectos.");

    // A value block: increment in place, then decrement into another block.
    for (std::size_t i = 0; i < 16; ++i)
        sim.blocs[8][i] = 0;
    sim.blocs[8][0] = 10;
    f.txtIncrValue->setText(QStringLiteral("00000105"));
    EXPECT_EQ(f.IncrementaBloque(), 0);
    EXPECT_EQ(sim.ordres.back().substr(2, 6), bytes({5, 0x08, 0x05, 0x01, 0x00, 0x00}));
    EXPECT_EQ(sim.valor(8), 10u + 0x105u);
    EXPECT_TRUE(te_linia("Increment Block[&H08 + 00000105->&H08]"));
    EXPECT_TRUE(te_linia("Increment OK"));
    f.txtBlocDes->setText(QStringLiteral("&H09"));
    f.txtIncrValue->setText(QStringLiteral("00000003"));
    EXPECT_EQ(f.DecrementaBloque(), 0);
    EXPECT_EQ(sim.ordres.back().substr(2, 7), bytes({6, 0x08, 0x03, 0x00, 0x00, 0x00, 0x09}));
    EXPECT_EQ(sim.valor(9), 10u + 0x105u - 3u);
    EXPECT_TRUE(te_linia("Decrement OK"));
    sim.estat_valor = 2;
    EXPECT_EQ(f.IncrementaBloque(), 1);
    EXPECT_EQ(linies().back(), "Comando Increment no admitido");
    sim.estat_valor = 0;

    // Bad values and numbers are refused before anything is sent.
    const std::size_t enviades = sim.ordres.size();
    f.txtIncrValue->setText(QStringLiteral("0000000a"));
    EXPECT_EQ(f.IncrementaBloque(), 2);
    f.txtIncrValue->setText(QStringLiteral("1"));
    EXPECT_EQ(f.DecrementaBloque(), 2);
    EXPECT_EQ(linies().back(), "Datos para Incremento/Decremento Incorrectos.");
    f.txtIncrValue->setText(QStringLiteral("00000001"));
    f.txtBlocOri->setText(QStringLiteral("999"));
    EXPECT_EQ(f.IncrementaBloque(), 2);
    f.txtNumBlockRead->setText(QStringLiteral("999"));
    EXPECT_EQ(f.LeeBloque(), 2);
    EXPECT_EQ(sim.ordres.size(), enviades);

    EXPECT_EQ(f.BackupBloque(), 0);
    EXPECT_TRUE(te_linia("BackUp[&H01-->&H01]"));
    EXPECT_TRUE(te_linia("BackUp Ok"));
    f.txtRestoreDes->setText(QStringLiteral("&H0B"));
    EXPECT_EQ(f.RestoreBloque(), 0);
    EXPECT_EQ(std::string(sim.blocs[11].data(), 4), bytes({0x0F, 0x01, 0, 0}));
    EXPECT_TRUE(te_linia("AnsRestore: OK"));
    EXPECT_EQ(f.BackupLeeBloque(), 0);
    EXPECT_TRUE(te_linia("AnsBackUpRead: OK"));
    EXPECT_EQ(f.HaltTarjeta(), 0);
    EXPECT_EQ(linies().back(), "AnsHalt: OK");

    // A reader that does not answer: the step's error after its wait.
    sim.silenci = true;
    EXPECT_EQ(f.HaltTarjeta(), 1);
    EXPECT_EQ(linies().back(), "Error en Halt");
}

TEST_F(FinestraLectorTest, LaClauNoSurtMaiAlRegistre)
{
    ajustos.rfid_clau_targeta = "0123456789AB";
    frmKRD13Mv2& f = obrir_com();
    EXPECT_EQ(f.eValKey->text(), QStringLiteral("0123456789AB"));
    f.eNumKey->setText(QStringLiteral("5"));
    f.cWriteKey_Click();
    ASSERT_TRUE(esperar_linia(">>> AnsWriteKeyE2P: 0x00"));
    EXPECT_EQ(sim.claus[5], bytes({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}));
    f.eValKey->setText(QStringLiteral("0123456789ab"));
    EXPECT_EQ(f.EscribeKey(), 2);
    EXPECT_EQ(linies().back(), cp1252::de_utf8("La Key0 especificada no es válida."));
    for (const std::string& l : linies()) {
        EXPECT_EQ(l.find("0123456789"), std::string::npos) << l;
        EXPECT_EQ(l.find("01 23 45"), std::string::npos) << l;
    }
}

// ---------------------------------------------------------------- the automatic sequence

// A number box that holds no byte refuses its step in the automatic run, and the log says which and why.
TEST_F(FinestraLectorTest, UnNumeroQueNoEsUnByteAturaElPasIHoDiu)
{
    frmKRD13Mv2& f = obrir_com();
    struct Cas {
        QCheckBox* casella; // ticked for the case; Login and ReadBlock are ticked from the start
        QLineEdit* caixa;
        const char* text;
        uint8_t op; // never sent
        const char* linia;
    };
    const Cas casos[] = {
        {f.chkIncDec, f.txtBlocOri, "300", 0x24, "Increment: número fuera de 0..255: 300"},
        {f.chkIncDec, f.txtBlocDes, "256", 0x24, "Increment: número fuera de 0..255: 256"},
        {f.chkBackup, f.txtNumBlockBackupDesti, "999", 0x26, "BackUp: número fuera de 0..255: 999"},
        {f.chkReadBlock, f.txtNumBlockRead, "999", 0x22, "Read Block: número fuera de 0..255: 999"},
        {f.chkLogin, f.txtNumKey, "-1", 0x21, "Login: número fuera de 0..255: -1"},
    };
    for (const Cas& c : casos) {
        const QString abans = c.caixa->text();
        const bool marcada = c.casella->isChecked();
        // On its box: the control may be wider than its box and caption.
        const QPoint caixeta(8, c.casella->height() / 2);
        if (!marcada)
            QTest::mouseClick(c.casella, Qt::LeftButton, {}, caixeta);
        ASSERT_TRUE(c.casella->isChecked());
        c.caixa->selectAll();
        QTest::keyClicks(c.caixa, QString::fromLatin1(c.text));
        ASSERT_EQ(c.caixa->text(), QString::fromLatin1(c.text));
        QTest::mouseClick(f.cmdClear, Qt::LeftButton);
        std::size_t des_de = 0;
        guio([&] {
            if (compte(esperant) == 1 && des_de == 0) {
                des_de = sim.ordres.size();
                sim.posar_targeta();
            } else if (compte(esperant) == 2) {
                QTest::mouseClick(f.cmdStop, Qt::LeftButton);
                return true;
            }
            return false;
        });
        QTest::mouseClick(f.cmdStart, Qt::LeftButton);
        EXPECT_FALSE(f.sequencia_en_marxa()) << c.linia;
        EXPECT_TRUE(te_linia(cp1252::de_utf8(c.linia))) << c.linia;
        ASSERT_GT(des_de, 0u) << c.linia;
        for (std::size_t i = des_de; i < sim.ordres.size(); ++i)
            EXPECT_NE(static_cast<uint8_t>(sim.ordres[i][1]), c.op) << c.linia;
        c.caixa->setText(abans);
        if (!marcada)
            QTest::mouseClick(c.casella, Qt::LeftButton, {}, caixeta);
    }
}

TEST_F(FinestraLectorTest, SequenciaAmbUnaTargeta)
{
    frmKRD13Mv2& f = obrir_com();
    f.chkWriteKeyE2P->setChecked(true);
    f.chkLedGreen->setChecked(true);
    // A 7-byte UID with its ATQA.
    sim.uid = bytes({0x04, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
    sim.marca = 0xA4;
    f.cmdClear_Click();
    std::size_t abans = 0, despres = 0;
    bool en_marxa = false, start_actiu = true, clau_marcada = true;
    std::size_t frames_reentrada = 0;
    guio([&] {
        if (compte(esperant) == 1 && abans == 0) {
            en_marxa = f.sequencia_en_marxa();
            start_actiu = f.cmdStart->isEnabled();
            abans = sim.ordres.size();
            sim.posar_targeta();
        } else if (compte(esperant) == 2) {
            despres = sim.ordres.size();
            clau_marcada = f.chkWriteKeyE2P->isChecked();
            // Start again while it runs: refused (no second TestLink).
            f.cmdStart_Click();
            frames_reentrada = sim.ordres.size() - despres;
            // Stop while waiting for a card.
            f.cmdStop_Click();
            return true;
        }
        return false;
    });
    QElapsedTimer t;
    t.start();
    f.cmdStart_Click();
    EXPECT_LT(t.elapsed(), 8000);
    EXPECT_FALSE(f.sequencia_en_marxa());
    EXPECT_TRUE(en_marxa);
    EXPECT_FALSE(start_actiu);
    EXPECT_TRUE(f.cmdStart->isEnabled());
    ASSERT_GT(abans, 0u);
    ASSERT_GT(despres, 0u);
    EXPECT_EQ(frames_reentrada, 0u);

    const auto v = linies();
    auto pos = [&](const std::string& l) { return std::find(v.begin(), v.end(), l) - v.begin(); };
    const std::vector<std::string> ordre = {"TestNodeLink", ">>> AnsTestLink", "StartUp", ">>> AnsStartUp",
                                            "ReadCFG[&H07]", "ATQA:  44 00", "UID:  04 11 22 33 44 55 66",
                                            "Select", "Select OK", "WriteKeyE2P", "Login", "Read Block",
                                            "Halt", "AnsHalt: OK"};
    for (std::size_t i = 1; i < ordre.size(); ++i)
        EXPECT_LT(pos(ordre[i - 1]), pos(ordre[i])) << ordre[i - 1] << " / " << ordre[i];
    EXPECT_LT(pos("AnsHalt: OK"), static_cast<std::ptrdiff_t>(v.size()));
    // The key is written on the first card only.
    EXPECT_FALSE(clau_marcada);
    // The UID line shows the card just read, not an older frame.
    EXPECT_TRUE(te_linia(TextoAHex(sim.trama_targeta())));
    // The frames of the cycle: select, the chosen outputs, the key, login, read, halt, then the green pulse.
    std::vector<uint8_t> ops;
    for (std::size_t i = abans; i < despres; ++i)
        ops.push_back(static_cast<uint8_t>(sim.ordres[i][1]));
    const std::vector<uint8_t> esperats = {0x11, 0x06, 0x06, 0x20, 0x21, 0x22, 0x12, 0x06};
    EXPECT_EQ(ops, esperats);
    EXPECT_EQ(sim.ordres[abans + 7], bytes({2, 0x06, 2, 0x00, 0x64, 0x6C, 3}));

    // The stop while waiting: no Halt, green then red, the dash line.
    EXPECT_EQ(linies().back(), std::string(61, '-'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.ordres.size() >= despres + 2; }, 2000));
    EXPECT_EQ(sim.ordres[despres], bytes({2, 0x06, 2, 0x00, 0x64, 0x6C, 3}));
    EXPECT_EQ(sim.ordres[despres + 1], bytes({2, 0x06, 2, 0x01, 0x64, 0x6D, 3}));
}

TEST_F(FinestraLectorTest, SequenciaAmbTargetaNoMifare)
{
    frmKRD13Mv2& f = obrir_com();
    sim.estat_select = 0;
    std::size_t abans = 0;
    guio([&] {
        if (compte(esperant) == 1 && abans == 0) {
            abans = sim.ordres.size();
            sim.posar_targeta();
        } else if (compte(esperant) == 2) {
            f.cmdStop_Click();
            return true;
        }
        return false;
    });
    f.cmdStart_Click();
    EXPECT_TRUE(te_linia("AnsHalt: OK"));
    EXPECT_TRUE(te_linia("Error: Targeta compatible amb ISO14443-4, no es MIFARE"));
    EXPECT_FALSE(te_linia("Login"));
    ASSERT_GE(sim.ordres.size(), abans + 3);
    std::vector<uint8_t> ops;
    for (std::size_t i = abans; i < abans + 3; ++i)
        ops.push_back(static_cast<uint8_t>(sim.ordres[i][1]));
    EXPECT_EQ(ops, (std::vector<uint8_t>{0x11, 0x12, 0x06}));
    EXPECT_EQ(sim.ordres[abans + 2], bytes({2, 0x06, 2, 0x01, 0x64, 0x6D, 3}));
}

TEST_F(FinestraLectorTest, SequenciaAmbElLectorMut)
{
    struct Cas {
        std::set<uint8_t> muts;
        uint8_t cfg7;
        std::vector<std::string> final;
        std::string caixa;
    };
    const std::string guions(61, '-');
    const std::string error_inici = "Se ha producido un error de Inicialización. Para intentar de nuevo pulse Inicio"_cp;
    const Cas casos[] = {
        {{0x00}, 0x00, {"TestNodeLink", "Error de comunicaciones", guions}, error_inici},
        {{0x01}, 0x00, {"TestNodeLink", ">>> AnsTestLink", "StartUp", "Error de inicialización"_cp, guions},
         error_inici},
        {{0x3A}, 0x00, {"ReadCFG[&H07]", "Error de lectura de la configuración."_cp, guions}, error_inici},
        {{}, 0x10,
         {"Error de configuración: "_cp,
          "   El lector debe estar en modo controlado por comandos (P07=0x00 ó 0x20)."_cp, guions},
         "Revise los parámetros y pulse Inicio de nuevo"_cp},
    };
    frmKRD13Mv2& f = obrir_com();
    for (const Cas& c : casos) {
        sim.muts = c.muts;
        sim.configuracio[7] = c.cfg7;
        f.cmdClear_Click();
        caixes.mostrades.clear();
        f.cmdStart_Click();
        const auto v = linies();
        ASSERT_GE(v.size(), c.final.size());
        EXPECT_EQ(std::vector<std::string>(v.end() - static_cast<std::ptrdiff_t>(c.final.size()), v.end()), c.final);
        ASSERT_EQ(caixes.mostrades.size(), 1u);
        EXPECT_EQ(caixes.mostrades[0].text, c.caixa);
        EXPECT_EQ(estat, 1);
    }
    // 0x20 passes.
    sim.muts.clear();
    sim.configuracio[7] = 0x20;
    guio([&] {
        if (compte(esperant) == 0)
            return false;
        f.cmdStop_Click();
        return true;
    });
    f.cmdStart_Click();
    EXPECT_EQ(compte(esperant), 1);
}

TEST_F(FinestraLectorTest, TancarEnMigDeLaSequencia)
{
    frmKRD13Mv2& f = obrir_com();
    QElapsedTimer t;
    guio([&] {
        if (compte(esperant) == 0)
            return false;
        t.start();
        f.close();
        return true;
    });
    f.cmdStart_Click();
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_FALSE(f.sequencia_en_marxa());
    EXPECT_EQ(estat, 0);
    // The link closed with its line; the window is unloaded then, so the sequence's last lines go nowhere.
    EXPECT_EQ(linies().back(), "ClosePort: OK");
    EXPECT_FALSE(RegistreFinestres::actual().esta_carregada(&f));

    // Closed during an answer wait too.
    delete w.data();
    frmKRD13Mv2& g = obrir_com();
    sim.silenci = true;
    QTimer::singleShot(200, &g, [&g] { g.close(); });
    t.restart();
    EXPECT_EQ(g.SendTrama_EspResp("0000"), "");
    EXPECT_LT(t.elapsed(), 1500);
}

TEST_F(FinestraLectorTest, SenseSerLaSegonaFinestraNoEscriu)
{
    // Another window loaded before the reader window: the log stays empty, the exchange works all the same.
    carregar(std::make_unique<QWidget>());
    frmKRD13Mv2& f = obrir_com();
    EXPECT_EQ(f.listInfo->count(), 0);
    EXPECT_EQ(f.SendTrama_EspResp("0000"), "8000");
    EXPECT_EQ(f.listInfo->count(), 0);
}

} // namespace

namespace {

TEST_F(FinestraLectorTest, ElPortDeXarxaPerDefecteIElNomTalComEsEscriu)
{
    FabricaTcpFalsa xarxa;
    xarxa.resposta = tcp::EnllacTcp::Estat::connectant; // a peer that never answers
    EntornLector e = entorn();
    e.fabrica_tcp = xarxa.fabrica();
    w = new frmKRD13Mv2(e, carpeta.path());
    RegistreFinestres::actual().registrar(w);
    w->cEditCfg3->setText(QStringLiteral("lector-rfid"));
    w->cmdOpenTCP_Click();
    EXPECT_EQ(xarxa.registre, (std::vector<std::string>{"connectar lector-rfid:1001", "tancar"}));
    EXPECT_EQ(linies().back(), "OpenPortTCP ERROR(2)");

    // Accepted: the frames go on the socket as they are.
    xarxa.resposta = tcp::EnllacTcp::Estat::connectat;
    w->cmdOpenTCP_Click();
    EXPECT_EQ(estat, 2);
    w->cLedGreen_Click();
    EXPECT_EQ(xarxa.fets.back()->escrit, bytes({0x02, 0x06, 0x02, 0x00, 0x64, 0x6C, 0x03}));
    // The peer's bytes go through the protocol only while the network link is the open one.
    xarxa.fets.back()->rebre(bytes({0x02, 0x80, 0x00, 0x80, 0x03}));
    EXPECT_EQ(linies().back(), ">>> AnsTestLink");
    xarxa.fets.back()->falla_escriure = true;
    EXPECT_EQ(w->EnviaTrama(0x00, {}), 255);
    // The links log into `xarxa`: the window goes before it.
    w->close();
    EXPECT_EQ(xarxa.registre.back(), "tancar");
    delete w.data();
}

} // namespace
