// Movement by zone: the zones' camera rectangles, the percentages and the most-moving zone, through a
// recording tracker and through the real tracking library loaded by name from a program folder of the test's
// own, on a camera made of a lossless picture sequence.
#include "core/model.h"
#include "devices/seguidor_zeb.h"
#include "support/dispositius_fals.h"
#include "support/seguidor_per_zones.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

namespace {

const QSize pantalla(1024, 768);

Zona zona(int32_t e, int32_t d, int32_t dr, int32_t b)
{
    Zona z;
    z.esquerra = e;
    z.dalt = d;
    z.dreta = dr;
    z.baix = b;
    return z;
}

// The screen's four quarters: 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right.
void quatre_quarts(Model& m)
{
    m.zones = {Zona{}, zona(0, 0, 512, 384), zona(512, 0, 1024, 384), zona(0, 384, 512, 768),
               zona(512, 384, 1024, 768)};
}

} // namespace

TEST(ZonesWebcam, CameraRectanglesOfZonesWithTheMirrorFlags)
{
    struct Cas {
        Zona z;
        int16_t inv_v, inv_h;
        RectangleCamera esperat;
    };
    const std::vector<Cas> casos = {
        {zona(0, 0, 1024, 768), 0, 0, {1, 1, 638, 478}},
        {zona(512, 384, 1024, 768), 0, 0, {320, 240, 319, 239}},
        {zona(512, 384, 1024, 768), 1, 1, {1, 1, 319, 239}},
        {zona(512, 384, 1024, 768), 1, 0, {320, 1, 319, 239}},
        {zona(0, 0, 512, 384), 0, 1, {320, 1, 319, 239}},
        // 0.623046875 x 100 + 1 = 63.3..., 0.622395833 x 50 + 1 = 32.1...
        {zona(100, 50, 100, 50), 0, 0, {63, 32, 0, 0}},
    };
    for (const Cas& c : casos) {
        AjustosWebcam w;
        w.web_inv_v = c.inv_v;
        w.web_inv_h = c.inv_h;
        EXPECT_EQ(rectangle_camera(c.z, pantalla, w), c.esperat)
            << c.z.esquerra << "," << c.z.dalt << " flags " << c.inv_v << c.inv_h;
    }
    // The tracker's rows count from the bottom of its 480-row picture.
    EXPECT_EQ(files_seguidor({1, 1, 638, 478}), (RectangleCamera{1, 1, 638, 478}));
    EXPECT_EQ(files_seguidor({320, 240, 319, 239}), (RectangleCamera{320, 1, 319, 239}));
    EXPECT_EQ(files_seguidor({1, 1, 319, 239}), (RectangleCamera{1, 240, 319, 239}));
}

// The zones are pixels of the screen they were drawn on (zone 0): that is the frame the camera's view stands
// for, whatever screen the run is on; a model without one falls back to the screen's size.
TEST(ZonesWebcam, TheZonesFrameIsTheDesignScreen)
{
    struct Cas {
        Zona disseny;
        QSize esperat;
    };
    const QSize gran(1280, 1024);
    const Cas casos[] = {
        {zona(0, 0, 1024, 768), QSize(1024, 768)},
        {zona(0, 0, 800, 600), QSize(800, 600)},
        {Zona{}, gran},
        {zona(0, 0, -5, 768), gran},
    };
    for (const Cas& c : casos) {
        Model m;
        m.zones = {c.disseny};
        EXPECT_EQ(pantalla_zones(m, gran), c.esperat) << c.disseny.dreta << "x" << c.disseny.baix;
    }
    // Zone 4 of a 1024 x 768 design is the bottom-right quarter of the view on a larger screen too.
    Model m;
    AjustosWebcam w; // the device service's webcam settings and measure
    quatre_quarts(m);
    m.zones[0] = zona(0, 0, 1024, 768);
    EXPECT_EQ(rectangle_camera(m.zones[4], pantalla_zones(m, gran), w), (RectangleCamera{320, 240, 319, 239}));
}

TEST(ZonesWebcam, PercentagesRoundDown)
{
    EXPECT_EQ(percentatge_moviment(3190, 638, 478), 1);
    EXPECT_EQ(percentatge_moviment(3049, 638, 478), 0);
    EXPECT_EQ(percentatge_moviment(304964, 638, 478), 100);
    EXPECT_EQ(percentatge_moviment(0, 638, 478), 0);
    EXPECT_EQ(percentatge_moviment(-1, 638, 478), 0);
    EXPECT_EQ(percentatge_moviment(50, 0, 478), 0); // no area: 0 before any division
}

TEST(ZonesWebcam, TheTrackerIsAskedForEachZoneAndTheFirstHighestWins)
{
    RegistreCrides crides;
    SeguidorPerZones s(crides);
    Model m;
    AjustosWebcam w; // the device service's webcam settings and measure
    quatre_quarts(m);
    w.handle_zeb = 5;
    // The right-hand zones (2 and 4, both at x 320) move alike: the tie keeps the lower number.
    s.per_x = {{320, 15000}};
    moviment_zones_zeb(s, m, w, pantalla);
    EXPECT_EQ(crides, (RegistreCrides{"ZEBGetPixelsNoZero 5 1 240 319 239", "ZEBGetPixelsNoZero 5 320 240 319 239",
                                      "ZEBGetPixelsNoZero 5 1 1 319 239", "ZEBGetPixelsNoZero 5 320 1 319 239"}));
    EXPECT_EQ(moviment_zona(w, 1), 0);
    EXPECT_EQ(moviment_zona(w, 2), 19); // 15000 / (319 x 239) = 19.67
    EXPECT_EQ(moviment_zona(w, 3), 0);
    EXPECT_EQ(moviment_zona(w, 4), 19);
    EXPECT_EQ(w.zona_mes_moviment, 2);

    // A tie between zones 2 and 3 keeps 2 whatever zone 1 does below them; nothing moving anywhere gives 0.
    Model t;
    AjustosWebcam wt; // the device service's webcam settings and measure
    t.zones = {Zona{}, zona(0, 0, 300, 300), zona(300, 0, 600, 300), zona(600, 0, 900, 300)};
    SeguidorPerZones s2(crides);
    const int32_t x2 = rectangle_camera(t.zones[2], pantalla, wt).x;
    const int32_t x3 = rectangle_camera(t.zones[3], pantalla, wt).x;
    s2.per_x = {{x2, 900}, {x3, 900}};
    moviment_zones_zeb(s2, t, wt, pantalla);
    EXPECT_EQ(moviment_zona(wt, 2), moviment_zona(wt, 3));
    EXPECT_GT(moviment_zona(wt, 2), 0);
    EXPECT_EQ(wt.zona_mes_moviment, 2);
    s2.per_x.clear();
    moviment_zones_zeb(s2, t, wt, pantalla);
    EXPECT_EQ(moviment_zona(wt, 2), 0);
    EXPECT_EQ(wt.zona_mes_moviment, 0);
}

namespace {

// The real tracking library in a program folder of the test's own, and a camera made of the frames the test
// writes there.
class SeguidorReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta_.isValid());
        qputenv("QUIBOLET_CARPETA", carpeta_.path().toLocal8Bit());
        ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(qgetenv("QUIBOLET_BIN")) + QStringLiteral("/libZEB.so"),
                                carpeta_.filePath(QStringLiteral("libZEB.so"))));
    }
    void TearDown() override
    {
        qunsetenv("QUIBOLET_CARPETA");
        qunsetenv("ZEB_CAMERA");
    }

    // Frames as the camera sees them (top row first), saved losslessly; the sequence becomes the camera.
    void camera(const std::vector<QImage>& fotos)
    {
        for (size_t i = 0; i < fotos.size(); ++i)
            ASSERT_TRUE(fotos[i].save(carpeta_.filePath(QStringLiteral("frame%1.png").arg(i, 3, 10, QLatin1Char('0'))),
                                      "PNG"));
        qputenv("ZEB_CAMERA", carpeta_.filePath(QStringLiteral("frame%03d.png")).toLocal8Bit());
    }

    static QImage gris()
    {
        QImage f(640, 480, QImage::Format_RGB888);
        f.fill(QColor(100, 100, 100));
        return f;
    }
    // A white block in the top-left quarter of the camera's view.
    static QImage bloc_dalt_esquerra()
    {
        QImage f = gris();
        QPainter p(&f);
        p.fillRect(QRect(60, 40, 160, 140), Qt::white);
        return f;
    }

    QTemporaryDir carpeta_;
};

} // namespace

TEST_F(SeguidorReal, MovementTopLeftOfTheCameraLightsTheZoneTheFlagsSay)
{
    camera({gris(), bloc_dalt_esquerra()});
    SeguidorZEB s;
    Model m;
    AjustosWebcam w; // the device service's webcam settings and measure
    quatre_quarts(m);
    w.handle_zeb = s.ZEBCreate();
    ASSERT_GE(w.handle_zeb, 1) << s.error();
    ASSERT_EQ(s.ZEBInitializeWebcam(w.handle_zeb, 0, 0, 0), 0);
    EXPECT_EQ(moviment_zeb(s, w.handle_zeb), 1); // the first frame: nothing to compare with yet
    EXPECT_EQ(moviment_zeb(s, w.handle_zeb), 1);

    struct Cas {
        int16_t inv_v, inv_h;
        int16_t zona;
    };
    for (const Cas c : {Cas{0, 0, 1}, Cas{1, 0, 3}, Cas{0, 1, 2}, Cas{1, 1, 4}}) {
        w.web_inv_v = c.inv_v;
        w.web_inv_h = c.inv_h;
        moviment_zones_zeb(s, m, w, pantalla);
        EXPECT_EQ(w.zona_mes_moviment, c.zona) << "flags " << c.inv_v << c.inv_h;
        for (int i = 1; i <= 4; ++i) {
            if (i == c.zona)
                EXPECT_GT(moviment_zona(w, i), 0);
            else
                EXPECT_EQ(moviment_zona(w, i), 0) << "zone " << i;
        }
    }
    // The whole frame's count, as the player reads it, sees the same outline.
    EXPECT_GT(s.ZEBGetPixelsNoZero(w.handle_zeb, 1, 1, 638, 478), 0);
    const QImage moviment = s.ZEBGetWindowsPicture(w.handle_zeb, 2, 0);
    ASSERT_FALSE(moviment.isNull());
    EXPECT_EQ(moviment.size(), QSize(640, 480));
    // The picture comes the right way up: the outline is in its top-left quarter, none at the bottom-right.
    EXPECT_NE(moviment.pixelColor(60, 40 + 70), QColor(Qt::black));
    EXPECT_EQ(moviment.pixelColor(500, 400), QColor(Qt::black));
    s.ZEBDestroy(w.handle_zeb);
}

TEST_F(SeguidorReal, NoMovementNoTrackerAndNoCamera)
{
    camera({gris(), gris(), gris()});
    SeguidorZEB s;
    Model m;
    AjustosWebcam w; // the device service's webcam settings and measure
    quatre_quarts(m);
    w.handle_zeb = s.ZEBCreate();
    ASSERT_EQ(s.ZEBInitializeWebcam(w.handle_zeb, 0, 0, 0), 0);
    moviment_zeb(s, w.handle_zeb);
    moviment_zeb(s, w.handle_zeb);
    moviment_zones_zeb(s, m, w, pantalla);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(moviment_zona(w, i), 0);
    EXPECT_EQ(w.zona_mes_moviment, 0);
    s.ZEBDestroy(w.handle_zeb);

    // Handle 0: every count 0, the movement step refused.
    w.handle_zeb = 0;
    EXPECT_EQ(moviment_zeb(s, 0), 0);
    moviment_zones_zeb(s, m, w, pantalla);
    EXPECT_EQ(w.zona_mes_moviment, 0);

    // No camera at all: the tracker is made, its camera does not open, and nothing moves.
    qputenv("ZEB_CAMERA", carpeta_.filePath(QStringLiteral("no_camera%03d.png")).toLocal8Bit());
    w.handle_zeb = s.ZEBCreate();
    EXPECT_EQ(s.ZEBInitializeWebcam(w.handle_zeb, 0, 0, 0), -1);
    moviment_zeb(s, w.handle_zeb);
    EXPECT_EQ(s.ZEBGetPixelsNoZero(w.handle_zeb, 1, 1, 638, 478), 0);
    moviment_zones_zeb(s, m, w, pantalla);
    EXPECT_EQ(w.zona_mes_moviment, 0);
    EXPECT_TRUE(s.ZEBGetWindowsPicture(w.handle_zeb, 0, 0).isNull());
    s.ZEBDestroy(w.handle_zeb);
}

TEST(SeguidorAbsent, AMissingLibraryAnswersAsNothingConnected)
{
    QTemporaryDir buida;
    qputenv("QUIBOLET_CARPETA", buida.path().toLocal8Bit());
    SeguidorZEB s;
    EXPECT_EQ(s.ZEBCreate(), 0);
    EXPECT_EQ(s.ZEBInitializeWebcam(1, 0, 0, 0), -1);
    EXPECT_EQ(moviment_zeb(s, 1), 0);
    EXPECT_EQ(s.ZEBGetPixelsNoZero(1, 1, 1, 10, 10), 0);
    EXPECT_TRUE(s.ZEBGetWindowsPicture(1, 0, 0).isNull());
    int32_t w = 7, h = 9;
    s.ZEBGetFrameSize(1, w, h);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 9);
    EXPECT_NE(s.error().find("libZEB.so"), std::string::npos) << s.error();
    qunsetenv("QUIBOLET_CARPETA");
}
