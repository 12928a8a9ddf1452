// Latency from reproduir_fitxer to sound heard at the rig's microphone, the cost of measuring a length, and the
// memory each played sound leaves behind. Needs the sound rig (source scripts/sound-rig.sh).
#include "core/reproduir.h"
#include "platform/espera.h"
#include "platform/mci.h"
#include "text/cp1252.h"

#include <QApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

namespace {

QTemporaryDir* carpeta = nullptr;
// The real multimedia layer, made once as the program makes it.
mci::Mci* capa = nullptr;

std::string fer(const char* nom, const QStringList& args)
{
    const QString f = carpeta->path() + QLatin1Char('/') + QLatin1String(nom);
    QStringList a = args;
    a.replaceInStrings(QStringLiteral("@"), f);
    QProcess::execute(a.takeFirst(), a);
    return cp1252::de_qstring(f);
}

void Latencia_fins_al_microfon(benchmark::State& st)
{
    static const std::string wav = fer("x.wav", {QStringLiteral("sox"), QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("@"), QStringLiteral("synth"), QStringLiteral("0.5"), QStringLiteral("sine"), QStringLiteral("440")});
    QProcess mic;
    mic.start(QStringLiteral("parec"), {QStringLiteral("--device=micro"), QStringLiteral("--format=u8"), QStringLiteral("--rate=11025"), QStringLiteral("--channels=1"), QStringLiteral("--raw"), QStringLiteral("--latency-msec=2")});
    QByteArray d;
    if (!espera::esperar_despatxant_fins([&] { d += mic.readAllStandardOutput(); return d.size() > 2000; }, 5000)) {
        st.SkipWithError("no sound rig");
        return;
    }
    reproduir_fitxer(*capa, wav); // warm up the layer and the audio thread
    espera::esperar_despatxant(800);
    reproduir_fitxer(*capa, "");
    for (auto _ : st) {
        espera::esperar_despatxant(300);
        mic.readAllStandardOutput();
        QElapsedTimer t;
        t.start();
        reproduir_fitxer(*capa, wav);
        bool sentit = espera::esperar_despatxant_fins([&] {
            const QByteArray n = mic.readAllStandardOutput();
            for (char c : n)
                if (std::abs(static_cast<unsigned char>(c) - 128) > 10)
                    return true;
            return false;
        }, 3000);
        st.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (!sentit)
            st.SkipWithError("not heard");
        reproduir_fitxer(*capa, "");
    }
    mic.kill();
    mic.waitForFinished();
}
BENCHMARK(Latencia_fins_al_microfon)->UseManualTime()->Iterations(1)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void Durada_so(benchmark::State& st, const char* nom, QStringList args)
{
    const std::string f = fer(nom, args);
    for (auto _ : st)
        benchmark::DoNotOptimize(durada_so(*capa, f));
}
BENCHMARK_CAPTURE(Durada_so, wav, "d.wav", {QStringLiteral("sox"), QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"), QStringLiteral("@"), QStringLiteral("synth"), QStringLiteral("3"), QStringLiteral("sine"), QStringLiteral("440")})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Durada_so, mp3, "d.mp3", {QStringLiteral("sox"), QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("@"), QStringLiteral("synth"), QStringLiteral("30"), QStringLiteral("sine"), QStringLiteral("440")})->Unit(benchmark::kMicrosecond);

// The process's resident memory and the heap in use, in bytes.
struct Memoria {
    double rss = 0, heap = 0;
};
Memoria memoria()
{
    Memoria m;
    QFile estat(QStringLiteral("/proc/self/statm"));
    if (estat.open(QIODevice::ReadOnly))
        m.rss = estat.readAll().split(' ').value(1).toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE));
    const struct mallinfo2 i = mallinfo2();
    m.heap = static_cast<double>(i.uordblks + i.hblkhd);
    return m;
}

// Sounds played one after the other as a run plays them (each play closes the one before), a few a second: what
// is left behind per sound once the layer is warm. "heap_B_per_so" is the growth of the heap in use, "rss_B_per_so"
// of resident memory, both from the end of the warm-up to the end; flat is 0.
void Memoria_per_so_reproduit(benchmark::State& st)
{
    static const std::string wav = fer("m.wav", {QStringLiteral("sox"), QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"), QStringLiteral("@"), QStringLiteral("synth"), QStringLiteral("0.4"), QStringLiteral("sine"), QStringLiteral("660")});
    const int escalfament = 100, sons = static_cast<int>(st.range(0));
    Memoria abans;
    // Both measures are taken in the same state: the last sound closed, the audio thread idle.
    const auto en_repos = [] {
        reproduir_fitxer(*capa, "");
        espera::esperar_despatxant(1000);
        return memoria();
    };
    for (auto _ : st) {
        for (int i = 0; i < escalfament + sons; ++i) {
            if (i == escalfament)
                abans = en_repos();
            reproduir_fitxer(*capa, wav);
            espera::esperar_despatxant(60);
        }
    }
    const Memoria despres = en_repos();
    st.counters["heap_B_per_so"] = (despres.heap - abans.heap) / sons;
    st.counters["rss_B_per_so"] = (despres.rss - abans.rss) / sons;
    st.counters["rss_MB"] = despres.rss / 1e6;
}
BENCHMARK(Memoria_per_so_reproduit)->Arg(1000)->Arg(3000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    carpeta = &dir;
    const std::unique_ptr<mci::Mci> mci_real = mci::mci_programa();
    capa = mci_real.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
