#include "platform/imatges.h"

#include "platform/camins.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <list>
#include <utility>

namespace imatges {

namespace {

bool es_wmf(const QString& cami) { return cami.endsWith(QStringLiteral(".wmf"), Qt::CaseInsensitive); }

struct Entrada {
    QString cami;
    qint64 mida_fitxer = 0;
    QDateTime modificat;
    QImage imatge;
};

// Most recently used first; bounded by the pixels it holds.
std::list<Entrada>& cau()
{
    static std::list<Entrada> c;
    return c;
}
constexpr qint64 max_bytes_cau = 256ll * 1024 * 1024;

QImage descodificar(const QString& cami)
{
    if (es_wmf(cami)) {
        QFile f(cami);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return llegir_wmf(f.readAll());
    }
    QImageReader lector(cami);
    lector.setAutoTransform(false);
    QImage im = lector.read();
    if (im.isNull())
        return {};
    // One format for every picture: drawing and scaling then need no conversion.
    if (im.hasAlphaChannel())
        return im.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return im.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage llegir_wmf(const QByteArray& dades)
{
    if (dades.size() < 18)
        return {};
    wmfAPI* api = nullptr;
    wmfAPI_Options opcions{};
    opcions.function = wmf_gd_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL;
    if (wmf_api_create(&api, flags, &opcions) != wmf_E_None || !api) {
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    QImage resultat;
    // libwmf reads the buffer as unsigned char*; it keeps no pointer past wmf_mem_close.
    QByteArray copia = dades;
    wmfD_Rect bbox{};
    unsigned int amplada = 0, alcada = 0;
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(copia.data()), static_cast<long>(copia.size())) ==
        wmf_E_None) {
        if (wmf_scan(api, 0, &bbox) == wmf_E_None &&
            wmf_display_size(api, &amplada, &alcada, 96, 96) == wmf_E_None && amplada > 0 && alcada > 0 &&
            amplada <= 16384 && alcada <= 16384) {
            wmf_gd_t* dd = WMF_GD_GetData(api);
            dd->type = wmf_gd_image;
            dd->width = amplada;
            dd->height = alcada;
            dd->bbox = bbox;
            if (wmf_play(api, 0, &bbox) == wmf_E_None && dd->gd_image) {
                const int* px = wmf_gd_image_pixels(dd->gd_image);
                if (px) {
                    resultat = QImage(static_cast<int>(amplada), static_cast<int>(alcada), QImage::Format_RGB32);
                    for (unsigned int y = 0; y < alcada; ++y) {
                        auto* fila = reinterpret_cast<QRgb*>(resultat.scanLine(static_cast<int>(y)));
                        for (unsigned int x = 0; x < amplada; ++x)
                            fila[x] = 0xFF000000u | (static_cast<unsigned>(px[y * amplada + x]) & 0xFFFFFFu);
                    }
                }
            }
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return resultat;
}

QImage carregar(std::string_view fitxer)
{
    if (fitxer.empty())
        return {};
    const QString cami = camins::resoldre(fitxer);
    const QFileInfo info(cami);
    if (!info.isFile())
        return {};
    auto& c = cau();
    for (auto it = c.begin(); it != c.end(); ++it) {
        if (it->cami == cami) {
            if (it->mida_fitxer == info.size() && it->modificat == info.lastModified()) {
                c.splice(c.begin(), c, it);
                return c.front().imatge;
            }
            c.erase(it);
            break;
        }
    }
    QImage im = descodificar(cami);
    if (im.isNull())
        return {};
    c.push_front({cami, info.size(), info.lastModified(), im});
    qint64 total = 0;
    for (auto it = c.begin(); it != c.end();) {
        total += it->imatge.sizeInBytes();
        if (total > max_bytes_cau && it != c.begin())
            it = c.erase(it);
        else
            ++it;
    }
    return im;
}

std::optional<QSize> mida(std::string_view fitxer)
{
    const QString cami = camins::resoldre(fitxer);
    if (!es_wmf(cami)) {
        QImageReader lector(cami);
        const QSize s = lector.size();
        if (s.isValid())
            return s;
    }
    const QImage im = carregar(fitxer);
    if (im.isNull())
        return std::nullopt;
    return im.size();
}

void buidar_memoria_cau() { cau().clear(); }

} // namespace imatges
