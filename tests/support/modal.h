#pragma once
// Drives a modal dialog from a test: once a modal widget of type T is up, `accio` runs on it (inside the dialog's
// own event loop). Gives up after `limit_ms`, closing whatever modal widget is up so that the test never hangs.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

template <typename T>
void en_modal(std::function<void(T*)> accio, int limit_ms = 10000)
{
    auto* temporitzador = new QTimer;
    auto rellotge = std::make_shared<QElapsedTimer>();
    rellotge->start();
    temporitzador->setInterval(10);
    QObject::connect(temporitzador, &QTimer::timeout, [temporitzador, accio, rellotge, limit_ms] {
        QWidget* modal = QApplication::activeModalWidget();
        if (T* d = qobject_cast<T*>(modal)) {
            temporitzador->stop();
            temporitzador->deleteLater();
            accio(d);
            return;
        }
        if (rellotge->elapsed() > limit_ms) {
            temporitzador->stop();
            temporitzador->deleteLater();
            if (modal)
                modal->close();
        }
    });
    temporitzador->start();
}
