#pragma once
// The planning window's design sizes (twips, as the layout was drawn) and the small helpers its panels share to
// place and colour their controls.
#include "text/cp1252.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cmath>
#include <string_view>

namespace disseny {

inline constexpr int costat_cel_la = 855;
inline constexpr int pas_cel_la = 840;
inline constexpr int ample_graella = 6465;
inline constexpr int alt_graella = 3615;
inline constexpr int ample_barra = 255;
inline constexpr int ample_finestra = 7400;
inline constexpr int dalt_panells = 780;
inline constexpr int alt_panells = 4800;

// Twips to the screen's pixels at the window's twips per pixel.
struct Twips {
    double twips_px = 15;
    int px(int twips) const { return static_cast<int>(std::lround(twips / twips_px)); }
    QRect rect(int esquerra, int dalt, int ample, int alt) const
    {
        return {px(esquerra), px(dalt), px(ample), px(alt)};
    }
};

// A caption written in UTF-8 in the source, shown as the Windows-1252 text it stands for.
inline QString q(std::string_view utf8) { return cp1252::a_qstring(cp1252::de_utf8(utf8)); }

inline void pintar_fons(QWidget* w, QColor color)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
}

// A hidden label that shows a cell's or a file's text beside it (pale yellow, framed).
inline QLabel* etiqueta_informacio(QWidget* pare, const QString& nom = {})
{
    auto* e = new QLabel(pare);
    if (!nom.isEmpty())
        e->setObjectName(nom);
    pintar_fons(e, QColor(255, 255, 192));
    e->setFrameStyle(QFrame::Box | QFrame::Plain);
    e->hide();
    return e;
}

// A grid cell's control index from its row (1..4) and column (1..7).
inline int index_cel_la(int fila, int columna) { return (fila - 1) * 7 + columna; }

} // namespace disseny
