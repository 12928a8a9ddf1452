// The settings folder each test process gets goes with the process.
#include "support/processos.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>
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

} // namespace
