#include "engine/platform/espera_motor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QThread>

namespace sorvin {

void Esperar(int ms)
{
    if (ms <= 0)
        return;
    QElapsedTimer rellotge;
    rellotge.start();
    while (rellotge.elapsed() < ms) {
        QEventLoop bucle;
        QTimer::singleShot(std::min<qint64>(10, ms - rellotge.elapsed()), &bucle, &QEventLoop::quit);
        bucle.exec();
    }
}

void esperar_sense_despatxar(int ms)
{
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

void despatxar() { QCoreApplication::processEvents(); }

} // namespace sorvin
