#pragma once
// A picture stretched over a rectangle, as a label with scaled contents shows it, but made only as large as the
// screen can show of it. A file may give a zone or a size option of any size: a picture stretched whole over a
// rectangle tens of thousands of pixels wide took gigabytes, and one over the widest rectangle a screen can take
// overflowed the scaling itself.
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QSize>

class QPainter;

// What is made of a picture of size `imatge` stretched over `desti`, of which `visible` can show (both in widget
// pixels).
struct TrosEstirat {
    // The part of `desti` made; empty when nothing of it shows.
    QRect desti;
    // The part of the picture it shows, in the picture's pixels.
    QRectF font;
    // The whole picture scaled to `desti`, as a label scales it: a rectangle no larger than what can show is
    // made whole (its pixels are the label's own, wherever it lies); a larger one only where it can show.
    bool sencer = false;
    bool operator==(const TrosEstirat&) const = default;
};
TrosEstirat tros_estirat(QSize imatge, const QRect& desti, const QRect& visible);

// One picture's stretch, kept from one paint to the next while the picture, its rectangle and what can show of it
// stay.
class ImatgeEstirada {
public:
    // Paints `imatge` stretched over `desti`, what of it lies within `visible`, at the device pixel ratio `dpr`.
    void pintar(QPainter& p, const QPixmap& imatge, const QRect& desti, const QRect& visible, qreal dpr);
    void buidar() { feta_ = QPixmap(); }

private:
    QPixmap feta_;
    qint64 clau_ = 0;
    QRect desti_, tros_;
    qreal dpr_ = 0;
};

// A label whose stretched picture (scaled contents) is painted through ImatgeEstirada: only what of it lies on its
// parent is made. The rest of what it shows it paints as any label.
class EtiquetaImatge : public QLabel {
public:
    explicit EtiquetaImatge(QWidget* pare) : QLabel(pare) {}

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    ImatgeEstirada estirada_;
};
