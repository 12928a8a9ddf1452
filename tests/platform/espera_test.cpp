#include "platform/espera.h"
#include "support/espera_carrega.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Espera, DispatchingWaitHandlesTimers)
{
    bool disparat = false;
    QTimer::singleShot(20, [&] { disparat = true; });
    EXPECT_TRUE(espera::esperar_despatxant_fins([&] { return disparat; }, 2000));
}

TEST(Espera, DispatchingWaitEndsOnTime)
{
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(espera::esperar_despatxant_fins([] { return false; }, 50));
    EXPECT_GE(t.elapsed(), 50);
}

TEST(Espera, NonDispatchingWaitLeavesEventsQueued)
{
    bool disparat = false;
    QTimer::singleShot(0, [&] { disparat = true; });
    espera::esperar_sense_despatxar(20);
    EXPECT_FALSE(disparat);
    espera::despatxar();
    EXPECT_TRUE(disparat);
}

// Run in a process of its own (the parent test below): it quits the application.
TEST(Espera, EnUnSubprocesQueAcaba)
{
    if (qEnvironmentVariableIsEmpty("QUIBOLET_PROVA_ACABAR"))
        GTEST_SKIP() << "run by WaitsEndWhenTheApplicationQuits";
    auto mai = [] { return false; };
    QElapsedTimer t;
    bool durant = true, despres_de_quit = true;
    qint64 ms_durant = -1;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(100, [] { QCoreApplication::quit(); });
        t.start();
        durant = espera::esperar_despatxant_fins(mai, -1);
        ms_durant = t.elapsed();
        despres_de_quit = espera::esperar_despatxant_fins(mai, -1);
        espera::esperar_despatxant(5000);
    });
    QCoreApplication::exec();
    EXPECT_FALSE(durant);
    EXPECT_FALSE(despres_de_quit);
    EXPECT_LT(ms_durant, prova::espera_ms(2000));
    EXPECT_LT(t.elapsed(), 5000); // short of the last wait's own 5 s
    EXPECT_TRUE(espera::aplicacio_acabant());
    // The main loop has ended: nothing can come any more. (Without the end, this condition holds after 3 s.)
    QElapsedTimer despres;
    despres.start();
    EXPECT_FALSE(espera::esperar_despatxant_fins([&] { return despres.elapsed() > 3000; }, -1));
    espera::esperar_despatxant(5000);
    EXPECT_LT(despres.elapsed(), 3000); // short of the condition's 3 s
}

TEST(Espera, WaitsEndWhenTheApplicationQuits)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUIBOLET_PROVA_ACABAR"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Espera.EnUnSubprocesQueAcaba")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const std::string sortida = p.readAll().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << sortida;
    EXPECT_EQ(p.exitCode(), 0) << sortida;
    EXPECT_NE(sortida.find("[  PASSED  ] 1 test"), std::string::npos) << sortida;
    // Before the mark the application is running.
    EXPECT_FALSE(espera::aplicacio_acabant());
}
