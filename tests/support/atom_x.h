#pragma once
// An atom of an X display by name, for the tests and their helper programs that speak to the X server directly.
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace prova {

// 0 when the server gives none.
inline xcb_atom_t atom_x(xcb_connection_t* c, const char* nom)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(nom)), nom), nullptr);
    const xcb_atom_t a = r ? r->atom : 0;
    std::free(r);
    return a;
}

} // namespace prova
