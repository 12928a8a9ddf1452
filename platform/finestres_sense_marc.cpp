#include "platform/finestres_sense_marc.h"

#include "platform/servidor_x.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace servidor_x;

namespace {

// _MOTIF_WM_HINTS: flags (bit 1: the decorations are given), functions, decorations (none), input mode, status.
constexpr uint32_t sense_decoracio[] = {2, 0, 0, 0, 0};

} // namespace

FinestresSenseMarc::FinestresSenseMarc()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    arrel_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    a_ = {atom_x(c, "_NET_WM_PID"), atom_x(c, "_MOTIF_WM_HINTS"), atom_x(c, "_NET_WM_STATE"),
          atom_x(c, "_NET_WM_STATE_FULLSCREEN"), atom_x(c, "_NET_WM_WINDOW_TYPE"),
          atom_x(c, "_NET_WM_WINDOW_TYPE_NORMAL")};
    // Every window made at the top is told as it is made, before its program can map it.
    const uint32_t mascara = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, arrel_, XCB_CW_EVENT_MASK, &mascara);
    xcb_flush(c);
    c_ = c;
    avis_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
    QObject::connect(avis_.get(), &QSocketNotifier::activated, avis_.get(), [this] { llegir(); });
}

FinestresSenseMarc::~FinestresSenseMarc()
{
    avis_.reset();
    if (c_)
        xcb_disconnect(c_);
}

void FinestresSenseMarc::vigilar(int64_t grup)
{
    grup_ = grup;
    del_grup_.clear();
    alienes_.clear();
    posades_.clear();
}

const std::set<uint32_t>& FinestresSenseMarc::posades()
{
    if (c_) {
        // An answer to a question asked now comes after every event the server had to tell before it.
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        llegir();
    }
    return posades_;
}

void FinestresSenseMarc::llegir()
{
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
        switch (ev->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(ev);
            // Menus and tooltips are no window of their own, and no window manager frames them.
            if (grup_ > 0 && e->parent == arrel_ && !e->override_redirect) {
                const uint32_t mascara = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(c_, e->window, XCB_CW_EVENT_MASK, &mascara);
                mirar(e->window, false);
            }
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
            if (e->atom == a_.pid || e->atom == a_.motif || e->atom == a_.tipus)
                mirar(e->window, false);
            else if (e->atom == a_.estat)
                mirar(e->window, true);
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(ev);
            // The window's own map, inside a window manager's frame or not (the root tells of the frames').
            if (e->event == e->window)
                mirar(e->window, true);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_destroy_notify_event_t*>(ev);
            del_grup_.erase(e->window);
            alienes_.erase(e->window);
            break;
        }
        default: // errors about windows gone meanwhile, and the rest
            break;
        }
        std::free(ev);
    }
    xcb_flush(c_);
    // A server gone keeps the connection readable, with nothing more to tell.
    if (xcb_connection_has_error(c_) && avis_)
        avis_->setEnabled(false);
}

void FinestresSenseMarc::mirar(uint32_t finestra, bool escrit)
{
    if (grup_ <= 0 || alienes_.count(finestra))
        return;
    if (!del_grup_.count(finestra)) {
        // Its owner is told a moment after the window is made: it is looked at again then.
        const std::vector<uint32_t> pid =
            valors(c_, xcb_get_property(c_, 0, finestra, a_.pid, XCB_ATOM_CARDINAL, 0, 1));
        if (pid.empty() || pid[0] == 0)
            return;
        const bool del_grup = ::getpgid(static_cast<pid_t>(pid[0])) == grup_;
        (del_grup ? del_grup_ : alienes_).insert(finestra);
        if (!del_grup)
            return;
    }
    const xcb_get_property_cookie_t tipus = xcb_get_property(c_, 0, finestra, a_.tipus, XCB_ATOM_ATOM, 0, 1);
    const xcb_get_property_cookie_t motif =
        xcb_get_property(c_, 0, finestra, a_.motif, XCB_GET_PROPERTY_TYPE_ANY, 0, 5);
    const xcb_get_property_cookie_t estat = xcb_get_property(c_, 0, finestra, a_.estat, XCB_ATOM_ATOM, 0, 32);
    const xcb_get_window_attributes_cookie_t atributs = xcb_get_window_attributes(c_, finestra);
    const std::vector<uint32_t> t = valors(c_, tipus);
    const std::vector<uint32_t> m = valors(c_, motif);
    std::vector<uint32_t> e = valors(c_, estat);
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c_, atributs, nullptr);
    const bool mapada = a && a->map_state != XCB_MAP_STATE_UNMAPPED;
    const bool existeix = a != nullptr;
    std::free(a);
    if (!existeix || (!t.empty() && t[0] != a_.normal))
        return;
    if (m.size() < 3 || !(m[0] & 2) || m[2] != 0)
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, finestra, a_.motif, a_.motif, 32, 5, sense_decoracio);
    // The program says as the window maps whether it is to be over the whole screen (a show's is): until then,
    // the state it will ask for is not known.
    if (!escrit || std::find(e.begin(), e.end(), a_.completa) != e.end())
        return;
    posades_.insert(finestra);
    if (mapada) {
        // A window manager reads the state of a window it has taken only from a request (1: add; from an
        // application).
        demanar_al_gestor(c_, finestra, "_NET_WM_STATE", {1, a_.completa, 0, 1, 0});
    } else {
        e.push_back(a_.completa);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, finestra, a_.estat, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(e.size()), e.data());
    }
}
