#pragma once
// The one picture loader of the program: every format Qt reads (BMP, GIF, JPG, PNG...) and Windows metafiles
// (WMF), which Qt cannot read, drawn through libwmf. Names are resolved as exercise files name them (any case,
// "\" separators). Decoded pictures are kept in a small cache keyed by path, size and modification time, so a
// screen that is prepared again and again does not decode the same files each time.
#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QVector>
#include <QSize>
#include <cstdint>
#include <optional>
#include <string_view>

namespace imatges {

// The largest picture drawn: a side and a pixel count, checked before decoding or rendering.
inline constexpr int costat_maxim = 16384;
inline constexpr qint64 pixels_maxims = 40'000'000;

// A null image when the file is missing or cannot be read, or declares a size over the largest drawn.
QImage carregar(std::string_view fitxer);
// The picture's own size, read from its header where possible.
std::optional<QSize> mida(std::string_view fitxer);
// A metafile held in memory (placeable or plain), drawn at its own size (96 pixels an inch).
QImage llegir_wmf(const QByteArray& dades);

void buidar_memoria_cau();

// A placeable or plain metafile header.
bool es_wmf(const QByteArray& dades);

// A placeable metafile of `ample` x `alt` logical units (1440 an inch) with a background rectangle and filled
// polygons, colours as 0x00BBGGRR: the program's own page pictures.
struct Poligon {
    QVector<QPointF> punts;
    uint32_t color = 0;
};
QByteArray escriure_wmf(int ample, int alt, uint32_t color_fons, const QVector<Poligon>& poligons);

// A GIF of one frame, the picture types' one with transparency (Qt reads GIF but writes none): a pixel more
// than half transparent is transparent, the others opaque in their own colour; past 255 colours, a colour takes
// the nearest one already in the palette. Empty for a null picture or one over GIF's 65535 pixels a side.
QByteArray escriure_gif(const QImage& imatge);

} // namespace imatges
