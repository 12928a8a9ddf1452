#pragma once
// What the pupil sees on a test's X display, read from the X server's stacking order: the top-level windows
// (children of the root, bottom to top) and, inside a window manager's frame, the program's window with its name.
#include "support/atom_x.h"
#include "support/processos.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace prova {

class ApilamentX {
public:
    // display: ":N".
    explicit ApilamentX(const QString& display) : c_(xcb_connect(display.toLocal8Bit().constData(), nullptr)) {}
    ~ApilamentX() { xcb_disconnect(c_); }
    ApilamentX(const ApilamentX&) = delete;
    ApilamentX& operator=(const ApilamentX&) = delete;

    bool connectat() const { return xcb_connection_has_error(c_) == 0; }

    // The name of the window in front at the point (x, y): the topmost shown top-level window over it (its
    // program's window when it is a window manager's frame); empty when none is named.
    QString davant(int x, int y)
    {
        for (const Finestra& f : pila())
            if (f.x <= x && f.y <= y && x < f.x + f.amplada && y < f.y + f.alcada)
                return nom(f.id, 3);
        return {};
    }
    // The names of the shown top-level windows, topmost first.
    QStringList visibles()
    {
        QStringList r;
        for (const Finestra& f : pila())
            if (const QString n = nom(f.id, 3); !n.isEmpty())
                r << n;
        return r;
    }

    // The names of the shown windows that a window manager frames with a title bar (the top of the frame it tells
    // on the window it holds, _NET_FRAME_EXTENTS), topmost first.
    QStringList amb_titol()
    {
        QStringList r;
        const xcb_atom_t vores = atom_x(c_, "_NET_FRAME_EXTENTS");
        for (const Finestra& f : pila()) {
            xcb_query_tree_reply_t* t = xcb_query_tree_reply(c_, xcb_query_tree(c_, f.id), nullptr);
            if (!t)
                continue;
            const xcb_window_t* fills = xcb_query_tree_children(t);
            for (int i = xcb_query_tree_children_length(t) - 1; i >= 0; --i) {
                xcb_get_property_reply_t* p = xcb_get_property_reply(
                    c_, xcb_get_property(c_, 0, fills[i], vores, XCB_ATOM_CARDINAL, 0, 4), nullptr);
                const bool te_vores = p && p->format == 32 && xcb_get_property_value_length(p) >= 16;
                const bool titol = te_vores && static_cast<const uint32_t*>(xcb_get_property_value(p))[2] > 0;
                std::free(p);
                if (titol)
                    r << nom(fills[i], 3);
                if (te_vores)
                    break;
            }
            std::free(t);
        }
        return r;
    }

    // True while the X server still holds a window of the process `pid` (its _NET_WM_PID), at the top level or
    // in a window manager's frame. A program that has ended keeps its windows, and its last picture on the screen,
    // until the server has seen its connection close.
    bool te_finestres(qint64 pid)
    {
        if (!connectat())
            return false;
        const xcb_atom_t a_pid = atom_x(c_, "_NET_WM_PID");
        const auto seva = [&](xcb_window_t w) {
            xcb_get_property_reply_t* p =
                xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, a_pid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            const bool r = p && p->format == 32 && xcb_get_property_value_length(p) >= 4 &&
                           *static_cast<const uint32_t*>(xcb_get_property_value(p)) == static_cast<uint32_t>(pid);
            std::free(p);
            return r;
        };
        const xcb_window_t arrel = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c_, xcb_query_tree(c_, arrel), nullptr);
        if (!t)
            return false;
        bool te = false;
        const xcb_window_t* fills = xcb_query_tree_children(t);
        for (int i = 0; i < xcb_query_tree_children_length(t) && !te; ++i) {
            te = seva(fills[i]);
            xcb_query_tree_reply_t* m = xcb_query_tree_reply(c_, xcb_query_tree(c_, fills[i]), nullptr);
            for (int j = 0; m && j < xcb_query_tree_children_length(m) && !te; ++j)
                te = seva(xcb_query_tree_children(m)[j]);
            std::free(m);
        }
        std::free(t);
        return te;
    }

    // How many menus a program shows (a menu bar's drop-down, its submenus, a popup menu; a tooltip would count
    // too): its windows (by their class, `classe`) shown over the others without a window manager. Their type says
    // nothing: a menu's window made again with the window it belongs to is typed as a normal one. Qt has made a menu
    // the one its keys go to before it asks for its window to be shown.
    int menus(const QByteArray& classe)
    {
        if (!connectat())
            return 0;
        int n = 0;
        for (const Finestra& f : pila()) {
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, f.id), nullptr);
            const bool damunt = a && a->override_redirect;
            std::free(a);
            if (!damunt)
                continue;
            xcb_get_property_reply_t* p = xcb_get_property_reply(
                c_, xcb_get_property(c_, 0, f.id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr);
            const QByteArray valor = p ? QByteArray(static_cast<const char*>(xcb_get_property_value(p)),
                                                    xcb_get_property_value_length(p))
                                       : QByteArray();
            std::free(p);
            n += valor.split('\0').contains(classe) ? 1 : 0;
        }
        return n;
    }

    // The colour the screen shows at (x, y), read from the root window in one request: quick enough to be looked
    // at with the stacking order; invalid when it could not be read.
    QColor color(int x, int y)
    {
        if (!connectat())
            return {};
        const xcb_window_t arrel = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        xcb_get_image_reply_t* i = xcb_get_image_reply(
            c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, arrel, static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1, ~0u),
            nullptr);
        QColor r;
        // A 24-bit screen keeps a pixel in 32 bits, blue first.
        if (i && i->depth == 24 && xcb_get_image_data_length(i) >= 4) {
            const uint8_t* d = xcb_get_image_data(i);
            r = QColor(d[2], d[1], d[0]);
        }
        std::free(i);
        return r;
    }

private:
    struct Finestra {
        xcb_window_t id;
        int x, y, amplada, alcada;
    };

    // The shown top-level windows that can be seen (not input-only), topmost first.
    std::vector<Finestra> pila()
    {
        std::vector<Finestra> r;
        if (!connectat())
            return r;
        const xcb_window_t arrel = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c_, xcb_query_tree(c_, arrel), nullptr);
        if (!t)
            return r;
        const xcb_window_t* fills = xcb_query_tree_children(t);
        const int n = xcb_query_tree_children_length(t);
        std::vector<xcb_get_window_attributes_cookie_t> atributs;
        std::vector<xcb_get_geometry_cookie_t> geometries;
        for (int i = 0; i < n; ++i) {
            atributs.push_back(xcb_get_window_attributes(c_, fills[i]));
            geometries.push_back(xcb_get_geometry(c_, fills[i]));
        }
        for (int i = n - 1; i >= 0; --i) {
            xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c_, atributs[i], nullptr);
            xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, geometries[i], nullptr);
            if (a && g && a->map_state == XCB_MAP_STATE_VIEWABLE && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT)
                r.push_back({fills[i], g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width});
            std::free(a);
            std::free(g);
        }
        std::free(t);
        return r;
    }
    // The window's name, else the first name found among its children, topmost first, down to `nivells` levels.
    QString nom(xcb_window_t w, int nivells)
    {
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
        QString n;
        if (p && xcb_get_property_value_length(p) > 0)
            n = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(p)), xcb_get_property_value_length(p));
        std::free(p);
        if (!n.isEmpty() || nivells == 0)
            return n;
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
        if (!t)
            return n;
        const xcb_window_t* fills = xcb_query_tree_children(t);
        for (int i = xcb_query_tree_children_length(t) - 1; i >= 0 && n.isEmpty(); --i)
            n = nom(fills[i], nivells - 1);
        std::free(t);
        return n;
    }

    xcb_connection_t* c_;
};

// Ends the program `q` as acabar_programa does, and waits until the X server has taken its windows away: the next
// program's first look at the screen would otherwise take the ended one's last picture for its own.
inline void acabar_programa(QProcess& q, const QString& carpeta, ApilamentX& pantalla)
{
    const qint64 pid = q.processId();
    acabar_programa(q, carpeta);
    if (pid > 0)
        EXPECT_TRUE(QTest::qWaitFor([&] { return !pantalla.te_finestres(pid); }, espera_ms(10000)))
            << "the ended program's windows stayed on the screen";
}

} // namespace prova
