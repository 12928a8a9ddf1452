/*
 * Works out the geometry of a resizable frame from plain values and keeps no state between calls.
 * One function places the handles, and both the hit test and the drawing use it, so what is seen
 * and what can be grabbed stay together. The handle number from the hit test then selects the
 * pointer limits and the drag formula, which expects a pointer already held inside those limits.
 */
#include "dialogs/dimensionar.h"

#include "text/vbtext.h"

#include <QPainter>
#include <QPen>

Punt cantonada_nansa(const Marc& m, int nansa)
{
    const int32_t x = m.x, y = m.y, w = m.width, h = m.height;
    // Rounding halves to even makes the middle uneven by up to half a unit: x = 10 with width 5
    // gives 10.5, stored as 10, while width 7 gives 11.5, stored as 12.
    const int32_t mid_x = vb::cint_sat(x + w / 2.0 - 2);
    const int32_t mid_y = vb::cint_sat(y + h / 2.0 - 2);
    switch (nansa) {
    case 0: return {x - 7, y - 7};
    case 1: return {mid_x, y - 7};
    case 2: return {x + w + 3, y - 7};
    case 3: return {x + w + 3, mid_y};
    case 4: return {x + w + 3, y + h + 3};
    case 5: return {mid_x, y + h + 3};
    case 6: return {x - 7, y + h + 3};
    case 7: return {x - 7, mid_y};
    default: return {x, y};
    }
}

bool punt_dins(const Marc& m, int32_t x, int32_t y)
{
    return m.x <= x && x <= m.x + m.width && m.y <= y && y <= m.y + m.height;
}

int nansa_del_punt(const Marc& m, int32_t x, int32_t y)
{
    // Seven units is the farthest reach of a handle: the right-hand ones start at 3 beyond the
    // edge and extend 4 more.
    if (x < m.x - 7 || x > m.x + m.width + 7 || y < m.y - 7 || y > m.y + m.height + 7)
        return nansa_fora;
    if (punt_dins(m, x, y))
        return nansa_dins;
    for (int n = 0; n < 8; ++n) {
        const Punt c = cantonada_nansa(m, n);
        if (c.x <= x && x <= c.x + 4 && c.y <= y && y <= c.y + 4)
            return n;
    }
    return nansa_fora;
}

Marc arrossegar_nansa(const Marc& m, int nansa, double X, double Y, int16_t desplacament_x, int16_t desplacament_y)
{
    const double x = m.x, y = m.y, w = m.width, h = m.height;
    double nx = x, ny = y, nw = w, nh = h;
    // Left and top handles trade position for size: x = 10, width 20, dragged to X = 4 gives width
    // 26, so the right edge stays at 30. Right and bottom ones leave the corner alone: X = 40
    // gives width 31.
    switch (nansa) {
    case 0: nw = x - X + w; nh = y - Y + h; nx = X; ny = Y; break;
    case 1: nh = y - Y + h; ny = Y; break;
    case 2: nw = X - x + 1; nh = y - Y + h; ny = Y; break;
    case 3: nw = X - x + 1; break;
    case 4: nw = X - x + 1; nh = Y - y + 1; break;
    case 5: nh = Y - y + 1; break;
    case 6: nw = x - X + w; nh = Y - y + 1; nx = X; break;
    case 7: nw = x - X + w; nx = X; break;
    // The offsets matter only here; they must be the pointer's distance from the corner when the
    // frame was grabbed.
    case 8: nx = X - desplacament_x; ny = Y - desplacament_y; break;
    default: break;
    }
    return {vb::cint_sat(nx), vb::cint_sat(ny), vb::cint_sat(nw), vb::cint_sat(nh)};
}

Limits confinament_nansa(const Marc& m, int nansa, int32_t R, int32_t B)
{
    const int32_t x = m.x, y = m.y, dreta = m.x + m.width, baix = m.y + m.height;
    Limits l;
    // The limit on the moving side is the opposite edge, so a left handle taken to `dreta` gives
    // width 0 and a right one taken to `x` gives width 1, never less.
    switch (nansa) {
    case 0: l = {0, 0, dreta, baix}; break;
    case 1: l = {0, 0, R, baix}; break;
    case 2: l = {x, 0, R, baix}; break;
    case 3: l = {x, 0, R, B}; break;
    case 4: l = {x, y, R, B}; break;
    case 5: l = {0, y, R, B}; break;
    case 6: l = {0, y, dreta, B}; break;
    case 7: l = {0, 0, dreta, B}; break;
    default: l = {0, 0, R, B}; break;
    }
    // Each side is cut on its own, so a frame starting beyond R can give a left limit above the
    // right one; the caller must cope with that order.
    l.esquerra = maxim(l.esquerra, 0);
    l.dalt = maxim(l.dalt, 0);
    l.dreta = minim(l.dreta, R);
    l.baix = minim(l.baix, B);
    return l;
}

void dibuixar_nanses(QPainter& p, const Marc& m)
{
    // The painter's pen and brush are not restored: the caller gets back a solid pen and no brush.
    QPen ploma = p.pen();
    const QColor color = ploma.color();
    ploma.setStyle(Qt::DotLine);
    p.setPen(ploma);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(m.x, m.y, m.width, m.height));
    ploma.setStyle(Qt::SolidLine);
    p.setPen(ploma);
    for (int n = 0; n < 8; ++n) {
        const Punt c = cantonada_nansa(m, n);
        p.fillRect(QRectF(c.x, c.y, 4, 4), color);
    }
}
