#include "engine/platform/espera_motor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QThread>

namespace sorvin {

bool Esperar(int ms)
{
    if (ms <= 0)
        return true;
    if (!QCoreApplication::instance()) {
        QThread::msleep(ulong(ms));
        return true;
    }
    if (QCoreApplication::closingDown())
        return false;
    QElapsedTimer rellotge;
    rellotge.start();
    QEventLoop bucle;
    QTimer pas;
    pas.setInterval(10);
    bool complerta = false;
    QObject::connect(&pas, &QTimer::timeout, &bucle, [&] {
        if (rellotge.elapsed() >= ms) {
            complerta = true;
            bucle.quit();
        }
    });
    pas.start();
    // The loop ends before the time only when the application is quitting: it ends every loop, and a loop
    // started afterwards returns at once.
    bucle.exec();
    return complerta;
}

void esperar_sense_despatxar(int ms)
{
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

void despatxar() { QCoreApplication::processEvents(); }

} // namespace sorvin
