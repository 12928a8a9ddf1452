// The reader parameter window over the reader window's serial link, against the simulated reader on a
// pseudo-terminal: configuration bytes, security level, outputs and relays, and the custom module in FLASH-2
// programmed from S19 files the test writes.
#include "rfid/frmconfig.h"

#include "platform/obridors.h"
#include "rfid/frmkrd13mv2.h"
#include "rfid/tooltip.h"
#include "support/banc_lector.h"
#include "support/caixes_enregistrades.h"
#include "support/dialegs_guionats.h"
#include "support/espera_carrega.h"
#include "support/fitxers_s19.h"
#include "support/programes_gravats.h"
#include "text/cp1252.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace rfid;
using namespace s19_prova;

namespace {

class FinestraConfigTest : public BancLector {
protected:
    void SetUp() override
    {
        BancLector::SetUp();
        ASSERT_TRUE(instal_lar_missatges());
        carregar(std::make_unique<QWidget>()); // the player; the reader window is the second window
        for (int i = 1; i <= 30; ++i)
            sim.configuracio[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i + 0x20);
        sim.configuracio[0x11] = 0xA7; // the security key
    }

    void TearDown() override
    {
        delete c.data();
        if (w) {
            w->close();
            delete w.data();
        }
        BancLector::TearDown();
    }

    frmKRD13Mv2& obrir_lector(bool amb_enllac = true)
    {
        EntornLector e{estat, codi_targeta, *protocol, ajustos, obridors, caixes, programes};
        e.dialegs = &dialegs;
        w = new frmKRD13Mv2(e, carpeta.path());
        RegistreFinestres::actual().registrar(w);
        w->show();
        if (amb_enllac) {
            w->cEditCfg1->setText(QString::number(port_lector));
            w->cmdOpenCom_Click();
            EXPECT_EQ(estat, 1);
        }
        return *w;
    }
    frmConfig& obrir(bool amb_enllac = true)
    {
        frmKRD13Mv2& l = obrir_lector(amb_enllac);
        c = new frmConfig(l);
        RegistreFinestres::actual().registrar(c);
        c->show();
        return *c;
    }

    std::vector<std::string> linies() const
    {
        std::vector<std::string> r;
        for (int i = 0; i < w->listInfo->count(); ++i)
            r.push_back(cp1252::de_qstring(w->listInfo->item(i)->text()));
        return r;
    }
    bool conte(const std::string& tros) const
    {
        const auto v = linies();
        return std::any_of(v.begin(), v.end(), [&](const std::string& l) { return l.find(tros) != std::string::npos; });
    }
    // The command frames the reader received from `des_de` on, as op and data.
    std::vector<std::string> ordres(std::size_t des_de = 0) const
    {
        std::vector<std::string> r;
        for (std::size_t i = des_de; i < sim.ordres.size(); ++i)
            r.push_back(sim.ordres[i].substr(1, sim.ordres[i].size() - 3));
        return r;
    }
    // Waits until the reader has received n frames in all.
    bool esperar_ordres(std::size_t n, int ms = 2000)
    {
        return QTest::qWaitFor([&] { return sim.ordres.size() >= n; }, prova::espera_ms(ms));
    }
    std::string caixa(int k) const { return cp1252::de_qstring(c->eParCfg[static_cast<std::size_t>(k)]->text()); }

    std::string fitxer(const std::string& nom, const std::string& text)
    {
        const QString cami = carpeta.path() + QLatin1Char('/') + QString::fromStdString(nom);
        QFile f(cami);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return cami.toStdString();
    }

    ObridorsFinestres obridors;
    CaixesEnregistrades caixes;
    DialegsGuionats dialegs;
    programes::ProgramesGravats programes;
    QPointer<frmKRD13Mv2> w;
    QPointer<frmConfig> c;
};

// ---------------------------------------------------------------- configuration bytes

TEST_F(FinestraConfigTest, ReadsEveryByteAndMasksTheSecurityKey)
{
    sim.cfg_illegibles = {5};
    frmConfig& f = obrir();
    f.Form_Load();
    EXPECT_TRUE(caixes.mostrades.empty());
    for (int k = 0; k < 30; ++k) {
        if (k == 4)
            EXPECT_EQ(caixa(k), "---");
        else
            EXPECT_EQ(caixa(k), "&H" + hex2(k + 1 == 0x11 ? 0xA7 : k + 1 + 0x20)) << k;
    }
    EXPECT_EQ(f.eParCfg[16]->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ordres().size(), 30u);
    EXPECT_EQ(ordres()[0], bytes({0x3A, 0x01, 0x01}));
    const auto v = linies();
    EXPECT_NE(std::find(v.begin(), v.end(), "ReadCFG[ 1]: 0"), v.end());
    EXPECT_NE(std::find(v.begin(), v.end(), "ReadCFG[ 30]: 0"), v.end());
    // The key's value is in no line: its answer line shows it masked.
    EXPECT_TRUE(conte(">>> AnsReadCFGByte:  0x11 0x**"));
    EXPECT_FALSE(conte("A7"));
    EXPECT_FALSE(conte("167"));
    // The module reference starts empty.
    EXPECT_EQ(f.txtInfoRef->text(), QStringLiteral("-----"));
}

TEST_F(FinestraConfigTest, AByteLeftUnansweredStopsTheRead)
{
    sim.cfg_muts = {3};
    frmConfig& f = obrir();
    QElapsedTimer t;
    t.start();
    f.cmdCFG_ReadAll_Click();
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{"Error en la lectura de la configuración"_cp});
    EXPECT_EQ(caixa(0), "&H21");
    EXPECT_EQ(caixa(1), "&H22");
    for (int k = 2; k < 30; ++k)
        EXPECT_EQ(caixa(k), "") << k;
    EXPECT_EQ(ordres().size(), 3u);
}

TEST_F(FinestraConfigTest, WithoutALinkSendsNothingAndSaysSoOnce)
{
    frmConfig& f = obrir(false);
    f.Form_Load();
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{"Error en la lectura de la configuración"_cp});
    EXPECT_EQ(linies().back(), "ReadCFG[ 1]: 1");
    f.cmdCFG_Factory_Click();
    f.cmdCFG_Apply_Click();
    f.cmdEnviaCfg_Click(0);
    f.cmdActivateRelay_Click();
    f.cSetSecurityLevel_Click();
    EXPECT_EQ(caixes.mostrades.size(), 2u); // the security command's own read again
    EXPECT_EQ(pty.llegir(1, 200), "");
}

TEST_F(FinestraConfigTest, CommandsSendTheirFramesAndLines)
{
    frmConfig& f = obrir();
    f.cmdCFG_ReadAll_Click();
    ASSERT_EQ(sim.ordres.size(), 30u);
    f.eParCfg[4]->setText(QStringLiteral("16"));
    f.cmdEnviaCfg_Click(4);
    // A box that is no byte sends nothing and stays as typed.
    f.eParCfg[5]->setText(QStringLiteral("300"));
    f.cmdEnviaCfg_Click(5);
    f.cmdCFG_Factory_Click();
    f.cmdCFG_Apply_Click();
    f.txtOutNum->setText(QStringLiteral("2"));
    f.cmdActivateDigOut_Click();
    f.cmdSwitchDigOutOn_Click();
    f.cmdSwitchDigOutOff_Click();
    f.txtRelNum->setText(QStringLiteral("&H01"));
    f.txtRelTime->setText(QStringLiteral("&H20"));
    f.cmdActivateRelay_Click();
    f.cmdSwitchRelayOn_Click();
    f.cmdSwitchRelayOff_Click();
    ASSERT_TRUE(esperar_ordres(39));
    EXPECT_EQ(ordres(30), (std::vector<std::string>{bytes({0x3B, 2, 5, 16}), bytes({0x08, 0}), bytes({0x39, 0}),
                                                    bytes({0x3C, 2, 2, 0x10}), bytes({0x3D, 2, 2, 1}),
                                                    bytes({0x3D, 2, 2, 0}), bytes({0x3E, 2, 1, 0x20}),
                                                    bytes({0x3F, 2, 1, 1}), bytes({0x3F, 2, 1, 0})}));
    EXPECT_EQ(f.eParCfg[5]->text(), QStringLiteral("300"));
    const auto v = linies();
    for (const char* l : {"WriteCFG[5, 16]", "FactoryCFG", "ApplyCFG"})
        EXPECT_NE(std::find(v.begin(), v.end(), l), v.end()) << l;
    // The security level and key are not written byte by byte.
    EXPECT_FALSE(f.cmdEnviaCfg[15]->isEnabled());
    EXPECT_FALSE(f.cmdEnviaCfg[16]->isEnabled());
    f.cmdEnviaCfg_Click(16);
    EXPECT_EQ(pty.llegir(1, 200), "");
}

// A box that holds no byte sends nothing, and the log says the command was refused.
TEST_F(FinestraConfigTest, ABoxThatHoldsNoByteIsRefusedAloud)
{
    frmConfig& f = obrir();
    f.cmdCFG_ReadAll_Click();
    ASSERT_EQ(sim.ordres.size(), 30u);
    struct Cas {
        int pestanya;
        QLineEdit* caixa;
        const char* text;
        QPushButton* boto;
        const char* linia;
    };
    const Cas casos[] = {
        {0, f.eParCfg[5], "300", f.cmdEnviaCfg[5], "WriteCFG[6, 300]: valor fuera de 0..255, no se envía"},
        {0, f.eSecLevel, "256", f.cSetSecurityLevel, "SetSecurityLevel[256, **]: valor fuera de 0..255, no se envía"},
        {1, f.txtOutTime, "&H100", f.cmdActivateDigOut, "ActivateDigOut[0, &H100]: valor fuera de 0..255, no se envía"},
        {1, f.txtRelNum, "999", f.cmdSwitchRelayOn, "SwitchRelayOn[999]: valor fuera de 0..255, no se envía"},
    };
    for (const Cas& k : casos) {
        f.SSTab1->setCurrentIndex(k.pestanya);
        k.caixa->selectAll();
        QTest::keyClicks(k.caixa, QString::fromLatin1(k.text));
        QTest::mouseClick(k.boto, Qt::LeftButton);
        EXPECT_TRUE(conte(cp1252::de_utf8(k.linia))) << k.linia;
        // The box stays as typed, for correction.
        EXPECT_EQ(k.caixa->text(), QString::fromLatin1(k.text)) << k.linia;
    }
    EXPECT_EQ(pty.llegir(1, 200), "");
    EXPECT_EQ(sim.ordres.size(), 30u);
}

TEST_F(FinestraConfigTest, SecurityLevelPausesThenReadsAgainWithThePasswordHidden)
{
    ajustos.rfid_clau_seguretat = "&H9D";
    frmConfig& f = obrir();
    EXPECT_EQ(f.eSecPass->text(), QStringLiteral("&H9D"));
    EXPECT_EQ(f.eSecPass->echoMode(), QLineEdit::Password);
    f.eSecLevel->setText(QStringLiteral("2"));
    QElapsedTimer t;
    t.start();
    f.cSetSecurityLevel_Click();
    EXPECT_GE(t.elapsed(), 190);
    ASSERT_EQ(sim.ordres.size(), 31u);
    EXPECT_EQ(ordres()[0], bytes({0x0F, 2, 2, 0x9D}));
    EXPECT_EQ(ordres()[1], bytes({0x3A, 1, 1}));
    EXPECT_EQ(sim.nivell_seguretat, 2);
    EXPECT_EQ(sim.clau_seguretat, 0x9D);
    EXPECT_TRUE(conte("SetSecurityLevel[2, **]"));
    EXPECT_EQ(caixa(15), "&H02");
    // The password (0x9D = 157), now the security key byte, is in no line and its box is masked.
    EXPECT_FALSE(conte("9D"));
    EXPECT_FALSE(conte("157"));
    EXPECT_EQ(f.eParCfg[16]->echoMode(), QLineEdit::Password);
}

TEST_F(FinestraConfigTest, CaptionsAndTooltipsFromTheMessageFiles)
{
    frmConfig& f = obrir();
    f.Form_Load();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Parámetros del lector KRD13Mv2"));
    EXPECT_EQ(f.SSTab1->tabText(2), QStringLiteral("Módulo personalizado"));
    EXPECT_EQ(f.cProgramar->text(), QStringLiteral("Programar módulo personalizado"));
    EXPECT_EQ(f.cLeer->text(), QStringLiteral("Leer  referencia del módulo personalizado"));
    EXPECT_EQ(f.lParCfg[16]->text(), QStringLiteral("B11.SecKey:"));
    EXPECT_EQ(f.cmdEnviaCfg[0]->text(), QStringLiteral(">>"));
    EXPECT_EQ(f.tooltips().comptar(), 80);
    EXPECT_FALSE(f.lParCfg[2]->isEnabled());
    EXPECT_TRUE(f.lParCfg[4]->isEnabled());
}

TEST_F(FinestraConfigTest, TheReaderWindowOpensItModally)
{
    registrar_frmConfig(obridors);
    frmKRD13Mv2& l = obrir_lector();
    bool vista = false;
    QTimer t;
    t.setInterval(20);
    QObject::connect(&t, &QTimer::timeout, [&] {
        // The first read has run before the window shows.
        if (auto* f = qobject_cast<frmConfig*>(QApplication::activeModalWidget())) {
            vista = f->eParCfg[0]->text() == QStringLiteral("&H21");
            f->close();
        }
    });
    t.start();
    l.cConfig_Click();
    t.stop();
    EXPECT_TRUE(vista);
    EXPECT_EQ(sim.ordres.size(), 30u);
    EXPECT_EQ(obridors.substitut("frmConfig"), nullptr);
}

// Opened while the reader window's automatic run waits for a card: both waits nest, each ends on its own answer.
TEST_F(FinestraConfigTest, OpensWhileTheAutomaticRunWaitsForACard)
{
    registrar_frmConfig(obridors);
    frmKRD13Mv2& l = obrir_lector();
    sim.configuracio[7] = 0x20; // the run needs the command mode
    const std::string esperant = "--------------------- ESPERANDO TARJETA ---------------------";
    auto compte = [&] {
        const auto v = linies();
        return std::count(v.begin(), v.end(), esperant);
    };
    std::string byte7;
    QTimer tancar;
    tancar.setInterval(20);
    QObject::connect(&tancar, &QTimer::timeout, [&] {
        if (auto* f = qobject_cast<frmConfig*>(QApplication::activeModalWidget())) {
            byte7 = cp1252::de_qstring(f->eParCfg[6]->text());
            f->close();
        }
    });
    tancar.start();
    int pas = 0;
    bool dins = false;
    QTimer guio;
    guio.setInterval(20);
    QObject::connect(&guio, &QTimer::timeout, [&] {
        if (dins)
            return;
        dins = true;
        if (pas == 0 && compte() == 1) {
            pas = 1;
            l.cConfig_Click(); // returns once the parameter window has read its bytes and closed
            sim.posar_targeta();
        } else if (pas == 1 && compte() == 2) {
            pas = 2;
            l.cmdStop_Click();
            guio.stop();
        }
        dins = false;
    });
    guio.start();
    l.cmdStart_Click();
    EXPECT_EQ(pas, 2);
    EXPECT_EQ(byte7, "&H20");
    EXPECT_TRUE(conte("UID:  04 C1 5E 22"));
    EXPECT_TRUE(caixes.mostrades.empty());
    EXPECT_FALSE(l.sequencia_en_marxa());
}

// ---------------------------------------------------------------- the custom module

// A module: the header at 1900 (version 1.0.3, name MOD), records in the module, one at 8DEF that ends at 8DFE,
// one at 8DF0 that ends at 8DFF (passed over), an all-FF one, and S0/S9 lines.
std::string modul_bo()
{
    const std::string capcalera = "00313033" + bytes_hex(5, 0) + "4D4F44FF" + std::string(24, '0');
    return s19_prova::registre('0', 0, "4D4F44") + "\r\n" + s1(0x1900, capcalera) + "\r\n" +
           s1(0x2000, bytes_hex(16, 1)) + "\r\n" + s1(0x3000, std::string(32, 'F')) + "\r\n" +
           s1(0x3010, std::string(30, 'F') + "AB") + "\r\n" +
           s1(0x8DEF, bytes_hex(16, 0x40)) + "\r\n" + s1(0x8DF0, bytes_hex(16, 0x80)) + "\r\n" +
           s1(0x2010, bytes_hex(28, 0x60)) + "\r\n" + s19_prova::registre('9', 0, "") + "\r\n";
}

TEST_F(FinestraConfigTest, ProgramsVerifiesAndReadsBackTheModule)
{
    frmConfig& f = obrir();
    dialegs.respostes_fitxer.push_back(fitxer("modul.s19", modul_bo()));
    f.cProgramar_Click();
    EXPECT_TRUE(caixes.mostrades.empty()) << caixes.textos().front();
    ASSERT_FALSE(dialegs.fitxers.empty());
    EXPECT_EQ(dialegs.fitxers[0].filtre, std::string("Ficheros s19 (*.s19)\0*.s19\0Todos los ficheros (*.*)\0*.*", 55));
    const auto o = ordres();
    ASSERT_GE(o.size(), 3u);
    EXPECT_EQ(o.front(), bytes({0x01, 1, 0xB1}));
    EXPECT_EQ(o[1], bytes({0x40, 2, 0x19, 0x00}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ordres().back() == bytes({0x01, 1, 0xB0}); }, prova::espera_ms(2000)));
    // Writes in file order, then the same records verified, then the header; 1900, 8DF0 and all-FF passed over.
    EXPECT_EQ(sim.escriptures, (std::vector<std::string>{"41 2000", "41 3010", "41 8DEF", "41 2010", "42 2000",
                                                         "42 3010", "42 8DEF", "42 2010", "41 1900", "42 1900"}));
    std::string esperat(0x10000, '\xFF');
    auto posar = [&](int a, const std::string& hex) {
        for (std::size_t i = 0; i < hex.size(); i += 2)
            esperat[static_cast<std::size_t>(a) + i / 2] = static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    };
    posar(0x1900, "00313033" + bytes_hex(5, 0) + "4D4F44FF" + std::string(24, '0'));
    posar(0x2000, bytes_hex(16, 1));
    posar(0x3010, std::string(30, 'F') + "AB");
    posar(0x8DEF, bytes_hex(16, 0x40));
    posar(0x2010, bytes_hex(28, 0x60));
    EXPECT_TRUE(std::equal(sim.flash.begin(), sim.flash.end(), esperat.begin(),
                           [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }));
    EXPECT_EQ(f.txtStatus2->text(), QStringLiteral("[C201F0] OK"));
    EXPECT_TRUE(f.cProgramar->isEnabled());

    f.cLeer_Click();
    EXPECT_EQ(f.txtInfoRef->text(), QStringLiteral("MOD v1.0.3"));
    EXPECT_EQ(f.txtStatus1->text(), QStringLiteral("[43021910]"));
}

TEST_F(FinestraConfigTest, ABadFileSendsNothingAndSaysWhy)
{
    const std::string bo = s1(0x2000, "0102");
    std::string suma = bo;
    suma[suma.size() - 1] = suma.back() == '0' ? '1' : '0';
    std::string suma_fora = s1(0x1800, "01"); // a record outside the module is checked all the same
    suma_fora.back() = suma_fora.back() == '0' ? '1' : '0';
    struct Cas {
        const char* nom;
        std::string text;
        const char* motiu;
    };
    const Cas casos[] = {
        {"suma", bo + "\n" + suma + "\n", "Línea 2: Suma de control incorrecta"},
        {"curta", bo + "\n" + bo.substr(0, bo.size() - 4) + "\n", "Línea 2: La longitud no coincide con la del registro"},
        {"hex", bo + "\nS1052000X102D7\n", "Línea 2: Cifra hexadecimal incorrecta"},
        {"llarga", s1(0x2000, bytes_hex(29, 0)), "Línea 1: Registro demasiado largo"},
        {"fora", bo + "\n" + s1(0x8E00, "01") + "\n" + suma_fora, "Línea 3: Suma de control incorrecta"},
        {"res dins", s1(0x8E00, "01"), "Ningún registro está en la memoria del módulo (1900..8DFE)"},
    };
    frmConfig& f = obrir();
    sim.flash[0x2000] = 0x55; // an erase would clear it
    for (const Cas& k : casos) {
        caixes.mostrades.clear();
        const std::string cami = fitxer(std::string(k.nom) + ".s19", k.text);
        dialegs.respostes_fitxer.push_back(cami);
        f.cProgramar_Click();
        ASSERT_EQ(caixes.mostrades.size(), 1u) << k.nom;
        EXPECT_EQ(caixes.mostrades[0].text, "Error al grabar la FLASH-2\r\n" + cami + "\r\n" + cp1252::de_utf8(k.motiu))
            << k.nom;
        EXPECT_TRUE(f.cProgramar->isEnabled());
    }
    // A file that cannot be read.
    caixes.mostrades.clear();
    const std::string absent = carpeta.path().toStdString() + "/absent.s19";
    dialegs.respostes_fitxer.push_back(absent);
    f.cProgramar_Click();
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{"Error al grabar la FLASH-2\r\n" + absent +
                                                        "\r\nNo se puede leer el fichero"});
    EXPECT_EQ(pty.llegir(1, 300), "");
    EXPECT_TRUE(sim.ordres.empty());
    EXPECT_EQ(sim.flash[0x2000], 0x55);
}

TEST_F(FinestraConfigTest, RecordsOutsideTheModuleArePassedOverAndCounted)
{
    // What a compiler writes: a loader below the module, the module, a record reaching the memory's last byte
    // (8DFF, not written), and the vectors at the top of memory.
    const std::string text = s19_prova::registre('0', 0, "4D4F44") + "\r\n" + s1(0x1800, bytes_hex(16, 7)) + "\r\n" +
                             s1(0x2000, bytes_hex(16, 1)) + "\r\n" + s1(0x8DF0, bytes_hex(16, 3)) + "\r\n" +
                             s1(0xFFF0, bytes_hex(16, 2)) + "\r\n" +
                             s1(0xFFFE, "2000") + "\r\n" + s19_prova::registre('9', 0, "") + "\r\n";
    frmConfig& f = obrir();
    dialegs.respostes_fitxer.push_back(fitxer("compilat.s19", text));
    f.SSTab1->setCurrentIndex(2);
    QTest::mouseClick(f.cProgramar, Qt::LeftButton);
    EXPECT_TRUE(caixes.mostrades.empty()) << caixes.textos().front();
    ASSERT_EQ(dialegs.fitxers.size(), 1u);
    // The dialog says what it is for, not the relay's "Apagar".
    EXPECT_EQ(dialegs.fitxers[0].titol, cp1252::de_utf8("Elegir el fichero S19 del módulo"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ordres().back() == bytes({0x01, 1, 0xB0}); }, prova::espera_ms(2000)));
    EXPECT_EQ(sim.escriptures, (std::vector<std::string>{"41 2000", "42 2000"}));
    EXPECT_EQ(sim.flash[0x1800], 0xFF);
    EXPECT_EQ(sim.flash[0x2000], 0x01);
    EXPECT_EQ(sim.flash[0x8DF0], 0xFF);
    EXPECT_TRUE(conte(cp1252::de_utf8("Fichero S19: 4 registros fuera de la memoria del módulo (1900..8DFE), no se graban")));
}

TEST_F(FinestraConfigTest, ACancelledChoiceSendsNothing)
{
    frmConfig& f = obrir();
    sim.flash[0x2000] = 0x55;
    f.cProgramar_Click(); // no scripted answer: cancelled
    EXPECT_EQ(dialegs.fitxers.size(), 1u);
    EXPECT_TRUE(caixes.mostrades.empty());
    EXPECT_EQ(pty.llegir(1, 300), "");
    EXPECT_EQ(sim.flash[0x2000], 0x55);
    EXPECT_TRUE(f.cProgramar->isEnabled());
    EXPECT_TRUE(f.txtStatus1->text().isEmpty());
}

TEST_F(FinestraConfigTest, ASilentReaderFailsTheErase)
{
    frmConfig& f = obrir();
    sim.muts = {0x40};
    dialegs.respostes_fitxer.push_back(fitxer("modul.s19", modul_bo()));
    f.cProgramar_Click();
    EXPECT_EQ(f.txtStatus1->text(), QStringLiteral("[40021900]"));
    EXPECT_EQ(f.txtStatus2->text(), QStringLiteral("[] ERROR( 1)"));
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{"Error al borrar la FLASH-2"});
    EXPECT_EQ(ordres(), (std::vector<std::string>{bytes({0x01, 1, 0xB1}), bytes({0x40, 2, 0x19, 0x00})}));
}

TEST_F(FinestraConfigTest, AFailedWriteEndsTheSequenceWithoutTheStartUp)
{
    frmConfig& f = obrir();
    sim.escriptura_fallida = 3;
    dialegs.respostes_fitxer.push_back(fitxer("modul.s19", modul_bo()));
    f.cProgramar_Click();
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{"Error al grabar la FLASH-2"});
    EXPECT_EQ(sim.escriptures, (std::vector<std::string>{"41 2000", "41 3010", "41 8DEF"}));
    EXPECT_EQ(f.txtStatus2->text(), QStringLiteral("[C101F1] ERROR( 1)"));
    EXPECT_TRUE(f.cProgramar->isEnabled());
    // A reading made next reaches the reader after anything the failed sequence could still have sent: the
    // start-up to normal running is nowhere among the frames.
    const std::size_t abans = sim.ordres.size();
    f.cLeer_Click();
    ASSERT_GT(sim.ordres.size(), abans);
    const auto totes = ordres();
    EXPECT_EQ(std::count(totes.begin(), totes.end(), bytes({0x01, 1, 0xB0})), 0);
}

TEST_F(FinestraConfigTest, AReferenceThatCannotBeReadSaysSo)
{
    frmConfig& f = obrir();
    sim.muts = {0x43};
    f.cLeer_Click();
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{"Error al leer la FLASH-2"});
    EXPECT_EQ(f.txtInfoRef->text(), QStringLiteral("-----"));
    EXPECT_EQ(sim.ordres.size(), 1u);
}

} // namespace
