// The reader parameter window against the simulated reader on a pseudo-terminal, which answers at once: reading
// the 30 configuration bytes, and programming a custom module that fills the whole module memory (1901..8DFE,
// 16-byte records, written and verified): records per second and the total time, which is mostly the wait per
// request.
#include "rfid/frmconfig.h"
#include "support/escena_lector.h"
#include "support/fitxers_s19.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The reader window (not shown) and its parameter window over it.
struct Banc {
    Banc() : lector(escena.obrir(-1, false)), config(std::make_unique<frmConfig>(lector)) {}
    EscenaLector escena;
    frmKRD13Mv2& lector;
    std::unique_ptr<frmConfig> config;
    CaixesEnregistrades& caixes = escena.caixes;
    DialegsGuionats& dialegs = escena.dialegs;
    QTemporaryDir& carpeta = escena.carpeta;
};

void BM_ReadAllConfig(benchmark::State& state)
{
    Banc b;
    for (auto _ : state)
        b.config->cmdCFG_ReadAll_Click();
    state.counters["failed"] = static_cast<double>(b.caixes.mostrades.size());
}
BENCHMARK(BM_ReadAllConfig)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ProgramWholeModule(benchmark::State& state)
{
    Banc b;
    std::string text = s19_prova::s1(0x1900, "00313033" + s19_prova::bytes_hex(5, 0) + "4D4F44FF") + "\n";
    int registres = 0;
    for (int a = 0x1901; a + 16 <= 0x8DFF; a += 16, ++registres)
        text += s19_prova::s1(a, s19_prova::bytes_hex(16, a)) + "\n";
    const QString cami = b.carpeta.path() + QStringLiteral("/modul.s19");
    QFile f(cami);
    f.open(QIODevice::WriteOnly);
    f.write(text.data(), static_cast<qint64>(text.size()));
    f.close();
    double segons = 0;
    for (auto _ : state) {
        b.dialegs.respostes_fitxer.push_back(cami.toStdString());
        QElapsedTimer t;
        t.start();
        b.config->cProgramar_Click();
        segons = static_cast<double>(t.nsecsElapsed()) / 1e9;
    }
    state.counters["records"] = registres;
    state.counters["records_per_s"] = 2 * registres / segons; // each written and verified
    state.counters["total_s"] = segons;
    state.counters["failed"] = static_cast<double>(b.caixes.mostrades.size());
}
BENCHMARK(BM_ProgramWholeModule)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
