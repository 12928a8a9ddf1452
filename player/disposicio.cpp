/*
 * Works out where the background, the zones and the auxiliary controls go for a given window size,
 * and separately turns a command-line argument into an exercise path and a speed into caption
 * numbers. Each function returns plain values and keeps no state between calls, so a resize simply
 * computes everything again. In the layout, the background is placed first because its scale
 * factors and origin then position each zone. Non-finite or oversized results are caught before
 * any conversion to 32 bits. Only the path code looks outside its arguments, to see whether a file
 * exists.
 */
#include "player/disposicio.h"

#include "platform/camins.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rounding halves to even, saturated to 32 bits.
int32_t arrodonir(double v)
{
    if (!std::isfinite(v))
        return 0;
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(v);
    // The range is tested while the value is still a double, since converting one that does not
    // fit an int32_t is undefined.
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

} // namespace

int32_t coordenada_px(double v)
{
    if (!std::isfinite(v))
        return 0;
    constexpr double limit = limit_coordenada_px;
    return static_cast<int32_t>(std::nearbyint(std::clamp(v, -limit, limit)));
}

bool zona_definida(const Rect32& z)
{
    // Summed in 64 bits, because four 32-bit edges can overflow 32.
    return static_cast<int64_t>(z.esquerra) + z.dalt + z.dreta + z.baix != 0;
}

DisposicioPantalla disposar_pantalla(const std::vector<Rect32>& zones, bool hi_ha_fons, int ajust_fons,
                                     Lloc fons_actual, int32_t sw, int32_t sh)
{
    DisposicioPantalla d;
    // Zone 0 is not counted, and an empty list still yields element 0 in both vectors.
    const size_t n = zones.empty() ? 0 : zones.size() - 1;
    d.zones_pantalla.assign(n + 1, Rect32{});
    d.llocs_zona.assign(n + 1, std::nullopt);
    d.zones_pantalla[0] = {fons_actual.x, fons_actual.y, sw, sh};
    const int32_t w0 = zones.empty() ? 0 : zones[0].dreta;
    const int32_t h0 = zones.empty() ? 0 : zones[0].baix;

    Lloc fons = fons_actual;
    if (hi_ha_fons) {
        if (ajust_fons == 0) {
            fons = {0, 0, sw, sh};
            d.fons = fons;
            // A zero design size leaves its factor at 1.
            if (w0 > 0)
                d.sx = static_cast<float>(static_cast<double>(sw) / w0);
            if (h0 > 0)
                d.sy = static_cast<float>(static_cast<double>(sh) / h0);
        } else if (ajust_fons == 1 && w0 > 0 && h0 > 0 && sw > 0 && sh > 0) {
            const int32_t W = sw, H = sh;
            // The tighter side fills the window and the other is centred. A design of 800x600 in
            // 1920x1080 compares 0.556 with 0.417, so the height fills: width 800 * 1080 / 600 =
            // 1440, x = (1920 - 1440) / 2 = 240, both factors 1.8.
            if (static_cast<double>(h0) / H < static_cast<double>(w0) / W) {
                const int32_t alcada = arrodonir(static_cast<double>(h0) * W / w0);
                fons = {0, arrodonir((static_cast<double>(sh) - alcada) / 2), W, alcada};
            } else {
                const int32_t amplada = arrodonir(static_cast<double>(w0) * H / h0);
                fons = {arrodonir((static_cast<double>(sw) - amplada) / 2), 0, amplada, H};
            }
            d.fons = fons;
            d.sx = static_cast<float>(static_cast<double>(fons.amplada) / w0);
            d.sy = static_cast<float>(static_cast<double>(fons.alcada) / h0);
        }
        d.zones_pantalla[0] = {fons.x, fons.y, fons.x + fons.amplada, fons.y + fons.alcada};
    }

    for (size_t i = 1; i <= n; ++i) {
        const Rect32& z = zones[i];
        if (!zona_definida(z))
            continue;
        const double sx = d.sx, sy = d.sy;
        // Only the proportional fit shifts the zones by the background's corner; if no new place
        // was computed, that is the control's current one.
        const double origen_x = ajust_fons == 1 ? fons.x : 0;
        const double origen_y = ajust_fons == 1 ? fons.y : 0;
        // With origin 240 and factor 1.8, a left edge of 100 lands on 420, and the control is then
        // placed at 421.
        const int32_t esquerra = coordenada_px(origen_x + sx * z.esquerra);
        const int32_t dalt = coordenada_px(origen_y + sy * z.dalt);
        // A zone drawn backwards has no area on the screen.
        const int32_t amplada = std::max(0, coordenada_px(sx * (static_cast<double>(z.dreta) - z.esquerra)));
        // The size is scaled from the unrounded difference of the edges, so it does not depend on
        // where the zone lies.
        const int32_t alcada = std::max(0, coordenada_px(sy * (static_cast<double>(z.baix) - z.dalt)));
        const Lloc l{esquerra + 1, dalt + 1, amplada, alcada};
        d.llocs_zona[i] = l;
        d.zones_pantalla[i] = {l.x, l.y, l.x + l.amplada, l.y + l.alcada};
    }
    return d;
}

ControlsSituats situar_controls(int32_t sw, int32_t sh, int32_t amplada_imatge1, int32_t alcada_imatge1)
{
    ControlsSituats c;
    c.trampes_x = sw;
    c.trampes_y = sh;
    c.imatge1_x = arrodonir((static_cast<double>(sw) - amplada_imatge1) / 2);
    c.imatge1_y = arrodonir((static_cast<double>(sh) - alcada_imatge1) / 2);
    // Uses the picture's already rounded corner: width 33 in a window of 800 puts the corner at
    // 384 (383.5) and the pointer at 400 (400.5).
    c.punter_x = arrodonir(amplada_imatge1 / 2.0 + c.imatge1_x);
    c.punter_y = arrodonir(alcada_imatge1 / 2.0 + c.imatge1_y);
    return c;
}

Punt32 centre_finestra(int32_t sw, int32_t sh) { return {arrodonir(sw / 2.0), arrodonir(sh / 2.0)}; }

std::optional<std::string> cami_carpeta_actual(const std::string& arg, const std::string& actual)
{
    if (actual.empty() || arg.empty() || arg[0] == '/' || arg[0] == '\\' || arg.find(':') != std::string::npos)
        return std::nullopt;
    std::string relatiu = arg;
    std::replace(relatiu.begin(), relatiu.end(), '\\', '/');
    return (actual.back() == '/' ? actual : actual + "/") + relatiu;
}

std::string cami_linia_ordres(const std::string& arg, const std::string& carpeta, ReglaCamins regla,
                              const std::string& actual)
{
    std::string cami = arg;
    // "quibolet ex/demo.qbl" typed in a terminal names a file of the folder it was typed in.
    if (regla == ReglaCamins::linux)
        if (const auto complet = cami_carpeta_actual(arg, actual); complet && QFileInfo(camins::resoldre(*complet)).isFile())
            return *complet;
    if (regla == ReglaCamins::windows) {
        // With folder "C:\q", "a.qbl" becomes "C:\q\a.qbl", while ":\a.qbl" skips this step and
        // takes only the drive letter below, giving "C:\a.qbl".
        if (cami.find(':') == std::string::npos) {
            if (cami.empty() || cami[0] != '\\')
                cami = "\\" + cami;
            cami = carpeta + cami;
        }
        if (!cami.empty() && cami[0] == ':')
            cami = carpeta.substr(0, 1) + cami;
        return cami;
    }
    // A Windows-style "\\a.qbl" is under the program folder, as it was there; only "/" makes a path absolute.
    const bool absolut = !cami.empty() && cami[0] == '/';
    // Must follow the absolute test, or "\a.qbl" would turn into "/a.qbl" and pass for an absolute
    // path.
    std::replace(cami.begin(), cami.end(), '\\', '/');
    if (absolut)
        return cami;
    if (!cami.empty() && cami[0] == ':') {
        cami.erase(0, 1);
        return cami.empty() || cami[0] != '/' ? "/" + cami : cami;
    }
    // Slashes are trimmed on both sides of the join: "/opt/q/" and "\ex\a.qbl" give
    // "/opt/q/ex/a.qbl".
    std::string base = carpeta;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    while (!cami.empty() && cami[0] == '/')
        cami.erase(0, 1);
    return base + "/" + cami;
}

NombresVelocitat nombres_velocitat(float velocitat)
{
    // velocitat is kept in single precision; its quotients are taken in double, as the menu shows them.
    const double v = velocitat;
    auto enter = [](double x) -> int32_t {
        if (!std::isfinite(x))
            return 0;
        return static_cast<int32_t>(std::clamp(std::floor(x), -2147483648.0, 2147483647.0));
    };
    // A speed of 2 gives 62 (62.5 floored), 50 and 40; a speed of 0 makes the quotients infinite,
    // which enter turns into 0.
    return {enter(100.0 / (v * 4 / 5)), enter(100.0 / v), enter(100.0 / (v * 5 / 4))};
}
