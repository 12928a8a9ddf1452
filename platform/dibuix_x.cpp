#include "platform/dibuix_x.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdlib>

DibuixFinestra::DibuixFinestra(uint32_t finestra)
{
    if (finestra == 0)
        return;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_query_extension_reply_t* e =
        xcb_connection_has_error(c) ? nullptr : xcb_get_extension_data(c, &xcb_damage_id);
    if (!e || !e->present) {
        xcb_disconnect(c);
        return;
    }
    // The version is asked before anything else, as the extension requires.
    xcb_generic_error_t* error = nullptr;
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION,
                                                                        XCB_DAMAGE_MINOR_VERSION),
                                             &error));
    if (error) {
        std::free(error);
        xcb_disconnect(c);
        return;
    }
    // Reported once, when the window's drawn area stops being empty. The server counts the whole window as drawn
    // when the record is made: that is forgotten at once, and so is what it reports up to an answer asked after.
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, finestra, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_damage_subtract(c, damage, XCB_NONE, XCB_NONE);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    while (xcb_generic_event_t* ev = xcb_poll_for_queued_event(c))
        std::free(ev);
    c_ = c;
    primer_esdeveniment_ = e->first_event;
}

DibuixFinestra::~DibuixFinestra()
{
    // The record goes with the connection.
    if (c_)
        xcb_disconnect(c_);
}

bool DibuixFinestra::dibuixada()
{
    if (!c_ || dibuixada_)
        return dibuixada_;
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
        dibuixada_ = dibuixada_ || (ev->response_type & 0x7f) == primer_esdeveniment_ + XCB_DAMAGE_NOTIFY;
        std::free(ev);
    }
    return dibuixada_;
}
