// Flash films and what they cost the program's start.
// - The program's start on the demo (a real process, up to its first stimulus) and its peak memory, offscreen and
//   on an X server of its own, with the film player module next to the program and without it (a copy of the
//   program in a folder of its own). QUIBOLET_BIN names another build's program (and film module) to compare with.
// - A run's films from their presentation to their first frame on the screen (an X display: run under xvfb-run),
//   the run's first film presented right after the run's start prepared it: the program's presentation against
//   the plain steps.
#include "player/escenari.h"
#include "player/presentacions.h"
#include "player/reproductor_web.h"
#include "support/programes_gravats.h"
#include "support/xvfb.h"
#include "web/swf_prova.h"

#include <QApplication>
#include <QElapsedTimer>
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

// Films presented as a run presents them: the run's start prepares the Flash window with its first film loaded
// ahead, and the first stimulus, that film, is presented right after (nothing waits for the player in between),
// then two more films. range(0): 1 the program's presentation (obrir_film: the window comes up once the player can
// show the film, and the item's times start at its first frame); 0 the plain steps (flash_obrir at once, the
// item's times started then). Each iteration is a run start with a new window and view.
// Counters, for the run's first film: negre_ms, from the Flash window on the screen to the film's own colour at
// the screen's middle (what the pupil sees black); fins_al_film_ms, from the presentation asked for to that
// colour; temps_abans_ms, the part of the item's time gone before the film showed (its answer time counts from
// where the program starts it); no_vist_5s, films whose first frame came after 5 s of their item's time (the
// demo's answer time: the next item's film would have come over them unseen). resta_negre_ms: the same as
// negre_ms for the films after the first.
void BM_PrimerFilmDeLaPartida(benchmark::State& state)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        state.SkipWithError("needs an X display (run it under xvfb-run)");
        return;
    }
    QTemporaryDir dir;
    QScreen* pantalla = QGuiApplication::primaryScreen();
    const QSize mida = pantalla->size();
    const QColor colors[] = {QColor(32, 96, 192), QColor(16, 160, 64), QColor(200, 40, 120)};
    for (int i = 0; i < 3; ++i) {
        QFile swf(dir.filePath(QStringLiteral("f%1.swf").arg(i)));
        if (!swf.open(QIODevice::WriteOnly) || swf.write(prova::swf_fons(mida.width(), mida.height(), colors[i])) <= 0) {
            state.SkipWithError("the film could not be written");
            return;
        }
    }
    const bool programa = state.range(0) == 1;
    programes::ProgramesGravats p;
    ReproductorWeb web(carpeta_bin());
    // The web engine's own processes start once per program: started here before either variant, so that neither
    // carries that start alone (the process test sees the program's first run whole).
    static bool motor_engegat = false;
    if (!motor_engegat) {
        PresentacionsLinux pr(p, "", dir.filePath(QStringLiteral("perfil")), &web);
        pr.flash_preparar({});
        motor_engegat = QTest::qWaitFor([&] { return pr.flash_preparada(); }, 60000);
    }
    const QPoint mig(mida.width() / 2, mida.height() / 2);
    double negre = 0, fins_al_film = 0, abans = 0, resta = 0, no_vist = 0;
    int n = 0, films_resta = 0;
    for (auto _ : state) {
        PresentacionsLinux pr(p, "", dir.filePath(QStringLiteral("perfil")), &web);
        pr.flash_preparar(dir.filePath(QStringLiteral("f0.swf")).toStdString());
        for (int k = 0; k < 3; ++k) {
            const std::string film = dir.filePath(QStringLiteral("f%1.swf").arg(k)).toStdString();
            // Watched every few milliseconds while the presentation runs: when the window comes up, and when the
            // film's colour reaches the screen.
            QElapsedTimer t;
            t.start();
            double mostrada = -1, vist = -1;
            QTimer pas;
            QObject::connect(&pas, &QTimer::timeout, [&] {
                const double ara = static_cast<double>(t.nsecsElapsed()) / 1e6;
                if (mostrada < 0 && pr.finestra_flash() && pr.finestra_flash()->isVisible())
                    mostrada = ara;
                if (vist < 0 && mostrada >= 0) {
                    const QImage im = pantalla->grabWindow(0, mig.x(), mig.y(), 1, 1).toImage();
                    if (!im.isNull() && semblant(im.pixelColor(0, 0), colors[k]))
                        vist = ara;
                }
            });
            pas.start(5);
            if (programa)
                obrir_film(pr, film);
            else
                pr.flash_obrir(film);
            // The item's time starts here, as the stimulus presenter starts it.
            const double temps_item = static_cast<double>(t.nsecsElapsed()) / 1e6;
            (void)QTest::qWaitFor([&] { return vist >= 0; }, 30000);
            pas.stop();
            if (vist < 0 || mostrada < 0) {
                state.SkipWithError("the film never showed");
                return;
            }
            if (vist - temps_item > 5000)
                ++no_vist;
            if (k == 0) {
                negre += vist - mostrada;
                fins_al_film += vist;
                abans += std::max(0.0, vist - temps_item);
                state.SetIterationTime((vist - mostrada) / 1000);
            } else {
                resta += vist - mostrada;
                ++films_resta;
            }
            pr.flash_tancar();
            // The next film is timed from a screen without this one's window.
            (void)QTest::qWaitFor([&] { return !pr.finestra_flash() || !pr.finestra_flash()->isVisible(); }, 30000);
        }
        ++n;
    }
    if (n == 0)
        return;
    state.counters["negre_ms"] = negre / n;
    state.counters["fins_al_film_ms"] = fins_al_film / n;
    state.counters["temps_abans_ms"] = abans / n;
    state.counters["no_vist_5s"] = no_vist;
    state.counters["resta_negre_ms"] = films_resta > 0 ? resta / films_resta : 0;
}
BENCHMARK(BM_PrimerFilmDeLaPartida)->Arg(0)->Arg(1)->ArgName("programa")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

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
