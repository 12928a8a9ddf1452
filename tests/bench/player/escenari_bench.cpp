// The stage's costs: preparing a screen of 12 zone pictures, the accuracy of a reaction's time limit, and the
// time from an answer to its reaction's first picture painted.
#include "player/escenari_prova.h"
#include "platform/imatges.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

using prova::zona_rect;

void BM_PantallaPrepara12Zones(benchmark::State& state)
{
    prova::Escena es(1024, 768, 12);
    es.m.zones.resize(13);
    es.m.zones[0].dreta = 1024; es.m.zones[0].baix = 768;
    for (int i = 1; i <= 12; ++i) {
        const int x = ((i - 1) % 4) * 256, y = ((i - 1) / 4) * 256;
        es.m.zones[static_cast<size_t>(i)] = zona_rect(x, y, x + 250, y + 250);
        es.m.zones[static_cast<size_t>(i)].imatge = es.imatge("z" + std::to_string(i) + ".jpg", 800, 600, QColor(i * 20, 90, 200));
    }
    es.m.fitxer_fons = es.imatge("fons.jpg", 1024, 768, Qt::darkGreen);
    imatges::buidar_memoria_cau();
    // Painted on an exposed window, or the repaint below costs nothing.
    if (!QTest::qWaitForWindowExposed(es.finestra.get())) {
        state.SkipWithError("the window was never exposed");
        return;
    }
    for (auto _ : state) {
        if (!es.e().pantalla().pantalla_prepara()) {
            state.SkipWithError("preparation failed");
            break;
        }
        es.finestra->repaint();
    }
    if (!es.c.imatges_zona->imatge(12).visible || es.c.imatges_zona->imatge(12).imatge.width() != 800)
        state.SkipWithError("zone pictures not drawn");
}
BENCHMARK(BM_PantallaPrepara12Zones)->Unit(benchmark::kMillisecond);

void BM_LimitDeReaccio(benchmark::State& state)
{
    prova::Escena es(800, 600);
    const std::string pic = es.imatge("a.jpg", 400, 300);
    double pitjor = 0;
    for (auto _ : state) {
        QElapsedTimer r;
        r.start();
        es.e().reaccions().executar_reaccio(pic, 0.5f);
        const double excés = r.nsecsElapsed() / 1e6 - 500;
        pitjor = std::max(pitjor, excés);
        state.SetIterationTime(r.nsecsElapsed() / 1e9);
    }
    state.counters["ms_de_mes_pitjor"] = pitjor;
}
BENCHMARK(BM_LimitDeReaccio)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Paint events of the reaction picture mark the moment it is on the screen.
class Pintat : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && ns < 0)
            ns = r.nsecsElapsed();
        return false;
    }
    QElapsedTimer r;
    qint64 ns = -1;
};

void BM_RespostaAPrimeraImatge(benchmark::State& state)
{
    prova::Escena es(1024, 768);
    es.m.items.assign(2, ItemExercici{});
    es.m.items[1].reaccions_be = "1" + prova::llista("»") + es.imatge("be.jpg", 1000, 1000) + ":P050";
    es.m.items[1].temps_be = 0;
    Pintat p;
    es.c.Image2->installEventFilter(&p);
    // A window the platform has not exposed yet paints nothing: its first frame comes from the event loop.
    if (!QTest::qWaitForWindowExposed(es.finestra.get())) {
        state.SkipWithError("the window was never exposed");
        return;
    }
    for (auto _ : state) {
        p.ns = -1;
        p.r.start();
        es.e().reaccions().engegar_reforc(1);
        if (p.ns < 0) {
            state.SkipWithError("the reaction picture was not painted");
            break;
        }
        state.SetIterationTime(p.ns / 1e9);
    }
}
BENCHMARK(BM_RespostaAPrimeraImatge)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
