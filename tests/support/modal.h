#pragma once
// Drives a modal dialog from a test: once a modal widget of type T is up, `accio` runs on it (inside the dialog's
// own event loop). Whatever modal widget is still up `limit_ms` after that (stretched with the machine's load; or
// after waiting that long plus a minute for one to appear) is closed, so that a failing test never hangs. The
// watch it answers can be ended early (acabar_modal), once the call that was to show the dialog is back.
#include "support/espera_carrega.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

template <typename T>
QPointer<QTimer> en_modal(std::function<void(T*)> accio, int limit_ms = 10000)
{
    limit_ms = prova::espera_ms(limit_ms);
    auto* temporitzador = new QTimer;
    auto rellotge = std::make_shared<QElapsedTimer>();
    auto fet = std::make_shared<bool>(false);
    rellotge->start();
    temporitzador->setInterval(10);
    QObject::connect(temporitzador, &QTimer::timeout, [temporitzador, accio, rellotge, fet, limit_ms] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!*fet) {
            if (T* d = dynamic_cast<T*>(modal)) {
                *fet = true;
                rellotge->restart();
                accio(d);
                return;
            }
            if (rellotge->elapsed() > limit_ms + 60000) {
                temporitzador->stop();
                temporitzador->deleteLater();
            }
            return;
        }
        if (!modal) {
            temporitzador->stop();
            temporitzador->deleteLater();
        } else if (rellotge->elapsed() > limit_ms) {
            if (auto* d = qobject_cast<QDialog*>(modal))
                d->reject();
            else
                modal->close();
        }
    });
    temporitzador->start();
    return temporitzador;
}

inline void acabar_modal(const QPointer<QTimer>& vigilant)
{
    if (vigilant) {
        vigilant->stop();
        vigilant->deleteLater();
    }
}
