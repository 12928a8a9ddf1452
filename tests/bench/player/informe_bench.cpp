// Building the run report's text from a long log (10 000 records of the kinds a run writes).
#include "core/textos/textos.h"
#include "player/informe.h"

#include <benchmark/benchmark.h>

namespace {

// Cycles through four record kinds, so 10000 gives 2500 of each; each record starts with its own
// line break, and n = 0 gives an empty log.
std::string registre(int n)
{
    std::string r;
    for (int i = 0; i < n; ++i) {
        switch (i % 4) {
        case 0: r += "\r\n10:00:00|************ NOU ESTIMUL ************"; break;
        case 1: r += "\r\n10:00:01| ESTIMUL 1\xBB" "imatges\\casa.bmp:P050\xBB" "sons\\casa.wav"; break;
        // The literal is split after \xBB because the b and e of "be.wav" are hex digits and would
        // be read as part of the escape.
        case 2: r += "\r\n10:00:04| BE 1\xBB" "be.wav\xBBMISSATGE_Molt be"; break;
        default: r += "\r\n10:00:06| mal 1\xBB" "mal.wav"; break;
        }
    }
    return r;
}

void BM_TextInforme(benchmark::State& state)
{
    // Built once outside the loop, so only the report's building is timed.
    const std::string detall = registre(static_cast<int>(state.range(0)));
    DadesInforme informe;
    informe.nom_exercici = "/home/mestra/exercicis/casa.qbl";
    informe.data_hora = "14/03/2024   10:00:00";
    for (auto _ : state) {
        std::string text = text_informe(informe, cos_informe(informe, detall));
        benchmark::DoNotOptimize(text);
    }
    // Throughput counts the log's bytes, not those of the finished report.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(detall.size()));
}
BENCHMARK(BM_TextInforme)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
