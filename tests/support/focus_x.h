#pragma once
// Where the X keyboard focus goes, as the X server tells a test on a connection of its own: the focus events of
// the windows given and of every top-level window made since, read as they come (from the event loop), so that a
// window made and given the keyboard a moment later is followed from its start.
#include <QSocketNotifier>
#include <QString>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace prova {

class FocusX {
public:
    struct Canvi {
        xcb_window_t finestra;
        bool entra; // it got the keyboard; else it lost it
    };

    // display: ":N".
    explicit FocusX(const QString& display) : c_(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        if (!connectat())
            return;
        const xcb_window_t arrel = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const uint32_t mascara = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, arrel, XCB_CW_EVENT_MASK, &mascara);
        xcb_flush(c_);
        avis_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c_), QSocketNotifier::Read);
        QObject::connect(avis_.get(), &QSocketNotifier::activated, avis_.get(), [this] { llegir(); });
    }
    ~FocusX()
    {
        avis_.reset();
        xcb_disconnect(c_);
    }
    FocusX(const FocusX&) = delete;
    FocusX& operator=(const FocusX&) = delete;

    bool connectat() const { return xcb_connection_has_error(c_) == 0; }

    // Followed from now on as well.
    void seguir(xcb_window_t finestra)
    {
        const uint32_t mascara = XCB_EVENT_MASK_FOCUS_CHANGE;
        xcb_change_window_attributes(c_, finestra, XCB_CW_EVENT_MASK, &mascara);
        xcb_flush(c_);
    }

    // The windows that got or lost the keyboard themselves (not an ancestor's or a child's move, nor a grab's), in
    // their order, up to what the server had told by this call.
    const std::vector<Canvi>& canvis()
    {
        if (connectat()) {
            std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
            llegir();
        }
        return canvis_;
    }

private:
    void llegir()
    {
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
            const uint8_t tipus = ev->response_type & 0x7f;
            if (tipus == XCB_CREATE_NOTIFY) {
                const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(ev);
                const uint32_t mascara = XCB_EVENT_MASK_FOCUS_CHANGE;
                xcb_change_window_attributes(c_, e->window, XCB_CW_EVENT_MASK, &mascara);
            } else if (tipus == XCB_FOCUS_IN || tipus == XCB_FOCUS_OUT) {
                const auto* e = reinterpret_cast<const xcb_focus_in_event_t*>(ev);
                if (e->mode == XCB_NOTIFY_MODE_NORMAL &&
                    (e->detail == XCB_NOTIFY_DETAIL_NONLINEAR || e->detail == XCB_NOTIFY_DETAIL_ANCESTOR))
                    canvis_.push_back({e->event, tipus == XCB_FOCUS_IN});
            }
            std::free(ev);
        }
        xcb_flush(c_);
        if (xcb_connection_has_error(c_) && avis_)
            avis_->setEnabled(false);
    }

    xcb_connection_t* c_;
    std::unique_ptr<QSocketNotifier> avis_;
    std::vector<Canvi> canvis_;
};

} // namespace prova
