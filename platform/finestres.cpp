#include "platform/finestres.h"

#include "platform/servidor_x.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <map>
#include <set>
#include <unistd.h>

using namespace servidor_x;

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

int RegistreFinestres::comptar_amb_entrada() const
{
    return static_cast<int>(std::count_if(finestres_.begin(), finestres_.end(), [this](const QPointer<QWidget>& p) {
        return !p.isNull() && std::none_of(de_pas_.begin(), de_pas_.end(), [&p](const auto& d) { return d == p; });
    }));
}

namespace {

// Input of a window handed on to the main window: posted to the main window's native window, which dispatches
// it to its widgets (the one under the point, the focus widget for keys) as the window system's own.
class Reenviador : public QObject {
public:
    explicit Reenviador(QObject* pare) : QObject(pare) {}
    QPointer<QWidget> principal;

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override
    {
        QWindow* desti = principal && principal->isVisible() ? principal->windowHandle() : nullptr;
        if (!desti || objecte == desti)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            const auto* m = static_cast<QMouseEvent*>(event);
            const QPointF global = m->globalPosition();
            const QPointF local = desti->mapFromGlobal(global);
            auto* copia = new QMouseEvent(m->type(), local, local, global, m->button(), m->buttons(), m->modifiers(),
                                          m->pointingDevice());
            copia->setTimestamp(m->timestamp());
            QCoreApplication::postEvent(desti, copia);
            return true;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* k = static_cast<QKeyEvent*>(event);
            auto* copia = new QKeyEvent(k->type(), k->key(), k->modifiers(), k->nativeScanCode(),
                                        k->nativeVirtualKey(), k->nativeModifiers(), k->text(), k->isAutoRepeat(),
                                        static_cast<quint16>(k->count()));
            copia->setTimestamp(k->timestamp());
            QCoreApplication::postEvent(desti, copia);
            return true;
        }
        default:
            return false;
        }
    }
};

} // namespace

void RegistreFinestres::passar_entrada_a_principal(QWidget* w)
{
    if (!w)
        return;
    if (!reenviador_)
        reenviador_ = new Reenviador(this);
    static_cast<Reenviador*>(reenviador_)->principal = principal_;
    w->winId();
    if (QWindow* h = w->windowHandle())
        h->installEventFilter(reenviador_);
    de_pas_.emplace_back(w);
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

namespace {

// While the main window keeps itself on top (during a run), every window the program opens is kept on top as well:
// a window manager stacks windows kept on top above all others, and would put a box or dialog under the run.
class AlDavantAmbLaPrincipal : public QObject {
public:
    QPointer<QWidget> principal;

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !principal || objecte == principal.data() ||
            !(principal->windowFlags() & Qt::WindowStaysOnTopHint))
            return false;
        auto* w = qobject_cast<QWidget*>(objecte);
        if (!w || !w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            return false;
        // The native window exists and is not mapped yet: the hint is read when it maps. Set on the window handle,
        // not the widget, which would re-create (and hide) the window being shown.
        if (QWindow* h = w->windowHandle(); h && !(h->flags() & Qt::WindowStaysOnTopHint))
            h->setFlags(h->flags() | Qt::WindowStaysOnTopHint);
        return false;
    }
};

// Watches every window of the program going away, for the keyboard it leaves on no window.
void teclat_en_tancar(QWidget* principal);

} // namespace

void RegistreFinestres::posar_principal(QWidget* finestra, ActivacioPrincipal& activacio)
{
    static AlDavantAmbLaPrincipal* al_davant = nullptr;
    if (!al_davant && qApp) {
        al_davant = new AlDavantAmbLaPrincipal;
        al_davant->setParent(qApp);
        qApp->installEventFilter(al_davant);
    }
    if (al_davant)
        al_davant->principal = finestra;
    if (qApp)
        teclat_en_tancar(finestra);
    principal_ = finestra;
    if (reenviador_)
        static_cast<Reenviador*>(reenviador_)->principal = finestra;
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
    portar_al_davant(w, true);
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return;
    activar_ara(w);
}

constexpr int interval_vigilancia_ms = 20;
// How long after the close the keyboard is watched, and how long of it the keys are held at the least.
constexpr int vigilancies = 2000 / interval_vigilancia_ms;
constexpr int vigilancies_retingut = 600 / interval_vigilancia_ms;

} // namespace

void activar_ara(QWidget* w)
{
    if (!w || !w->isVisible())
        return;
    w->raise();
    w->activateWindow();
    // Qt stamps its request with the last event's time, and the X server refuses a request older than the last
    // focus change: the other program's, later than any event seen here. Asked again with the server's time.
    if (xcb_connection_t* c = connexio_x()) {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, finestra_x(w), XCB_CURRENT_TIME);
        xcb_flush(c);
    }
}

namespace {

// Without a window manager nobody gives the keyboard back when a window of ours that had it goes away (a file
// dialog, a box, a form): it stays on the root window, and a key (a switch's F5 or answer) reaches no window of
// ours until the user clicks one. Qt asks for the window below with the last event's time, older than the
// server's own change, which the server refuses. So the keyboard goes at once, with the server's time, to the
// window the user comes back to: a modal dialog still open, else the window the gone one belongs to, else the
// main window. Nothing is raised: the windows stay stacked as they were (an open menu too, which keeps the keys
// it grabbed until it closes). A keyboard a window manager or another program has already taken stays there.
class TeclatEnTancar : public QObject {
public:
    QPointer<QWidget> principal;

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override
    {
        if (event->type() != QEvent::Hide || !objecte->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(objecte);
        // The main window hides only to go away or to be made again (a change of its flags), which its own
        // steps follow.
        if (!w->isWindow() || w == principal.data() || w->windowType() == Qt::Popup ||
            w->windowType() == Qt::ToolTip)
            return false;
        xcb_connection_t* c = connexio_x();
        // Asked after the window's unmapping, which went before on the same connection: the answer follows it.
        if (!c || !focus_enlloc())
            return false;
        QWidget* pare = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        for (QWidget* desti : {QApplication::activeModalWidget(), pare, principal.data()})
            if (desti && desti != w && desti->isVisible() && !desti->isMinimized()) {
                xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, finestra_x(desti), XCB_CURRENT_TIME);
                xcb_flush(c);
                break;
            }
        return false;
    }
};

void teclat_en_tancar(QWidget* principal)
{
    static TeclatEnTancar* filtre = nullptr;
    if (!filtre) {
        filtre = new TeclatEnTancar;
        filtre->setParent(qApp);
        qApp->installEventFilter(filtre);
    }
    filtre->principal = principal;
}

} // namespace

void portar_al_davant(QWidget* w, bool activar)
{
    if (!w)
        return;
    w->raise();
    // Ours in front of it again: the other windows, then a modal box or dialog, then an open menu.
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* menu = QApplication::activePopupWidget();
    for (QWidget* altra : QApplication::topLevelWidgets())
        if (altra != w && altra != modal && altra != menu && altra->isVisible() && !altra->isMinimized() &&
            altra->windowType() != Qt::ToolTip && !altra->isAncestorOf(w))
            altra->raise();
    for (QWidget* davant : {modal, menu})
        if (davant && davant != w && davant->isVisible())
            davant->raise();
    if (!activar)
        return;
    if (menu)
        return; // an open menu keeps the keyboard it grabbed
    if (modal && modal != w)
        modal->activateWindow();
    else
        w->activateWindow();
}

void RegistreFinestres::posar_davant_principal(QWidget* w)
{
    if (!w)
        return;
    // The main window's transient: the window manager stacks it above the main window, as one group, when it
    // maps, when it is raised and whenever the main window is raised or given the keyboard. Told after the show,
    // which clears the property on a window Qt does not count as a transient; with the native windows as they are
    // now (a change of the main window's flags makes its native window again, which the widget's id misses).
    QWindow* pare = principal_ && principal_->isVisible() ? principal_->windowHandle() : nullptr;
    QWindow* finestra = w->isVisible() ? w->windowHandle() : nullptr;
    if (xcb_connection_t* c = connexio_x(); c && pare && finestra && pare != finestra) {
        const auto id = static_cast<xcb_window_t>(pare->winId());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(finestra->winId()),
                            XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &id);
    }
    w->raise();
}

void RegistreFinestres::retenir_teclat()
{
    xcb_connection_t* c = connexio_x();
    QWidget* w = principal_.data();
    if (!c || !w || !w->isVisible() || w->isMinimized())
        return;
    // Keys come to the main window whichever window has the keyboard, and none when none has it.
    xcb_grab_keyboard_reply_t* r = xcb_grab_keyboard_reply(
        c,
        xcb_grab_keyboard(c, 1, finestra_x(w), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                          XCB_GRAB_MODE_ASYNC),
        nullptr);
    teclat_retingut_ = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(r);
}

void RegistreFinestres::deixar_teclat()
{
    if (!teclat_retingut_)
        return;
    teclat_retingut_ = false;
    if (xcb_connection_t* c = connexio_x()) {
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        xcb_flush(c);
    }
}

void RegistreFinestres::cedir_davant(uint32_t finestra)
{
    xcb_connection_t* c = connexio_x();
    QWidget* w = principal_.data();
    if (!c)
        return;
    if (!cedida_)
        ++cessions_;
    cedida_ = true;
    // No keyboard taken back (the watch ends, and with it the raises of the main window), and none held, while
    // the other window is in front.
    deixar_teclat();
    const xcb_window_t principal = w && w->isVisible() ? finestra_x(w) : XCB_NONE;
    if (principal != XCB_NONE)
        capa_principal(c, principal, true, true);
    if (finestra != 0) {
        // Source 1: an application's request, with the time of the pupil's last input to the program.
        demanar_al_gestor(c, finestra, "_NET_ACTIVE_WINDOW",
                          {1, principal != XCB_NONE ? temps_usuari(c, principal) : 0u, principal, 0, 0});
        const uint32_t damunt = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, finestra, XCB_CONFIG_WINDOW_STACK_MODE, &damunt);
    }
    xcb_flush(c);
}

std::optional<uint32_t> RegistreFinestres::cessio() const
{
    return cedida_ ? std::optional<uint32_t>(cessions_) : std::nullopt;
}

void RegistreFinestres::passar_teclat(uint32_t finestra)
{
    xcb_connection_t* c = connexio_x();
    QWidget* w = principal_.data();
    if (!c || (finestra == 0 && !(w && w->isVisible())))
        return;
    if (finestra == 0 && tenidor_teclat_ == 0) {
        // A window of the main window's own that a window manager never stacks (nobody sees it): given the
        // keyboard, the main window is not activated, and a window manager that stacks a full-screen window in
        // front only while it has the keyboard does not put the main window over it.
        tenidor_teclat_ = xcb_generate_id(c);
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const uint32_t valors[] = {1};
        xcb_create_window(c, 0, tenidor_teclat_, s->root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, valors);
        xcb_map_window(c, tenidor_teclat_);
    }
    const xcb_window_t desti = finestra != 0 ? finestra : tenidor_teclat_;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, desti, XCB_CURRENT_TIME);
    xcb_flush(c);
}

void RegistreFinestres::tornar_capa()
{
    if (xcb_connection_t* c = connexio_x(); c && cedida_ && principal_ && principal_->isVisible()) {
        capa_principal(c, finestra_x(principal_.data()), false,
                       principal_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        xcb_flush(c);
    }
    cedida_ = false;
}

void RegistreFinestres::reprendre_davant()
{
    if (!cedida_)
        return;
    tornar_capa();
    // The other window is still there and may take the keyboard again, as the user wants: no watch for it.
    donar_focus(principal_.data());
}

void RegistreFinestres::donar_focus_principal()
{
    tornar_capa();
    // An ended program's last requests (its windows closing, the keyboard moving to the next of them and then to
    // nowhere) may reach the window system after ours: the keyboard is watched for a while and given back
    // whenever it is on no window of ours, and the keys held meanwhile come to the main window.
    donar_focus(principal_.data());
    const bool vigilava = vigilancies_ > 0;
    vigilancies_ = vigilancies;
    vigilancies_retingut_ = vigilancies_retingut;
    if (!vigilava)
        QTimer::singleShot(interval_vigilancia_ms, this, [this] { vigilar_focus(); });
}

void RegistreFinestres::vigilar_focus()
{
    if (cedida_) {
        // An outside window was given the front since: it keeps the keyboard.
        vigilancies_ = 0;
        deixar_teclat();
        return;
    }
    --vigilancies_;
    --vigilancies_retingut_;
    const bool nostre = focus_nostre();
    if (!nostre)
        donar_focus(principal_.data());
    if (teclat_retingut_ && vigilancies_retingut_ <= 0 && nostre)
        deixar_teclat();
    if (vigilancies_ > 0) {
        QTimer::singleShot(interval_vigilancia_ms, this, [this] { vigilar_focus(); });
        return;
    }
    deixar_teclat();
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

std::optional<FinestresPrograma> finestres_programa(int64_t grup, const std::set<uint32_t>& posades)
{
    xcb_connection_t* c = connexio_x();
    if (!c || grup <= 0)
        return std::nullopt;
    const xcb_atom_t pid = atom_x(c, "_NET_WM_PID");
    const xcb_atom_t estat = atom_x(c, "_NET_WM_STATE");
    const xcb_atom_t completa = atom_x(c, "_NET_WM_STATE_FULLSCREEN");
    // Every client's windows share the bits above the server's resource mask.
    const uint32_t client = ~xcb_get_setup(c)->resource_id_mask;
    const std::vector<FinestraArbre> finestres = arbre(c);

    std::vector<xcb_get_property_cookie_t> pids;
    for (const FinestraArbre& f : finestres)
        pids.push_back(xcb_get_property(c, 0, f.id, pid, XCB_ATOM_CARDINAL, 0, 1));
    std::set<uint32_t> clients;
    std::map<uint32_t, int64_t> processos; // each client's process, by the client's bits
    for (size_t i = 0; i < finestres.size(); ++i) {
        const std::vector<uint32_t> v = valors(c, pids[i]);
        if (!v.empty() && v[0] > 0 && ::getpgid(static_cast<pid_t>(v[0])) == grup) {
            clients.insert(finestres[i].id & client);
            processos[finestres[i].id & client] = v[0];
        }
    }

    FinestresPrograma r;
    std::vector<FinestraArbre> propies;
    for (const FinestraArbre& f : finestres)
        if (clients.count(f.id & client)) {
            propies.push_back(f);
            r.totes.push_back(f.id);
        }
    std::vector<xcb_get_window_attributes_cookie_t> atributs;
    std::vector<xcb_get_geometry_cookie_t> geometries;
    std::vector<xcb_get_property_cookie_t> estats;
    for (const FinestraArbre& f : propies) {
        atributs.push_back(xcb_get_window_attributes(c, f.id));
        geometries.push_back(xcb_get_geometry(c, f.id));
        estats.push_back(xcb_get_property(c, 0, f.id, estat, XCB_ATOM_ATOM, 0, 32));
    }
    for (size_t i = 0; i < propies.size(); ++i) {
        xcb_generic_error_t* error = nullptr;
        xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, atributs[i], &error);
        std::free(error);
        error = nullptr;
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, geometries[i], &error);
        std::free(error);
        const std::vector<uint32_t> e = valors(c, estats[i]);
        const bool visible = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        const bool tota = g && g->width >= propies[i].amplada_pantalla && g->height >= propies[i].alcada_pantalla;
        const bool a_sobre = (a && a->override_redirect) ||
                             (std::find(e.begin(), e.end(), completa) != e.end() && !posades.count(propies[i].id));
        if (visible && tota && a_sobre && !r.pantalla_completa) {
            r.pantalla_completa = true;
            r.presentacio = propies[i].id;
        }
        // A window of its own: one that none of the program's windows holds (the root or a window manager's frame
        // does), drawn and not a menu's or a tooltip's.
        if (visible && a && !a->override_redirect && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT &&
            !clients.count(propies[i].pare & client) && r.finestra == 0)
            r.finestra = propies[i].id;
        std::free(a);
        std::free(g);
    }
    r.al_davant = r.presentacio && al_davant(c, r.presentacio, clients, client);
    if (r.presentacio)
        r.proces_presentacio = processos[r.presentacio & client];
    r.finestra_al_davant = r.finestra && al_davant(c, r.finestra, clients, client);
    const std::optional<xcb_window_t> focus = focus_x();
    r.teclat = r.presentacio && focus == std::optional<xcb_window_t>(r.presentacio);
    r.finestra_teclat = r.finestra && focus && *focus > XCB_INPUT_FOCUS_POINTER_ROOT && clients.count(*focus & client);
    return r;
}

uint32_t finestra_de_dalt(QWidget* w)
{
    xcb_connection_t* c = connexio_x();
    const QWindow* h = w ? w->windowHandle() : nullptr;
    if (!c || !h || !h->handle())
        return 0;
    xcb_window_t arrel = XCB_NONE;
    return de_primer_nivell(c, static_cast<xcb_window_t>(h->winId()), &arrel);
}

bool alguna_visible(const std::vector<uint32_t>& finestres)
{
    xcb_connection_t* c = connexio_x();
    if (!c)
        return false;
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    for (const uint32_t f : finestres)
        cookies.push_back(xcb_get_window_attributes(c, f));
    bool visible = false;
    for (const auto& cookie : cookies) {
        xcb_generic_error_t* error = nullptr;
        xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, cookie, &error);
        std::free(error);
        visible = visible || (a && a->map_state == XCB_MAP_STATE_VIEWABLE);
        std::free(a);
    }
    return visible;
}
