#include "platform/espera.h"
#include "support/espera_carrega.h"
#include "support/processos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include <utility>

TEST(Espera, DispatchingWaitHandlesTimers)
{
    bool disparat = false;
    QTimer::singleShot(20, [&] { disparat = true; });
    EXPECT_TRUE(espera::esperar_despatxant_fins([&] { return disparat; }, prova::espera_ms(2000)));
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
    // Until a condition: it ends once the condition holds, or false when the time runs out; nothing is handled.
    int mirades = 0;
    EXPECT_TRUE(espera::esperar_sense_despatxar_fins([&] { return ++mirades == 3; }, -1));
    EXPECT_EQ(mirades, 3);
    EXPECT_FALSE(espera::esperar_sense_despatxar_fins([] { return false; }, 30));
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
    // A condition that counts its looks: a wait that went on would look at it every 10 ms (and end after 300
    // looks rather than hang), one that ends at once looks at most once.
    int mirades = 0;
    auto comptar = [&] { return ++mirades > 300; };
    bool durant = true, acabant_en_tornar = false, despres_de_quit = true;
    int mirades_despres_de_quit = 0, mirades_limitada = 0;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(100, [] { QCoreApplication::quit(); });
        durant = espera::esperar_despatxant_fins(mai, -1);
        acabant_en_tornar = espera::aplicacio_acabant();
        despres_de_quit = espera::esperar_despatxant_fins(comptar, -1);
        mirades_despres_de_quit = std::exchange(mirades, 0);
        EXPECT_FALSE(espera::esperar_despatxant_fins(comptar, 5000));
        mirades_limitada = std::exchange(mirades, 0);
    });
    QCoreApplication::exec();
    EXPECT_FALSE(durant);
    EXPECT_TRUE(acabant_en_tornar); // it ended because the application quits
    EXPECT_FALSE(despres_de_quit);
    EXPECT_LE(mirades_despres_de_quit, 1);
    EXPECT_LE(mirades_limitada, 1); // short of the wait's own 5 s
    EXPECT_TRUE(espera::aplicacio_acabant());
    // The main loop has ended: nothing can come any more.
    EXPECT_FALSE(espera::esperar_despatxant_fins(comptar, -1));
    EXPECT_LE(std::exchange(mirades, 0), 1);
    EXPECT_FALSE(espera::esperar_despatxant_fins(comptar, 5000));
    EXPECT_LE(mirades, 1);
}

TEST(Espera, WaitsEndWhenTheApplicationQuits)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUIBOLET_PROVA_ACABAR"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Espera.EnUnSubprocesQueAcaba")});
    ASSERT_TRUE(prova::acaba_a_temps(p, 60000));
    const std::string sortida = p.readAll().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << sortida;
    EXPECT_EQ(p.exitCode(), 0) << sortida;
    EXPECT_NE(sortida.find("[  PASSED  ] 1 test"), std::string::npos) << sortida;
    // Before the mark the application is running.
    EXPECT_FALSE(espera::aplicacio_acabant());
}
