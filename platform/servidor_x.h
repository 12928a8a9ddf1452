#pragma once
// The X server as the program's windows meet it: the questions and requests the window registry and the watch
// of outside programs' windows make, on the program's own connection (connexio_x) or on one passed in.
#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

class QWidget;

namespace servidor_x {

// The connection Qt draws the program's windows on; nullptr when the program does not run on an X server.
xcb_connection_t* connexio_x();
// Whether the X server that DISPLAY names takes a connection, as Qt's will be made (false without DISPLAY).
bool pantalla_respon();
// XCB_ATOM_NONE when the server does not answer.
xcb_atom_t atom_x(xcb_connection_t* c, const char* nom);
// The first 32-bit values of a window's property; empty when it has none or the window is gone.
std::vector<uint32_t> valors(xcb_connection_t* c, xcb_get_property_cookie_t cookie);

struct FinestraArbre {
    xcb_window_t id;
    uint16_t amplada_pantalla, alcada_pantalla;
    xcb_window_t pare;
};
// The windows under every root, down to the programs' own inside a window manager's frames (a few levels).
std::vector<FinestraArbre> arbre(xcb_connection_t* c);

// The widget's native window as it is now: a change of a window's flags makes its native window again, and the
// widget's own id keeps naming the old one.
xcb_window_t finestra_x(QWidget* w);

// The window that has the X keyboard focus; nothing without an X server or an answer from it.
std::optional<xcb_window_t> focus_x();
// True when the X keyboard focus is on a window of this program (a top-level window or one inside it).
bool focus_nostre();
// True when the keyboard is on no window: where the X server leaves it (the root window) when the window that had
// it goes away and nobody asks for it.
bool focus_enlloc();

// True when the program's windows are on an X server that no window manager looks after: nobody then maximises
// them. False off X, where the platform does.
bool sense_gestor();

// A request to the window manager about window w: a client message to the root window.
void demanar_al_gestor(xcb_connection_t* c, xcb_window_t w, const char* tipus, const std::array<uint32_t, 5>& dades);
// The main window's layer under a window manager: kept on top (a run's, when a_sobre), or kept below every other
// window while an outside program's is in front. Nothing happens without a window manager.
void capa_principal(xcb_connection_t* c, xcb_window_t w, bool cedida, bool a_sobre);
// The time of the last input the window got, as Qt keeps it for the window manager (on the window, or on the
// window it names for it); 0 when unknown.
uint32_t temps_usuari(xcb_connection_t* c, xcb_window_t w);

// The top-level window that holds w (a window manager's frame, or w itself): w or its ancestor whose parent is the
// root, a few levels up at most. XCB_NONE when the server cannot tell (w is gone). *arrel is the root once that
// window is reached, else XCB_NONE, and the window returned is where the climb stopped (w is the root itself, or
// deeper than looked).
xcb_window_t de_primer_nivell(xcb_connection_t* c, xcb_window_t w, xcb_window_t* arrel);
// True when no shown window of another client (clients, by the bits of mascara) is stacked over the top-level
// window that holds w (a window manager's frame, or w itself) where it covers it.
bool al_davant(xcb_connection_t* c, xcb_window_t w, const std::set<uint32_t>& clients, uint32_t mascara);

} // namespace servidor_x
