// One webcam poll of the player per 640 x 480 frame, through the tracking library as the program loads it:
// the movement step (capture included), the movement of 16 zones, the three whole-frame counts and the
// webcam code. The camera is a lossless picture sequence of a block moving over a textured scene.
#include "core/codis.h"
#include "core/model.h"
#include "devices/seguidor_zeb.h"
#include "devices/serveis_dispositius.h"
#include "support/finestra_exercici_gravada.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int fotogrames = 90;

void BM_PollWebcam16Zones(benchmark::State& state)
{
    QTemporaryDir dir;
    QImage fons(640, 480, QImage::Format_RGB888);
    QRandomGenerator atzar(7);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int v = 60 + static_cast<int>(atzar.bounded(30));
            fons.setPixelColor(x, y, QColor(v, v, v));
        }
    for (int i = 0; i < fotogrames; ++i) {
        QImage f = fons.copy();
        QPainter(&f).fillRect(QRect(40 + 5 * i, 200, 80, 80), QColor(230, 230, 230));
        f.save(dir.filePath(QStringLiteral("f%1.png").arg(i, 3, 10, QLatin1Char('0'))));
    }
    qputenv("ZEB_CAMERA", dir.filePath(QStringLiteral("f%03d.png")).toLocal8Bit());
    // The program folder is the build's, where the library lies.
    qputenv("QUIBOLET_CARPETA", QUIBOLET_BIN_DIR);

    Model m;
    ServeisDispositius d;
    nou_exercici(m, prova::cap_finestra(), d);
    AjustosWebcam& w = d.webcam();
    for (int i = 0; i < 16; ++i) {
        Zona z;
        z.esquerra = (i % 4) * 256;
        z.dalt = (i / 4) * 192;
        z.dreta = z.esquerra + 256;
        z.baix = z.dalt + 192;
        z.text = "z";
        m.zones.push_back(z);
    }
    SeguidorZEB s;
    const TrackerHandle h = s.ZEBCreate();
    if (h < 1 || s.ZEBInitializeWebcam(h, 0, 0, 0) != 0) {
        state.SkipWithError("no tracker");
        return;
    }
    w.handle_zeb = h;
    int frame = 0;
    int64_t moguts = 0;
    for (auto _ : state) {
        if (++frame == fotogrames) {
            state.PauseTiming();
            s.ZEBInitializeWebcam(h, 0, 0, 0);
            frame = 0;
            state.ResumeTiming();
        }
        moviment_zeb(s, h);
        moviment_zones_zeb(s, m, w, QSize(1024, 768));
        const PixelsWebcam p{s.ZEBGetPixelsNoZero(h, 0, 0, 640, 380), s.ZEBGetPixelsNoZero(h, 0, 0, 638, 478),
                             s.ZEBGetPixelsNoZero(h, 1, 1, 638, 468)};
        benchmark::DoNotOptimize(codi_webcam(m, w, 0, 0, "WC1", p));
        moguts += w.zona_mes_moviment != 0;
    }
    state.counters["frames_with_movement"] = static_cast<double>(moguts);
    s.ZEBDestroy(h);
}
BENCHMARK(BM_PollWebcam16Zones)->Unit(benchmark::kMillisecond);

} // namespace
