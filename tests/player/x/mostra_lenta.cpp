// A slide show for the tests, started as LibreOffice is (the show's file, which holds a colour "#rrggbb", last on
// its command line), that starts the way LibreOffice's does: one window over the whole screen, above the others
// without a window manager, in the full-screen state under one (as LibreOffice's show is), named "Presenting: " and
// the file's name, that takes the keyboard itself as it maps and draws its colour only once the window gets the
// keyboard after the show is set up (what it reads first). It is slow, as LibreOffice on a busy machine: each time
// something comes it is busy a while before it reads what came, and a leave and a return read together are no
// change to it.
//   mostra_lenta [arguments...] <file>
#include "support/atom_x.h"

#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr useconds_t lentitud_us = 1500 * 1000;

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "mostra_lenta: no show's file (mostra_lenta [arguments...] <file>)\n");
        return 2;
    }
    const std::string fitxer = argv[argc - 1];
    std::string color;
    std::ifstream(fitxer) >> color;
    if (color.size() != 7 || color[0] != '#') {
        std::fprintf(stderr, "mostra_lenta: %s holds no colour #rrggbb\n", fitxer.c_str());
        return 2;
    }
    const uint32_t pixel = static_cast<uint32_t>(std::strtoul(color.c_str() + 1, nullptr, 16));

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "mostra_lenta: no X display\n");
        return 1;
    }
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // A window manager names its check window on the root.
    xcb_get_property_reply_t* gestor = xcb_get_property_reply(
        c, xcb_get_property(c, 0, s->root, prova::atom_x(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    const bool amb_gestor = gestor && xcb_get_property_value_length(gestor) > 0;
    std::free(gestor);
    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t valors[] = {XCB_BACK_PIXMAP_NONE, amb_gestor ? 0u : 1u,
                               XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_FOCUS_CHANGE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, s->root, 0, 0, s->width_in_pixels, s->height_in_pixels, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, valors);
    const uint32_t pid = static_cast<uint32_t>(::getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, prova::atom_x(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    if (amb_gestor) {
        const xcb_atom_t completa = prova::atom_x(c, "_NET_WM_STATE_FULLSCREEN");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, prova::atom_x(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1,
                            &completa);
    }
    const std::string nom = "Presenting: " + fitxer.substr(fitxer.find_last_of('/') + 1);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(nom.size()), nom.data());
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, w, XCB_GC_FOREGROUND, &pixel);
    xcb_map_window(c, w);
    xcb_flush(c);
    // The keyboard goes only to a window on the screen, which a window manager shows in its own time.
    for (;;) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        const bool visible = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        if (visible)
            break;
        if (xcb_connection_has_error(c))
            return 0;
        ::usleep(10 * 1000);
    }
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
    // Had once the server answers: the set-up below reads that the window got it.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    bool preparada = false, amb_teclat = false, presentant = false;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        // Waits for events, as an event loop does once it has handled what came in.
        xcb_generic_event_t* ev = xcb_poll_for_queued_event(c);
        if (!ev && ::poll(&fd, 1, -1) < 0)
            return 1;
        ::usleep(lentitud_us);
        bool teclat = amb_teclat, exposada = false;
        for (; ev || (ev = xcb_poll_for_event(c)); ev = nullptr) {
            const uint8_t tipus = ev->response_type & 0x7f;
            if (tipus == XCB_FOCUS_IN || tipus == XCB_FOCUS_OUT) {
                const auto* f = reinterpret_cast<xcb_focus_in_event_t*>(ev);
                if (f->detail != XCB_NOTIFY_DETAIL_INFERIOR && f->detail != XCB_NOTIFY_DETAIL_POINTER)
                    teclat = tipus == XCB_FOCUS_IN;
            }
            exposada = exposada || tipus == XCB_EXPOSE;
            std::free(ev);
        }
        if (xcb_connection_has_error(c))
            return 0;
        // The keyboard got during the set-up starts nothing.
        if (teclat != amb_teclat && teclat && preparada)
            presentant = exposada = true;
        amb_teclat = teclat;
        preparada = true;
        if (presentant && exposada) {
            const xcb_rectangle_t tot = {0, 0, s->width_in_pixels, s->height_in_pixels};
            xcb_poly_fill_rectangle(c, w, gc, 1, &tot);
            xcb_flush(c);
        }
    }
}
