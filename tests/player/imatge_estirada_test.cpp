// A picture stretched over a rectangle as a label with scaled contents shows it, made only as far as it can show:
// which part is made, as values; and, on offscreen widgets, its pixels against a plain label's.
#include "player/imatge_estirada.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

void PrintTo(const TrosEstirat& t, std::ostream* os)
{
    *os << "(" << t.desti.x() << ", " << t.desti.y() << ", " << t.desti.width() << "x" << t.desti.height() << ") of ("
        << t.font.x() << ", " << t.font.y() << ", " << t.font.width() << "x" << t.font.height() << ")"
        << (t.sencer ? " whole" : "");
}

namespace {

// A rectangle no larger than the screen is stretched whole, wherever it lies; a larger one only where the screen
// shows it, with the part of the picture that falls there; nothing of one off the screen.
TEST(TrosEstirat, QuinaPartEsFa)
{
    constexpr int l = 1 << 28;
    const QRect pantalla(0, 0, 1024, 768);
    const QSize imatge(200, 200);
    const QRectF sencera(0, 0, 200, 200);
    const double k = 200.0 / 65536;
    const struct {
        const char* cas;
        QRect desti;
        TrosEstirat esperat;
    } casos[] = {
        {"on the screen", {10, 20, 300, 200}, {{10, 20, 300, 200}, sencera, true}},
        {"partly off the screen", {-100, 600, 300, 200}, {{-100, 600, 300, 200}, sencera, true}},
        {"the screen's own size", {-1, -1, 1024, 768}, {{-1, -1, 1024, 768}, sencera, true}},
        {"65536 square at the corner", {0, 0, 65536, 65536}, {pantalla, {0, 0, 1024 * k, 768 * k}, false}},
        {"65536 square ending on the screen",
         {600 - 65536, 500 - 65536, 65536, 65536},
         {{0, 0, 600, 500}, {(65536 - 600) * k, (65536 - 500) * k, 600 * k, 500 * k}, false}},
        {"the largest size a screen takes",
         {300, 200, l, l},
         {{300, 200, 724, 568}, {0, 0, 724 * 200.0 / l, 568 * 200.0 / l}, false}},
        {"the widest span a screen takes",
         {-l, -l, 2 * l, 2 * l},
         {pantalla, {100, 100, 1024 * 100.0 / l, 768 * 100.0 / l}, false}},
        {"off the screen", {2000, 0, 65536, 65536}, {}},
        {"empty", {10, 10, 0, 50}, {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(tros_estirat(imatge, c.desti, pantalla), c.esperat) << c.cas;
    EXPECT_EQ(tros_estirat(QSize(), {0, 0, 65536, 65536}, pantalla), TrosEstirat{});
}

// A picture whose every pixel differs from its neighbours, so that a shifted or mis-scaled part shows.
QImage mosaic(int w, int h, bool alfa)
{
    QImage im(w, h, alfa ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            im.setPixelColor(x, y, QColor((x * 53 + y * 17) % 256, (x * 29 + y * 71) % 256, (x * 7 + y * 101) % 256,
                                          alfa ? 128 + (x + y) % 128 : 255));
    return im;
}

// The stretched picture on the screen, as a plain label shows it and as our label does, each over the same parent
// at `lloc`: the largest difference of a channel between the two screens.
int diferencia(const QImage& imatge, const QRect& lloc)
{
    auto pintar = [&](QLabel* e) {
        QWidget pare;
        pare.setFixedSize(400, 300);
        e->setParent(&pare);
        e->setScaledContents(true);
        e->setPixmap(QPixmap::fromImage(imatge));
        e->setGeometry(lloc);
        return pare.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage pla = pintar(new QLabel);
    const QImage nostra = pintar(new EtiquetaImatge(nullptr));
    EXPECT_EQ(pla.size(), nostra.size());
    int maxima = 0;
    for (int y = 0; y < pla.height(); ++y)
        for (int x = 0; x < pla.width(); ++x) {
            const QRgb a = pla.pixel(x, y), b = nostra.pixel(x, y);
            maxima = std::max({maxima, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                               std::abs(qBlue(a) - qBlue(b))});
        }
    return maxima;
}

// What shows of a stretched picture is what a plain label shows: the same pixels for a rectangle no larger than
// the screen, on it or partly off it; for a larger one, enlarged or reduced in either direction, made from the
// part that shows alone, the same picture in the same place but for the rounding of its blend (a pixel's shift
// changes a channel by 50 or more).
TEST(EtiquetaImatge, ComUnaEtiquetaPlana)
{
    const struct {
        const char* cas;
        QSize imatge;
        bool alfa;
        QRect lloc;
        int tolerancia;
    } casos[] = {
        {"on its parent", {50, 40}, false, {20, 30, 300, 200}, 0},
        {"partly off its parent", {50, 40}, true, {-60, 150, 320, 240}, 0},
        {"enlarged beyond its parent", {400, 300}, false, {-700, -450, 1800, 1400}, 3},
        {"enlarged beyond its parent, with alpha", {320, 240}, true, {-300, -200, 1600, 1200}, 3},
        {"reduced across, enlarged down", {900, 30}, false, {-50, -900, 350, 2400}, 3},
    };
    for (const auto& c : casos)
        EXPECT_LE(diferencia(mosaic(c.imatge.width(), c.imatge.height(), c.alfa), c.lloc), c.tolerancia) << c.cas;
}

// The widest and highest rectangles a screen's coordinates take, over a picture of four pixels, at one and two
// device pixels a pixel: what shows is what a label's stretch would show there, the blend of the four pixels at the
// picture's middle, and its top left pixel over its corner.
TEST(ImatgeEstirada, ElsRectanglesMesGrans)
{
    constexpr int l = 1 << 28;
    QImage quatre(2, 2, QImage::Format_RGB32);
    quatre.setPixelColor(0, 0, QColor(200, 0, 0));
    quatre.setPixelColor(1, 0, QColor(0, 200, 0));
    quatre.setPixelColor(0, 1, QColor(0, 0, 200));
    quatre.setPixelColor(1, 1, QColor(200, 200, 200));
    const QPixmap imatge = QPixmap::fromImage(quatre);
    const QColor barreja(100, 100, 100), fons(Qt::black);
    const struct {
        QRect desti;
        QPoint punt;
        QColor color;
    } casos[] = {
        {{-l, -l, 2 * l, 2 * l}, {10, 10}, barreja},
        {{-l, -l, 2 * l, 2 * l}, {390, 290}, barreja},
        {{300, 200, l, l}, {310, 210}, QColor(200, 0, 0)},
        {{300, 200, l, l}, {390, 290}, QColor(200, 0, 0)},
        {{300, 200, l, l}, {290, 250}, fons},
        {{-l, -l, l + 100, l + 50}, {50, 25}, QColor(200, 200, 200)},
        {{-l, -l, l + 100, l + 50}, {150, 25}, fons},
    };
    for (const qreal dpr : {1.0, 2.0})
        for (const auto& c : casos) {
            QImage pantalla(QSize(400, 300) * dpr, QImage::Format_RGB32);
            pantalla.setDevicePixelRatio(dpr);
            pantalla.fill(fons);
            {
                QPainter p(&pantalla);
                ImatgeEstirada estirada;
                estirada.pintar(p, imatge, c.desti, QRect(0, 0, 400, 300), dpr);
            }
            const QColor vist = pantalla.pixelColor(c.punt * dpr);
            EXPECT_LE(std::max({std::abs(vist.red() - c.color.red()), std::abs(vist.green() - c.color.green()),
                                std::abs(vist.blue() - c.color.blue())}),
                      2)
                << "dpr " << dpr << " at " << c.punt.x() << "," << c.punt.y() << " of " << c.desti.x() << ": "
                << vist.name().toStdString();
        }
}

} // namespace
