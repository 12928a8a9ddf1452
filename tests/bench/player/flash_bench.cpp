// Flash films and what they cost the program's start.
// - The program's start on the demo (a real process, up to its first stimulus) and its peak memory, offscreen and
//   on an X server of its own, with the film player module next to the program and without it (a copy of the
//   program in a folder of its own). QUIBOLET_BIN names another build's program (and film module) to compare with.
// - The time from a film's presentation to its first frame on the screen (an X display: run under xvfb-run): a
//   film window prepared ahead and kept, against a new view for every film (what a film costs with nothing made
//   ahead).
#include "player/presentacions.h"
#include "player/reproductor_web.h"
#include "support/programes_gravats.h"
#include "support/xvfb.h"
#include "web/swf_prova.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>
#include <unistd.h>

namespace {

QString carpeta_bin()
{
    const QString bin = qEnvironmentVariable("QUIBOLET_BIN");
    return bin.isEmpty() ? QStringLiteral(QUIBOLET_BIN_DIR) : bin;
}

// Process start to the first stimulus asked for, and the peak memory then. range(0): 0 offscreen, 1 X server;
// range(1): 1 the program where it was built (with the module beside it), 0 a copy alone in a folder.
void BM_ArrencadaAmbISenseModul(benchmark::State& state)
{
    QTemporaryDir carpeta;
    QString programa = carpeta_bin() + QStringLiteral("/quibolet");
    if (state.range(1) == 0) {
        const QString copia = carpeta.filePath(QStringLiteral("sol/quibolet"));
        QDir().mkpath(carpeta.filePath(QStringLiteral("sol")));
        if (!QFile::copy(programa, copia)) {
            state.SkipWithError("the program could not be copied");
            return;
        }
        QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        programa = copia;
    }
    QProcess::execute(programa, {QStringLiteral("--demo"), carpeta.filePath(QStringLiteral("demo"))});
    const QString demo = carpeta.filePath(QStringLiteral("demo/demo.qbl"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    XvfbProva x;
    if (state.range(0) == 1) {
        if (!x.engegar()) {
            state.SkipWithError("Xvfb did not start");
            return;
        }
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), x.display());
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    env.insert(QStringLiteral("QUIBOLET_CARPETA"), carpeta.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), carpeta.path());
    env.insert(QStringLiteral("QUIBOLET_MESURA"), QStringLiteral("1"));
    double estimul_ms = 0, memoria_kb = 0;
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(programa, {demo});
        double e = -1;
        while (e < 0 && p.waitForReadyRead(10000)) {
            while (p.canReadLine()) {
                const QByteArray linia = p.readLine().trimmed();
                if (linia.startsWith("estimul ")) {
                    e = static_cast<double>(t.nsecsElapsed()) / 1e6;
                    memoria_kb += linia.mid(8).toDouble();
                }
            }
        }
        p.waitForFinished(10000);
        if (e < 0) {
            state.SkipWithError("the program did not reach its first stimulus");
            break;
        }
        state.SetIterationTime(e / 1000);
        estimul_ms += e;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["primer_estimul_ms"] = n > 0 ? estimul_ms / n : 0;
    state.counters["memoria_maxima_MB"] = n > 0 ? memoria_kb / n / 1024 : 0;
}
BENCHMARK(BM_ArrencadaAmbISenseModul)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

bool semblant(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24;
}

// Waits, as the program waits during a film (an event loop, nothing else on its thread), until the screen's
// middle pixel shows the colour. A whole screen grabbed every few milliseconds, with sleeps between, would keep
// the thread that the web engine shares with the program from its work and measure the waiting itself.
bool es_veu(QColor color, int ms)
{
    QScreen* pantalla = QGuiApplication::primaryScreen();
    const QPoint mig(pantalla->size().width() / 2, pantalla->size().height() / 2);
    QEventLoop bucle;
    QTimer pas;
    bool vist = false;
    QObject::connect(&pas, &QTimer::timeout, &bucle, [&] {
        const QImage im = pantalla->grabWindow(0, mig.x(), mig.y(), 1, 1).toImage();
        if (!im.isNull() && semblant(im.pixelColor(0, 0), color)) {
            vist = true;
            bucle.quit();
        }
    });
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    pas.start(5);
    bucle.exec();
    return vist;
}

// From flash_obrir to the screen's middle showing the film's own colour. range(0): 1 the window prepared ahead
// (flash_preparar with the run's first film loaded ahead, then ready) and kept from film to film; 0 a new window
// and view for each film. The run's first film is also given apart (primer_ms), as are the others' mean
// (resta_ms): the first one pays for what the preparation left undone.
void BM_FilmFinsAlPrimerFotograma(benchmark::State& state)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        state.SkipWithError("needs an X display (run it under xvfb-run)");
        return;
    }
    QTemporaryDir dir;
    const QSize mida = QGuiApplication::primaryScreen()->size();
    const QColor colors[] = {QColor(32, 96, 192), QColor(16, 160, 64), QColor(200, 40, 120)};
    for (int i = 0; i < 3; ++i) {
        QFile swf(dir.filePath(QStringLiteral("f%1.swf").arg(i)));
        if (!swf.open(QIODevice::WriteOnly) || swf.write(prova::swf_fons(mida.width(), mida.height(), colors[i])) <= 0) {
            state.SkipWithError("the film could not be written");
            return;
        }
    }
    const bool preparada = state.range(0) == 1;
    programes::ProgramesGravats p;
    ReproductorWeb web(carpeta_bin());
    std::unique_ptr<PresentacionsLinux> pr;
    auto noves = [&] { pr = std::make_unique<PresentacionsLinux>(p, "", dir.filePath(QStringLiteral("perfil")), &web); };
    noves();
    if (preparada) {
        pr->flash_preparar(dir.filePath(QStringLiteral("f0.swf")).toStdString());
        if (!QTest::qWaitFor([&] { return pr->flash_preparada(); }, 60000)) {
            state.SkipWithError("the film view never got ready");
            return;
        }
    }
    int i = 0;
    double maxim_ms = 0;
    double primer_ms = 0;
    double resta_ms = 0;
    for (auto _ : state) {
        const int k = i++ % 3;
        QElapsedTimer t;
        t.start();
        pr->flash_obrir(dir.filePath(QStringLiteral("f%1.swf").arg(k)).toStdString());
        const bool vist = es_veu(colors[k], 30000);
        const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
        if (!vist) {
            state.SkipWithError("the film never showed");
            break;
        }
        state.SetIterationTime(ms / 1000);
        maxim_ms = std::max(maxim_ms, ms);
        (i == 1 ? primer_ms : resta_ms) += ms;
        state.PauseTiming();
        pr->flash_tancar();
        if (!preparada) {
            pr.reset();
            noves();
        }
        QTest::qWait(300);
        state.ResumeTiming();
    }
    state.counters["maxim_ms"] = maxim_ms;
    state.counters["primer_ms"] = primer_ms;
    if (i > 1)
        state.counters["resta_ms"] = resta_ms / (i - 1);
}
BENCHMARK(BM_FilmFinsAlPrimerFotograma)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char** argv)
{
    // As root the web engine's sandbox refuses to start; the bench turns it off for itself.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
