// Latency from reproduir_fitxer to sound heard at the rig's microphone, and the cost of measuring a length.
// Needs the sound rig (source scripts/sound-rig.sh).
#include "core/reproduir.h"
#include "platform/espera.h"
#include "platform/mci.h"
#include "text/cp1252.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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
