#pragma once
// The screen measure that the classic coordinates are given in: twips (1440 to the inch). And where a window
// goes so that the screen shows it whole.
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Twips per pixel of the screen a widget is on (15 when the screen reports no resolution).
double twips_per_pixel(const QWidget& w);

// Where a window's client area goes so that the window shows whole on `disponible` (the part of the screen left to
// windows): `client` is the client area as placed, `vores` how far the frame reaches beyond it on each side (title
// bar and borders; none without a window manager). A window that fits stays where it is; one that passes the right
// or bottom edge moves left or up just enough, one that passes the left or top edge right or down; one larger than
// the area keeps its top-left corner (the title bar) on it.
QRect dins_area_disponible(const QRect& client, const QMargins& vores, const QRect& disponible);

// Moves the window `w` (which may have just sized itself to its contents) as dins_area_disponible says, on the
// usable area of the screen it is on; it is not moved when it already shows whole. Its frame counts as the window
// manager has drawn it; before the window exists on the screen, as its owner's is drawn.
void mantenir_a_la_pantalla(QWidget& w);

// Gives the window `w` the fixed size `mida` and the place mantenir_a_la_pantalla would then choose, the place first:
// a window manager told the new size where the window stands and then the new place may leave the window where the
// size found it, off the screen's edge.
void fixar_mida_a_la_pantalla(QWidget& w, QSize mida);
