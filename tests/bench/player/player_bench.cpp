// The program's start on the demo exercise (a real process, offscreen) and the run start with many zones.
#include "core/fitxer_qbl.h"
#include "core/model.h"
#include "platform/caixes.h"
#include "player/form1.h"
#include "support/caixes_enregistrades.h"
#include "support/dispositius_fals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

QString programa() { return QStringLiteral(QUIBOLET_BIN_DIR "/quibolet"); }

// The main window in a program folder of its own, devices through the fakes, loaded with no exercise and playing
// nothing.
struct FinestraBuida {
    FinestraBuida()
    {
        qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", carpeta.path().toUtf8());
        f.carregar("");
        f.passos().reproduir_fitxer = [](const std::string&) {};
    }
    QTemporaryDir carpeta;
    Model m;
    ServeisDispositiusFals dispositius;
    CaixesEnregistrades caixes;
    Form1 f{m, dispositius, caixes};
};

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
    FinestraBuida b;
    Model& m = b.m;
    Form1& f = b.f;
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

// The first paint of the reaction picture: the label painting while it holds a picture of the reaction's size.
class PintatReaccio : public QObject {
public:
    PintatReaccio(QLabel* l, int amplada) : l_(l), amplada_(amplada) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && ns < 0 && l_->pixmap().width() == amplada_)
            ns = r.nsecsElapsed();
        return false;
    }
    QElapsedTimer r;
    qint64 ns = -1;

private:
    QLabel* l_;
    int amplada_;
};

// A pupil's key posted to the window on an exercise file named on the command line (an item answered right by
// any key, a stimulus picture, a good reaction picture) up to the reaction picture's first paint; the median.
void BM_TeclaAPrimeraImatgeDeReaccio(benchmark::State& state)
{
    QTemporaryDir carpeta;
    qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", carpeta.path().toUtf8());
    auto imatge = [&](const char* nom, int w, int h, QColor c) {
        QImage im(w, h, QImage::Format_RGB32);
        im.fill(c);
        im.save(carpeta.filePath(QString::fromLatin1(nom)));
        return carpeta.filePath(QString::fromLatin1(nom)).toStdString();
    };
    const std::string sep(1, '\xBB');
    Model e;
    nou_exercici(e);
    e.items.resize(2);
    ItemExercici& it = e.items[1];
    it.estimuls = "1" + sep + imatge("estimul.jpg", 200, 200, Qt::blue);
    it.durada_estimul = 0;
    it.temps_accio = 10000;
    it.opcions_teclat[0] = 1;
    it.reaccions_be = "1" + sep + imatge("be.jpg", 400, 300, Qt::green);
    it.temps_be = static_cast<float>(state.range(0)) / 1000;
    e.zones[0].dreta = 1024;
    e.zones[0].baix = 768;
    const std::string fitxer = carpeta.filePath(QStringLiteral("tecla.qbl")).toStdString();
    if (!desar_qbl(e, fitxer)) {
        state.SkipWithError("the exercise could not be written");
        return;
    }

    Model m;
    ServeisDispositiusFals dispositius;
    CaixesEnregistrades caixes;
    Form1 f(m, dispositius, caixes);
    f.passos().reproduir_fitxer = [](const std::string&) {};
    f.carregar(fitxer);
    f.mostrar_i_activar();
    QElapsedTimer espera;
    espera.start();
    while (m.execucio.item_actual != 1 && espera.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (m.execucio.item_actual != 1) {
        state.SkipWithError("the run did not present its stimulus");
        return;
    }
    PintatReaccio p(f.controls().Image2, 400);
    f.controls().Image2->installEventFilter(&p);
    std::vector<double> ms;
    for (auto _ : state) {
        const int be = f.torn().informe.n_be;
        p.ns = -1;
        QWidget* desti = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        p.r.start();
        QCoreApplication::postEvent(desti, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        QCoreApplication::postEvent(desti, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        while (p.ns < 0 && p.r.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (p.ns < 0) {
            state.SkipWithError(f.torn().informe.n_be == be ? "the key was not answered"
                                                             : "the reaction picture was never painted");
            break;
        }
        ms.push_back(static_cast<double>(p.ns) / 1e6);
        state.SetIterationTime(static_cast<double>(p.ns) / 1e9);
        // The next stimulus is presented before the next key.
        while (m.execucio.item_actual != 1 && p.r.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        state.counters["mediana_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
}
// Without a time limit, and with a limit (its remainder does not dispatch).
BENCHMARK(BM_TeclaAPrimeraImatgeDeReaccio)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_TeclaAPrimeraImatgeDeReaccio)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A flood of 1 000 pointer moves in free mode over a movement item, one every half millisecond as the platform
// delivers them: the cost of taking one, and the joystick timer's ticks meanwhile (every answer arms the timer;
// restarting its countdown would starve it).
void BM_InundacioDeMoviments(benchmark::State& state)
{
    FinestraBuida b;
    Model& m = b.m;
    Form1& f = b.f;
    f.passos().buscar_estimul = [] {};
    f.show();
    f.menus().mostrar_menus(false);
    m.items.assign(2, ItemExercici{});
    m.items[1].opcions_ratoli[0] = 1;
    m.items[1].temps_be = 0;
    m.execucio.item_actual = 0;
    f.estat().us_moure_ratoli = -1;
    QTimer* joystick = f.controls().t_joystick;
    joystick->setInterval(10);
    joystick->start();
    int tics = 0;
    QObject::connect(joystick, &QTimer::timeout, [&] { ++tics; });
    QWidget* llenc = f.controls().llenc;
    double tics_per_s = 0, us_per_moviment = 0;
    int de_mes = 0;
    for (auto _ : state) {
        const int be = f.torn().informe.n_be;
        tics = 0;
        qint64 ocupat = 0;
        QElapsedTimer r;
        r.start();
        for (int i = 0; i < 1000; ++i) {
            const QPointF p(10 + i % 300, 10 + (i * 7) % 300);
            QMouseEvent e(QEvent::MouseMove, p, llenc->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QElapsedTimer u;
            u.start();
            QApplication::sendEvent(llenc, &e);
            ocupat += u.nsecsElapsed();
            while (r.nsecsElapsed() < (i + 1) * 500000LL)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        if (f.torn().informe.n_be < be + 1000) {
            state.SkipWithError("the moves were not all taken as answers");
            break;
        }
        // The pointer parked at the window's centre after an answer moves it once more: bounded, no loop.
        de_mes = std::max(de_mes, f.torn().informe.n_be - be - 1000);
        tics_per_s += tics / (static_cast<double>(r.nsecsElapsed()) / 1e9);
        us_per_moviment += static_cast<double>(ocupat) / 1000 / 1000;
        state.SetIterationTime(static_cast<double>(ocupat) / 1e9);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["tics_joystick_per_s"] = n > 0 ? tics_per_s / n : 0;
    state.counters["us_per_moviment"] = n > 0 ? us_per_moviment / n : 0;
    state.counters["respostes_de_mes"] = de_mes;
}
BENCHMARK(BM_InundacioDeMoviments)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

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
