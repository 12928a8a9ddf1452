/*
 * Turns Windows colour numbers and font records into the font and text colour of a Qt label.
 */
#include "player/colors.h"

#include "core/model.h"
#include "text/cp1252.h"

#include <QFont>
#include <QLabel>
#include <QPalette>

QColor color_windows(int32_t rgb)
{
    const auto u = static_cast<uint32_t>(rgb);
    return QColor(u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF);
}

void posar_lletra(QLabel& etiqueta, const TipusLletra& l)
{
    QFont f(cp1252::a_qstring(l.nom));
    // Qt refuses a point size of zero or less, so the default size stays.
    if (l.mida > 0)
        f.setPointSize(l.mida);
    f.setBold(l.negreta != 0);
    f.setItalic(l.cursiva != 0);
    etiqueta.setFont(f);
    QPalette p = etiqueta.palette();
    p.setColor(QPalette::WindowText, color_windows(l.color));
    etiqueta.setPalette(p);
}
