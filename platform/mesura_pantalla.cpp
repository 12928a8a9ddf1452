#include "platform/mesura_pantalla.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

double twips_per_pixel(const QWidget& w)
{
    const int dpi = w.logicalDpiX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

QRect dins_area_disponible(const QRect& client, const QMargins& vores, const QRect& disponible)
{
    const QRect marc = client.marginsAdded(vores);
    // Right and bottom first, then left and top: a window larger than the area keeps its title bar reachable.
    int x = std::min(marc.left(), disponible.right() - marc.width() + 1);
    int y = std::min(marc.top(), disponible.bottom() - marc.height() + 1);
    x = std::max(x, disponible.left());
    y = std::max(y, disponible.top());
    return client.translated(x - marc.left(), y - marc.top());
}

namespace {

// How far the window manager's frame reaches beyond the client area of the window `w` (none when it draws none,
// or has not framed the window yet). The platform window asks the window system when the frame has changed.
QMargins vores_de(const QWidget& w)
{
    const QWindow* finestra = w.windowHandle();
    return finestra ? finestra->frameMargins() : QMargins();
}

// Where the window `w`, its client area `mida` in size, goes to show whole.
struct LlocPantalla {
    QRect client; // its client area as placed now
    QRect lloc;   // and where it goes
    QMargins vores;
    bool creada; // the window exists on the screen
};
std::optional<LlocPantalla> lloc_a_la_pantalla(const QWidget& w, QSize mida)
{
    const bool creada = w.testAttribute(Qt::WA_WState_Created);
    QMargins vores;
    if (creada)
        vores = vores_de(w);
    else if (const QWidget* propietari = w.parentWidget() ? w.parentWidget()->window() : nullptr;
             propietari && propietari->isVisible())
        // Not on the screen yet: its frame will be drawn as its owner's is.
        vores = vores_de(*propietari);
    // Before the window exists, pos() is where its frame's top-left corner goes once it is shown.
    const QRect client(creada ? w.geometry().topLeft() : w.pos() + QPoint(vores.left(), vores.top()), mida);
    const QScreen* pantalla = QGuiApplication::screenAt(client.marginsAdded(vores).center());
    if (!pantalla)
        pantalla = w.screen();
    if (!pantalla)
        return std::nullopt;
    return LlocPantalla{client, dins_area_disponible(client, vores, pantalla->availableGeometry()), vores, creada};
}

} // namespace

void mantenir_a_la_pantalla(QWidget& w)
{
    const std::optional<LlocPantalla> l = lloc_a_la_pantalla(w, w.size());
    if (!l || l->lloc == l->client)
        return;
    if (l->creada)
        w.setGeometry(l->lloc);
    else
        w.move(l->lloc.topLeft() - QPoint(l->vores.left(), l->vores.top()));
}

void fixar_mida_a_la_pantalla(QWidget& w, QSize mida)
{
    const std::optional<LlocPantalla> l = lloc_a_la_pantalla(w, mida);
    // To its place first, at the size it has: every request after names that place, whatever order the window
    // manager takes them in.
    if (l && l->creada && l->lloc != l->client)
        w.move(w.pos() + l->lloc.topLeft() - l->client.topLeft());
    w.setFixedSize(mida);
    mantenir_a_la_pantalla(w);
}
