#include "platform/mesura_pantalla.h"

#include <QWidget>

double twips_per_pixel(const QWidget& w)
{
    const int dpi = w.logicalDpiX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}
