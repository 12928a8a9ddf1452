// convertir_accions runs on every item the editor loads or stores: a 50-step series both ways.
#include "core/codis.h"

#include <benchmark/benchmark.h>

namespace {

std::string serie_50()
{
    const char* passos[] = {"a", "{Clic dret}", "{Zona 12}", "{F5}", "{Joystick Bot\xF3 2}"};
    std::string t;
    for (int k = 0; k < 50; ++k)
        t += passos[k % 5];
    return t;
}

void BM_AccionsACodis(benchmark::State& s)
{
    const std::string text = serie_50();
    for (auto _ : s)
        benchmark::DoNotOptimize(convertir_accions(text, 0));
}
BENCHMARK(BM_AccionsACodis)->Unit(benchmark::kMicrosecond);

void BM_CodisAAccions(benchmark::State& s)
{
    const std::string codis = *convertir_accions(serie_50(), 0);
    for (auto _ : s)
        benchmark::DoNotOptimize(convertir_accions(codis, 1));
}
BENCHMARK(BM_CodisAAccions)->Unit(benchmark::kMicrosecond);

} // namespace
