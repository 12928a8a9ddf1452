// The program as a process among what surrounds it: the lock file it holds while it runs, the network port and
// the class's broadcasts it meets on loopback, and the folder a timed run chains through.
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/espera_carrega.h"
#include "support/finestra_exercici_gravada.h"
#include "support/informe_menu.h"
#include "support/pantalla_x.h"
#include "support/port_lliure.h"
#include "support/processos.h"
#include "support/xvfb.h"
#include "text/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <vector>

namespace {

QString llegir(const QString& fitxer)
{
    QFile f(fitxer);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

const QColor vermell(220, 40, 40), verd(60, 200, 90);

class ProcesEntorn : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(arrel.isValid());
        const QDir d(arrel.path());
        for (const char* c : {"prog", "ex", "xdg", "tmp"})
            ASSERT_TRUE(d.mkpath(QString::fromLatin1(c)));
        QFile::setPermissions(cami("xdg"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        caixes = cami("caixes.txt");
        entorn = QProcessEnvironment::systemEnvironment();
        entorn.insert(QStringLiteral("QUIBOLET_CARPETA"), cami("prog"));
        entorn.insert(QStringLiteral("QUIBOLET_CAIXES"), caixes);
        // The lock file's folder, and no sound server to reach.
        entorn.insert(QStringLiteral("XDG_RUNTIME_DIR"), cami("xdg"));
        entorn.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + cami("cap"));
        entorn.insert(QStringLiteral("TMPDIR"), cami("tmp"));
        entorn.insert(QStringLiteral("XDG_CACHE_HOME"), cami("cau"));
        entorn.remove(QStringLiteral("QUIBOLET_MESURA"));
        entorn.remove(QStringLiteral("QUIBOLET_EDITOR"));
    }
    void TearDown() override { prova::acabar_programa(q, arrel.path()); }
    QString cami(const QString& nom) const { return QDir(arrel.path()).filePath(nom); }
    QString cami(const char* nom) const { return cami(QString::fromUtf8(nom)); }

    void engegar(const QStringList& args)
    {
        ASSERT_TRUE(prova::engegar_programa(q, entorn, args, cami("ex"))) << q.errorString().toStdString();
    }

    // A real X server of 1024 x 768 for the program.
    void servidor_x()
    {
        for (const char* eina : {"Xvfb", "xdotool", "import"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(eina)).isEmpty())
                << eina << " is installed by scripts/install-deps.sh";
        ASSERT_TRUE(x.engegar(entorn));
    }
    void xdotool(const QStringList& args) { ASSERT_TRUE(prova::xdotool(entorn, args)); }
    // What xdotool answers on the test's X server.
    QByteArray sortida_xdotool(const QStringList& args)
    {
        QProcess p;
        p.setProcessEnvironment(entorn);
        p.start(QStringLiteral("xdotool"), args);
        return p.waitForFinished(prova::espera_ms(10000)) ? p.readAllStandardOutput().trimmed() : QByteArray();
    }
    // A window of the program on the screen whose title begins with `titol`.
    bool finestra_visible(const QString& titol)
    {
        return !sortida_xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                 QLatin1Char('^') + titol})
                    .isEmpty();
    }
    // Whether the window with the keyboard has a title that begins with `titol`.
    bool te_el_teclat(const QString& titol)
    {
        return QString::fromUtf8(
                   sortida_xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")}))
            .startsWith(titol);
    }
    QColor centre()
    {
        const QImage i = pantalla(entorn);
        return i.isNull() ? QColor() : i.pixelColor(i.width() / 2, i.height() / 2);
    }
    // The menu bar across the top of the window, which stands at a twentieth of the screen when no run fills it.
    bool barra_de_menus()
    {
        const QImage i = pantalla(entorn);
        int n = 0;
        for (int x = 0; !i.isNull() && x < i.width(); ++x)
            n += qGray(i.pixel(x, 47)) > 200 ? 1 : 0;
        return n > 500;
    }
    // Waits until the program has shown a box whose text holds `text` (true), or has ended.
    bool caixa_amb(const QString& text, int ms)
    {
        return QTest::qWaitFor([&] { return llegir(caixes).contains(text) || q.state() != QProcess::Running; },
                               prova::espera_ms(ms)) &&
               llegir(caixes).contains(text);
    }

    // An exercise in ex/ written by the program's own writer: a zone over the whole screen and one item per colour,
    // each a card of that colour in the middle answered by any key; `ajustar` changes it before it is written.
    QString exercici(const QString& nom, const std::vector<QColor>& colors,
                     const std::function<void(Model&)>& ajustar = {})
    {
        Model m;
        nou_exercici(m, prova::cap_finestra(), prova::cap_dispositiu());
        m.zones.assign(1, Zona{});
        m.zones[0].dreta = 1024;
        m.zones[0].baix = 768;
        m.sequencial = "1";
        m.items.assign(1, ItemExercici{});
        for (const QColor& c : colors) {
            const QString targeta = cami(QStringLiteral("ex/") + c.name().mid(1) + QStringLiteral(".bmp"));
            QImage im(200, 200, QImage::Format_RGB32);
            im.fill(c);
            EXPECT_TRUE(im.save(targeta));
            ItemExercici it;
            it.opcions_teclat[0] = 1;
            it.temps_accio = 600;
            it.durada_estimul = 1000;
            it.estimuls = "1" + std::string(1, separador_element) + cp1252::de_qstring(targeta);
            m.items.push_back(it);
        }
        if (ajustar)
            ajustar(m);
        const QString fitxer = cami(QStringLiteral("ex/") + nom);
        EXPECT_TRUE(desar_qbl(m, prova::cap_finestra(), prova::cap_servei(), cp1252::de_qstring(fitxer),
                              carpeta_treball()));
        return fitxer;
    }
    void ajustos_xarxa(const QString& linies)
    {
        QFile ini(cami("prog/quibolet.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[xarxa]\r\n") + linies.toUtf8());
    }
    QStringList bloqueigs() const
    {
        return QDir(cami("xdg")).entryList({QStringLiteral("quibolet-*.lock")}, QDir::Files | QDir::Hidden);
    }

    QTemporaryDir arrel;
    QString caixes;
    QProcessEnvironment entorn;
    QProcess q;
    XvfbProva x;
};

// The program started from a terminal without a display, as on a console or a plain SSH session: --help prints
// the command line it takes and ends well, opening no window; started to show its windows, it says that it needs
// a display (the reason as the display variables give it) and ends with an error, with no box and no abort.
TEST_F(ProcesEntorn, SenseDisplayLAjudaILAvis)
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        entorn.remove(QString::fromLatin1(variable));
    const auto executar = [&](const QStringList& args, QByteArray& sortida, QByteArray& errors) {
        q.setProcessChannelMode(QProcess::SeparateChannels);
        engegar(args);
        EXPECT_TRUE(prova::acaba_a_temps(q, prova::espera_ms(30000)));
        sortida = q.readAllStandardOutput();
        errors = q.readAllStandardError();
    };
    QByteArray sortida, errors;
    {
        SCOPED_TRACE("--help");
        executar({QStringLiteral("--help")}, sortida, errors);
        EXPECT_EQ(q.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(q.exitCode(), 0) << errors.toStdString();
        EXPECT_TRUE(sortida.startsWith("Usage: quibolet [EXERCISE.qbl]")) << sortida.toStdString();
        EXPECT_TRUE(sortida.contains("quibolet --demo FOLDER")) << sortida.toStdString();
        EXPECT_EQ(errors.toStdString(), "");
    }
    // A display number nobody serves.
    int numero = 64999;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(numero)))
        --numero;
    const struct {
        bool display, wayland;
        const char* motiu;
    } casos[] = {
        {false, false, "quibolet: no display (DISPLAY is not set)"},
        {false, true, "quibolet: no X display (DISPLAY is not set)"},
        {true, false, "quibolet: the display :"},
    };
    const QString ex = exercici(QStringLiteral("un.qbl"), {vermell});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motiu);
        entorn.remove(QStringLiteral("DISPLAY"));
        entorn.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (c.display)
            entorn.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(numero));
        if (c.wayland)
            entorn.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        executar({ex}, sortida, errors);
        EXPECT_EQ(q.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(q.exitCode(), 1) << errors.toStdString();
        EXPECT_TRUE(errors.startsWith(c.motiu)) << errors.toStdString();
        EXPECT_EQ(c.display, errors.contains(" does not answer")) << errors.toStdString();
        EXPECT_TRUE(errors.contains("xvfb-run -a ")) << errors.toStdString();
        EXPECT_EQ(llegir(caixes), QString());
    }
}

// The lock that keeps a second copy out is there while the program runs and gone after every normal end: Shift+Esc
// in a run, the session's end (a signal), and the end a benchmark asks for.
TEST_F(ProcesEntorn, CapBloqueigDespresDUnFinalNormal)
{
    const QString ex = exercici(QStringLiteral("un.qbl"), {vermell});
    ASSERT_NO_FATAL_FAILURE(servidor_x());
    const struct {
        const char* nom;
        std::function<void()> acabar;
    } casos[] = {
        {"Shift+Esc", [&] { xdotool({QStringLiteral("key"), QStringLiteral("shift+Escape")}); }},
        {"SIGTERM", [&] { ::kill(static_cast<pid_t>(q.processId()), SIGTERM); }},
        {"QUIBOLET_MESURA", [] {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        // The benchmark's end comes by itself, at the first stimulus.
        const bool sol = std::string(c.nom) == "QUIBOLET_MESURA";
        if (sol)
            entorn.insert(QStringLiteral("QUIBOLET_MESURA"), QStringLiteral("1"));
        engegar({ex});
        if (!sol) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return prop(centre(), vermell); }, prova::espera_ms(30000)))
                << "the stimulus never showed";
            EXPECT_EQ(bloqueigs().size(), 1) << "no lock while running";
        }
        c.acabar();
        ASSERT_TRUE(prova::acaba_a_temps(q, prova::espera_ms(15000)));
        EXPECT_EQ(q.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(bloqueigs(), QStringList());
        for (const QString& f : bloqueigs())
            QFile::remove(cami(QStringLiteral("xdg/") + f));
    }
}

// On a screen without a window manager (a pupil's kiosk), an exercise opened from the menu's file dialog: when the
// dialog has gone the keyboard is back on the program's window by itself, and a switch's F5 starts the exercise,
// with nobody clicking the window first.
TEST_F(ProcesEntorn, UnaTeclaJustDespresDelDialegDObrirTeResposta)
{
    const QString primer = exercici(QStringLiteral("un.qbl"), {vermell});
    const QString segon = exercici(QStringLiteral("dos.qbl"), {verd});
    ASSERT_NO_FATAL_FAILURE(servidor_x());
    engegar({primer});
    ASSERT_TRUE(QTest::qWaitFor([&] { return prop(centre(), vermell); }, prova::espera_ms(30000)))
        << "the first run never showed";
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return barra_de_menus(); }, prova::espera_ms(15000))) << "the run did not end";
    // Opcions > Fitxers > Obrir from the keyboard.
    const QString dialeg = QStringLiteral("Fitxers Planificaci");
    ASSERT_TRUE(prova::triar_del_menu(entorn, {{"alt Down", 1}, {"Down Right", 2}, {"Down Return", 0}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finestra_visible(dialeg); }, prova::espera_ms(15000)))
        << "no file dialog";
    // A teacher types once the dialog has the keyboard; before that, the keys go to the window behind.
    ASSERT_TRUE(QTest::qWaitFor([&] { return te_el_teclat(dialeg); }, prova::espera_ms(15000)))
        << "the file dialog never had the keyboard";
    xdotool({QStringLiteral("type"), segon});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finestra_visible(dialeg); }, prova::espera_ms(15000)))
        << "the file dialog stayed";
    // The keyboard comes back to the main window by itself; on no window, the key would reach none of ours.
    EXPECT_TRUE(QTest::qWaitFor([&] { return te_el_teclat(QStringLiteral("QUIBOLET")); }, prova::espera_ms(15000)))
        << "no window of the program has the keyboard";
    xdotool({QStringLiteral("key"), QStringLiteral("F5")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return prop(centre(), verd) || q.state() != QProcess::Running; },
                                prova::espera_ms(30000)) &&
                prop(centre(), verd))
        << "F5 got no answer " << llegir(caixes).toStdString();
    EXPECT_EQ(llegir(caixes), QString());
}

// A timed run whose next exercise is "the next in the folder": a name the exercise files cannot keep, which sorts
// between, is passed over (no box, no run of nothing), and the exercise after it starts.
TEST_F(ProcesEntorn, LEncadenamentSaltaElNomQueNoEsPotGuardar)
{
    const QString c = exercici(QStringLiteral("ex c.qbl"), {vermell}, [](Model& m) {
        m.temps_total = 3;
        m.exercici_seguent = "1";
    });
    ASSERT_TRUE(QFile::copy(c, cami("ex/ex c\u0151.qbl")));
    exercici(QStringLiteral("ex d.qbl"), {verd});
    ASSERT_NO_FATAL_FAILURE(servidor_x());
    engegar({c});
    // Not looked for first: on a loaded machine its three seconds may be over before the first screenshot.
    const bool seguent = QTest::qWaitFor(
        [&] { return prop(centre(), verd) || !llegir(caixes).isEmpty() || q.state() != QProcess::Running; },
        prova::espera_ms(60000));
    EXPECT_TRUE(seguent && prop(centre(), verd)) << "ex d never started " << llegir(caixes).toStdString();
    EXPECT_EQ(llegir(caixes), QString());
    EXPECT_EQ(q.state(), QProcess::Running);
}

// A timed run whose next exercise is a file that is not there: the box names it, and the window then stands with
// its menus, not as a black run of nothing.
TEST_F(ProcesEntorn, LEncadenamentAUnFitxerQueNoHiEsTornaAlsMenus)
{
    const QString c = exercici(QStringLiteral("ex c.qbl"), {vermell}, [](Model& m) {
        m.temps_total = 3;
        m.exercici_seguent = "nohi.qbl";
    });
    ASSERT_NO_FATAL_FAILURE(servidor_x());
    engegar({c});
    ASSERT_TRUE(caixa_amb(QStringLiteral("No s'ha trobat"), 30000)) << llegir(caixes).toStdString();
    EXPECT_TRUE(llegir(caixes).contains(QStringLiteral("nohi.qbl"))) << llegir(caixes).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return barra_de_menus(); }, prova::espera_ms(15000))) << "no menu bar";
    EXPECT_EQ(q.state(), QProcess::Running);
}

// A station whose port another program holds on every address: at the run's start a box names the port and why,
// the run goes on without the network, and nothing is sent from a port the system picks.
TEST_F(ProcesEntorn, PortOcupatUnaCaixaISenseXarxa)
{
    const uint16_t p = port_lliure();
    ASSERT_NE(p, 0);
    QUdpSocket ocupa;
    ASSERT_TRUE(ocupa.bind(QHostAddress::AnyIPv4, p));
    ajustos_xarxa(QStringLiteral("nom=anna\r\ndifusio=127.255.255.255\r\nport=%1\r\n").arg(p));
    const QString ex = exercici(QStringLiteral("un.qbl"), {vermell});
    entorn.insert(QStringLiteral("QUIBOLET_MESURA"), QStringLiteral("1"));
    entorn.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    engegar({ex});
    ASSERT_TRUE(prova::acaba_a_temps(q, prova::espera_ms(60000)));
    EXPECT_TRUE(q.readAllStandardOutput().contains("estimul")) << "the run did not go on";
    const QString text = llegir(caixes);
    EXPECT_TRUE(text.contains(QStringLiteral("port %1").arg(p))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ja l'ocupa un altre programa o una altra finestra")))
        << text.toStdString();
    // Nothing of the program's reached the port: the marker sent now is the first datagram there.
    QUdpSocket marca;
    marca.writeDatagram(QByteArray("marca"), QHostAddress(QStringLiteral("127.0.0.1")), p);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ocupa.hasPendingDatagrams(); }, prova::espera_ms(5000)));
    EXPECT_EQ(ocupa.receiveDatagram().data(), QByteArray("marca"));
}

// A client set up with its own address (adreca) as the README says, and a server on another loopback address
// that broadcasts: the client hears the server and shows the item it names.
TEST_F(ProcesEntorn, ElClientAmbAdrecaSentLaDifusioDelServidor)
{
    const uint16_t p = port_lliure();
    ASSERT_NE(p, 0);
    const QHostAddress difusio(QStringLiteral("127.255.255.255"));
    ajustos_xarxa(QStringLiteral("nom=anna\r\nservidor=0\r\nadreca=127.0.0.2\r\ndifusio=127.255.255.255\r\nport=%1\r\n")
                      .arg(p));
    const QString ex = exercici(QStringLiteral("dos.qbl"), {vermell, verd});
    // The server: its own address, and the class's broadcasts heard as every station hears them.
    QUdpSocket servidor, oida;
    ASSERT_TRUE(servidor.bind(QHostAddress(QStringLiteral("127.0.0.3")), p));
    ASSERT_TRUE(oida.bind(difusio, p, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
    ASSERT_NO_FATAL_FAILURE(servidor_x());
    engegar({ex});
    // The client's announcement, when its run starts.
    bool anunciat = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            while (oida.hasPendingDatagrams())
                anunciat = anunciat || oida.receiveDatagram().data() == "Useranna";
            return anunciat || q.state() != QProcess::Running;
        },
        prova::espera_ms(30000)));
    ASSERT_TRUE(anunciat);
    servidor.writeDatagram(QByteArray("UserServidor"), difusio, p);
    const bool segon = QTest::qWaitFor(
        [&] {
            servidor.writeDatagram(QByteArray("MensSERVIDOR|Estimul|2|1"), difusio, p);
            return prop(centre(), verd) || q.state() != QProcess::Running;
        },
        prova::espera_ms(30000));
    EXPECT_TRUE(segon && prop(centre(), verd)) << "the server's item never showed " << llegir(caixes).toStdString();
    EXPECT_EQ(llegir(caixes), QString());
}

} // namespace
