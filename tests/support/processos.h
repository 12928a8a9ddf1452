#pragma once
// The processes of the machine as /proc shows them: whether one is still there (a zombie is not), and which
// name a text on their command line (a profile folder, a test's own folder). The program itself as a process a
// test starts and ends, and the wait for a child that says where it stayed when it overstays.
#include "support/espera_carrega.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <vector>

namespace prova {

inline bool proces_viu(pid_t pid)
{
    if (::kill(pid, 0) != 0)
        return false;
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    const QString estat = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    const int tanca = estat.lastIndexOf(QLatin1Char(')'));
    return tanca < 0 || estat.mid(tanca + 2, 1) != QStringLiteral("Z");
}

inline std::vector<pid_t> processos_amb(const QString& text)
{
    std::vector<pid_t> r;
    for (const QString& nom : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numero = false;
        const pid_t pid = nom.toInt(&numero);
        if (!numero || pid == ::getpid() || !proces_viu(pid))
            continue;
        QFile f(QStringLiteral("/proc/") + nom + QStringLiteral("/cmdline"));
        if (f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(text))
            r.push_back(pid);
    }
    return r;
}

// The processes that have named a text on their command line, followed by their ids from when they are first seen:
// a command line reads empty for a moment while its process starts another program in its place (as a launcher
// script hands over to the program), and a process looked for by its command line alone would seem gone then.
class ProcessosSeguits {
public:
    explicit ProcessosSeguits(QString text) : text_(std::move(text)) {}
    // True while one of them lives (a zombie does not); those that name the text now are followed from here on.
    bool algun_viu()
    {
        for (const pid_t pid : processos_amb(text_))
            pids_.insert(pid);
        // An ended one is dropped, so that another process given its id later is not taken for it.
        std::erase_if(pids_, [](pid_t pid) { return !proces_viu(pid); });
        return !pids_.empty();
    }

private:
    QString text_;
    std::set<pid_t> pids_;
};

// This process's children that have ended and were not reaped (zombies), as every thread's children list
// names them.
inline std::vector<pid_t> fills_zombis()
{
    std::vector<pid_t> r;
    const QString tasques = QStringLiteral("/proc/%1/task").arg(::getpid());
    for (const QString& tasca : QDir(tasques).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasques + QLatin1Char('/') + tasca + QStringLiteral("/children"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& nom : f.readAll().split(' ')) {
            bool numero = false;
            const pid_t pid = nom.trimmed().toInt(&numero);
            if (numero && ::kill(pid, 0) == 0 && !proces_viu(pid))
                r.push_back(pid);
        }
    }
    return r;
}

// Where a process stands: its threads' stacks as gdb reads them, within a bounded wait of gdb's own, or why they
// could not be read. The process goes on afterwards.
inline QString piles_del_proces(qint64 pid)
{
    QProcess gdb;
    gdb.setProcessChannelMode(QProcess::MergedChannels);
    gdb.start(QStringLiteral("gdb"), {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"),
                                      QStringLiteral("-nx"), QStringLiteral("-iex"),
                                      QStringLiteral("set debuginfod enabled off"), QStringLiteral("-ex"),
                                      QStringLiteral("thread apply all bt")});
    if (!gdb.waitForStarted(prova::espera_ms(10000)))
        return QStringLiteral("(no stacks: gdb did not start: %1)").arg(gdb.errorString());
    const bool acabat = gdb.waitForFinished(prova::espera_ms(60000));
    QString piles = QString::fromLocal8Bit(gdb.readAll());
    if (!acabat) {
        gdb.kill();
        gdb.waitForFinished(prova::espera_ms(5000));
        piles += QStringLiteral("\n(gdb was ended before it had read them all)");
    }
    return piles;
}

// Waits up to `ms` for the child `p` to end. One that overstays is ended, and the failure says where it stayed:
// what it had written on each channel (the last part; nothing on one forwarded or merged into the other) and its
// threads' stacks.
inline ::testing::AssertionResult acaba_a_temps(QProcess& p, int ms)
{
    if (p.waitForFinished(ms))
        return ::testing::AssertionSuccess();
    if (p.state() == QProcess::NotRunning)
        return ::testing::AssertionFailure() << "the child did not run: " << p.errorString().toStdString();
    const qint64 pid = p.processId();
    const QString piles = piles_del_proces(pid);
    p.kill();
    // Its end drains the pipes: what it wrote last is read too.
    p.waitForFinished(prova::espera_ms(10000));
    const auto cua = [](const QByteArray& text) {
        constexpr int kCua = 20000;
        return text.size() > kCua ? "(the last part)\n" + text.right(kCua).toStdString() : text.toStdString();
    };
    return ::testing::AssertionFailure()
        << "the child " << pid << " (" << p.program().toStdString() << ") was still running after " << ms
        << " ms, and was ended; its output so far:\n" << cua(p.readAllStandardOutput())
        << "\nits error output so far:\n" << cua(p.readAllStandardError()) << "\nits threads' stacks:\n"
        << piles.toStdString();
}

// The program as built (QUIBOLET_BIN names another build's folder).
inline QString programa()
{
    QString bin = qEnvironmentVariable("QUIBOLET_BIN");
    if (bin.isEmpty())
        bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    return bin + QStringLiteral("/quibolet");
}

// The program started as a user starts it, from the folder `carpeta` (the test's own when empty); false, the
// reason in q.errorString(), when it did not start.
inline bool engegar_programa(QProcess& q, const QProcessEnvironment& entorn, const QStringList& args,
                             const QString& carpeta = {})
{
    q.setProcessEnvironment(entorn);
    if (!carpeta.isEmpty())
        q.setWorkingDirectory(carpeta);
    q.start(programa(), args);
    return q.waitForStarted(prova::espera_ms(10000));
}

// The program ended at once, and whatever it started that still names the test's folder `carpeta` (a show a fault
// kept running).
inline void acabar_programa(QProcess& q, const QString& carpeta)
{
    if (q.state() != QProcess::NotRunning) {
        q.kill();
        q.waitForFinished(prova::espera_ms(5000));
    }
    for (const pid_t pid : processos_amb(carpeta))
        ::kill(pid, SIGKILL);
}

} // namespace prova
