#include "platform/imatges.h"

#include "platform/camins.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <gif_lib.h>
#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <list>
#include <unordered_map>
#include <utility>

namespace imatges {

namespace {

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

// The largest picture drawn, checked on the size a file declares before anything is decoded or rendered: a
// camera photograph fits; a metafile that claims 16,000 x 16,000 pixels does not, and is not shown.
bool mida_acceptable(qint64 amplada, qint64 alcada)
{
    return amplada > 0 && alcada > 0 && amplada <= imatges::costat_maxim && alcada <= imatges::costat_maxim &&
           amplada * alcada <= imatges::pixels_maxims;
}

QImage descodificar(const QString& cami)
{
    // The content decides, not the name: a metafile under any name, and a PNG named .bmp, both read.
    QFile f(cami);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray cap = f.peek(18);
    if (es_wmf(cap))
        return llegir_wmf(f.readAll());
    f.close();
    QImageReader lector(cami);
    lector.setAutoTransform(false);
    // The declared size first; a format that declares none is still held to the same memory by Qt's own limit.
    if (const QSize s = lector.size(); s.isValid() && !mida_acceptable(s.width(), s.height()))
        return {};
    lector.setAllocationLimit(static_cast<int>(imatges::pixels_maxims * 4 / (1024 * 1024)) + 1);
    QImage im = lector.read();
    if (im.isNull())
        return {};
    // One format for every picture: drawing and scaling then need no conversion.
    if (im.hasAlphaChannel())
        return im.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return im.convertToFormat(QImage::Format_RGB32);
}

} // namespace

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

namespace {
// What libwmf reports while one picture is read, collected in memory and handed to the diagnostics at the end.
struct InformeWmf {
    char* text = nullptr;
    size_t mida = 0;
    FILE* flux = open_memstream(&text, &mida);
    InformeWmf() = default;
    InformeWmf(const InformeWmf&) = delete;
    InformeWmf& operator=(const InformeWmf&) = delete;
    ~InformeWmf()
    {
        if (flux)
            std::fclose(flux);
        const QByteArray t = QByteArray(text, static_cast<qsizetype>(mida)).simplified();
        if (!t.isEmpty())
            qWarning("picture: WMF: %s", t.left(500).constData());
        std::free(text);
    }
};
} // namespace

QImage llegir_wmf(const QByteArray& dades)
{
    if (dades.size() < 18)
        return {};
    // libwmf writes its own record errors and debug lines to a stream of its own: they go to memory here and
    // then to the diagnostics as one line, never to the program's standard output or error.
    InformeWmf informe;
    wmfAPI* api = nullptr;
    wmfAPI_Options opcions{};
    opcions.function = wmf_gd_function;
    unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL;
    if (informe.flux) {
        opcions.error_out = informe.flux;
        opcions.debug_out = informe.flux;
        flags |= WMF_OPT_LOG_ERROR | WMF_OPT_LOG_DEBUG;
    } else {
        flags |= WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    }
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
            wmf_display_size(api, &amplada, &alcada, 96, 96) == wmf_E_None && mida_acceptable(amplada, alcada)) {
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
    // Qt reads the size from the header without decoding; a metafile has to be drawn.
    QImageReader lector(camins::resoldre(fitxer));
    const QSize s = lector.size();
    if (s.isValid())
        return s;
    const QImage im = carregar(fitxer);
    if (im.isNull())
        return std::nullopt;
    return im.size();
}

void buidar_memoria_cau() { cau().clear(); }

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

namespace {

// giflib's writer hands its bytes here, into the QByteArray it was opened on.
int afegir_gif(GifFileType* g, const GifByteType* dades, int n)
{
    static_cast<QByteArray*>(g->UserData)->append(reinterpret_cast<const char*>(dades), n);
    return n;
}

} // namespace

QByteArray escriure_gif(const QImage& imatge)
{
    if (imatge.isNull() || imatge.width() > 0xFFFF || imatge.height() > 0xFFFF)
        return {};
    const QImage im = imatge.convertToFormat(QImage::Format_ARGB32);
    // Index 0 is the transparent one; the colours follow in the order they are met.
    constexpr int transparent = 0;
    std::vector<QRgb> paleta{0};
    std::unordered_map<QRgb, uint8_t> index_de;
    auto index = [&](QRgb p) -> uint8_t {
        if (qAlpha(p) < 128)
            return transparent;
        const QRgb color = p | 0xFF000000u;
        if (const auto it = index_de.find(color); it != index_de.end())
            return it->second;
        uint8_t i = 0;
        if (paleta.size() < 256) {
            i = static_cast<uint8_t>(paleta.size());
            paleta.push_back(color);
        } else {
            int millor = INT_MAX;
            for (size_t k = 1; k < paleta.size(); ++k) {
                const int dr = qRed(paleta[k]) - qRed(color), dg = qGreen(paleta[k]) - qGreen(color),
                          db = qBlue(paleta[k]) - qBlue(color);
                if (const int d = dr * dr + dg * dg + db * db; d < millor) {
                    millor = d;
                    i = static_cast<uint8_t>(k);
                }
            }
        }
        index_de.emplace(color, i);
        return i;
    };
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(im.width()) * static_cast<size_t>(im.height()));
    for (int y = 0; y < im.height(); ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(im.constScanLine(y));
        for (int x = 0; x < im.width(); ++x)
            pixels.push_back(index(fila[x]));
    }

    // One frame over the whole screen, with a global table of 256 colours and a transparent index.
    ColorMapObject* mapa = GifMakeMapObject(256, nullptr);
    if (!mapa)
        return {};
    for (size_t k = 0; k < 256; ++k) {
        const QRgb c = k < paleta.size() ? paleta[k] : 0;
        mapa->Colors[k] = GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                                       static_cast<GifByteType>(qBlue(c))};
    }
    QByteArray gif;
    int error = 0;
    GifFileType* g = EGifOpen(&gif, afegir_gif, &error);
    bool be = g != nullptr;
    if (be) {
        EGifSetGifVersion(g, true);
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparent};
        GifByteType extensio[4];
        EGifGCBToExtension(&control, extensio);
        be = EGifPutScreenDesc(g, im.width(), im.height(), 8, 0, mapa) == GIF_OK &&
             EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, sizeof extensio, extensio) == GIF_OK &&
             EGifPutImageDesc(g, 0, 0, im.width(), im.height(), false, nullptr) == GIF_OK;
        for (int y = 0; be && y < im.height(); ++y)
            be = EGifPutLine(g, pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(im.width()),
                             im.width()) == GIF_OK;
        be = EGifCloseFile(g, &error) == GIF_OK && be; // frees g whatever happened
    }
    GifFreeMapObject(mapa);
    return be ? gif : QByteArray();
}

} // namespace imatges
