// The reader window against the simulated reader: on a pseudo-terminal mapped to a COM number, and behind a
// TCP server on loopback. Also with no reader at all.
#include "banc_finestra_lector.h"

#include "platform/ini.h"
#include "support/espera_carrega.h"
#include "support/lector_simulat_tcp.h"
#include "support/tcp_fals.h"

#include <QElapsedTimer>
#include <QTcpServer>

namespace {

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
    const struct {
        int etiqueta;
        QString increment, decrement; // the operation box's entries
    } llengues[] = {{3, QStringLiteral("Increment"), QStringLiteral("Decrement")},
                    {4, QStringLiteral("Increment"), QStringLiteral("Decrement")},
                    {2, QStringLiteral("Incremento"), QStringLiteral("Decremento")}};
    for (const auto& l : llengues) {
        QTest::mouseClick(f.cIdioma[static_cast<size_t>(l.etiqueta)], Qt::LeftButton);
        ASSERT_EQ(f.idioma_finestra(), l.etiqueta + 1);
        const std::string llengua = f.cIdioma[static_cast<size_t>(l.etiqueta)]->text().toStdString();
        // The frames lay their controls out through posted layout requests, which may post more.
        for (QGroupBox* g : f.cFrame)
            g->layout()->activate();
        prova::despatxar_la_cua();
        (void)QTest::qWaitFor(
            [&] {
                if (!encabir::retallats(&f).empty())
                    return false;
                for (QGroupBox* g : f.cFrame)
                    if (g->width() < g->minimumSizeHint().width())
                        return false;
                return true;
            },
            prova::espera_ms(2000));
        for (const QWidget* c : encabir::retallats(&f))
            ADD_FAILURE() << llengua << ": " << encabir::descripcio(c).toStdString();
        const QWidget* superficie = f.cFrame[0]->parentWidget();
        for (QGroupBox* g : f.cFrame) {
            EXPECT_GE(g->width(), g->minimumSizeHint().width()) << g->title().toStdString();
            EXPECT_TRUE(superficie->rect().contains(g->mapTo(superficie, g->rect().bottomRight())))
                << g->title().toStdString();
        }
        // Every control inside its frame, every frame inside the surface the window shows (which scrolls).
        for (const QWidget* c : f.findChildren<QWidget*>()) {
            if (c->isWindow() || c->isHidden() || c->window() != &f || c == superficie)
                continue;
            EXPECT_TRUE(c->parentWidget()->rect().contains(c->geometry()))
                << llengua << ": " << c->objectName().toStdString() << " " << c->x() << "," << c->y() << " "
                << c->width() << "x" << c->height() << " in " << c->parentWidget()->objectName().toStdString()
                << " " << c->parentWidget()->width() << "x" << c->parentWidget()->height();
        }
        EXPECT_EQ(f.selIncDec->itemText(0), l.increment) << llengua;
        EXPECT_EQ(f.selIncDec->itemText(1), l.decrement) << llengua;
    }
}

// The layout is taller than a 1024x768 screen (and than the default 800x600 one of the tests): the window lies
// within the screen's room, frame and all, the language labels show as it opens, and every control can be
// scrolled into view inside it. Run on both screens (ctest runs it on a 1024x768 screen as well), in each
// language.
TEST_F(FinestraLectorTest, CadaControlEsPotAbastarALaPantalla)
{
    frmKRD13Mv2& f = obrir_finestra();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f, prova::espera_ms(5000)));
    const QRect disponible = f.screen()->availableGeometry();
    // The part of a control the window shows, on the screen: clipped by every parent up to the window.
    auto a_la_vista = [](const QWidget* c) {
        QRect r(c->mapToGlobal(QPoint(0, 0)), c->size());
        for (const QWidget* p = c->parentWidget(); p; p = p->parentWidget()) {
            r &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
            if (p->isWindow())
                break;
        }
        return r;
    };
    auto sencer = [&](const QWidget* c) {
        const QRect r = a_la_vista(c);
        return r == QRect(c->mapToGlobal(QPoint(0, 0)), c->size()) && disponible.contains(r);
    };
    for (int etiqueta : {2, 3, 4}) {
        SCOPED_TRACE(etiqueta);
        EXPECT_TRUE(disponible.contains(f.frameGeometry()))
            << f.frameGeometry().x() << "," << f.frameGeometry().y() << " " << f.frameGeometry().width() << "x"
            << f.frameGeometry().height() << " on " << disponible.width() << "x" << disponible.height();
        // The language is chosen at once, without looking for it.
        for (QLabel* l : f.cIdioma)
            EXPECT_TRUE(sencer(l)) << l->objectName().toStdString();
        QTest::mouseClick(f.cIdioma[static_cast<size_t>(etiqueta)], Qt::LeftButton);
        ASSERT_EQ(f.idioma_finestra(), etiqueta + 1);
        auto* vista = f.findChild<QScrollArea*>();
        for (QWidget* c : f.findChildren<QWidget*>()) {
            const bool control = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) ||
                                 qobject_cast<QComboBox*>(c) || qobject_cast<QListWidget*>(c) ||
                                 (qobject_cast<QLabel*>(c) && !static_cast<QLabel*>(c)->text().isEmpty());
            if (!control || c->isHidden() || c->window() != &f || qobject_cast<QLineEdit*>(c->parentWidget()))
                continue;
            if (vista) {
                // The whole control (a list's own idea of what to show is its current line).
                const QPoint centre = c->mapTo(vista->widget(), c->rect().center());
                vista->ensureVisible(centre.x(), centre.y(), c->width() / 2 + 1, c->height() / 2 + 1);
            }
            EXPECT_TRUE(sencer(c)) << c->objectName().toStdString() << " at " << a_la_vista(c).x() << ","
                                   << a_la_vista(c).y() << " " << a_la_vista(c).width() << "x"
                                   << a_la_vista(c).height() << " of " << c->width() << "x" << c->height();
        }
        if (vista)
            vista->ensureVisible(0, 0);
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
    EXPECT_EQ(f.enllac().SendTrama_EspResp("0000"), "8000");
    EXPECT_EQ(f.enllac().SendTrama_EspResp("0202AABB"), "8202" "0213");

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

// The port typed in and the buttons clicked: the buttons follow the link's state.
TEST_F(FinestraLectorTest, ElsBotonsSegueixenLEnllacAmbClicsReals)
{
    frmKRD13Mv2& f = obrir_finestra();
    EXPECT_TRUE(f.cmdOpenCom->isEnabled());
    f.cEditCfg1->selectAll();
    QTest::keyClicks(f.cEditCfg1, QString::number(port_lector));
    QTest::mouseClick(f.cmdOpenCom, Qt::LeftButton);
    EXPECT_EQ(estat, 1);
    EXPECT_EQ(linies().back(), "OpenPortCOM: OK");
    EXPECT_FALSE(f.cmdOpenCom->isEnabled());
    EXPECT_FALSE(f.cmdOpenTCP->isEnabled());
    EXPECT_TRUE(f.cTestLink->isEnabled());
    QTest::mouseClick(f.cGetFWVersion, Qt::LeftButton);
    EXPECT_TRUE(esperar_linia(">>> FW Version: 0x02 0x13"));
    QTest::mouseClick(f.cmdClose, Qt::LeftButton);
    EXPECT_EQ(estat, 0);
    EXPECT_EQ(linies().back(), "ClosePort: OK");
    EXPECT_TRUE(f.cmdOpenCom->isEnabled());
    EXPECT_FALSE(f.cTestLink->isEnabled());
}

TEST_F(FinestraLectorTest, TramesIRespostesDolentes)
{
    frmKRD13Mv2& f = obrir_com();
    // 31 data bytes make a 36-byte frame; 32 send nothing.
    const std::size_t abans = sim.ordres.size();
    EXPECT_EQ(f.enllac().EnviaTrama(0x55, std::string(31, 'x')), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.ordres.size() > abans; }, prova::espera_ms(2000)));
    EXPECT_EQ(sim.ordres.back().size(), 36u);
    EXPECT_EQ(f.enllac().EnviaTrama(0x55, std::string(32, 'x')), 2);

    // A wrong checksum is neither logged nor taken as the answer.
    sim.corrompre = 1;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(f.enllac().SendTrama_EspResp("0000"), "");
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
    // Nothing to send on: results, no lines, no waits (every wait of the window handles events).
    EXPECT_EQ(f.enllac().EnviaTrama(0x00, {}), 1);
    const prova::MarcaALaCua marca;
    EXPECT_EQ(f.enllac().SendTrama_EspResp("0000"), "");
    EXPECT_FALSE(marca.despatxada());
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
    EXPECT_EQ(f.enllac().SendTrama_EspResp("0000"), "8000");
    // A second open: 1.
    f.cmdOpenTCP_Click();
    EXPECT_EQ(linies().back(), "OpenPortTCP ERROR(1)");

    // The reader drops the connection: a send is a failure, not a success; the state stays until Close.
    servidor.tancar_client();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.enllac().EnviaTrama(0x00, {}) == 255; }, prova::espera_ms(3000)));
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

    // No host: an error at once, 255, without the connection's wait (which handles events).
    f.cEditCfg3->clear();
    const prova::MarcaALaCua marca;
    f.cmdOpenTCP_Click();
    EXPECT_FALSE(marca.despatxada());
    EXPECT_EQ(linies().back(), "OpenPortTCP ERROR(255)");
    EXPECT_EQ(estat, 0);
}

TEST_F(FinestraLectorTest, SenseSerLaSegonaFinestraNoEscriu)
{
    // Another window loaded before the reader window: the log stays empty, the exchange works all the same.
    carregar(std::make_unique<QWidget>());
    frmKRD13Mv2& f = obrir_com();
    EXPECT_EQ(f.listInfo->count(), 0);
    EXPECT_EQ(f.enllac().SendTrama_EspResp("0000"), "8000");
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
    EXPECT_EQ(w->enllac().EnviaTrama(0x00, {}), 255);
    // The links log into `xarxa`: the window goes before it.
    w->close();
    EXPECT_EQ(xarxa.registre.back(), "tancar");
    delete w.data();
}

} // namespace
