// Load and save of a large exercise (300 items, 50 zones) on a memory file system: the editor saves an undo
// copy before every editing step, so this bounds its latency.
#include "core/fitxer_qbl.h"
#include "core/fitxer_valors.h"
#include "core/model.h"

#include "core/exercici_prova.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Banc {
    QTemporaryDir arrel{QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/quibolet-XXXXXX")
                                                                   : QDir::tempPath() + QStringLiteral("/quibolet-XXXXXX")};
    std::string carpeta = prova::bytes(arrel.path());
    Model m;

    Banc()
    {
        qputenv("QUIBOLET_CARPETA", arrel.path().toLocal8Bit());
        QDir::setCurrent(arrel.path());
        m.serveis.rectangle_escriptori = [] { return Rectangle{0, 0, 1024, 768}; };
        nou_exercici(m);
        prova::omplir_ric(m, carpeta, 300, 50);
    }
};

void BM_desar_qbl(benchmark::State& st)
{
    Banc b;
    const std::string cami = b.carpeta + "/gran.qbl";
    for (auto _ : st)
        benchmark::DoNotOptimize(desar_qbl(b.m, cami));
    st.counters["bytes"] = static_cast<double>(QFileInfo(cp1252::a_qstring(cami)).size());
}
BENCHMARK(BM_desar_qbl)->Unit(benchmark::kMillisecond);

void BM_desar_copia_desfer(benchmark::State& st)
{
    Banc b;
    for (auto _ : st)
        benchmark::DoNotOptimize(desar_qbl(b.m, copia_desfer()));
}
BENCHMARK(BM_desar_copia_desfer)->Unit(benchmark::kMillisecond);

void BM_llegir_qbl(benchmark::State& st)
{
    Banc b;
    const std::string cami = b.carpeta + "/gran.qbl";
    desar_qbl(b.m, cami);
    for (auto _ : st) {
        Model m;
        m.serveis = b.m.serveis;
        nou_exercici(m);
        benchmark::DoNotOptimize(llegir_qbl(m, cami));
    }
}
BENCHMARK(BM_llegir_qbl)->Unit(benchmark::kMillisecond);

// The load against a bare read of the same file in the same process: its bytes read and split into values, with
// nothing done to them. "relacio" is the load's time over the bare read's (aim: at most 5).
void BM_llegir_qbl_relacio(benchmark::State& st)
{
    Banc b;
    const std::string cami = b.carpeta + "/gran.qbl";
    desar_qbl(b.m, cami);
    int64_t nu = 0, carrega = 0, valors = 0;
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        LectorValors f(llegir_bytes(cami).value_or(std::string()));
        int64_t n = 0;
        while (auto v = f.seguent())
            n += 1 + static_cast<int64_t>(v->text.empty());
        benchmark::DoNotOptimize(n);
        nu += t.nsecsElapsed();
        valors = n;
        t.restart();
        Model m;
        m.serveis = b.m.serveis;
        nou_exercici(m);
        benchmark::DoNotOptimize(llegir_qbl(m, cami));
        carrega += t.nsecsElapsed();
    }
    st.counters["relacio"] = nu > 0 ? static_cast<double>(carrega) / static_cast<double>(nu) : 0;
    st.counters["lectura_nua_ms"] = static_cast<double>(nu) / 1e6 / static_cast<double>(st.iterations());
    st.counters["carrega_ms"] = static_cast<double>(carrega) / 1e6 / static_cast<double>(st.iterations());
    st.counters["valors"] = static_cast<double>(valors);
}
BENCHMARK(BM_llegir_qbl_relacio)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
