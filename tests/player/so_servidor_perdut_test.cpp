// The program on a real X server of the test's own, its sound on a PulseAudio server of the test's own that the
// test ends while a reaction's sound plays or holds still from the start, or with no sound server at all: the run
// goes on, the sounds play silently and a reaction that waits for its sound's end still waits that long; no hang,
// no crash.
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "platform/medis_prova.h"
#include "support/apilament_x.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/espera_carrega.h"
#include "support/finestra_exercici_gravada.h"
#include "support/pantalla_x.h"
#include "support/processos.h"
#include "support/xvfb.h"
#include "text/cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>

namespace {

QString programa()
{
    QString bin = qEnvironmentVariable("QUIBOLET_BIN");
    if (bin.isEmpty())
        bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    return bin + QStringLiteral("/quibolet");
}

const QColor vermell(220, 40, 40), verd(40, 200, 90);

class SoServidorPerdut : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* eina : {"Xvfb", "xdotool", "import", "sox", "pulseaudio", "pactl"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(eina)).isEmpty())
                << eina << " is installed by scripts/install-deps.sh";
        ASSERT_TRUE(arrel.isValid());
        const QDir d(arrel.path());
        ASSERT_TRUE(d.mkpath(QStringLiteral("prog")) && d.mkpath(QStringLiteral("ex")) &&
                    d.mkpath(QStringLiteral("tmp")) && d.mkpath(QStringLiteral("xdg")));
        QFile::setPermissions(cami(QStringLiteral("xdg")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        entorn = QProcessEnvironment::systemEnvironment();
        entorn.insert(QStringLiteral("QUIBOLET_CARPETA"), cami(QStringLiteral("prog")));
        entorn.insert(QStringLiteral("QUIBOLET_CAIXES"), cami(QStringLiteral("caixes.txt")));
        entorn.insert(QStringLiteral("TMPDIR"), cami(QStringLiteral("tmp")));
        entorn.insert(QStringLiteral("XDG_CACHE_HOME"), cami(QStringLiteral("cau")));
        entorn.insert(QStringLiteral("XDG_RUNTIME_DIR"), cami(QStringLiteral("xdg")));
        entorn.remove(QStringLiteral("PULSE_SERVER"));
        entorn.remove(QStringLiteral("QUIBOLET_MESURA"));

        if (!servidor) // no server at all
            entorn.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + cami(QStringLiteral("cap")));
        ASSERT_TRUE(x.engegar(entorn));
        pantalla_x = std::make_unique<prova::ApilamentX>(x.display());
        ASSERT_TRUE(pantalla_x->connectat());
        if (!servidor)
            return;
        // The test's own sound server, in the foreground, so that the test can end it.
        so.setProcessEnvironment(entorn);
        so.start(QStringLiteral("pulseaudio"),
                 {QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--exit-idle-time=-1"),
                  QStringLiteral("--load=module-native-protocol-unix"), QStringLiteral("--load=module-null-sink")});
        ASSERT_TRUE(so.waitForStarted(prova::espera_ms(10000)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return pactl({QStringLiteral("info")}).has_value(); }, prova::espera_ms(20000)))
            << "the test's sound server never answered";
    }
    void TearDown() override
    {
        for (QProcess* p : {&q, &so}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(prova::espera_ms(5000));
            }
        }
        for (const pid_t pid : prova::processos_amb(arrel.path()))
            ::kill(pid, SIGKILL);
    }
    QString cami(const QString& nom) const { return QDir(arrel.path()).filePath(nom); }

    // pactl on the test's sound server: its output, or nothing when the server did not answer.
    std::optional<QByteArray> pactl(const QStringList& args)
    {
        QProcess p;
        p.setProcessEnvironment(entorn);
        p.start(QStringLiteral("pactl"), args);
        if (!p.waitForFinished(prova::espera_ms(10000)) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return p.readAllStandardOutput();
    }

    // The streams playing on the test's sound server, one a line.
    std::optional<QByteArray> corrents()
    {
        return pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    }

    // Two items in turn, each answered by any key: a red stimulus, and a good reaction of `segons_reaccio` that
    // shows a green picture and starts a sound far longer than that (or, with the sound's option, waits for that
    // sound's end).
    QString exercici(double segons_so = 20, const char* opcio = "", float segons_reaccio = 2)
    {
        QImage targeta(200, 200, QImage::Format_RGB32);
        targeta.fill(vermell);
        EXPECT_TRUE(targeta.save(cami(QStringLiteral("ex/estimul.bmp"))));
        targeta.fill(verd);
        EXPECT_TRUE(targeta.save(cami(QStringLiteral("ex/be.bmp"))));
        EXPECT_TRUE(medis_prova::to(cami(QStringLiteral("ex/be.wav")), segons_so));
        Model m;
        nou_exercici(m, prova::cap_finestra(), prova::cap_dispositiu());
        m.sequencial = "1";
        m.zones.assign(1, Zona{});
        m.zones[0].dreta = 1024;
        m.zones[0].baix = 768;
        m.items.assign(1, ItemExercici{});
        const std::string sep(1, separador_element);
        for (int i = 0; i < 2; ++i) {
            ItemExercici it;
            it.opcions_teclat[0] = 1;
            it.temps_accio = 60;
            it.temps_be = segons_reaccio;
            it.estimuls = "1" + sep + cp1252::de_qstring(cami(QStringLiteral("ex/estimul.bmp")));
            it.reaccions_be = "1" + sep + cp1252::de_qstring(cami(QStringLiteral("ex/be.bmp:P100"))) + sep +
                              cp1252::de_qstring(cami(QStringLiteral("ex/be.wav"))) + opcio;
            m.items.push_back(it);
        }
        const QString fitxer = cami(QStringLiteral("ex/dos.qbl"));
        EXPECT_TRUE(desar_qbl(m, prova::cap_finestra(), prova::cap_servei(), cp1252::de_qstring(fitxer),
                              carpeta_treball()));
        return fitxer;
    }
    // The screen's centre, read in one request to the X server (quick on a busy machine too); invalid when it
    // could not be read.
    QColor centre() { return pantalla_x->color(512, 384); }
    bool al_centre(const QColor& c) { return prop(centre(), c); }
    bool reaccio_acabada()
    {
        const QColor c = centre();
        return c.isValid() && !prop(c, verd);
    }
    // The stimulus shows (or the program ended), and a space pressed on it; `des_de_la_tecla` started just before.
    void respondre(QElapsedTimer* des_de_la_tecla = nullptr)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return q.state() != QProcess::Running || al_centre(vermell); },
                                    prova::espera_ms(30000)))
            << "the stimulus never showed";
        ASSERT_EQ(q.state(), QProcess::Running) << "exit " << q.exitCode() << " " << errors().toStdString();
        QProcess t;
        t.setProcessEnvironment(entorn);
        if (des_de_la_tecla)
            des_de_la_tecla->start();
        t.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("512"), QStringLiteral("384"),
                                            QStringLiteral("key"), QStringLiteral("space")});
        ASSERT_TRUE(t.waitForFinished(prova::espera_ms(10000)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return q.state() != QProcess::Running || al_centre(verd); },
                                    prova::espera_ms(30000)))
            << "the reaction never showed";
        ASSERT_EQ(q.state(), QProcess::Running) << "exit " << q.exitCode() << " " << errors().toStdString();
    }
    // Shift+Esc ends the program, its sound layer with it, in its time.
    void acabar()
    {
        QProcess t;
        t.setProcessEnvironment(entorn);
        t.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("shift+Escape")});
        ASSERT_TRUE(t.waitForFinished(prova::espera_ms(10000)));
        ASSERT_TRUE(prova::acaba_a_temps(q, prova::espera_ms(30000))) << "the program did not end";
        EXPECT_EQ(q.exitStatus(), QProcess::NormalExit) << errors().toStdString();
    }
    QByteArray errors()
    {
        errors_ += q.readAllStandardError();
        return errors_;
    }

    QTemporaryDir arrel;
    QProcessEnvironment entorn;
    QProcess q, so;
    XvfbProva x;
    std::unique_ptr<prova::ApilamentX> pantalla_x;
    QByteArray errors_;
    bool servidor = true;
};

class SoSenseServidor : public SoServidorPerdut {
protected:
    SoSenseServidor() { servidor = false; }
};

} // namespace

TEST_F(SoServidorPerdut, ElProgramaSegueixSiElServidorDeSoSAcabaMentreSona)
{
    // The reaction's sound plays for the reaction's time: long enough for the test, busy machine or not, to see its
    // stream on the server before it ends.
    const float reaccio = static_cast<float>(prova::espera_ms(2000)) / 1000;
    const QString fitxer = exercici(reaccio + 20, "", reaccio);
    q.setProcessEnvironment(entorn);
    q.start(programa(), {fitxer});
    ASSERT_TRUE(q.waitForStarted(prova::espera_ms(10000)));

    // The first reaction's sound is playing on the server when the server ends.
    ASSERT_NO_FATAL_FAILURE(respondre());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto c = corrents();
            return c && !c->trimmed().isEmpty();
        },
        prova::espera_ms(10000)))
        << "the reaction's sound never reached the server";
    // The program held while the server ends: its stream is still open then, however late the test got here.
    ASSERT_EQ(::kill(static_cast<pid_t>(q.processId()), SIGSTOP), 0);
    const auto sonant = corrents();
    const bool sonava = sonant && !sonant->trimmed().isEmpty();
    so.kill();
    const bool so_acabat = so.waitForFinished(prova::espera_ms(10000));
    ASSERT_EQ(::kill(static_cast<pid_t>(q.processId()), SIGCONT), 0);
    ASSERT_TRUE(so_acabat);
    ASSERT_TRUE(sonava) << "the reaction's sound had ended before the server did";

    // The second item comes, and its reaction's sound (played with no server) neither hangs nor ends the program:
    // the reaction ends in its time and the program goes on.
    ASSERT_NO_FATAL_FAILURE(respondre());
    const bool fi =
        QTest::qWaitFor([&] { return q.state() != QProcess::Running || reaccio_acabada(); }, prova::espera_ms(30000));
    ASSERT_EQ(q.state(), QProcess::Running) << "exit " << q.exitCode() << " " << errors().toStdString();
    EXPECT_TRUE(fi) << "the reaction never ended";
    // Its end does not wait on the lost server.
    ASSERT_NO_FATAL_FAILURE(acabar());
    // What is ours to tell about the lost output, at most once.
    EXPECT_LE(errors().count("multimedia: sound"), 1) << errors().toStdString();
}

// A sound server that takes the connection but never answers (held still: hung, or on a machine too busy to run
// it): the program's window comes once the start has given the server its 2 s, not after the 30 s libpulse waits
// on its own, and the server is told once as not answering. The run goes on without sound once the server answers
// again: nothing of the program reaches it then either.
TEST_F(SoServidorPerdut, UnServidorDeSoQueNoRespondNoDeteLInici)
{
    const QString fitxer = exercici();
    const auto servidor = static_cast<pid_t>(so.processId());
    ASSERT_GT(servidor, 0);
    // Let go by the test once it has looked; should the test end before, by a process of its own a minute later.
    QProcess deixar;
    deixar.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"), QStringLiteral("sleep 60; kill -CONT %1").arg(servidor)});
    ASSERT_TRUE(deixar.waitForStarted(prova::espera_ms(5000)));
    ASSERT_EQ(::kill(servidor, SIGSTOP), 0);
    q.setProcessEnvironment(entorn);
    q.start(programa(), {fitxer});
    // Stretched with the load as every wait here, but kept below libpulse's 30 s: a start that waited for the
    // server would show nothing before then.
    const bool mostrat =
        q.waitForStarted(prova::espera_ms(10000)) &&
        QTest::qWaitFor([&] { return q.state() != QProcess::Running || al_centre(vermell); },
                        std::min(prova::espera_ms(5000), 20000));
    ASSERT_EQ(::kill(servidor, SIGCONT), 0);
    deixar.kill();
    deixar.waitForFinished(prova::espera_ms(5000));
    ASSERT_EQ(q.state(), QProcess::Running) << "exit " << q.exitCode() << " " << errors().toStdString();
    ASSERT_TRUE(mostrat) << "the window waited for the sound server held still";
    const QByteArray avis("multimedia: sound: the sound server does not answer");
    EXPECT_TRUE(QTest::qWaitFor([&] { return errors().contains(avis); }, prova::espera_ms(5000)))
        << errors().toStdString();

    ASSERT_NO_FATAL_FAILURE(respondre());
    ASSERT_TRUE(QTest::qWaitFor([&] { return q.state() != QProcess::Running || reaccio_acabada(); },
                                prova::espera_ms(30000)))
        << "the reaction never ended";
    ASSERT_EQ(q.state(), QProcess::Running) << "exit " << q.exitCode() << " " << errors().toStdString();
    const auto sonant = corrents();
    ASSERT_TRUE(sonant) << "the server did not answer once let go";
    EXPECT_TRUE(sonant->trimmed().isEmpty()) << "the reaction's sound reached the server: " << sonant->toStdString();
    ASSERT_NO_FATAL_FAILURE(acabar());
    EXPECT_EQ(errors().count("multimedia: sound"), 1) << errors().toStdString();
}

// No sound server at all: a reaction that waits for its whole sound (":T---", 8 s) keeps its picture on the screen
// that long, though nothing is heard, and the missing output is told once.
TEST_F(SoSenseServidor, UnaReaccioQueEsperaElSoDuraElQueElSo)
{
    const QString fitxer = exercici(8, ":T---");
    q.setProcessEnvironment(entorn);
    q.start(programa(), {fitxer});
    ASSERT_TRUE(q.waitForStarted(prova::espera_ms(10000)));
    QElapsedTimer t;
    ASSERT_NO_FATAL_FAILURE(respondre(&t));
    ASSERT_TRUE(QTest::qWaitFor([&] { return q.state() != QProcess::Running || reaccio_acabada(); },
                                prova::espera_ms(30000)))
        << "the reaction never ended";
    // Seen from before the key that starts it, so however late the machine lets the test look: at least the
    // sound's 8 s; without the sound's wait the reaction would end in its 2 s.
    EXPECT_GE(t.elapsed(), 8000) << "the reaction did not wait for its sound";
    ASSERT_EQ(q.state(), QProcess::Running) << "exit " << q.exitCode() << " " << errors().toStdString();
    // The second item's reaction plays the sound again, still without a word more about the output.
    ASSERT_NO_FATAL_FAILURE(respondre());
    ASSERT_TRUE(QTest::qWaitFor([&] { return q.state() != QProcess::Running || reaccio_acabada(); },
                                prova::espera_ms(30000)));
    ASSERT_EQ(q.state(), QProcess::Running) << "exit " << q.exitCode() << " " << errors().toStdString();
    EXPECT_EQ(errors().count("multimedia: sound"), 1) << errors().toStdString();
}
