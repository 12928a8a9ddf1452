#include "platform/mesura_pantalla.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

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

// How far the window manager's frame reaches beyond the client area of `w` (none when it draws none, or has not
// yet framed the window).
QMargins vores_de(const QWidget& w)
{
    const QRect g = w.geometry(), f = w.frameGeometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

} // namespace

void mantenir_a_la_pantalla(QWidget& w)
{
    QMargins vores;
    if (w.testAttribute(Qt::WA_WState_Created))
        vores = vores_de(w);
    else if (const QWidget* propietari = w.parentWidget() ? w.parentWidget()->window() : nullptr;
             propietari && propietari->isVisible())
        // Not on the screen yet: its frame will be drawn as its owner's is.
        vores = vores_de(*propietari);
    // pos() is where the frame's top-left corner is, or goes once the window is shown.
    const QRect client(w.pos() + QPoint(vores.left(), vores.top()), w.size());
    const QScreen* pantalla = QGuiApplication::screenAt(client.marginsAdded(vores).center());
    if (!pantalla)
        pantalla = w.screen();
    if (!pantalla)
        return;
    const QRect lloc = dins_area_disponible(client, vores, pantalla->availableGeometry());
    if (lloc != client)
        w.move(lloc.topLeft() - QPoint(vores.left(), vores.top()));
}
