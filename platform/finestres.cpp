#include "platform/finestres.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>

RegistreFinestres& RegistreFinestres::actual()
{
    static RegistreFinestres r;
    return r;
}

void RegistreFinestres::registrar(QWidget* finestra)
{
    if (!finestra || esta_carregada(finestra))
        return;
    finestres_.emplace_back(finestra);
    finestra->installEventFilter(this);
    // A window that goes away hides first (its Hide event activates the main window).
    QObject::connect(finestra, &QObject::destroyed, this, [this](QObject* o) { treure(o, false); });
}

void RegistreFinestres::descarregar(QWidget* finestra)
{
    if (!finestra || !esta_carregada(finestra))
        return;
    finestra->removeEventFilter(this);
    // A hidden window gave the activation back when it hid.
    treure(finestra, finestra->isVisible());
}

void RegistreFinestres::treure(const QObject* finestra, bool activar)
{
    const auto abans = finestres_.size();
    finestres_.erase(std::remove_if(finestres_.begin(), finestres_.end(),
                                    [finestra](const QPointer<QWidget>& p) { return !p || p.data() == finestra; }),
                     finestres_.end());
    if (activar && abans != finestres_.size() && finestra != principal_.data())
        activar_principal();
}

int RegistreFinestres::comptar() const
{
    return static_cast<int>(std::count_if(finestres_.begin(), finestres_.end(), [](const auto& p) { return !p.isNull(); }));
}

std::vector<QWidget*> RegistreFinestres::carregades() const
{
    std::vector<QWidget*> r;
    for (const auto& p : finestres_)
        if (p)
            r.push_back(p.data());
    return r;
}

bool RegistreFinestres::esta_carregada(const QWidget* finestra) const
{
    return std::any_of(finestres_.begin(), finestres_.end(), [finestra](const auto& p) { return p.data() == finestra; });
}

void RegistreFinestres::posar_principal(QWidget* finestra, ActivacioPrincipal& activacio)
{
    principal_ = finestra;
    activacio_ = &activacio;
    registrar(finestra);
}

void RegistreFinestres::activar_principal()
{
    if (principal_ && activacio_ && esta_carregada(principal_))
        activacio_->activacio_principal();
}

namespace {

// Raises the window and gives it the keyboard, when it is shown.
void donar_focus(QWidget* w)
{
    if (!w || !w->isVisible() || w->isMinimized())
        return;
    w->raise();
    w->activateWindow();
    // Qt stamps its request with the last event's time, and the X server refuses a request older than the last
    // focus change: the other program's, later than any event seen here. Asked again with the server's time.
    if (const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (xcb_connection_t* c = x11->connection()) {
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(w->winId()), XCB_CURRENT_TIME);
            xcb_flush(c);
        }
    }
}

} // namespace

void RegistreFinestres::donar_focus_principal()
{
    // An ended program's last requests (its windows closing, the keyboard moving to the next of them and then to
    // nowhere) may reach the window system after ours: the focus is given again a little later.
    donar_focus(principal_.data());
    for (const int ms : {300, 1500}) {
        QTimer::singleShot(ms, this, [this] { donar_focus(principal_.data()); });
    }
}

bool RegistreFinestres::eventFilter(QObject* objecte, QEvent* event)
{
    if (event->type() == QEvent::Hide && objecte != principal_.data()) {
        auto* w = qobject_cast<QWidget*>(objecte);
        if (w && w->isWindow())
            activar_principal();
    }
    return QObject::eventFilter(objecte, event);
}
