#include "platform/espera.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace espera {

namespace {
constexpr int pas_ms = 10; // how often a dispatching wait looks at its condition

// The application seen quitting. Once told to end, an application never runs its events again in this
// program: the mark stays for that application object.
QPointer<QCoreApplication> acabada;
QPointer<QCoreApplication> vigilada;

void marcar_acabant() { acabada = QCoreApplication::instance(); }

// After the main loop has returned Qt lets nested loops run again: aboutToQuit marks that moment.
void vigilar(QCoreApplication* app)
{
    if (vigilada == app)
        return;
    vigilada = app;
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, &marcar_acabant);
}
void vigilar_en_crear() { vigilar(QCoreApplication::instance()); }
} // namespace

Q_COREAPP_STARTUP_FUNCTION(vigilar_en_crear)

bool aplicacio_acabant()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && (QCoreApplication::closingDown() || acabada == app);
}

bool esperar_despatxant_fins(const std::function<bool()>& condicio, int ms)
{
    QElapsedTimer rellotge;
    rellotge.start();
    if (condicio && condicio())
        return true;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        vigilar(app);
        if (aplicacio_acabant())
            return false;
    } else {
        // No event loop (a library used without a host application): wait without dispatching.
        return esperar_sense_despatxar_fins(condicio ? condicio : [] { return false; },
                                            ms < 0 ? ms : std::max<int>(0, ms - static_cast<int>(rellotge.elapsed())));
    }
    QEventLoop bucle;
    QTimer pas;
    pas.setInterval(pas_ms);
    bool complerta = false;
    bool decidida = false; // ended by this wait itself
    QObject::connect(&pas, &QTimer::timeout, &bucle, [&] {
        if (condicio && condicio()) {
            complerta = decidida = true;
            bucle.quit();
        } else if (ms >= 0 && rellotge.elapsed() >= ms) {
            decidida = true;
            bucle.quit();
        }
    });
    pas.start();
    bucle.exec();
    // A nested loop ends without its own decision only when the application quits: every loop is told to
    // end then, and a loop started afterwards returns at once.
    if (!decidida)
        marcar_acabant();
    return complerta;
}

void esperar_despatxant(int ms) { esperar_despatxant_fins(nullptr, ms < 0 ? 0 : ms); }

void esperar_sense_despatxar(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool esperar_sense_despatxar_fins(const std::function<bool()>& condicio, int ms)
{
    QElapsedTimer rellotge;
    rellotge.start();
    while (!condicio()) {
        if (ms >= 0 && rellotge.elapsed() >= ms)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pas_ms));
    }
    return true;
}

void despatxar()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace espera
