// The settings folder each test process gets goes with the process.
#include "support/processos.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Run in a process of its own by the test below: says where its settings folder is, and writes in it, as Qt's
// dialogs do.
TEST(EntornProva, DISABLED_DiuLaSevaCarpeta)
{
    const QString carpeta = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_TRUE(QDir(carpeta).mkpath(QStringLiteral("QtProject")));
    std::printf("carpeta %s\n", carpeta.toLocal8Bit().constData());
}

// This binary run in a process of its own, with `args` (a disabled test's name: that test alone), in `entorn`;
// what it printed, once it has ended.
QString corre(const QStringList& args, const QProcessEnvironment& entorn = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(entorn);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList tot = args;
    if (tot.size() == 1 && !tot.first().startsWith(QLatin1Char('-')))
        tot = {QStringLiteral("--gtest_filter=EntornProva.") + args.first(),
               QStringLiteral("--gtest_also_run_disabled_tests")};
    p.start(QCoreApplication::applicationFilePath(), tot);
    EXPECT_TRUE(prova::acaba_a_temps(p, prova::espera_ms(40000)));
    const QString sortida = QString::fromLocal8Bit(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << sortida.toStdString();
    return sortida;
}

// The rest of the line a process printed after `marca` and a blank; empty if it printed none.
QString dit(const QString& sortida, const QString& marca)
{
    const qsizetype i = sortida.indexOf(marca + QLatin1Char(' '));
    return i < 0 ? QString() : sortida.mid(i + marca.size() + 1).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// Run in a process of its own: ends in the middle of its test, without the teardown, as a child a test starts
// to crash may.
TEST(EntornProva, DISABLED_AcabaAMitjaProva)
{
    std::printf("carpeta %s\n", qEnvironmentVariable("XDG_CONFIG_HOME").toLocal8Bit().constData());
    std::fflush(nullptr);
    std::_Exit(0);
}

// Run in a process of its own: a test that starts a child which ends in the middle of its test, and passes on
// what the child said.
TEST(EntornProva, DISABLED_EngegaUnFillQueAcabaAMitjaProva)
{
    const QString carpeta = dit(corre({QStringLiteral("DISABLED_AcabaAMitjaProva")}), QStringLiteral("carpeta"));
    std::printf("fill %s\n", carpeta.toLocal8Bit().constData());
}

// A socket file named as LibreOffice names its pipe; `escolta` keeps it bound and listened to until the process
// ends, else it is left without a process, as an ended LibreOffice leaves its own.
std::string canonada_office(const char* nom, bool escolta)
{
    const std::string cami = "/tmp/OSL_PIPE_" + std::to_string(getuid()) + "_SingleOfficeIPC_quibolet-prova-" +
                             std::to_string(getpid()) + "-" + nom;
    ::unlink(cami.c_str());
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adr{};
    adr.sun_family = AF_UNIX;
    std::strncpy(adr.sun_path, cami.c_str(), sizeof adr.sun_path - 1);
    EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&adr), sizeof adr), 0) << cami;
    if (escolta)
        EXPECT_EQ(::listen(s, 1), 0);
    else
        ::close(s);
    return cami;
}

// Run in a process of its own: leaves one pipe without a process and one still listened to as it ends.
TEST(EntornProva, DISABLED_FaCanonadesOffice)
{
    std::printf("deixada %s\n", canonada_office("deixada", false).c_str());
    std::printf("viva %s\n", canonada_office("viva", true).c_str());
}

TEST(EntornProva, LaCarpetaDeConfiguracioDUnProcesNoQuedaEnAcabar)
{
    const QString sortida = corre({QStringLiteral("DISABLED_DiuLaSevaCarpeta")});
    const QString carpeta = dit(sortida, QStringLiteral("carpeta"));
    ASSERT_TRUE(carpeta.startsWith(QStringLiteral("/tmp/quibolet-config-"))) << sortida.toStdString();
    EXPECT_FALSE(QDir(carpeta).exists()) << carpeta.toStdString() << " is left";
    // This process's own is another.
    EXPECT_NE(carpeta, qEnvironmentVariable("XDG_CONFIG_HOME"));
}

// CTest lists every test binary's tests at each build, and tests start their own binary as a child that may end
// in the middle of its test: neither leaves a folder. The processes here are given a folder of the test's as
// their parent's, so that only theirs can be in it.
TEST(EntornProva, NiUnaLlistaNiUnFillQueAcabaAMitjaProvaDeixenCarpeta)
{
    QTemporaryDir lloc;
    ASSERT_TRUE(lloc.isValid());
    QProcessEnvironment entorn = QProcessEnvironment::systemEnvironment();
    entorn.insert(QStringLiteral("QUIBOLET_CONFIG_PROVA"), lloc.path());
    const auto deixades = [&] {
        const QDir d(lloc.path());
        return d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(u' ').toStdString();
    };

    const QString llista = corre({QStringLiteral("--gtest_list_tests")}, entorn);
    EXPECT_TRUE(llista.contains(QStringLiteral("EntornProva."))) << llista.toStdString();
    EXPECT_EQ(deixades(), "") << "a process that lists its tests left its folder";

    const QString sortida = corre({QStringLiteral("DISABLED_EngegaUnFillQueAcabaAMitjaProva")}, entorn);
    const QString del_fill = dit(sortida, QStringLiteral("fill"));
    ASSERT_FALSE(del_fill.isEmpty()) << sortida.toStdString();
    EXPECT_FALSE(QDir(del_fill).exists())
        << del_fill.toStdString() << " of a child that ended in the middle of its test is left";
    EXPECT_EQ(deixades(), "");
}

// LibreOffice's pipe stays in /tmp however LibreOffice is ended, and each test's profile names another: a test
// process takes along those made while it ran that nothing listens on, and no other.
TEST(EntornProva, LesCanonadesDeLibreOfficeSenseProcesNoQuedenEnAcabar)
{
    // Left before the process ran: not its own.
    const std::string anterior = canonada_office("anterior", false);
    const timespec fa_una_hora[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, anterior.c_str(), fa_una_hora, 0), 0);

    const QString sortida = corre({QStringLiteral("DISABLED_FaCanonadesOffice")});
    const std::string deixada = dit(sortida, QStringLiteral("deixada")).toStdString();
    const std::string viva = dit(sortida, QStringLiteral("viva")).toStdString();
    ASSERT_FALSE(deixada.empty() || viva.empty()) << sortida.toStdString();
    struct stat st {};
    EXPECT_NE(::lstat(deixada.c_str(), &st), 0) << deixada << ", left without a process, is left";
    EXPECT_EQ(::lstat(viva.c_str(), &st), 0) << viva << " was removed while it was listened to";
    EXPECT_EQ(::lstat(anterior.c_str(), &st), 0) << anterior << ", older than the process, was removed";
    for (const std::string& c : {deixada, viva, anterior})
        ::unlink(c.c_str());
}

} // namespace
