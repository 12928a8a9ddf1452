/*
 * Asks the X server through xcb about focus, window trees, stacking order and the window manager,
 * and sends that manager requests. Property reads go through valors(), which turns a failed reply
 * into an empty vector, and names become atoms through atom_x(). focus_nostre() and focus_enlloc()
 * both interpret focus_x(), and al_davant() starts from the climb of de_primer_nivell(). Nothing
 * is kept between calls, and a window may vanish between two requests, so a missing reply is an
 * ordinary outcome with its own return value.
 */
#include "platform/servidor_x.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace servidor_x {

xcb_connection_t* connexio_x()
{
    // qGuiApp is null before the application object exists, and nativeInterface() gives null on
    // another platform; both end as nullptr.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

bool pantalla_respon()
{
    // A connection of its own, so this works before Qt has one. xcb_connect() never returns null:
    // a failed connection is an object in error, which must still be disconnected.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool respon = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return respon;
}

xcb_atom_t atom_x(xcb_connection_t* c, const char* nom)
{
    // The 0 is only_if_exists: an unknown name is created as a new atom, so XCB_ATOM_NONE comes
    // only from a missing reply.
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(nom)), nom), nullptr);
    const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

std::vector<uint32_t> valors(xcb_connection_t* c, xcb_get_property_cookie_t cookie)
{
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, cookie, &error);
    std::free(error);
    std::vector<uint32_t> v;
    // A window that is gone gives no reply and an absent property has format 0, so both leave v
    // empty. The length is in bytes: 8 bytes make two values.
    if (r && r->format == 32) {
        const auto* d = static_cast<const uint32_t*>(xcb_get_property_value(r));
        v.assign(d, d + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return v;
}

std::vector<FinestraArbre> arbre(xcb_connection_t* c)
{
    std::vector<FinestraArbre> nivell;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
        nivell.push_back({it.data->root, it.data->width_in_pixels, it.data->height_in_pixels, XCB_NONE});
    std::vector<FinestraArbre> totes;
    // Goes three levels below the roots, which are not themselves put in the result. A level's
    // queries are all sent before its first reply is read, so a level costs about one round trip
    // instead of one per window.
    for (int profunditat = 0; profunditat < 3 && !nivell.empty(); ++profunditat) {
        std::vector<xcb_query_tree_cookie_t> cookies;
        for (const FinestraArbre& f : nivell)
            cookies.push_back(xcb_query_tree(c, f.id));
        std::vector<FinestraArbre> seguent;
        for (size_t i = 0; i < nivell.size(); ++i) {
            xcb_generic_error_t* error = nullptr;
            xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, cookies[i], &error);
            std::free(error);
            // The window went away after its parent listed it: only its subtree is skipped, and
            // cookies[i] still pairs with nivell[i].
            if (!r)
                continue;
            const xcb_window_t* fills = xcb_query_tree_children(r);
            for (int j = 0; j < xcb_query_tree_children_length(r); ++j)
                seguent.push_back({fills[j], nivell[i].amplada_pantalla, nivell[i].alcada_pantalla, nivell[i].id});
            std::free(r);
        }
        totes.insert(totes.end(), seguent.begin(), seguent.end());
        nivell = std::move(seguent);
    }
    return totes;
}

xcb_window_t finestra_x(QWidget* w)
{
    const QWindow* h = w->windowHandle();
    // Without a window handle, winId() makes the widget native, so this call may create a window.
    return static_cast<xcb_window_t>(h ? h->winId() : w->winId());
}

std::optional<xcb_window_t> focus_x()
{
    xcb_connection_t* c = connexio_x();
    if (!c)
        return std::nullopt;
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!r)
        return std::nullopt;
    const xcb_window_t f = r->focus;
    std::free(r);
    return f;
}

bool focus_nostre()
{
    const std::optional<xcb_window_t> focus = focus_x();
    // No answer counts as ours here, while focus_enlloc() returns false for it: without an X
    // server neither one reports the focus as lost.
    if (!focus)
        return true;
    const xcb_window_t f = *focus;
    if (f == XCB_NONE || f == XCB_INPUT_FOCUS_POINTER_ROOT)
        return false;
    const QWidgetList finestres = QApplication::topLevelWidgets();
    return std::any_of(finestres.begin(), finestres.end(), [f](const QWidget* w) {
        const QWindow* h = w->windowHandle();
        // winId() would create a native window for a widget that lacks one; the tests before it
        // keep this a mere look.
        return w->testAttribute(Qt::WA_WState_Created) && h && h->handle() && static_cast<xcb_window_t>(h->winId()) == f;
    });
}

bool sense_gestor()
{
    xcb_connection_t* c = connexio_x();
    if (!c)
        return false;
    // A window manager names its check window on the root, and the window names itself; a manager that has gone
    // may leave the root's word behind.
    const xcb_window_t arrel = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t comprovacio = atom_x(c, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<uint32_t> de_arrel =
        valors(c, xcb_get_property(c, 0, arrel, comprovacio, XCB_ATOM_WINDOW, 0, 1));
    if (de_arrel.empty())
        return true;
    // A live manager's check window names itself. If that window is gone, or its own property
    // holds another id, the root's word is stale and counts as no manager.
    const std::vector<uint32_t> seva =
        valors(c, xcb_get_property(c, 0, de_arrel[0], comprovacio, XCB_ATOM_WINDOW, 0, 1));
    return seva.empty() || seva[0] != de_arrel[0];
}

void demanar_al_gestor(xcb_connection_t* c, xcb_window_t w, const char* tipus, const std::array<uint32_t, 5>& dades)
{
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = atom_x(c, tipus);
    std::copy(dades.begin(), dades.end(), e.data.data32);
    // The root is the destination while e.window names the window meant; the two masks bring the
    // event to the client that holds substructure redirection, the window manager.
    xcb_send_event(c, 0, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
}

// Both states are requested on each call, so a change of mode clears the opposite one. cedida
// gives above off and below on, whatever a_sobre says; a_sobre alone gives above on and below off;
// neither gives both off.
void capa_principal(xcb_connection_t* c, xcb_window_t w, bool cedida, bool a_sobre)
{
    const xcb_atom_t a_dalt = atom_x(c, "_NET_WM_STATE_ABOVE");
    const xcb_atom_t a_baix = atom_x(c, "_NET_WM_STATE_BELOW");
    // Action 0 removes, 1 adds; the request comes from an application (1).
    demanar_al_gestor(c, w, "_NET_WM_STATE", {cedida || !a_sobre ? 0u : 1u, a_dalt, 0, 1, 0});
    demanar_al_gestor(c, w, "_NET_WM_STATE", {cedida ? 1u : 0u, a_baix, 0, 1, 0});
}

uint32_t temps_usuari(xcb_connection_t* c, xcb_window_t w)
{
    const xcb_atom_t temps = atom_x(c, "_NET_WM_USER_TIME");
    const std::vector<uint32_t> finestra = valors(
        c, xcb_get_property(c, 0, w, atom_x(c, "_NET_WM_USER_TIME_WINDOW"), XCB_ATOM_WINDOW, 0, 1));
    const std::vector<uint32_t> t =
        valors(c, xcb_get_property(c, 0, finestra.empty() ? w : finestra[0], temps, XCB_ATOM_CARDINAL, 0, 1));
    return t.empty() ? 0 : t[0];
}

bool focus_enlloc()
{
    const std::optional<xcb_window_t> f = focus_x();
    if (!f)
        return false;
    if (*f == XCB_NONE || *f == XCB_INPUT_FOCUS_POINTER_ROOT)
        return true;
    // focus_x() gave a value, so connexio_x() is not null here. The roots of all screens are
    // compared, not just the first.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connexio_x())); it.rem; xcb_screen_next(&it))
        if (it.data->root == *f)
            return true;
    return false;
}

xcb_window_t de_primer_nivell(xcb_connection_t* c, xcb_window_t w, xcb_window_t* arrel)
{
    *arrel = XCB_NONE;
    // With w directly inside a frame F under the root, the first turn finds parent F and climbs,
    // and the second finds the root and returns F. The root itself has no parent, so it comes back
    // with *arrel still XCB_NONE.
    for (int nivell = 0; nivell < 8; ++nivell) {
        xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!r)
            return XCB_NONE;
        const xcb_window_t pare = r->parent;
        if (pare == r->root)
            *arrel = pare;
        std::free(r);
        if (*arrel != XCB_NONE || pare == XCB_NONE)
            return w;
        w = pare;
    }
    return w;
}

bool al_davant(xcb_connection_t* c, xcb_window_t w, const std::set<uint32_t>& clients, uint32_t mascara)
{
    xcb_window_t arrel = XCB_NONE;
    const xcb_window_t dalt = de_primer_nivell(c, w, &arrel);
    if (dalt == XCB_NONE || arrel == XCB_NONE)
        return false;
    xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, arrel), nullptr);
    if (!t)
        return false;
    const xcb_window_t* fills = xcb_query_tree_children(t);
    const std::vector<xcb_window_t> germanes(fills, fills + xcb_query_tree_children_length(t));
    std::free(t);
    // The root's children go from the bottom of the stack to its top.
    const auto lloc = std::find(germanes.begin(), germanes.end(), dalt);
    if (lloc == germanes.end())
        return false;
    std::vector<xcb_window_t> damunt(lloc + 1, germanes.end());
    // Windows whose id, cut by mascara, is in clients do not count as covering.
    damunt.erase(std::remove_if(damunt.begin(), damunt.end(),
                                [&](xcb_window_t f) { return clients.count(f & mascara) != 0; }),
                 damunt.end());
    // Put in after the filter, which therefore cannot remove it, and at index 0, where the loop
    // below expects it.
    damunt.insert(damunt.begin(), dalt);
    std::vector<xcb_get_window_attributes_cookie_t> atributs;
    std::vector<xcb_get_geometry_cookie_t> geometries;
    for (const xcb_window_t f : damunt) {
        atributs.push_back(xcb_get_window_attributes(c, f));
        geometries.push_back(xcb_get_geometry(c, f));
    }
    QRect propi;
    bool davant = true;
    // The loop goes on after a covering window is found, because the remaining replies must still
    // be collected and freed.
    for (size_t i = 0; i < damunt.size(); ++i) {
        xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, atributs[i], nullptr);
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, geometries[i], nullptr);
        const bool vista = a && g && a->map_state == XCB_MAP_STATE_VIEWABLE && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
        // Outer size, border included: a width of 100 with a border of 2 covers 104. These windows
        // share the root as parent, so their positions compare directly.
        const QRect lloc_f = g ? QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width)
                               : QRect();
        if (i == 0)
            propi = lloc_f;
        else if (vista && lloc_f.intersects(propi))
            davant = false;
        std::free(a);
        std::free(g);
    }
    // propi stays invalid when the window's own geometry did not come, and that is answered as not
    // in front.
    return davant && propi.isValid();
}

} // namespace servidor_x
