/*
 * Measures how much of each screen zone is moving in the webcam image. moviment_zeb takes a frame
 * and computes the motion mask; moviment_zones_zeb then maps each zone to camera pixels, flips the
 * rows for the tracker and turns the pixel count into a percentage. The mask lives in the tracker,
 * so the first must run before the second.
 */
#include "devices/seguidor.h"

#include "core/model.h"
#include "core/webcam.h"

#include <algorithm>
#include <cmath>

namespace {

// The working image the movement step captures.
constexpr int32_t alcada_treball = 480;

// Halves to even, as the default rounding mode does.
int32_t arrodonir(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

} // namespace

int16_t moviment_zeb(Seguidor& seguidor, TrackerHandle tracker)
{
    seguidor.ZEBCaptureFrame(tracker, 640, 480);
    int32_t amplada = 640;
    int32_t alcada = 480;
    seguidor.ZEBGetFrameSize(tracker, amplada, alcada);
    return seguidor.ZEBCalculateMovement(tracker) == 0 ? 1 : 0;
}

RectangleCamera rectangle_camera(const Zona& zona, QSize pantalla, const AjustosWebcam& w)
{
    if (pantalla.width() <= 0 || pantalla.height() <= 0)
        return {};
    const double kx = 638.0 / pantalla.width();
    const double ky = 478.0 / pantalla.height();
    // On a screen 1920 wide, an edge at 960 gives 319 + 1 = 320, and the right border gives 639.
    int32_t x1 = arrodonir(zona.esquerra * kx + 1), x2 = arrodonir(zona.dreta * kx + 1);
    int32_t y1 = arrodonir(zona.dalt * ky + 1), y2 = arrodonir(zona.baix * ky + 1);
    // Mirroring swaps the edges, so y1 comes from the bottom one and the height stays positive. On
    // a screen 1080 high, a zone from 0 to 540 becomes 240 to 479.
    if (w.web_inv_v == 1) {
        y1 = arrodonir(479 - ky * zona.baix);
        y2 = arrodonir(479 - ky * zona.dalt);
    }
    if (w.web_inv_h == 1) {
        x1 = arrodonir(639 - kx * zona.dreta);
        x2 = arrodonir(639 - kx * zona.esquerra);
    }
    return {x1, y1, x2 - x1, y2 - y1};
}

RectangleCamera files_seguidor(const RectangleCamera& r)
{
    // A rectangle at y = 1 with height 239 starts at row 480 - 1 - 239 = 240.
    return {r.x, alcada_treball - r.y - r.alcada, r.amplada, r.alcada};
}

QSize pantalla_zones(const Model& m, QSize pantalla)
{
    if (m.zones.empty())
        return pantalla;
    const Zona& disseny = m.zones[0];
    // The subtraction is made in 64 bits, so extreme coordinates cannot overflow before the range
    // test.
    const int64_t amplada = int64_t{disseny.dreta} - disseny.esquerra;
    const int64_t alcada = int64_t{disseny.baix} - disseny.dalt;
    if (amplada <= 0 || alcada <= 0 || amplada > INT32_MAX || alcada > INT32_MAX)
        return pantalla;
    return QSize(static_cast<int>(amplada), static_cast<int>(alcada));
}

int16_t percentatge_moviment(int32_t pixels, int32_t amplada, int32_t alcada)
{
    const int64_t area = int64_t{amplada} * alcada;
    if (pixels <= 0 || area <= 0)
        return 0;
    // Multiplying before dividing keeps the precision: 1000 pixels of 3000 give 33.
    return static_cast<int16_t>(std::min<int64_t>(int64_t{pixels} * 100 / area, INT16_MAX));
}

void moviment_zones_zeb(Seguidor& seguidor, Model& m, AjustosWebcam& w, QSize pantalla)
{
    // The camera's view stands for the whole screen the zones were drawn on, whatever the screen now.
    const QSize disseny = pantalla_zones(m, pantalla);
    w.zona_mes_moviment = 0;
    // One extra entry lets zones be indexed from 1; entry 0 stays 0.
    w.moviment_zones.assign(static_cast<size_t>(m.n_zones()) + 1, 0);
    int16_t maxim = 0;
    for (int i = 1; i <= m.n_zones(); ++i) {
        const RectangleCamera r = rectangle_camera(m.zones[static_cast<size_t>(i)], disseny, w);
        const RectangleCamera f = files_seguidor(r);
        const int32_t n = seguidor.ZEBGetPixelsNoZero(w.handle_zeb, f.x, f.y, f.amplada, f.alcada);
        int16_t& moviment = w.moviment_zones[static_cast<size_t>(i)];
        moviment = percentatge_moviment(n, r.amplada, r.alcada);
        // The strict comparison leaves a tie with the lowest-numbered zone.
        if (moviment > maxim) {
            maxim = moviment;
            w.zona_mes_moviment = static_cast<int16_t>(i);
        }
    }
}
