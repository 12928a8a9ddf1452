#include "platform/hora_x.h"

#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// The server has no request that tells its time: a change to a property of a window of ours comes back as an event
// stamped with it. The window is never shown.
class RellotgeX {
public:
    RellotgeX()
    {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_) != 0) {
            xcb_disconnect(c_);
            c_ = nullptr;
            return;
        }
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        finestra_ = xcb_generate_id(c_);
        const uint32_t mascara = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, finestra_, s->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mascara);
    }
    ~RellotgeX()
    {
        if (c_)
            xcb_disconnect(c_);
    }
    RellotgeX(const RellotgeX&) = delete;
    RellotgeX& operator=(const RellotgeX&) = delete;

    std::optional<uint32_t> ara()
    {
        if (!c_ || xcb_connection_has_error(c_) != 0)
            return std::nullopt;
        // Appending nothing leaves the property as it was and is still a change.
        xcb_change_property(c_, XCB_PROP_MODE_APPEND, finestra_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(c_);
        while (xcb_generic_event_t* e = xcb_wait_for_event(c_)) {
            const bool meu = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                             reinterpret_cast<xcb_property_notify_event_t*>(e)->window == finestra_;
            const uint32_t t = meu ? reinterpret_cast<xcb_property_notify_event_t*>(e)->time : 0;
            std::free(e);
            if (meu)
                return t;
        }
        return std::nullopt; // the connection broke
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t finestra_ = 0;
};

} // namespace

std::optional<uint32_t> hora_x()
{
    // The program's windows on an X server: then, and only then, its input events carry the server's time.
    if (!qGuiApp || !qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return std::nullopt;
    static RellotgeX rellotge;
    return rellotge.ara();
}
