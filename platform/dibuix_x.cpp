#include "platform/dibuix_x.h"

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <cstdlib>

namespace {

// The X server's damage records. Its few requests are written here as the protocol gives them: the server knows
// the extension by name.
xcb_extension_t extensio_damage = {"DAMAGE", 0};

enum : uint8_t { consulta_versio = 0, crear = 1, restar = 3 };
// A damage object that reports once, when its area stops being empty.
constexpr uint8_t nivell_no_buit = 3;

struct PeticioVersio {
    uint8_t major, menor;
    uint16_t llargada;
    uint32_t versio_major, versio_menor;
};
struct PeticioCrear {
    uint8_t major, menor;
    uint16_t llargada;
    uint32_t damage, finestra;
    uint8_t nivell, farciment[3];
};
struct PeticioRestar {
    uint8_t major, menor;
    uint16_t llargada;
    uint32_t damage, reparar, parts;
};

template <typename Peticio>
unsigned enviar(xcb_connection_t* c, uint8_t codi, bool amb_resposta, Peticio& p)
{
    // Two vectors before the request's own are xcb's to use.
    iovec parts[3];
    parts[2].iov_base = &p;
    parts[2].iov_len = sizeof p;
    const xcb_protocol_request_t peticio = {1, &extensio_damage, codi, static_cast<uint8_t>(amb_resposta ? 0 : 1)};
    return xcb_send_request(c, 0, parts + 2, &peticio);
}

} // namespace

DibuixFinestra::DibuixFinestra(uint32_t finestra)
{
    if (finestra == 0)
        return;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_query_extension_reply_t* e =
        xcb_connection_has_error(c) ? nullptr : xcb_get_extension_data(c, &extensio_damage);
    if (!e || !e->present) {
        xcb_disconnect(c);
        return;
    }
    // The version is asked before anything else, as the extension requires.
    PeticioVersio versio{0, 0, 0, 1, 1};
    xcb_generic_error_t* error = nullptr;
    std::free(xcb_wait_for_reply(c, enviar(c, consulta_versio, true, versio), &error));
    if (error) {
        std::free(error);
        xcb_disconnect(c);
        return;
    }
    // The server counts the whole window as drawn when the record is made: that is forgotten at once, and so is
    // what it reports up to an answer asked after.
    const uint32_t damage = xcb_generate_id(c);
    PeticioCrear nou{0, 0, 0, damage, finestra, nivell_no_buit, {0, 0, 0}};
    enviar(c, crear, false, nou);
    PeticioRestar oblit{0, 0, 0, damage, 0, 0};
    enviar(c, restar, false, oblit);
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
        dibuixada_ = dibuixada_ || (ev->response_type & 0x7f) == primer_esdeveniment_;
        std::free(ev);
    }
    return dibuixada_;
}
