#pragma once
// The mouse as the window system hands it to a window (a press or a release at a point of the screen, with its own
// time stamp, so that a test can make a double click of two clicks), and a count of the windows that show.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPoint>
#include <QPointF>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// Counts the top-level windows shown while it lives; every one after the first is closed as soon as it shows, so
// that a run where a stray click opened one goes on to its checks.
class FinestresObertes : public QObject {
public:
    FinestresObertes() { qApp->installEventFilter(this); }
    ~FinestresObertes() override { qApp->removeEventFilter(this); }
    QStringList noms;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() != QEvent::Show || !w || !w->isWindow() || (w->windowFlags() & Qt::Popup) == Qt::Popup ||
            w->windowType() == Qt::ToolTip)
            return false;
        noms << QString::fromLatin1(w->metaObject()->className());
        if (noms.size() > 1)
            QTimer::singleShot(0, w, [w] {
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                else
                    w->close();
            });
        return false;
    }
};

// A left press or release as the window system hands it to a window, at a point of the screen and a time stamp.
inline void ratoli(QWindow* f, QPoint global, QEvent::Type tipus, int temps_ms)
{
    const Qt::MouseButtons estat = tipus == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    qt_handleMouseEvent(f, f->mapFromGlobal(QPointF(global)), QPointF(global), estat, Qt::LeftButton, tipus, {},
                        temps_ms);
}

