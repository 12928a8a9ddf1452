#pragma once
// Pictures as the program shows them: whatever Qt reads, plus Windows metafiles (WMF), which Qt cannot read,
// drawn through libwmf. And a small metafile writer for the program's own pictures.
#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QVector>

#include <cstdint>

namespace imatge {

// A null image when the file cannot be read.
QImage llegir(const QString& cami);
// A metafile held in memory drawn at its own size (72 points an inch), at most `costat_maxim` on its longer side.
QImage llegir_wmf(const QByteArray& dades, int costat_maxim = 1024);
bool es_wmf(const QByteArray& dades);

// A placeable metafile of `ample` x `alt` logical units (1440 an inch) with a background rectangle and filled
// polygons, colours as 0x00BBGGRR.
struct Poligon {
    QVector<QPointF> punts;
    uint32_t color = 0;
};
QByteArray escriure_wmf(int ample, int alt, uint32_t color_fons, const QVector<Poligon>& poligons);

} // namespace imatge
