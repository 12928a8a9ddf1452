/*
 * Draws the scanning outline within its widget's bounds and repaints it after a style change.
 */
#include "player/controls_form1.h"

#include "player/colors.h"

#include <QPainter>

#include <algorithm>

MarcEscaneig::MarcEscaneig(QWidget* pare) : QWidget(pare)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MarcEscaneig::posar_estil(int32_t color_rgb_windows, int gruix)
{
    color_ = color_windows(color_rgb_windows);
    gruix_ = gruix;
    update();
}

void MarcEscaneig::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int g = std::max(1, gruix_);
    p.setPen(QPen(color_, g));
    // The pen straddles its line: width 3 insets by 1 and 2, so no side is clipped.
    p.drawRect(rect().adjusted(g / 2, g / 2, -(g + 1) / 2, -(g + 1) / 2));
}
