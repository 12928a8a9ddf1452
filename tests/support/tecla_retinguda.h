#pragma once
// A key held back by the X server itself: each press of it is stamped when it comes, as any press, but reaches the
// program only when the test lets it through, with its own stamp. The server freezes the keyboard at the press (a
// passive grab of the key in synchronous mode, on the root) and keeps what comes after it queued in order; letting
// it through replays the press to the window with the keyboard, and the next press of the key is held again.
#include "support/espera_carrega.h"

#include <QString>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace prova {

class TeclaRetinguda {
public:
    // display: ":N"; keysym: the key's symbol (0x20 for the space bar). Held from here on: see retinguda().
    TeclaRetinguda(const QString& display, uint32_t keysym)
        : c_(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        if (xcb_connection_has_error(c_) != 0)
            return;
        arrel_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        codi_ = codi_de(keysym);
        if (codi_ == 0)
            return;
        // A key the server takes as still down while it is held would repeat, and the repeats come after the
        // program's answers open. The server is the test's own.
        const uint32_t repeticio = XCB_AUTO_REPEAT_MODE_OFF;
        xcb_change_keyboard_control(c_, XCB_KB_AUTO_REPEAT_MODE, &repeticio);
        xcb_generic_error_t* e = xcb_request_check(
            c_, xcb_grab_key_checked(c_, 1, arrel_, XCB_MOD_MASK_ANY, codi_, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC));
        retinguda_ = e == nullptr;
        std::free(e);
    }
    ~TeclaRetinguda()
    {
        if (retinguda_) {
            xcb_ungrab_key(c_, codi_, arrel_, XCB_MOD_MASK_ANY);
            xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
        }
        xcb_disconnect(c_);
    }
    TeclaRetinguda(const TeclaRetinguda&) = delete;
    TeclaRetinguda& operator=(const TeclaRetinguda&) = delete;

    // The key found on the keyboard and held.
    bool retinguda() const { return retinguda_; }

    // The stamp of the press held now, waited for up to `ms` (stretched by the load); nullopt when none came.
    std::optional<uint32_t> premuda(int ms)
    {
        std::optional<uint32_t> hora;
        (void)QTest::qWaitFor(
            [&] {
                while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                    if ((e->response_type & 0x7f) == XCB_KEY_PRESS)
                        hora = reinterpret_cast<xcb_key_press_event_t*>(e)->time;
                    std::free(e);
                }
                return hora.has_value() || xcb_connection_has_error(c_) != 0;
            },
            espera_ms(ms));
        return hora;
    }

    // The press held now goes to the window with the keyboard; what was queued after it follows, up to the next
    // press of the key. Done on the server on return: input sent later reaches the program after it.
    void deixar_passar()
    {
        xcb_allow_events(c_, XCB_ALLOW_REPLAY_KEYBOARD, XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }

private:
    xcb_keycode_t codi_de(uint32_t keysym)
    {
        const xcb_setup_t* s = xcb_get_setup(c_);
        xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, s->min_keycode, static_cast<uint8_t>(s->max_keycode - s->min_keycode + 1)),
            nullptr);
        xcb_keycode_t codi = 0;
        if (r && r->keysyms_per_keycode > 0) {
            const xcb_keysym_t* k = xcb_get_keyboard_mapping_keysyms(r);
            const int n = xcb_get_keyboard_mapping_keysyms_length(r);
            for (int i = 0; i < n && codi == 0; ++i)
                if (k[i] == keysym)
                    codi = static_cast<xcb_keycode_t>(s->min_keycode + i / r->keysyms_per_keycode);
        }
        std::free(r);
        return codi;
    }

    xcb_connection_t* c_;
    xcb_window_t arrel_ = XCB_NONE;
    xcb_keycode_t codi_ = 0;
    bool retinguda_ = false;
};

} // namespace prova
