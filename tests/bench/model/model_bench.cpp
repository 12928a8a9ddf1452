// Load and save of a large exercise (300 items, 50 zones) on a memory file system: the editor saves an undo
// copy before every editing step, so this bounds its latency.
#include "core/fitxer_qbl.h"
#include "core/model.h"

#include "core/exercici_prova.h"

#include <QCoreApplication>
#include <QDir>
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
