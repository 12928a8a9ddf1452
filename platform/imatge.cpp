#include "platform/imatge.h"

#include <QFile>
#include <QImageReader>

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <algorithm>
#include <cmath>

namespace imatge {

bool es_wmf(const QByteArray& d)
{
    if (d.size() < 18)
        return false;
    const auto b = [&](int i) { return static_cast<uint8_t>(d[i]); };
    // Placeable header key, or a bare metafile header (type 1 or 2, header size 9 words, version 0x100/0x300).
    if (b(0) == 0xD7 && b(1) == 0xCD && b(2) == 0xC6 && b(3) == 0x9A)
        return true;
    const int tipus = b(0) | (b(1) << 8), capcalera = b(2) | (b(3) << 8), versio = b(4) | (b(5) << 8);
    return (tipus == 1 || tipus == 2) && capcalera == 9 && (versio == 0x100 || versio == 0x300);
}

QImage llegir_wmf(const QByteArray& dades, int costat_maxim)
{
    wmfAPI* api = nullptr;
    wmfAPI_Options opcions{};
    opcions.function = wmf_gd_function;
    const unsigned long flags = WMF_OPT_IGNORE_NONFATAL | WMF_OPT_FUNCTION;
    if (wmf_api_create(&api, flags, &opcions) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    QImage resultat;
    auto* gd = WMF_GD_GetData(api);
    QByteArray copia = dades; // libwmf reads through a non-const pointer
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(copia.data()), copia.size()) == wmf_E_None) {
        wmfD_Rect caixa{};
        unsigned int ample = 0, alt = 0;
        if (wmf_scan(api, 0, &caixa) == wmf_E_None &&
            wmf_display_size(api, &ample, &alt, 72, 72) == wmf_E_None && ample > 0 && alt > 0) {
            const double escala = std::min(1.0, static_cast<double>(costat_maxim) / std::max(ample, alt));
            ample = std::max(1u, static_cast<unsigned>(std::lround(ample * escala)));
            alt = std::max(1u, static_cast<unsigned>(std::lround(alt * escala)));
            gd->type = wmf_gd_image;
            gd->bbox = caixa;
            gd->width = ample;
            gd->height = alt;
            if (wmf_play(api, 0, &caixa) == wmf_E_None && gd->gd_image) {
                const int* pixels = wmf_gd_image_pixels(gd->gd_image);
                if (pixels) {
                    resultat = QImage(static_cast<int>(ample), static_cast<int>(alt), QImage::Format_ARGB32);
                    for (unsigned y = 0; y < alt; ++y) {
                        auto* linia = reinterpret_cast<QRgb*>(resultat.scanLine(static_cast<int>(y)));
                        for (unsigned x = 0; x < ample; ++x) {
                            const auto p = static_cast<uint32_t>(pixels[y * ample + x]);
                            // gd keeps 7-bit alpha, 0 = opaque.
                            const int a = 255 - static_cast<int>(((p >> 24) & 0x7F) * 255 / 127);
                            linia[x] = qRgba(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                             static_cast<int>(p & 0xFF), a);
                        }
                    }
                }
            }
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return resultat;
}

QImage llegir(const QString& cami)
{
    QFile f(cami);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray dades = f.readAll();
    if (es_wmf(dades))
        return llegir_wmf(dades);
    QImage i;
    i.loadFromData(dades);
    return i;
}

QByteArray escriure_wmf(int ample, int alt, uint32_t color_fons, const QVector<Poligon>& poligons)
{
    QByteArray registres;
    uint32_t max_registre = 0;
    auto paraula = [](QByteArray& b, int v) {
        b.append(static_cast<char>(v & 0xFF));
        b.append(static_cast<char>((v >> 8) & 0xFF));
    };
    auto doble = [&](QByteArray& b, uint32_t v) {
        paraula(b, static_cast<int>(v & 0xFFFF));
        paraula(b, static_cast<int>(v >> 16));
    };
    auto registre = [&](int funcio, const QVector<int>& params) {
        const auto mida = static_cast<uint32_t>(3 + params.size());
        max_registre = std::max(max_registre, mida);
        doble(registres, mida);
        paraula(registres, funcio);
        for (int p : params)
            paraula(registres, p);
    };
    auto pinzell = [&](uint32_t color) {
        registre(0x02FC, {0, static_cast<int>(color & 0xFFFF), static_cast<int>(color >> 16), 0}); // solid brush
        registre(0x012D, {0});                                                                     // select it
        registre(0x01F0, {0});                                                                     // delete it
    };
    registre(0x020B, {0, 0});        // window origin (y, x)
    registre(0x020C, {alt, ample});  // window extent (y, x)
    registre(0x02FA, {5, 0, 0, 0, 0}); // null pen
    registre(0x012D, {0});
    pinzell(color_fons);
    registre(0x041B, {alt, ample, 0, 0}); // rectangle (bottom, right, top, left)
    for (const auto& p : poligons) {
        pinzell(p.color);
        QVector<int> params{static_cast<int>(p.punts.size())};
        for (const auto& q : p.punts) {
            params.append(static_cast<int>(std::lround(q.x())));
            params.append(static_cast<int>(std::lround(q.y())));
        }
        registre(0x0324, params); // polygon
    }
    registre(0x0000, {}); // end of file

    QByteArray sortida;
    // Placeable header: key, handle, bounding box, units an inch, reserved, checksum of the ten words before it.
    QByteArray capcalera;
    doble(capcalera, 0x9AC6CDD7u);
    paraula(capcalera, 0);
    paraula(capcalera, 0);
    paraula(capcalera, 0);
    paraula(capcalera, ample);
    paraula(capcalera, alt);
    paraula(capcalera, 1440);
    doble(capcalera, 0);
    int suma = 0;
    for (int i = 0; i < 20; i += 2)
        suma ^= static_cast<uint8_t>(capcalera[i]) | (static_cast<uint8_t>(capcalera[i + 1]) << 8);
    paraula(capcalera, suma);
    sortida += capcalera;
    // Metafile header: on disk, 9 words, version 3, total size in words, objects, largest record, no parameters.
    const auto total_paraules = static_cast<uint32_t>(9 + registres.size() / 2);
    paraula(sortida, 1);
    paraula(sortida, 9);
    paraula(sortida, 0x0300);
    doble(sortida, total_paraules);
    paraula(sortida, 2);
    doble(sortida, max_registre);
    paraula(sortida, 0);
    sortida += registres;
    return sortida;
}

} // namespace imatge
