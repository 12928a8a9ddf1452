// The program's start on the demo exercise (a real process, offscreen) and the run start with many zones.
#include "bench/support/entorn_mesura.h"
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "dialogs/text_zona.h"
#include "player/capa_zones.h"
#include "player/controls_form1.h"
#include "player/escenari.h"
#include "platform/caixes.h"
#include "platform/mci.h"
#include "platform/programes.h"
#include "platform/punter.h"
#include "platform/registre.h"
#include "player/demo.h"
#include "player/form1.h"
#include "platform/final.h"
#include "support/caixes_enregistrades.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/dispositius_fals.h"
#include "support/finestra_exercici_gravada.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

QString programa() { return QStringLiteral(QUIBOLET_BIN_DIR "/quibolet"); }

// The main window in a program folder of its own, devices through the fakes, loaded with no exercise (so it plays
// nothing).
struct FinestraBuida {
    // buida false: nothing loaded yet.
    explicit FinestraBuida(bool buida = true)
    {
        qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", carpeta.path().toUtf8());
        if (buida)
            f.carregar("");
    }
    QTemporaryDir carpeta;
    Model m;
    DispositiusFals dispositius;
    CaixesEnregistrades caixes;
    // The registry store of this program folder.
    registre::RegistreFitxer registre{carpeta.path().toStdString() + "/quibolet.reg"};
    const std::unique_ptr<programes::Programes> programes = programes::programes_sistema();
    Punter punter;
    const std::unique_ptr<mci::Mci> capa_mci = mci::mci_programa();
    Form1 f{m, dispositius, caixes, registre, *programes, punter, *capa_mci, final_proces()};
};

// Process start to the window shown and to the first stimulus asked for; the peak memory as a counter.
void BM_ArrencadaDemo(benchmark::State& state)
{
    QTemporaryDir carpeta;
    QProcess::execute(programa(), {QStringLiteral("--demo"), carpeta.filePath(QStringLiteral("demo"))});
    const QString demo = carpeta.filePath(QStringLiteral("demo/demo.qbl"));
    const QProcessEnvironment env = prova::entorn_mesura(carpeta.path());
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

// An exercise file in `carpeta` whose one item shows a picture and is answered right by any key, with a good
// reaction picture shown `temps_be` seconds, and `zones` zones in a grid over the design screen (1024 x 768):
// each with a text, the zones at the top, middle or foot in turn, and every hundredth with a picture of its own.
std::string exercici_amb_zones(const QTemporaryDir& carpeta, int zones, float temps_be)
{
    auto imatge = [&](const char* nom, int w, int h, QColor c) {
        QImage im(w, h, QImage::Format_RGB32);
        im.fill(c);
        im.save(carpeta.filePath(QString::fromLatin1(nom)));
        return carpeta.filePath(QString::fromLatin1(nom)).toStdString();
    };
    const std::string sep(1, '\xBB');
    Model e;
    nou_exercici(e, prova::cap_finestra(), prova::cap_dispositiu());
    e.items.resize(2);
    ItemExercici& it = e.items[1];
    it.estimuls = "1" + sep + imatge("estimul.jpg", 200, 200, Qt::blue);
    it.durada_estimul = 0;
    it.temps_accio = 10000;
    it.opcions_teclat[0] = 1;
    it.reaccions_be = "1" + sep + imatge("be.jpg", 400, 300, Qt::green);
    it.temps_be = temps_be;
    e.zones.assign(static_cast<size_t>(zones) + 1, Zona{});
    e.zones[0].dreta = 1024;
    e.zones[0].baix = 768;
    const std::string imatge_zona = imatge("zona.png", 16, 16, Qt::red);
    int columnes = 1;
    while (columnes * columnes * 3 < zones * 4)
        ++columnes;
    const int files = (zones + columnes - 1) / columnes;
    const int w = std::max(1, 1024 / columnes), h = std::max(1, 768 / std::max(1, files));
    const char* posicions[] = {"", "CENTRAT_", "PEU_"};
    for (int i = 1; i <= zones; ++i) {
        Zona& z = e.zones[static_cast<size_t>(i)];
        z.esquerra = (i - 1) % columnes * w;
        z.dalt = (i - 1) / columnes * h;
        z.dreta = z.esquerra + w;
        z.baix = z.dalt + h;
        z.text = posicions[i % 3] + std::to_string(i);
        if (i % 100 == 0)
            z.imatge = imatge_zona;
    }
    const std::string fitxer = carpeta.filePath(QStringLiteral("zones.qbl")).toStdString();
    return desar_qbl(e, prova::cap_finestra(), prova::cap_servei(), fitxer, carpeta_treball()) ? fitxer : std::string();
}

// The main window in a program folder of its own, devices through the fakes, on an exercise of exercici_amb_zones
// written into that folder.
struct FinestraEnJoc : FinestraBuida {
    FinestraEnJoc(int zones, float temps_be) : FinestraBuida(false)
    {
        fitxer = exercici_amb_zones(carpeta, zones, temps_be);
    }
    // Loads the exercise and shows the window; true once the run presents its item (waiting up to `ms`).
    bool engegar(int ms)
    {
        if (fitxer.empty() || !f.carregar(fitxer))
            return false;
        f.mostrar_i_activar();
        QElapsedTimer espera;
        espera.start();
        while (f.torn().execucio.item_actual != 1 && espera.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return f.torn().execucio.item_actual == 1;
    }
    std::string fitxer;
};

// The real program (offscreen) on an exercise with 500, 4 000 and 32 767 zones: process start to the first
// stimulus asked for, the processor time of the 20 s after it (the stimulus presented, then nothing happening)
// and of their last 10 s alone, and the peak memory. Each must grow with the zones, not faster; the last 10 s
// should cost next to nothing.
void BM_ZonesEnUnProces(benchmark::State& state)
{
    const int zones = static_cast<int>(state.range(0));
    QTemporaryDir carpeta;
    const std::string fitxer = exercici_amb_zones(carpeta, zones, 0);
    if (fitxer.empty()) {
        state.SkipWithError("the exercise could not be written");
        return;
    }
    const QProcessEnvironment env = prova::entorn_mesura(carpeta.path(), 20);
    double estimul_ms = 0, inactiu_ms = 0, darrers_ms = 0, memoria_kb = 0;
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(programa(), {QString::fromStdString(fitxer)});
        double e = -1, i = -1, mig = 0;
        while (i < 0 && p.waitForReadyRead(60000)) {
            while (p.canReadLine()) {
                const QList<QByteArray> camps = p.readLine().trimmed().split(' ');
                if (camps.value(0) == "estimul")
                    e = static_cast<double>(t.nsecsElapsed()) / 1e6;
                else if (camps.value(0) == "mig")
                    mig = camps.value(1).toDouble();
                else if (camps.value(0) == "inactiu") {
                    i = camps.value(1).toDouble();
                    memoria_kb = camps.value(2).toDouble();
                }
            }
        }
        p.waitForFinished(10000);
        if (e < 0 || i < 0) {
            const std::string com = p.exitStatus() == QProcess::CrashExit ? "crashed" : "ended";
            const std::string error = e < 0 ? "the program " + com + " before its first stimulus"
                                            : "the program " + com + " within 20 s of its first stimulus (at " +
                                                  std::to_string(static_cast<int>(e)) + " ms)";
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(e / 1000);
        estimul_ms += e;
        inactiu_ms += i;
        darrers_ms += i - mig;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["zones"] = zones;
    state.counters["primer_estimul_ms"] = n > 0 ? estimul_ms / n : 0;
    state.counters["cpu_20s_ms"] = n > 0 ? inactiu_ms / n : 0;
    state.counters["cpu_darrers_10s_ms"] = n > 0 ? darrers_ms / n : 0;
    state.counters["memoria_maxima_MB"] = memoria_kb / 1024;
}
BENCHMARK(BM_ZonesEnUnProces)->Arg(500)->Arg(4000)->Arg(32767)->UseManualTime()->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// n zones over a design screen of 800 x 600, 240 places in turn, each with its text (its number, every third
// one centred when `centrats`).
void zones_en_reixa(Model& m, int n, bool centrats)
{
    m.zones.assign(static_cast<size_t>(n) + 1, Zona{});
    m.zones[0].dreta = 800;
    m.zones[0].baix = 600;
    for (int i = 1; i <= n; ++i) {
        Zona& z = m.zones[static_cast<size_t>(i)];
        z.esquerra = (i % 20) * 40;
        z.dalt = (i / 20 % 12) * 50;
        z.dreta = z.esquerra + 35;
        z.baix = z.dalt + 45;
        z.text = (centrats && i % 3 == 0 ? "CENTRAT_" : "_") + std::to_string(i);
    }
}

// The run start of an exercise with 500, 4 000 and 32 767 zones (the most the file can hold), every device
// through the fakes; no waits (no background sound, no instruction). The time must grow with the zones, not
// with their square. The run's stop is reported beside it (aturada_ms).
void BM_EngegarExercici(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    FinestraBuida b;
    Model& m = b.m;
    Form1& f = b.f;
    int estimuls = 0;
    QObject::connect(&f, &Form1::estimul_buscat, [&] { ++estimuls; });
    f.show();
    zones_en_reixa(m, n, false);
    m.items[1].nivell_so[0] = 1;
    m.items[1].opcions_webcam[1] = 1;
    b.dispositius.dispositius().versio_motor_sons = 89;
    m.us_escaneig = 1;
    m.us_rfid = 1;
    double aturada_ms = 0;
    for (auto _ : state) {
        f.execucio().engegar_exercici();
        state.PauseTiming();
        // The run's stop, timed apart; between two runs the program is back in its event loop.
        QElapsedTimer t;
        t.start();
        f.execucio().exercici_atura();
        aturada_ms += static_cast<double>(t.nsecsElapsed()) / 1e6;
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    if (estimuls == 0)
        state.SkipWithError("the run never asked for a stimulus");
    state.counters["zones"] = n;
    state.counters["aturada_ms"] = state.iterations() > 0 ? aturada_ms / static_cast<double>(state.iterations()) : 0;
}
BENCHMARK(BM_EngegarExercici)->Arg(500)->Arg(4000)->Arg(32767)->Iterations(3)->Unit(benchmark::kMillisecond);

// A label per zone, as a window with a label for each zone text has them.
class EtiquetesEnUnBucle : public EtiquetesZona {
public:
    QLabel* e_zona(int16_t n) override { return n >= 1 && n < static_cast<int>(e.size()) ? e[n] : nullptr; }
    std::vector<QLabel*> e{nullptr};
};

// The main window, shown, with a run started on 4 000 zones of zones_en_reixa (every third text centred).
struct PartidaDe4000Zones : FinestraBuida {
    PartidaDe4000Zones()
    {
        f.show();
        zones_en_reixa(m, 4000, true);
        f.execucio().engegar_exercici();
    }
};

// The screen preparation of a run with 4 000 zones (each with its text), as before every stimulus and every
// reaction: arg 0 as it repeats within a run, arg 1 after the exercise's font changed (every text placed
// anew); the window painted after it. Compared with BM_EtiquetesEnUnBucle: the same texts placed once.
void BM_PantallaPrepara4000Zones(benchmark::State& state)
{
    const bool lletra_nova = state.range(0) != 0;
    PartidaDe4000Zones b;
    Model& m = b.m;
    Form1& f = b.f;
    QCoreApplication::sendPostedEvents();
    f.repaint();
    int16_t mida = 10;
    for (auto _ : state) {
        if (lletra_nova) {
            state.PauseTiming();
            mida = static_cast<int16_t>(mida == 10 ? 11 : 10);
            m.lletra_exercici.mida = mida;
            state.ResumeTiming();
        }
        if (!f.escenari().pantalla().pantalla_prepara()) {
            state.SkipWithError("the screen preparation failed");
            break;
        }
        f.repaint();
    }
    const CapaTextosZona* textos = f.controls().textos_zona;
    if (!textos || textos->nombre() != 4000 || !textos->text(4000).visible || textos->text(4000).text.isEmpty())
        state.SkipWithError("the zones' texts were not placed");
    f.execucio().exercici_atura();
    state.counters["zones"] = 4000;
}
BENCHMARK(BM_PantallaPrepara4000Zones)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// The plain way: the 4 000 zone texts of BM_PantallaPrepara4000Zones placed once, each on a label of its own
// (made beforehand) by the same placement step, in a plain loop, and the window painted.
void BM_EtiquetesEnUnBucle4000Zones(benchmark::State& state)
{
    PartidaDe4000Zones b;
    Model& m = b.m;
    Form1& f = b.f;
    const auto zp = f.torn().execucio.zones_pantalla;
    f.execucio().exercici_atura();
    QWidget pla;
    pla.setFixedSize(f.controls().llenc->size());
    pla.show();
    EtiquetesEnUnBucle etiquetes;
    for (int i = 1; i <= 4000; ++i) {
        auto* e = new QLabel(&pla);
        e->setFont(f.controls().e_zona0->font());
        e->setPalette(f.controls().e_zona0->palette());
        e->setAlignment(f.controls().e_zona0->alignment());
        etiquetes.e.push_back(e);
    }
    if (zp.size() != 4001) {
        state.SkipWithError("the run did not lay out its zones");
        return;
    }
    double colocar_ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (int i = 1; i <= 4000; ++i)
            situar_text_zona(m, etiquetes, static_cast<int16_t>(i), zp[static_cast<size_t>(i)], f);
        colocar_ms += static_cast<double>(t.nsecsElapsed()) / 1e6;
        pla.repaint();
    }
    state.counters["zones"] = 4000;
    // The placing alone, without the painting of 4 000 labels.
    const auto n = std::max<benchmark::IterationCount>(1, state.iterations());
    state.counters["colocar_ms"] = colocar_ms / static_cast<double>(n);
}
BENCHMARK(BM_EtiquetesEnUnBucle4000Zones)->Unit(benchmark::kMillisecond)->Iterations(20);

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
    FinestraEnJoc j(0, static_cast<float>(state.range(0)) / 1000);
    if (!j.engegar(5000)) {
        state.SkipWithError("the run did not present its stimulus");
        return;
    }
    Form1& f = j.f;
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
        while (f.torn().execucio.item_actual != 1 && p.r.elapsed() < 5000)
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

// A pupil's key posted to the window on the exercise with 500, 4 000 and 32 767 zones (its reaction held no
// time): the key to the next stimulus asked for, with the screen prepared twice between (for the reaction and
// for the stimulus), and the window painted; the median. It must grow with the zones, not faster.
void BM_RespostaAmbZones(benchmark::State& state)
{
    const int zones = static_cast<int>(state.range(0));
    FinestraEnJoc j(zones, 0);
    int estimuls = 0;
    QObject::connect(&j.f, &Form1::estimul_buscat, [&] { ++estimuls; });
    if (!j.engegar(60000)) {
        state.SkipWithError("the run did not present its stimulus");
        return;
    }
    Form1& f = j.f;
    std::vector<double> ms;
    for (auto _ : state) {
        const int abans = estimuls, be = f.torn().informe.n_be;
        QWidget* desti = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        QElapsedTimer r;
        r.start();
        QCoreApplication::postEvent(desti, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        QCoreApplication::postEvent(desti, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        while ((estimuls == abans || f.torn().execucio.item_actual != 1) && r.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents();
        f.repaint();
        if (f.torn().informe.n_be == be || estimuls == abans) {
            state.SkipWithError("the key was not answered");
            break;
        }
        ms.push_back(static_cast<double>(r.nsecsElapsed()) / 1e6);
        state.SetIterationTime(static_cast<double>(r.nsecsElapsed()) / 1e9);
    }
    state.counters["zones"] = zones;
    if (!ms.empty()) {
        std::sort(ms.begin(), ms.end());
        state.counters["mediana_ms"] = ms[ms.size() / 2];
    }
}
BENCHMARK(BM_RespostaAmbZones)->Arg(500)->Arg(4000)->Arg(32767)->UseManualTime()->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// A flood of 1 000 pointer moves in free mode over a movement item, one every half millisecond as the platform
// delivers them: the cost of taking one, and the joystick timer's ticks meanwhile (every answer arms the timer;
// restarting its countdown would starve it).
void BM_InundacioDeMoviments(benchmark::State& state)
{
    FinestraBuida b;
    Model& m = b.m;
    Form1& f = b.f;
    f.show();
    f.menus().mostrar_menus(false);
    m.items.assign(2, ItemExercici{});
    m.items[1].opcions_ratoli[0] = 1;
    m.items[1].temps_be = 0;
    f.torn().execucio.item_actual = 0;
    f.estat().us_moure_ratoli = -1;
    QTimer* joystick = &f.partida().rellotges().t_joystick;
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

// Heap in use (the allocator's own count) and resident memory, in KB.
double heap_kb()
{
    const struct mallinfo2 mi = mallinfo2();
    return static_cast<double>(mi.uordblks + mi.hblkhd) / 1024;
}
double rss_kb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> camps = f.readAll().split(' ');
    return camps.size() > 1 ? camps[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024 : 0;
}

// A long run of the demo exercise with a key every 20 ms, its good reaction (a picture, a text and a sound) held
// 0.2 s: ten keys to a reaction, as a pupil pressing every 0.2 s meets the demo's two seconds. The memory each
// 1 000 keys adds once the run has settled (after its first 500 keys).
void BM_MemoriaEnUnaLlargaSessio(benchmark::State& state)
{
    const int tecles = static_cast<int>(state.range(0));
    QTemporaryDir carpeta;
    qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
    const std::string demo = carpeta.filePath(QStringLiteral("demo")).toStdString();
    if (!escriure_demo(demo).empty()) {
        state.SkipWithError("the demo could not be written");
        return;
    }
    {
        Model d;
        nou_exercici(d, prova::cap_finestra(), prova::cap_dispositiu());
        if (!llegir_qbl(d, prova::cap_finestra(), prova::cap_dispositiu(), prova::cap_servei(), demo + "/demo.qbl")) {
            state.SkipWithError("the demo could not be read");
            return;
        }
        for (int i = 1; i <= d.n_items(); ++i)
            d.items[static_cast<size_t>(i)].temps_be = 0.2f;
        if (!desar_qbl(d, prova::cap_finestra(), prova::cap_servei(), demo + "/demo.qbl", carpeta_treball())) {
            state.SkipWithError("the demo could not be written");
            return;
        }
    }
    Model m;
    DispositiusFals dispositius;
    CaixesEnregistrades caixes;
    const std::unique_ptr<registre::Registre> registre = registre::registre_programa();
    const std::unique_ptr<programes::Programes> programes = programes::programes_sistema();
    Punter punter;
    const std::unique_ptr<mci::Mci> capa_mci = mci::mci_programa();
    Form1 f(m, dispositius, caixes, *registre, *programes, punter, *capa_mci, final_proces());
    f.carregar(demo + "/demo.qbl");
    f.mostrar_i_activar();
    QElapsedTimer espera;
    espera.start();
    while (f.torn().execucio.item_actual == 0 && espera.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (f.torn().execucio.item_actual == 0) {
        state.SkipWithError("the run did not present its stimulus");
        return;
    }
    double heap_inici = 0, rss_inici = 0, heap_final = 0, rss_final = 0;
    int be_inici = 0, be_final = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (int k = 1; k <= tecles; ++k) {
            QWidget* desti = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
            QCoreApplication::postEvent(desti, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
            QCoreApplication::postEvent(desti, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
            while (t.elapsed() < k * 20LL)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (k == 500) {
                heap_inici = heap_kb();
                rss_inici = rss_kb();
                be_inici = f.torn().informe.n_be;
            }
        }
        heap_final = heap_kb();
        rss_final = rss_kb();
        be_final = f.torn().informe.n_be;
    }
    if (be_final - be_inici < (tecles - 500) / 20) {
        state.SkipWithError("the keys were not answered");
        return;
    }
    const double milers = (tecles - 500) / 1000.0;
    state.counters["heap_KB_per_1000_tecles"] = (heap_final - heap_inici) / milers;
    state.counters["rss_KB_per_1000_tecles"] = (rss_final - rss_inici) / milers;
    state.counters["encerts_per_1000_tecles"] = (be_final - be_inici) / milers;
    state.counters["heap_final_MB"] = heap_final / 1024;
}
BENCHMARK(BM_MemoriaEnUnaLlargaSessio)->Arg(3500)->Iterations(1)->Unit(benchmark::kSecond);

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
