#pragma once
// Waits of the process tests that follow the machine's load: a limit set for an idle machine, stretched by the
// load average per core (a shared build machine can run several times more work than it has cores, and every
// outside program the tests start then takes that much longer), never shortened. And the two ways a test shows
// that the moment for something has passed without reading a clock: the event loop's queue delivered, and a timer
// fired after a shorter step's turn; and how a test shows that a call handled no events at all, or that a wait
// ended at its next look.
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace prova {

// The last minute's load average per core; 0 when it cannot be read.
inline double carrega_per_nucli()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const double carrega = f.readLine().split(' ').value(0).toDouble(&ok);
    return ok ? carrega / std::max(1, QThread::idealThreadCount()) : 0;
}

// ms on an idle machine, as much again for each core's worth of waiting work, up to ten times as much.
inline int espera_ms(int ms)
{
    return static_cast<int>(ms * std::clamp(carrega_per_nucli(), 1.0, 10.0));
}

// Shows that a periodic step did NOT happen: runs the event loop until a timer of `ms`, started now, has fired.
// Qt fires due timers in the order they fall due, so a step of a shorter period that were still running would
// have fired before it, however late a busy machine lets both run. Not a wait for work to finish.
inline void passat_el_pas(int ms)
{
    QEventLoop bucle;
    QTimer::singleShot(ms, Qt::PreciseTimer, &bucle, &QEventLoop::quit);
    bucle.exec();
}

// Delivers everything posted to this thread so far: a call queued after it has run (posted events of one
// priority run in the order they were posted). Shows that work handed to the event loop has been done, or that
// there was none.
inline void despatxar_la_cua()
{
    QEventLoop bucle;
    QMetaObject::invokeMethod(&bucle, [&bucle] { bucle.quit(); }, Qt::QueuedConnection);
    bucle.exec();
}

// Posted to this thread's queue when made: `despatxada` turns true once the event loop has run since. A call that
// returns with it still false handled no events meanwhile, so it did not wait in a dispatching wait, however
// long a busy machine took to run it.
class MarcaALaCua {
public:
    MarcaALaCua()
    {
        QMetaObject::invokeMethod(&context_, [this] { despatxada_ = true; }, Qt::QueuedConnection);
    }
    bool despatxada() const { return despatxada_; }

private:
    bool despatxada_ = false;
    QObject context_; // the call goes with it if it never ran
};

// Made at the moment a dispatching wait under way should end: counts the turns of a precise 20 ms timer from
// then. The wait looks at its condition every 10 ms and Qt fires due timers in the order they fall due, so a wait
// that ends at its next look lets this fire once at most, however late a busy machine runs it; a wait that went
// on lets it fire again and again.
class PassosDespres {
public:
    PassosDespres()
    {
        t_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&t_, &QTimer::timeout, [this] { ++passos_; });
        t_.start(20);
    }
    int passos() const { return passos_; }

private:
    QTimer t_;
    int passos_ = 0;
};

} // namespace prova
