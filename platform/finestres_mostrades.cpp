#include "platform/finestres_mostrades.h"

#include "platform/servidor_x.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

FinestresMostrades::FinestresMostrades()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    arrel_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    atom_pid_ = servidor_x::atom_x(c, "_NET_WM_PID");
    // Every window made at the top (a program's own, before a window manager frames it, and the frames) is told,
    // and, without a window manager, its map too. Many clients may watch the root so.
    const uint32_t mascara = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, arrel_, XCB_CW_EVENT_MASK, &mascara);
    xcb_flush(c);
    c_ = c;
    avis_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
    connect(avis_.get(), &QSocketNotifier::activated, this, [this] { llegir(); });
}

FinestresMostrades::~FinestresMostrades()
{
    avis_.reset();
    if (c_)
        xcb_disconnect(c_);
}

void FinestresMostrades::llegir()
{
    bool mapes = false;
    // The questions asked while handling one event may bring the next ones in: they are in the queue then.
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
        switch (ev->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(ev);
            if (e->parent == arrel_ && !e->override_redirect)
                vigilar(e->window);
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(ev);
            // Menus and tooltips are no window of their own.
            if (!e->override_redirect) {
                mapada(e->window);
                mapes = true;
            }
            break;
        }
        default: // errors about windows gone meanwhile, and the rest
            break;
        }
        std::free(ev);
    }
    // A server gone keeps the connection readable, with nothing more to tell.
    if (xcb_connection_has_error(c_) && avis_)
        avis_->setEnabled(false);
    if (mapes)
        QMetaObject::invokeMethod(this, &FinestresMostrades::mapada_alguna, Qt::QueuedConnection);
}

void FinestresMostrades::vigilar(uint32_t finestra)
{
    // A window manager maps the program's window inside its frame, which the root is not told of: the window's own
    // map is asked for. One that mapped before this was asked is taken as shown now.
    const uint32_t mascara = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, finestra, XCB_CW_EVENT_MASK, &mascara);
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, finestra), nullptr);
    const bool mapada_ja = a && a->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(a);
    if (mapada_ja)
        mapada(finestra);
}

void FinestresMostrades::mapada(uint32_t finestra)
{
    if (atom_pid_ == 0 || std::any_of(mostrades_.begin(), mostrades_.end(),
                                      [finestra](const Mostrada& m) { return m.finestra == finestra; }))
        return;
    xcb_get_property_reply_t* p = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, finestra, atom_pid_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    // A window manager's frame names no process.
    if (p && p->format == 32 && xcb_get_property_value_length(p) >= 4) {
        const auto pid = static_cast<pid_t>(*static_cast<const uint32_t*>(xcb_get_property_value(p)));
        if (pid > 0)
            mostrades_.push_back({finestra, pid, ::getpgid(pid)});
    }
    std::free(p);
}

uint32_t FinestresMostrades::del_grup(int64_t grup)
{
    if (!c_ || grup <= 0)
        return 0;
    // An answer to a question asked now comes after every event the server had to tell before it.
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    llegir();
    for (const Mostrada& m : mostrades_)
        if (m.proces == grup || m.grup == grup)
            return m.finestra;
    return 0;
}
