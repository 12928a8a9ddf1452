// The program's start on the demo exercise (a real process, offscreen) and the run start with many zones.
#include "core/model.h"
#include "devices/dispositius_fals.h"
#include "platform/caixes.h"
#include "player/form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString programa() { return QStringLiteral(QUIBOLET_BIN_DIR "/quibolet"); }

// Process start to the window shown and to the first stimulus asked for; the peak memory as a counter.
void BM_ArrencadaDemo(benchmark::State& state)
{
    QTemporaryDir carpeta;
    QProcess::execute(programa(), {QStringLiteral("--demo"), carpeta.filePath(QStringLiteral("demo"))});
    const QString demo = carpeta.filePath(QStringLiteral("demo/demo.qbl"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUIBOLET_CARPETA"), carpeta.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), carpeta.path());
    env.insert(QStringLiteral("QUIBOLET_MESURA"), QStringLiteral("1"));
    double finestra_ms = 0, estimul_ms = 0, memoria_kb = 0;
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(programa(), {demo});
        double f = -1, e = -1;
        while (e < 0 && p.waitForReadyRead(10000)) {
            while (p.canReadLine()) {
                const QByteArray linia = p.readLine().trimmed();
                if (linia == "finestra")
                    f = static_cast<double>(t.nsecsElapsed()) / 1e6;
                else if (linia.startsWith("estimul ")) {
                    e = static_cast<double>(t.nsecsElapsed()) / 1e6;
                    memoria_kb = linia.mid(8).toDouble();
                }
            }
        }
        p.waitForFinished(10000);
        if (e < 0) {
            state.SkipWithError("the program did not reach its first stimulus");
            break;
        }
        state.SetIterationTime(e / 1000);
        finestra_ms += f;
        estimul_ms += e;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["finestra_ms"] = n > 0 ? finestra_ms / n : 0;
    state.counters["primer_estimul_ms"] = n > 0 ? estimul_ms / n : 0;
    state.counters["memoria_maxima_MB"] = memoria_kb / 1024;
}
BENCHMARK(BM_ArrencadaDemo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The run start of an exercise with 200 zones and every device through the fakes; no waits (no background
// sound, no instruction).
void BM_EngegarExercici200Zones(benchmark::State& state)
{
    QTemporaryDir carpeta;
    qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", carpeta.path().toUtf8());
    Model m;
    ServeisDispositiusFals dispositius;
    CaixesEnregistrades caixes;
    Form1 f(m, dispositius, caixes);
    f.carregar("");
    f.passos().reproduir_fitxer = [](const std::string&) {};
    int estimuls = 0;
    f.passos().buscar_estimul = [&] { ++estimuls; };
    f.show();
    m.zones.assign(201, Zona{});
    m.zones[0].dreta = 800;
    m.zones[0].baix = 600;
    for (int i = 1; i <= 200; ++i) {
        Zona& z = m.zones[static_cast<size_t>(i)];
        z.esquerra = (i % 20) * 40;
        z.dalt = (i / 20) * 50;
        z.dreta = z.esquerra + 35;
        z.baix = z.dalt + 45;
        z.text = "_" + std::to_string(i);
    }
    m.items[1].nivell_so[0] = 1;
    m.items[1].opcions_webcam[1] = 1;
    m.dispositius.versio_motor_sons = 89;
    m.us_escaneig = 1;
    m.us_rfid = 1;
    for (auto _ : state) {
        f.execucio().engegar_exercici();
        state.PauseTiming();
        f.execucio().exercici_atura();
        state.ResumeTiming();
    }
    if (estimuls == 0)
        state.SkipWithError("the run never asked for a stimulus");
}
BENCHMARK(BM_EngegarExercici200Zones)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
