// Load and save of a large exercise (300 items, 50 zones) on a memory file system: the editor saves an undo
// copy before every editing step, so this bounds its latency.
#include "core/fitxer_qbl.h"
#include "core/fitxer_valors.h"
#include "core/model.h"

#include "core/exercici_prova.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/finestra_exercici_gravada.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

struct Banc {
    QTemporaryDir arrel{QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/quibolet-XXXXXX")
                                                                   : QDir::tempPath() + QStringLiteral("/quibolet-XXXXXX")};
    std::string carpeta = prova::bytes(arrel.path());
    Model m;
    prova::FinestraExerciciGravada finestra;

    Banc()
    {
        qputenv("QUIBOLET_CARPETA", arrel.path().toLocal8Bit());
        QDir::setCurrent(arrel.path());
        finestra.rectangle = Rectangle{0, 0, 1024, 768};
        nou_exercici(m, finestra, prova::cap_dispositiu());
        prova::omplir_ric(m, carpeta, 300, 50);
    }
};

void BM_desar_qbl(benchmark::State& st)
{
    Banc b;
    const std::string cami = b.carpeta + "/gran.qbl";
    for (auto _ : st)
        benchmark::DoNotOptimize(desar_qbl(b.m, b.finestra, prova::cap_servei(), cami, carpeta_treball()));
    st.counters["bytes"] = static_cast<double>(QFileInfo(cp1252::a_qstring(cami)).size());
}
BENCHMARK(BM_desar_qbl)->Unit(benchmark::kMillisecond);

void BM_desar_copia_desfer(benchmark::State& st)
{
    Banc b;
    for (auto _ : st)
        benchmark::DoNotOptimize(desar_qbl(b.m, b.finestra, prova::cap_servei(), copia_desfer(), carpeta_treball()));
}
BENCHMARK(BM_desar_copia_desfer)->Unit(benchmark::kMillisecond);

// Save As into another folder, which looks for the file of every entry with options in the exercise's folder (500
// other files there): argument 1 when those files are there, 0 when none is (texts with a dot before a colon).
void BM_desar_a_una_altra_carpeta(benchmark::State& st)
{
    Banc b;
    QDir carpeta(b.arrel.path());
    carpeta.mkpath(QStringLiteral("sub"));
    carpeta.mkpath(QStringLiteral("altra"));
    QStringList fitxers;
    for (int k = 0; k < 500; ++k)
        fitxers << QStringLiteral("x%1.bmp").arg(k);
    if (st.range(0) != 0)
        fitxers << QStringLiteral("a.bmp") << QStringLiteral("sub/b.wav") << QStringLiteral("fons.jpg");
    for (const QString& nom : fitxers) {
        QFile f(carpeta.filePath(nom));
        if (!f.open(QIODevice::WriteOnly)) {
            st.SkipWithError("cannot write the exercise's files");
            return;
        }
    }
    const std::string cami = b.carpeta + "/altra/gran.qbl";
    for (auto _ : st) {
        st.PauseTiming();
        Model m = b.m; // each save completes the names of its own copy
        st.ResumeTiming();
        benchmark::DoNotOptimize(desar_qbl(m, b.finestra, prova::cap_servei(), cami, b.carpeta));
    }
}
BENCHMARK(BM_desar_a_una_altra_carpeta)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_llegir_qbl(benchmark::State& st)
{
    Banc b;
    const std::string cami = b.carpeta + "/gran.qbl";
    desar_qbl(b.m, b.finestra, prova::cap_servei(), cami, carpeta_treball());
    for (auto _ : st) {
        Model m;
        nou_exercici(m, prova::cap_finestra(), prova::cap_dispositiu());
        benchmark::DoNotOptimize(
            llegir_qbl(m, prova::cap_finestra(), prova::cap_dispositiu(), prova::cap_servei(), cami));
    }
}
BENCHMARK(BM_llegir_qbl)->Unit(benchmark::kMillisecond);

// The plain steps the load cannot avoid: the file's bytes read with fread, its lines split at their ends and
// each line's fields at its commas, into views of those bytes; nothing converted, nothing kept.
std::size_t lectura_plana(const std::string& cami, std::string& bytes, std::vector<std::string_view>& camps)
{
    camps.clear();
    std::FILE* f = std::fopen(cami.c_str(), "rb");
    if (!f)
        return 0;
    std::fseek(f, 0, SEEK_END);
    const long mida = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    bytes.resize(mida > 0 ? static_cast<std::size_t>(mida) : 0);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    const std::string_view t(bytes);
    std::size_t inici = 0;
    while (inici < t.size()) {
        std::size_t fi = t.find('\n', inici);
        if (fi == std::string_view::npos)
            fi = t.size();
        std::string_view linia = t.substr(inici, fi - inici);
        if (!linia.empty() && linia.back() == '\r')
            linia.remove_suffix(1);
        for (std::size_t c = 0;;) {
            const std::size_t coma = linia.find(',', c);
            camps.push_back(linia.substr(c, coma == std::string_view::npos ? std::string_view::npos : coma - c));
            if (coma == std::string_view::npos)
                break;
            c = coma + 1;
        }
        inici = fi + 1;
    }
    return camps.size();
}

double mediana(std::vector<int64_t> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return static_cast<double>(v[v.size() / 2]);
}

// The load against the plain read of the same file, one after the other in each round of one process; the
// medians of the rounds. "relacio" is the load's median over the plain read's (aim: at most 5).
void BM_llegir_qbl_relacio(benchmark::State& st)
{
    Banc b;
    const std::string cami = b.carpeta + "/gran.qbl";
    desar_qbl(b.m, b.finestra, prova::cap_servei(), cami, carpeta_treball());
    std::vector<int64_t> pla, carrega;
    std::string bytes;
    std::vector<std::string_view> camps;
    std::size_t n_camps = 0;
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        n_camps = lectura_plana(cami, bytes, camps);
        benchmark::DoNotOptimize(camps.data());
        pla.push_back(t.nsecsElapsed());
        // The load alone: the new exercise it starts from is made first, as the program makes it first.
        Model m;
        nou_exercici(m, prova::cap_finestra(), prova::cap_dispositiu());
        t.restart();
        benchmark::DoNotOptimize(
            llegir_qbl(m, prova::cap_finestra(), prova::cap_dispositiu(), prova::cap_servei(), cami));
        carrega.push_back(t.nsecsElapsed());
    }
    const double p = mediana(pla), c = mediana(carrega);
    st.counters["relacio"] = p > 0 ? c / p : 0;
    st.counters["lectura_plana_ms"] = p / 1e6;
    st.counters["carrega_ms"] = c / 1e6;
    st.counters["camps"] = static_cast<double>(n_camps);
    st.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_llegir_qbl_relacio)->Iterations(300)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
