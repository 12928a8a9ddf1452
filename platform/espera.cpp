#include "platform/espera.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

namespace espera {

namespace {
constexpr int pas_ms = 10; // how often a dispatching wait looks at its condition
}

bool esperar_despatxant_fins(const std::function<bool()>& condicio, int ms)
{
    QElapsedTimer rellotge;
    rellotge.start();
    if (condicio && condicio())
        return true;
    if (!QCoreApplication::instance()) {
        // No event loop (a library used without a host application): wait without dispatching.
        while (ms < 0 || rellotge.elapsed() < ms) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pas_ms));
            if (condicio && condicio())
                return true;
        }
        return false;
    }
    QEventLoop bucle;
    QTimer pas;
    pas.setInterval(pas_ms);
    bool complerta = false;
    QObject::connect(&pas, &QTimer::timeout, &bucle, [&] {
        if (condicio && condicio()) {
            complerta = true;
            bucle.quit();
        } else if (ms >= 0 && rellotge.elapsed() >= ms) {
            bucle.quit();
        }
    });
    pas.start();
    bucle.exec();
    return complerta;
}

void esperar_despatxant(int ms) { esperar_despatxant_fins(nullptr, ms < 0 ? 0 : ms); }

void esperar_sense_despatxar(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void despatxar()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace espera
