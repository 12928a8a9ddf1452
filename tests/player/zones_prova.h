#pragma once
// Zones placed by hand: only their rectangles, the rest empty.
#include "core/model.h"
#include "core/serveis.h"
#include "player/capa_zones.h"
#include "player/estat_jugador.h"

#include <QLabel>

#include <vector>

namespace prova {

// A zone with only its rectangle (left, top, right, bottom).
inline Zona zona_rect(int32_t esquerra, int32_t dalt, int32_t dreta, int32_t baix)
{
    Zona z;
    z.esquerra = esquerra;
    z.dalt = dalt;
    z.dreta = dreta;
    z.baix = baix;
    return z;
}

// The model's zones 1..n on these rectangles, and the same rectangles as the run's zones on the screen.
inline void posar_zones(Model& m, EstatExecucio& x, const std::vector<Rectangle>& rs)
{
    m.zones.assign(rs.size() + 1, Zona{});
    x.zones_pantalla.assign(1, Rectangle{});
    for (size_t k = 0; k < rs.size(); ++k) {
        m.zones[k + 1] = zona_rect(rs[k].esquerra, rs[k].dalt, rs[k].dreta, rs[k].baix);
        x.zones_pantalla.push_back(rs[k]);
    }
}

// Zone n's text shown with this caption on this rectangle of the text layer (which holds at least n zones).
inline void mostrar_text_zona(CapaTextosZona& textos, int n, const QString& text, const QRect& lloc)
{
    QLabel* e = textos.etiqueta(n);
    e->setText(text);
    e->setGeometry(lloc);
    textos.prendre(n);
    textos.mostrar(n, true);
    textos.show();
}

} // namespace prova
