#include "player/pantalla.h"
#include "player/escenari.h"

#include "core/llistes.h"
#include "platform/espera.h"
#include "platform/imatges.h"
#include "platform/punter.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QPixmap>

#include <algorithm>
#include <cmath>

int arrodonir(double v)
{
    if (!std::isfinite(v))
        return 0;
    return vb::clng_sat(v);
}

int opcio_mida(const std::string& entrada)
{
    const std::string opcions = part_fitxer(entrada, 1);
    const int n = comptar_elements(opcions, ":");
    for (int i = 1; i <= n; ++i) {
        const std::string e = element_llista(opcions, i, ":");
        if (!e.empty() && e[0] == 'P')
            return vb::cint_sat(vb::val(e.substr(1)));
    }
    return 1;
}

int opcio_mida_zona(const std::string& entrada)
{
    const std::string opcions = part_fitxer(entrada, 1);
    if (!opcions.empty() && opcions[0] == 'P')
        return vb::cint_sat(vb::val(vb::mid(opcions, 2, 3)));
    return 1;
}

Lloc lloc_imatge(int w, int h, int p, int sw, int sh)
{
    if (p == 1) {
        if (w > sw || h > sh)
            return {0, 0, sw, sh};
        return {arrodonir((sw - w) / 2.0), arrodonir((sh - h) / 2.0), w, h};
    }
    if (p == 100 || w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return {0, 0, sw, sh};
    int amp, alc;
    if (static_cast<double>(w) / sw < static_cast<double>(h) / sh) {
        alc = arrodonir(sh * p / 100.0);
        amp = arrodonir(w * (static_cast<double>(alc) / h));
    } else {
        amp = arrodonir(sw * p / 100.0);
        alc = arrodonir(h * (static_cast<double>(amp) / w));
    }
    amp = std::max(amp, 0);
    alc = std::max(alc, 0);
    return {arrodonir((sw - amp) / 2.0), arrodonir((sh - alc) / 2.0), amp, alc};
}

Lloc lloc_fons_proporcional(int dw, int dh, int w, int h)
{
    if (dw <= 0 || dh <= 0 || w <= 0 || h <= 0)
        return {0, 0, w, h};
    if (static_cast<double>(dh) / h < static_cast<double>(dw) / w) {
        const int alc = arrodonir(static_cast<double>(dh) * w / dw);
        return {0, arrodonir((h - alc) / 2.0), w, alc};
    }
    const int amp = arrodonir(static_cast<double>(dw) * h / dh);
    return {arrodonir((w - amp) / 2.0), 0, amp, h};
}

Lloc rectangle_zona(const Rect32& z, int dw, int dh, int ajust_fons, const Lloc& fons, int w, int h)
{
    if (dw <= 0 || dh <= 0)
        return {};
    double sx, sy, x0 = 0, y0 = 0;
    if (ajust_fons == 1) {
        sx = static_cast<double>(fons.amplada) / dw;
        sy = static_cast<double>(fons.alcada) / dh;
        x0 = fons.x;
        y0 = fons.y;
    } else {
        sx = static_cast<double>(w) / dw;
        sy = static_cast<double>(h) / dh;
    }
    // In double: a file's zone may span the whole 32-bit range.
    return {coordenada_px(sx * z.esquerra + x0), coordenada_px(sy * z.dalt + y0),
            coordenada_px(sx * (static_cast<double>(z.dreta) - z.esquerra)),
            coordenada_px(sy * (static_cast<double>(z.baix) - z.dalt))};
}

Lloc encaix_zona(int w, int h, int a, const Lloc& z)
{
    Lloc r = z;
    if (a == 1) {
        if (w <= 0 || h <= 0 || z.amplada <= 0 || z.alcada <= 0)
            return r;
        if (static_cast<double>(h) / z.alcada > static_cast<double>(w) / z.amplada)
            r.amplada = coordenada_px(w * (static_cast<double>(z.alcada) / h));
        else
            r.alcada = coordenada_px(h * (static_cast<double>(z.amplada) / w));
    } else if (a != 100) {
        r.amplada = std::max(0, coordenada_px(static_cast<double>(z.amplada) * a / 100.0));
        r.alcada = std::max(0, coordenada_px(static_cast<double>(z.alcada) * a / 100.0));
    }
    return r;
}

Lloc caixa_serie(int w, int h, int p, int sw, int sh)
{
    if (p == 100 || w <= 0 || h <= 0)
        return {0, 0, sw, sh};
    int amp = arrodonir(sw * p / 100.0);
    int alc = arrodonir(amp * static_cast<double>(h) / w);
    if (static_cast<double>(sh) / h < static_cast<double>(sw) / w) {
        alc = arrodonir(sh * p / 100.0);
        amp = arrodonir(alc * static_cast<double>(w) / h);
    }
    amp = std::max(amp, 0);
    alc = std::max(alc, 0);
    return {arrodonir((sw - amp) / 2.0), arrodonir((sh - alc) / 2.0), amp, alc};
}

Lloc coberta_serie(const Lloc& im, double f)
{
    const double tros = im.amplada * f;
    return {arrodonir(im.x + tros), im.y, std::max(0, arrodonir(im.amplada - tros)), im.alcada};
}

// ---- The stage's screen work ----

PantallaEscena::PantallaEscena(Model& m, EstatTorn& t, PantallaPartida& pantalla, RolsEscenari& s,
                               Punter& punter)
    : m_(m), t_(t), pantalla_(pantalla), s_(s), punter_(punter)
{
}

Escenari::Escenari(Model& m, EstatTorn& t, PantallaPartida& pantalla, const RolsEscenari& s, Punter& punter,
                   mci::Mci& mci, const EstatMenu& estat_menu)
    : rols_(s), pantalla_(m, t, pantalla, rols_, punter), ordres_(pantalla_, estat_menu),
      estimuls_(pantalla_, ordres_, mci),
      reaccions_(pantalla_, ordres_, estimuls_, mci)
{
}

int PantallaEscena::amplada() const { return pantalla_.amplada(); }
int PantallaEscena::alcada() const { return pantalla_.alcada(); }

QColor PantallaEscena::color_finestra() const { return pantalla_.color(); }

void PantallaEscena::posar_color_finestra(QColor c) { pantalla_.posar_color(c); }

void PantallaEscena::posar_fons_etiqueta(QColor c) { pantalla_.posar_fons_text(c); }

void PantallaEscena::repintar()
{
    repintat_pendent = false;
    pantalla_.repintar();
}

void PantallaEscena::repintar_pendent()
{
    if (repintat_pendent)
        repintar();
}

void PantallaEscena::situar_punter(int x, int y) { punter_.situar(pantalla_.a_pantalla(QPoint(x, y))); }

void PantallaEscena::amagar_punter()
{
    // The display counter goes below zero however many times it was shown.
    int guard = 0;
    while (punter_.amagar() >= 0 && ++guard < 1000) {
    }
}

bool PantallaEscena::colocar_imatge(const std::string& entrada, bool despres)
{
    const QImage im = imatges::carregar(part_fitxer(entrada, 0));
    // A picture that cannot be read leaves the one shown before; it is still placed and shown.
    pantalla_.mostrar_imatge(im, opcio_mida(entrada));
    if (despres)
        repintat_pendent = true;
    else
        repintar();
    return !im.isNull();
}

bool PantallaEscena::imatge_zona(int zona, const std::string& entrada)
{
    if (zona < 1 || zona > m_.n_zones())
        return false;
    const Zona& z = m_.zones[static_cast<size_t>(zona)];
    if (entrada.empty() && z.imatge.empty())
        return true;
    const std::string fitxer = part_fitxer(entrada, 0);
    const int a = opcio_mida_zona(entrada);
    const QImage im = imatges::carregar(fitxer);
    if (im.isNull())
        return false;
    if (zona > pantalla_.nombre_zones())
        return false;
    const Zona& z0 = m_.zones[0];
    const QRect g = pantalla_.lloc_fons();
    const Lloc fons{g.x(), g.y(), g.width(), g.height()};
    const Rect32 r{z.esquerra, z.dalt, z.dreta, z.baix};
    const Lloc rect = rectangle_zona(r, z0.dreta, z0.baix, m_.ajust_fons, fons, amplada(), alcada());
    const Lloc l = encaix_zona(im.width(), im.height(), a, rect);
    pantalla_.posar_imatge_zona(zona, im, QRect(l.x, l.y, l.amplada, l.alcada));
    auto& zp = t_.execucio.zones_pantalla;
    if (zp.size() <= static_cast<size_t>(zona))
        zp.resize(static_cast<size_t>(zona) + 1);
    zp[static_cast<size_t>(zona)] = {l.x, l.y, l.x + l.amplada, l.y + l.alcada};
    return true;
}

bool PantallaEscena::pantalla_prepara()
{
    if (film_estimul) {
        film_estimul = false;
        if (Presentacions* pr = s_.presentacions)
            pr->flash_tancar();
    }
    pantalla_.mostrar_creu(false);
    pantalla_.amagar_superposats();
    pantalla_.buidar_imatge();

    const QColor fons = color_windows(m_.color_fons);
    posar_color_finestra(fons);
    posar_fons_etiqueta(fons);
    pantalla_.posar_lletra_text(m_.lletra_exercici);

    if (!m_.fitxer_fons.empty()) {
        const Zona& z0 = m_.zones[0];
        if (m_.ajust_fons == 0) {
            const QImage im = imatges::carregar(part_fitxer(m_.fitxer_fons, 0));
            if (im.isNull())
                return false;
            pantalla_.posar_fons(QPixmap::fromImage(im), QRect(0, 0, amplada(), alcada()));
        } else if (m_.ajust_fons == 1) {
            const Lloc l = lloc_fons_proporcional(z0.dreta, z0.baix, amplada(), alcada());
            pantalla_.posar_fons(QPixmap(), QRect(l.x, l.y, l.amplada, l.alcada));
        }
        pantalla_.mostrar_fons(true);
    } else {
        pantalla_.buidar_fons();
    }

    const int n = m_.n_zones();
    {
        // The zones' texts and pictures change together and are painted once.
        LotZones lot(pantalla_);
        for (int i = 1; i <= n; ++i) {
            pantalla_.mostrar_text_zona(i, false);
            const Zona& z = m_.zones[static_cast<size_t>(i)];
            if (static_cast<int64_t>(z.esquerra) + z.dalt + z.dreta + z.baix != 0) {
                if (!imatge_zona(i, z.imatge))
                    return false;
                s_.finestra.situar_text_zona(i);
            }
        }
        for (int i = 1; i <= n; ++i)
            pantalla_.mostrar_text_zona(i, true);
    }
    const QRect creu = pantalla_.lloc_creu();
    situar_punter(arrodonir(creu.x() + creu.width() / 2.0), arrodonir(creu.y() + creu.height() / 2.0));
    return true;
}
