// A sound server hidden from the program stays the started programs' own: they get the environment as it was.
#include "platform/programes.h"
#include "platform/servidor_so.h"
#include "support/processos.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Run in a process of its own by the test below (hiding the server lasts as long as the process): hides the
// server, starts a shell that writes down the server it was given, and says what the program itself sees.
TEST(ServidorSo, DISABLED_ProgramaIniciatAmbElServidorAmagat)
{
    const QString fitxer = qEnvironmentVariable("QUIBOLET_PROVA_FITXER");
    ASSERT_FALSE(fitxer.isEmpty());
    servidor_so::amagar();
    servidor_so::amagar(); // a second hiding keeps what the first found
    std::printf("propi %s\n", qgetenv("PULSE_SERVER").constData());
    const std::unique_ptr<programes::Programes> sistema = programes::programes_sistema();
    const programes::Handle h = sistema->iniciar_programa(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("printf '%s:%s' \"${PULSE_SERVER+set}\" \"$PULSE_SERVER\" > \"$1\""),
         QStringLiteral("sh"), fitxer},
        {});
    ASSERT_NE(h, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sistema->codi_final(h).has_value(); }, prova::espera_ms(10000)));
    EXPECT_EQ(sistema->codi_final(h), 0);
}

TEST(ServidorSo, UnProgramaIniciatRepElServidorComEraAbansDAmagarlo)
{
    struct Cas {
        const char* cas;
        const char* servidor; // nullptr: not set
        const char* rebut;    // what the started program finds: "set:" and the value when set
    };
    for (const Cas& c : {Cas{"named", "unix:/tmp/un-altre/native", "set:unix:/tmp/un-altre/native"},
                         Cas{"not named", nullptr, ":"}, Cas{"named empty", "", "set:"}}) {
        SCOPED_TRACE(c.cas);
        QTemporaryDir dir;
        const QString fitxer = dir.filePath(QStringLiteral("servidor"));
        QProcessEnvironment entorn = QProcessEnvironment::systemEnvironment();
        entorn.insert(QStringLiteral("QUIBOLET_PROVA_FITXER"), fitxer);
        if (c.servidor)
            entorn.insert(QStringLiteral("PULSE_SERVER"), QString::fromUtf8(c.servidor));
        else
            entorn.remove(QStringLiteral("PULSE_SERVER"));
        QProcess p;
        p.setProcessEnvironment(entorn);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ServidorSo.DISABLED_ProgramaIniciatAmbElServidorAmagat"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(prova::acaba_a_temps(p, prova::espera_ms(20000)));
        const std::string sortida = p.readAll().toStdString();
        ASSERT_EQ(p.exitCode(), 0) << sortida;
        // The program itself no longer finds the server, whatever named it...
        EXPECT_NE(sortida.find("propi unix:/dev/null/"), std::string::npos) << sortida;
        // ...and the program it started finds it as the program was given it.
        QFile f(fitxer);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << sortida;
        EXPECT_EQ(f.readAll().toStdString(), c.rebut);
    }
}

} // namespace
