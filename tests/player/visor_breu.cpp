// A report viewer for the tests whose window shows and closes, and which then ends, while the program that started
// it is busy: none of the program's looks sees the window. Started as the teacher's editor is (the report's file
// last on its command line):
//   visor_breu <file written once it has done its part> <report>
// Its window, named "Visor" and the report's name, is made and, once the program watches it (asks the X server to
// tell it of the window's changes), shown and closed (unmapped, let go by the window manager) with the program held
// still (stopped) meanwhile. The process ends as the program goes on; the closed window stays with the X server a
// while longer (a child of the process keeps the connection, until the server ends), as a window a program has
// closed and the server not yet destroyed.
#include "support/atom_x.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

xcb_get_window_attributes_reply_t* atributs(xcb_connection_t* c, xcb_window_t w)
{
    return xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
}

// Looks every few milliseconds, for `temps` at most, until `fet` holds; whether it did.
template <typename F>
bool esperar(F fet, std::chrono::milliseconds temps = std::chrono::minutes(1))
{
    const auto fi = std::chrono::steady_clock::now() + temps;
    while (!fet()) {
        if (std::chrono::steady_clock::now() > fi)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "visor_breu: visor_breu <file written once it has done its part> <report>\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "visor_breu: no X display\n");
        return 2;
    }
    const pid_t programa = ::getppid();
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::string informe = argv[2];
    const std::string nom = "Visor " + informe.substr(informe.find_last_of('/') + 1);
    const auto pid = static_cast<uint32_t>(::getpid());
    const xcb_atom_t atom_pid = prova::atom_x(c, "_NET_WM_PID");
    // The program begins to watch the screen as it starts this: a window made before it watches is not told to it,
    // and one is made again. This client asks for no structure events of its own: whoever is told of them is the
    // program.
    xcb_window_t w = XCB_NONE;
    for (int intent = 0; intent < 300 && w == XCB_NONE; ++intent) {
        w = xcb_generate_id(c);
        const uint32_t fons[] = {s->white_pixel};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, s->root, 100, 100, 600, 400, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          s->root_visual, XCB_CW_BACK_PIXEL, fons);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(nom.size()), nom.data());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom_pid, XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_flush(c);
        const bool vigilada = esperar(
            [&] {
                xcb_get_window_attributes_reply_t* a = atributs(c, w);
                const bool r = a && (a->all_event_masks & XCB_EVENT_MASK_STRUCTURE_NOTIFY);
                std::free(a);
                return r;
            },
            std::chrono::milliseconds(200));
        if (!vigilada) {
            xcb_destroy_window(c, w);
            w = XCB_NONE;
        }
    }
    if (w == XCB_NONE) {
        std::fprintf(stderr, "visor_breu: nobody watches its windows\n");
        return 1;
    }

    ::kill(programa, SIGSTOP);
    xcb_map_window(c, w);
    xcb_flush(c);
    const bool vista = esperar([&] {
        xcb_get_window_attributes_reply_t* a = atributs(c, w);
        const bool r = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        return r;
    });
    // Withdrawn as ICCCM has it: unmapped, and the root told, for a window manager to let it go.
    xcb_unmap_window(c, w);
    xcb_unmap_notify_event_t avis{};
    avis.response_type = XCB_UNMAP_NOTIFY;
    avis.event = s->root;
    avis.window = w;
    xcb_send_event(c, 0, s->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&avis));
    xcb_flush(c);
    const bool tancada = esperar([&] {
        xcb_get_window_attributes_reply_t* a = atributs(c, w);
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        const bool r = a && a->map_state == XCB_MAP_STATE_UNMAPPED && t && t->parent == t->root;
        std::free(a);
        std::free(t);
        return r;
    });
    if (!vista || !tancada)
        std::fprintf(stderr, "visor_breu: the window %s\n", vista ? "was never let go" : "never showed");

    if (::fork() == 0) {
        // The connection, and the closed window with it, until the X server ends (or a while, at most).
        ::alarm(600);
        const int nul = ::open("/dev/null", O_RDWR);
        for (int d = 0; d <= 2 && nul >= 0; ++d)
            ::dup2(nul, d);
        while (xcb_generic_event_t* e = xcb_wait_for_event(c))
            std::free(e);
        ::_exit(0);
    }
    const int f = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (f >= 0)
        ::close(f);
    ::kill(programa, SIGCONT);
    ::_exit(0);
}
