// The tests' wait for a child process: one that overstays is ended, and the failure says where it stayed.
#include "support/processos.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

namespace {

[[gnu::noinline]] void penjar_un_altre_fil()
{
    for (;;)
        ::pause();
}

// Says it is here from inside, so that the parent knows the stack holds it once the line is out.
[[gnu::noinline]] void penjar_a_proposit()
{
    std::fprintf(stderr, "error: penjat a proposit\n");
    std::fflush(stderr);
    std::printf("sortida: penjat a proposit\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

} // namespace

// Run in a process of its own (the parent test below): it never ends.
TEST(ProcessosProva, DISABLED_FillPenjat)
{
    std::thread(penjar_un_altre_fil).detach();
    penjar_a_proposit();
}

TEST(ProcessosProva, UnFillQueEsQuedaDiuOnEsQuedaIAcaba)
{
    // A wait of its own, and a long one that the test's own limit cuts short, keeping 30 s to say where the child
    // stayed (the limit here leaves the wait a few seconds).
    struct Cas {
        int limit_s; // 0: none
        int ms;
        const char* diu;
    };
    const int queden_35_s = static_cast<int>(prova::edat_del_proces_s()) + 35;
    // The limit CTest gave this process comes back after the cases: the tests run after them in the same process
    // (the whole binary at once) wait within it, not within the cases' few seconds.
    struct LimitDesat {
        const bool hi_era = qEnvironmentVariableIsSet("QUIBOLET_LIMIT_PROVA_S");
        const QByteArray valor = qgetenv("QUIBOLET_LIMIT_PROVA_S");
        ~LimitDesat()
        {
            if (hi_era)
                qputenv("QUIBOLET_LIMIT_PROVA_S", valor);
            else
                qunsetenv("QUIBOLET_LIMIT_PROVA_S");
        }
    } limit_desat;
    for (const Cas& c : {Cas{0, 100, "was still running after 100 ms, and was ended"},
                         Cas{queden_35_s, 3600000, " ms (cut short by the test's own limit), and was ended"}}) {
        SCOPED_TRACE(c.diu);
        if (c.limit_s > 0)
            qputenv("QUIBOLET_LIMIT_PROVA_S", QByteArray::number(c.limit_s));
        else
            qunsetenv("QUIBOLET_LIMIT_PROVA_S");
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ProcessosProva.DISABLED_FillPenjat"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(p.waitForStarted(prova::espera_ms(10000))) << p.errorString().toStdString();
        const qint64 pid = p.processId();
        // It stays for good once its line is out: any limit is overstayed, the shortest as surely as the longest.
        while (!p.peek(1 << 20).contains("sortida: penjat a proposit"))
            ASSERT_TRUE(p.waitForReadyRead(prova::espera_ms(30000))) << "the child never said it hangs";

        const ::testing::AssertionResult acabat = prova::acaba_a_temps(p, c.ms);
        ASSERT_FALSE(acabat);
        const std::string missatge = acabat.message();
        // Its output so far, on both channels, and every thread's stack, each where it stays. Cut short by the
        // test's limit, gdb has the limit's last seconds: on a machine busy enough it reads no stack by then, and
        // the message says so instead.
        for (const char* s : {c.diu, "its output so far:", "sortida: penjat a proposit", "its error output so far:",
                              "error: penjat a proposit", "its threads' stacks:"})
            EXPECT_NE(missatge.find(s), std::string::npos) << s << " not in: " << missatge;
        const bool gdb_tallat = missatge.find("(gdb was ended before it had read them all)") != std::string::npos;
        EXPECT_TRUE(!gdb_tallat || c.limit_s > 0) << missatge;
        if (!gdb_tallat) {
            for (const char* s : {"penjar_a_proposit", "penjar_un_altre_fil", "ProcessosProva_DISABLED_FillPenjat_Test"})
                EXPECT_NE(missatge.find(s), std::string::npos) << s << " not in: " << missatge;
        }
        EXPECT_EQ(p.state(), QProcess::NotRunning);
        EXPECT_FALSE(prova::proces_viu(static_cast<pid_t>(pid)));
    }
}

// A child that ends in time is left as it ended, whether the wait finds it running or its end was already seen (by a
// wait of its own, or by the event loop); one that could not start is said so.
TEST(ProcessosProva, UnFillQueAcabaATempsNoEsToca)
{
    const struct {
        const char* cas;
        const char* programa;
        bool acabat_abans;
        bool comenca;
    } casos[] = {
        {"running", "sh", false, true},
        {"its end already seen", "sh", true, true},
        {"no such program", "/nonexistent/quibolet-cap-programa", false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cas);
        QProcess p;
        p.start(QString::fromLatin1(c.programa), {QStringLiteral("-c"), QStringLiteral("echo fet; exit 3")});
        if (c.acabat_abans) {
            ASSERT_TRUE(p.waitForFinished(prova::espera_ms(30000)));
        }
        const ::testing::AssertionResult acabat = prova::acaba_a_temps(p, prova::espera_ms(30000));
        if (!c.comenca) {
            ASSERT_FALSE(acabat);
            EXPECT_NE(std::string(acabat.message()).find("the child did not run"), std::string::npos)
                << acabat.message();
            continue;
        }
        EXPECT_TRUE(acabat);
        EXPECT_EQ(p.exitCode(), 3);
        EXPECT_EQ(p.readAllStandardOutput(), QByteArray("fet\n"));
    }
}
