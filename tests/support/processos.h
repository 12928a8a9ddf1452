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

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <set>
#include <vector>

namespace prova {

// The fields of a process's stat after its name's ')', its state first; `qui` is a process id or "self". Empty when
// the process is gone.
inline QList<QByteArray> camps_estat(const QString& qui)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(qui));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray estat = f.readAll();
    const qsizetype tanca = estat.lastIndexOf(')');
    return tanca < 0 ? QList<QByteArray>() : estat.mid(tanca + 2).split(' ');
}

inline bool proces_viu(pid_t pid)
{
    if (::kill(pid, 0) != 0)
        return false;
    const QList<QByteArray> camps = camps_estat(QString::number(pid));
    return camps.isEmpty() || camps[0] != "Z";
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

// The parent of a process (the 2nd field after the name's ')'); 0 when it is gone.
inline pid_t pare(pid_t pid) { return static_cast<pid_t>(camps_estat(QString::number(pid)).value(1).toInt()); }

// The web engine's processes that the program `programa` (a process id; this test process's own too) started: the
// page processes its engine's zygote forked, which keep the zygote's command line, and with `zigots` the zygote
// itself, which forks every page process to come.
inline std::vector<pid_t> processos_web(pid_t programa, bool zigots)
{
    const std::vector<pid_t> tots = processos_amb(QStringLiteral("--type=zygote"));
    std::vector<pid_t> r;
    for (const pid_t pid : tots) {
        const pid_t de = pare(pid);
        if (!zigots && std::find(tots.begin(), tots.end(), de) == tots.end())
            continue;
        for (pid_t p = de; p > 1; p = pare(p))
            if (p == programa) {
                r.push_back(pid);
                break;
            }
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

// How long this process has run, in s: its start, in clock ticks since boot, is the 22nd field of its stat (the
// 20th after the name's ')'), against the time since boot.
inline double edat_del_proces_s()
{
    const QList<QByteArray> camps = camps_estat(QStringLiteral("self"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (camps.isEmpty() || !uptime.open(QIODevice::ReadOnly))
        return 0;
    const double inici_s = camps.value(19).toDouble() / static_cast<double>(::sysconf(_SC_CLK_TCK));
    return uptime.readAll().split(' ').value(0).toDouble() - inici_s;
}

// How long, in ms, this test process may still run before its runner ends it: QUIBOLET_LIMIT_PROVA_S, set for
// CTest's runs, is its limit in seconds from the process's start. -1 without a limit.
inline qint64 temps_fins_al_limit_ms()
{
    bool ok = false;
    const int limit_s = qEnvironmentVariableIntValue("QUIBOLET_LIMIT_PROVA_S", &ok);
    if (!ok || limit_s <= 0)
        return -1;
    return std::max<qint64>(0, static_cast<qint64>((limit_s - edat_del_proces_s()) * 1000));
}

// Where a process stands: its threads' stacks as gdb reads them, within `ms` (-1: a wait of gdb's own, grown with
// the machine's load), or why they could not be read. The process goes on afterwards.
inline QString piles_del_proces(qint64 pid, qint64 ms = -1)
{
    QProcess gdb;
    gdb.setProcessChannelMode(QProcess::MergedChannels);
    gdb.start(QStringLiteral("gdb"), {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"),
                                      QStringLiteral("-nx"), QStringLiteral("-iex"),
                                      QStringLiteral("set debuginfod enabled off"), QStringLiteral("-ex"),
                                      QStringLiteral("thread apply all bt")});
    if (!gdb.waitForStarted(prova::espera_ms(10000)))
        return QStringLiteral("(no stacks: gdb did not start: %1)").arg(gdb.errorString());
    const bool acabat = gdb.waitForFinished(static_cast<int>(ms < 0 ? prova::espera_ms(60000) : ms));
    QString piles = QString::fromLocal8Bit(gdb.readAll());
    if (!acabat) {
        gdb.kill();
        gdb.waitForFinished(prova::espera_ms(5000));
        piles += QStringLiteral("\n(gdb was ended before it had read them all)");
    }
    return piles;
}

// Waits up to `ms` for the child `p` to end. One that overstays is ended, and the failure says where it stayed:
// what it had written on each channel it did not forward (the last part) and its threads' stacks. The wait keeps
// the last 30 s of the test's own limit for saying so: a test its runner ends says nothing.
inline ::testing::AssertionResult acaba_a_temps(QProcess& p, int ms)
{
    constexpr qint64 kPerDir_ms = 30000;
    const qint64 fins_al_limit = temps_fins_al_limit_ms();
    const qint64 demanat = ms < 0 ? INT_MAX : ms;
    const int espera =
        static_cast<int>(fins_al_limit < 0 ? demanat : std::clamp<qint64>(fins_al_limit - kPerDir_ms, 0, demanat));
    // QProcess's wait says false for a child whose end was already seen (by a wait of its own, or the event loop).
    if (p.state() == QProcess::NotRunning && p.error() != QProcess::FailedToStart)
        return ::testing::AssertionSuccess();
    if (p.waitForFinished(espera))
        return ::testing::AssertionSuccess();
    if (p.state() == QProcess::NotRunning)
        return ::testing::AssertionFailure() << "the child did not run: " << p.errorString().toStdString();
    const qint64 pid = p.processId();
    const QString piles =
        piles_del_proces(pid, fins_al_limit < 0 ? -1 : std::max<qint64>(temps_fins_al_limit_ms() - 5000, 1000));
    p.kill();
    // Its end drains the pipes: what it wrote last is read too.
    p.waitForFinished(prova::espera_ms(10000));
    const QProcess::ProcessChannelMode mode = p.processChannelMode();
    const auto cua = [](const QByteArray& text) {
        constexpr int kCua = 20000;
        return text.size() > kCua ? "(the last part)\n" + text.right(kCua).toStdString() : text.toStdString();
    };
    ::testing::AssertionResult r = ::testing::AssertionFailure();
    r << "the child " << pid << " (" << p.program().toStdString() << ") was still running after " << espera
      << " ms" << (espera < demanat ? " (cut short by the test's own limit)" : "") << ", and was ended";
    if (mode != QProcess::ForwardedChannels && mode != QProcess::ForwardedOutputChannel)
        r << "; its output so far:\n" << cua(p.readAllStandardOutput());
    if (mode == QProcess::SeparateChannels || mode == QProcess::ForwardedOutputChannel)
        r << "\nits error output so far:\n" << cua(p.readAllStandardError());
    return r << "\nits threads' stacks:\n" << piles.toStdString();
}

// The program as built (QUIBOLET_BIN names another build's folder).
inline QString programa()
{
    QString bin = qEnvironmentVariable("QUIBOLET_BIN");
    if (bin.isEmpty())
        bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    return bin + QStringLiteral("/quibolet");
}

// A run of the program inside a test's folder `arrel`: its program folder `prog`, a folder `ex` for the exercises,
// and a runtime folder `xdg` (its owner's alone) where no sound server answers. `entorn` is made the environment
// of such a run: the machine's own, with those folders, and every box written down to `caixes.txt`. False when a
// folder could not be made.
inline bool preparar_carpetes_programa(const QString& arrel, QProcessEnvironment& entorn)
{
    const QDir d(arrel);
    if (!d.mkpath(QStringLiteral("prog")) || !d.mkpath(QStringLiteral("ex")) || !d.mkpath(QStringLiteral("xdg")))
        return false;
    QFile::setPermissions(d.filePath(QStringLiteral("xdg")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    entorn = QProcessEnvironment::systemEnvironment();
    entorn.insert(QStringLiteral("QUIBOLET_CARPETA"), d.filePath(QStringLiteral("prog")));
    entorn.insert(QStringLiteral("QUIBOLET_CAIXES"), d.filePath(QStringLiteral("caixes.txt")));
    entorn.insert(QStringLiteral("XDG_RUNTIME_DIR"), d.filePath(QStringLiteral("xdg")));
    entorn.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + d.filePath(QStringLiteral("cap")));
    entorn.remove(QStringLiteral("QUIBOLET_MESURA"));
    return true;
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
