/*
 * Filters the application's events at window level and swallows the rest of a double click whose
 * first press brought up the window now under it. A press let through becomes the reference for
 * the next one and clears the list of windows shown, which later Show events fill again. A
 * swallowed press leaves both untouched and marks its window, until its release arrives or another
 * press is let through.
 */
#include "platform/escut_doble_clic.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include <algorithm>
#include <cstdlib>

bool segon_clic_sobre_finestra_nova(const Premuda& anterior, const Premuda& nova, bool finestra_nova,
                                    int interval_ms, int distancia_px)
{
    // Timestamps are unsigned, so an earlier one is turned away before the subtraction can wrap.
    if (!finestra_nova || nova.boto != anterior.boto || nova.temps_ms < anterior.temps_ms)
        return false;
    const QPoint d = nova.global - anterior.global;
    return nova.temps_ms - anterior.temps_ms <= static_cast<std::uint64_t>(std::max(0, interval_ms)) &&
           std::abs(d.x()) <= distancia_px && std::abs(d.y()) <= distancia_px;
}

EscutDobleClic::EscutDobleClic()
{
    // The application object must exist already, or nothing is watched.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

EscutDobleClic::~EscutDobleClic()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool EscutDobleClic::eventFilter(QObject* objecte, QEvent* event)
{
    // Only what the window system hands to a window, before any widget sees it.
    if (!objecte || !objecte->isWindowType())
        return false;
    auto* finestra = static_cast<QWindow*>(objecte);
    switch (event->type()) {
    case QEvent::Show:
        if (anterior_ && finestra != finestra_anterior_)
            noves_.emplace_back(finestra);
        return false;
    case QEvent::MouseButtonPress: {
        const auto* e = static_cast<const QMouseEvent*>(event);
        const Premuda p{e->timestamp(), e->globalPosition().toPoint(), e->button()};
        // A window destroyed meanwhile leaves a null pointer here, which matches no window.
        const bool nova = std::any_of(noves_.begin(), noves_.end(), [finestra](const QPointer<QWindow>& n) {
            return n == finestra;
        });
        const QStyleHints* h = QGuiApplication::styleHints();
        if (anterior_ && segon_clic_sobre_finestra_nova(*anterior_, p, nova, h->mouseDoubleClickInterval(),
                                                        h->mouseDoubleClickDistance())) {
            // The reference press is kept, so a quick third click is still measured from the
            // first.
            empassada_ = finestra;
            boto_empassat_ = p.boto;
            return true;
        }
        anterior_ = p;
        finestra_anterior_ = finestra;
        noves_.clear();
        empassada_ = nullptr;
        return false;
    }
    case QEvent::MouseButtonDblClick:
        // The mark stays set here because the release is still to come.
        return empassada_ && empassada_ == finestra;
    case QEvent::MouseButtonRelease:
        if (empassada_ && empassada_ == finestra &&
            static_cast<const QMouseEvent*>(event)->button() == boto_empassat_) {
            empassada_ = nullptr;
            return true;
        }
        return false;
    default: return false;
    }
}
