#include "player/imatge_estirada.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

TrosEstirat tros_estirat(QSize imatge, const QRect& desti, const QRect& visible)
{
    TrosEstirat t;
    const QRect part = desti & visible;
    if (imatge.isEmpty() || desti.isEmpty() || part.isEmpty())
        return t;
    // In 64 bits: a rectangle may be as wide and as high as the coordinates a screen can take.
    const qint64 area = static_cast<qint64>(desti.width()) * desti.height();
    if (area <= static_cast<qint64>(visible.width()) * visible.height()) {
        t.desti = desti;
        t.font = QRectF(QPointF(0, 0), QSizeF(imatge));
        t.sencer = true;
        return t;
    }
    const double sx = static_cast<double>(imatge.width()) / desti.width();
    const double sy = static_cast<double>(imatge.height()) / desti.height();
    t.desti = part;
    t.font = QRectF((static_cast<double>(part.x()) - desti.x()) * sx, (static_cast<double>(part.y()) - desti.y()) * sy,
                    part.width() * sx, part.height() * sy);
    return t;
}

namespace {

// The part `t` of `imatge` stretched over `desti`, `mida` device pixels.
QImage fer_tros(const QImage& imatge, const QRect& desti, const TrosEstirat& t, QSize mida, qreal dpr)
{
    // Where the stretch reduces the picture, it is first reduced smoothly to the stretch's own size in that
    // direction (never above the picture's), as the label's scaling averages what it drops; what is left is an
    // enlargement, drawn smoothly from the part that shows.
    const double amplada = desti.width() * dpr, alcada = desti.height() * dpr;
    const int w = amplada < imatge.width() ? std::max(1, static_cast<int>(std::lround(amplada))) : imatge.width();
    const int h = alcada < imatge.height() ? std::max(1, static_cast<int>(std::lround(alcada))) : imatge.height();
    QImage base = imatge;
    QRectF font = t.font;
    if (w != imatge.width() || h != imatge.height()) {
        base = imatge.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double kx = static_cast<double>(w) / imatge.width(), ky = static_cast<double>(h) / imatge.height();
        font = QRectF(font.x() * kx, font.y() * ky, font.width() * kx, font.height() * ky);
    }
    QImage tros(mida, base.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    tros.fill(Qt::transparent);
    // Drawn through a transform from the picture's pixels to the part's, the part that shows widened by the half
    // pixel its edges blend with: a picture is drawn clamped to the pixels it is given, and the part alone would
    // clamp its edges to themselves instead of blending them with their neighbours. The widening is kept within
    // what the painter's integer pixels can hold however far the picture is enlarged.
    const double kx = mida.width() / font.width(), ky = mida.height() / font.height();
    const double vx = std::min(0.5, (1 << 29) / kx), vy = std::min(0.5, (1 << 29) / ky);
    const QRectF suport = font.adjusted(-vx, -vy, vx, vy) & QRectF(QPointF(0, 0), QSizeF(base.size()));
    QPainter p(&tros);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(QTransform(kx, 0, 0, ky, -font.x() * kx, -font.y() * ky));
    p.drawImage(suport, base, suport);
    return tros;
}

} // namespace

void ImatgeEstirada::pintar(QPainter& p, const QPixmap& imatge, const QRect& desti, const QRect& visible, qreal dpr)
{
    if (imatge.isNull())
        return;
    const TrosEstirat t = tros_estirat(imatge.size(), desti, visible);
    // In device pixels: never more than what can show holds.
    const QSize mida(static_cast<int>(std::lround(t.desti.width() * dpr)),
                     static_cast<int>(std::lround(t.desti.height() * dpr)));
    if (mida.isEmpty())
        return;
    if (feta_.isNull() || clau_ != imatge.cacheKey() || desti_ != desti || tros_ != t.desti || dpr_ != dpr) {
        // A label stretching its picture: scaled smoothly to its rectangle once, and kept while both stay.
        const QImage im = imatge.toImage();
        feta_ = QPixmap::fromImage(t.sencer ? im.scaled(mida, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                            : fer_tros(im, desti, t, mida, dpr));
        feta_.setDevicePixelRatio(dpr);
        clau_ = imatge.cacheKey();
        desti_ = desti;
        tros_ = t.desti;
        dpr_ = dpr;
    }
    p.drawPixmap(t.desti.topLeft(), feta_);
}

void EtiquetaImatge::paintEvent(QPaintEvent* e)
{
    const QPixmap imatge = pixmap();
    QWidget* pare = parentWidget();
    if (!hasScaledContents() || imatge.isNull() || !pare) {
        estirada_.buidar();
        QLabel::paintEvent(e);
        return;
    }
    // As a label lays out its stretched picture: over its contents, within its margin.
    QPainter p(this);
    drawFrame(&p);
    const int marge = margin();
    const QRect contingut = contentsRect().adjusted(marge, marge, -marge, -marge);
    estirada_.pintar(p, imatge, contingut, QRect(mapFromParent(QPoint(0, 0)), pare->size()), devicePixelRatioF());
}
