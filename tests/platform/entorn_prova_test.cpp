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
#include <string>

namespace {

// Run in a process of its own by the test below: says where its settings folder is, and writes in it, as Qt's
// dialogs do.
TEST(EntornProva, DISABLED_DiuLaSevaCarpeta)
{
    const QString carpeta = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_TRUE(QDir(carpeta).mkpath(QStringLiteral("QtProject")));
    std::printf("carpeta %s\n", carpeta.toLocal8Bit().constData());
}

QString carpeta_dita(const QString& sortida, const QString& marca)
{
    const qsizetype i = sortida.indexOf(marca + QStringLiteral("carpeta /"));
    return i < 0 ? QString() : sortida.mid(i + marca.size() + 8).section(QLatin1Char('\n'), 0, 0).trimmed();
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
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=EntornProva.DISABLED_AcabaAMitjaProva"),
             QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(prova::acaba_a_temps(p, prova::espera_ms(20000)));
    const QString carpeta = carpeta_dita(QString::fromLocal8Bit(p.readAll()), QString());
    std::printf("fill carpeta %s\n", carpeta.toLocal8Bit().constData());
}

TEST(EntornProva, LaCarpetaDeConfiguracioDUnProcesNoQuedaEnAcabar)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=EntornProva.DISABLED_DiuLaSevaCarpeta"),
             QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(prova::acaba_a_temps(p, prova::espera_ms(20000)));
    const QString sortida = QString::fromLocal8Bit(p.readAll());
    ASSERT_EQ(p.exitCode(), 0) << sortida.toStdString();
    const qsizetype i = sortida.indexOf(QStringLiteral("carpeta /tmp/quibolet-config-"));
    ASSERT_GE(i, 0) << sortida.toStdString();
    const QString carpeta = sortida.mid(i + 8).section(QLatin1Char('\n'), 0, 0).trimmed();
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
    const auto corre = [&](const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(entorn);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(), args);
        EXPECT_TRUE(prova::acaba_a_temps(p, prova::espera_ms(40000)));
        const QString sortida = QString::fromLocal8Bit(p.readAll());
        EXPECT_EQ(p.exitCode(), 0) << sortida.toStdString();
        return sortida;
    };
    const auto deixades = [&] {
        const QDir d(lloc.path());
        return d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(u' ').toStdString();
    };

    const QString llista = corre({QStringLiteral("--gtest_list_tests")});
    EXPECT_TRUE(llista.contains(QStringLiteral("EntornProva."))) << llista.toStdString();
    EXPECT_EQ(deixades(), "") << "a process that lists its tests left its folder";

    const QString sortida =
        corre({QStringLiteral("--gtest_filter=EntornProva.DISABLED_EngegaUnFillQueAcabaAMitjaProva"),
               QStringLiteral("--gtest_also_run_disabled_tests")});
    const QString del_fill = carpeta_dita(sortida, QStringLiteral("fill "));
    ASSERT_FALSE(del_fill.isEmpty()) << sortida.toStdString();
    EXPECT_FALSE(QDir(del_fill).exists())
        << del_fill.toStdString() << " of a child that ended in the middle of its test is left";
    EXPECT_EQ(deixades(), "");
}

} // namespace
