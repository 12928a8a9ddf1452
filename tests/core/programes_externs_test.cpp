#include "core/programes_externs.h"
#include "platform/espera.h"
#include "platform/programes.h"
#include "support/espera_carrega.h"
#include "support/processos.h"
#include "support/programes_gravats.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <optional>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

void fitxer(const QString& cami, const QByteArray& dades, bool executable)
{
    QFile f(cami);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dades);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

class Programes : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
        QDir::setCurrent(actual.path());
    }
    QTemporaryDir carpeta, actual;
    // The system's own way of starting programs.
    const std::unique_ptr<programes::Programes> sistema = programes::programes_sistema();
};

} // namespace

TEST_F(Programes, NamesCompleteAndWindowsProgramsFailAtOnce)
{
    programes::ProgramesGravats gravats;
    fitxer(carpeta.path() + QStringLiteral("/eina.sh"), "#!/bin/sh\n", true);
    fitxer(carpeta.path() + QStringLiteral("/calc.exe"), "MZ\x90\x00", false);
    fitxer(actual.path() + QStringLiteral("/CALC.EXE"), "MZ\x90\x00", false);
    fitxer(actual.path() + QStringLiteral("/doc a.txt"), "hola", false);
    fitxer(actual.path() + QStringLiteral("/Morix.exe"), "#!/bin/sh\nsleep 30\n", true);

    EXPECT_EQ(executar_programa(gravats, "eina.sh", 1), 1); // from the program folder
    EXPECT_EQ(gravats.crides.back().cami, carpeta.path() + QStringLiteral("/eina.sh"));
    EXPECT_EQ(gravats.crides.back().arguments, QStringList());
    EXPECT_EQ(executar_programa(gravats, "calc.exe", 1), 0);  // a Windows program: refused without a start
    EXPECT_EQ(executar_programa(gravats, "CALC.EXE", 1), 0);  // looked up in the current folder, refused too
    EXPECT_EQ(executar_programa(gravats, "nou.exe", 1), std::nullopt); // missing: nothing starts
    EXPECT_EQ(executar_programa(gravats, "cap", 1), std::nullopt);
    EXPECT_EQ(executar_programa(gravats, (actual.path() + QStringLiteral("/DOC A.TXT")).toStdString(), 3), 2);
    EXPECT_EQ(gravats.crides.back().que, QStringLiteral("document"));
    EXPECT_EQ(gravats.crides.back().cami, actual.path() + QStringLiteral("/doc a.txt"));
    // A native program that merely carries a Windows name runs.
    EXPECT_EQ(executar_programa(gravats, "Morix.EXE", 1), 3);
    EXPECT_EQ(gravats.crides.size(), 3u);
    tancar_finestra(gravats, 0);
    EXPECT_EQ(gravats.crides.size(), 3u);

    // The extensions count only in capitals, as written: a lower-case one is looked for in the program folder,
    // a capital one in the current folder, each where the other folder holds a file of the same name.
    fitxer(carpeta.path() + QStringLiteral("/eina.exe"), "#!/bin/sh\n", true);
    fitxer(carpeta.path() + QStringLiteral("/ALTRA.COM"), "#!/bin/sh\n", true);
    fitxer(actual.path() + QStringLiteral("/ALTRA.COM"), "#!/bin/sh\n", true);
    const struct {
        const char* nom;
        QString on;
    } casos[] = {{"eina.exe", carpeta.path() + QStringLiteral("/eina.exe")},
                 {"ALTRA.COM", actual.path() + QStringLiteral("/ALTRA.COM")}};
    for (const auto& c : casos) {
        EXPECT_TRUE(executar_programa(gravats, c.nom, 1)) << c.nom;
        EXPECT_EQ(gravats.crides.back().cami, c.on) << c.nom;
    }
}

TEST_F(Programes, AStartedHelperIsClosedWithItsChild)
{
    // The helper starts a child of its own: closing ends the whole group. The child ends by itself only after a
    // long while, and then leaves a note (sol): neither the start nor the close waits for that.
    const QString pid = actual.path() + QStringLiteral("/fill.pid");
    const QString sol = actual.path() + QStringLiteral("/sol");
    fitxer(carpeta.path() + QStringLiteral("/ajudant"),
           "#!/bin/sh\n(i=0; while [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done; : > '" + sol.toUtf8() +
               "') &\necho $! > '" + pid.toUtf8() + "'\nwait\n",
           true);
    const auto h = executar_programa(*sistema, "ajudant", 1);
    ASSERT_TRUE(h && *h != 0);
    EXPECT_TRUE(finestra_viva(*sistema, *h));
    QFile f(pid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.size() > 0; }, prova::espera_ms(2000)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const int fill = f.readAll().trimmed().toInt();
    ASSERT_GT(fill, 0);
    tancar_finestra(*sistema, *h);
    EXPECT_FALSE(finestra_viva(*sistema, *h));
    // The child is gone, or left as a zombie for its reaper.
    auto acabat = [&] {
        QFile estat(QStringLiteral("/proc/%1/stat").arg(fill));
        return !estat.open(QIODevice::ReadOnly) || estat.readAll().contains(") Z ");
    };
    EXPECT_TRUE(QTest::qWaitFor(acabat, prova::espera_ms(1000))) << "the helper's child lives on";
    EXPECT_FALSE(QFile::exists(sol)) << "the helper's child ended by itself";
}

TEST_F(Programes, AClosedHelperIsDoneOnceItsProcessesHaveEnded)
{
    // The helper's child, once ended, is left to a reaper that does not reap it during the close: meanwhile this
    // test's process takes the helper's orphans as their reaper. Ended but not reaped, the child is gone for the
    // user, and the close ends as soon as nothing of the group runs, not when its time runs out.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    struct FiRecollidor {
        ~FiRecollidor() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    } fi_recollidor;
    const QString pid = actual.path() + QStringLiteral("/fill.pid");
    fitxer(carpeta.path() + QStringLiteral("/ajudant"),
           "#!/bin/sh\nsleep 600 &\necho $! > '" + pid.toUtf8() + "'\nwait\n", true);
    const auto h = executar_programa(*sistema, "ajudant", 1);
    ASSERT_TRUE(h && *h != 0);
    QFile f(pid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.size() > 0; }, prova::espera_ms(2000)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t fill = f.readAll().trimmed().toInt();
    ASSERT_GT(fill, 0);
    const pid_t ajudant = static_cast<pid_t>(sistema->grup(*h));
    ASSERT_TRUE(prova::proces_viu(ajudant) && prova::proces_viu(fill));

    // Watched from beside the close, which handles nothing while it waits: from the moment neither process
    // runs, the close has to return.
    std::atomic<bool> tancat{false};
    bool acabats = false, tancat_llavors = false;
    std::thread vigia([&] {
        acabats = espera::esperar_sense_despatxar_fins(
            [&] { return !prova::proces_viu(ajudant) && !prova::proces_viu(fill); }, prova::espera_ms(5000));
        if (acabats)
            tancat_llavors = espera::esperar_sense_despatxar_fins([&] { return tancat.load(); }, prova::espera_ms(500));
    });
    tancar_finestra(*sistema, *h);
    tancat = true;
    vigia.join();
    EXPECT_TRUE(acabats) << "the helper and its child live on after the close";
    EXPECT_TRUE(tancat_llavors) << "the close went on after the helper and its child had ended";
    ::kill(fill, SIGKILL);
    ::waitpid(fill, nullptr, 0);
}

TEST_F(Programes, AProgramThatCannotRunFailsCleanly)
{
    // Execute bit set, but no interpreter: the start fails at once and is reported as 0, nothing dispatched
    // meanwhile (a call queued before it has not run).
    fitxer(carpeta.path() + QStringLiteral("/trencat"), "#!/no/such/interpreter\n", true);
    const prova::MarcaALaCua marca;
    EXPECT_EQ(executar_programa(*sistema, "trencat", 1), 0);
    EXPECT_FALSE(marca.despatxada());
}

// A document handed to the desktop's opener (xdg-open) when nothing can show it, and when a viewer that talks on
// its error output shows it: the opener's own account of the programs it tried, and the viewer's talk, stay off
// the program's error output; a failure leaves one line there, which names the document and the opener.
TEST_F(Programes, TheOpenersOutputStaysOffTheErrorOutputAndAFailureIsOneLine)
{
    QTemporaryDir buit;
    const QString visor = carpeta.path() + QStringLiteral("/visor");
    fitxer(visor, "#!/bin/sh\necho 'visor: no sound card' >&2\necho shown\nexit 0\n", true);
    const QString document = actual.path() + QStringLiteral("/pagina.html");
    fitxer(document, "<p>hola</p>", false);
    // An opener that knows no desktop and no handler of its own: only $BROWSER, then its own list, can show it.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> abans;
    for (const char* v : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP",
                          "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "BROWSER"})
        abans.emplace_back(v, qEnvironmentVariableIsSet(v) ? std::optional(qgetenv(v)) : std::nullopt);
    for (const char* v : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
        qputenv(v, buit.path().toUtf8());
    for (const char* v : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        qunsetenv(v);
    const struct {
        QString navegador;
        bool mostrat;
    } casos[] = {{visor, true}, {QStringLiteral("cap-navegador-aqui"), false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.navegador.toStdString());
        qputenv("BROWSER", c.navegador.toUtf8());
        // The test's own error output is the program's here: it goes to a file for the opener's time.
        const QString errors = buit.path() + QStringLiteral("/errors.txt");
        std::fflush(stderr);
        const int desada = ::dup(2);
        const int fitxer_errors = ::open(QFile::encodeName(errors).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fitxer_errors, 2);
        const programes::Handle h = sistema->obrir_document(document);
        const bool acabat = h != 0 && QTest::qWaitFor([&] { return sistema->codi_final(h).has_value(); },
                                                      prova::espera_ms(15000));
        std::fflush(stderr);
        ::dup2(desada, 2);
        ::close(desada);
        ::close(fitxer_errors);
        ASSERT_TRUE(acabat);
        EXPECT_EQ(sistema->codi_final(h) == 0, c.mostrat);
        QFile f(errors);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        const QStringList linies = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (c.mostrat) {
            EXPECT_TRUE(linies.isEmpty()) << text.toStdString();
        } else {
            ASSERT_EQ(linies.size(), 1) << text.toStdString();
            EXPECT_TRUE(linies[0].contains(document)) << text.toStdString();
            EXPECT_TRUE(linies[0].startsWith(QStringLiteral("xdg-open "))) << text.toStdString();
        }
    }
    for (const auto& [v, valor] : abans)
        valor ? qputenv(v, *valor) : qunsetenv(v);
}

namespace {

// A process that waits for events, as an event loop does, is told from one busy with what came: a child blocked
// in poll on a pipe, then, once something came, in a sleep that stands for its handling; and none once it is gone.
TEST(EsperantEsdeveniments, UnProcesQueEsperaEsDistingeixDUnDeQueTreballa)
{
    int tub[2];
    ASSERT_EQ(::pipe(tub), 0);
    const pid_t fill = ::fork();
    ASSERT_GE(fill, 0);
    if (fill == 0) {
        pollfd fd{tub[0], POLLIN, 0};
        ::poll(&fd, 1, 20000);
        ::usleep(20000 * 1000);
        ::_exit(0);
    }
    ::close(tub[0]);
    const int limit = prova::espera_ms(5000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return programes::esperant_esdeveniments(fill) == std::optional<bool>(true); },
                                limit))
        << "the child waiting in poll is not seen waiting";
    ASSERT_EQ(::write(tub[1], "x", 1), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return programes::esperant_esdeveniments(fill) == std::optional<bool>(false); },
                                limit))
        << "the child busy after its event is seen waiting";
    ::close(tub[1]);
    ::kill(fill, SIGKILL);
    ::waitpid(fill, nullptr, 0);
    EXPECT_EQ(programes::esperant_esdeveniments(fill), std::nullopt);
    EXPECT_EQ(programes::esperant_esdeveniments(0), std::nullopt);
}

} // namespace
