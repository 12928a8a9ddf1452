#pragma once
// The processes of the machine as /proc shows them: whether one is still there (a zombie is not), and which
// name a text on their command line (a profile folder, a test's own folder). And the program itself as a process a
// test starts and ends.
#include "support/espera_carrega.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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
