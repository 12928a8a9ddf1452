// Flash films and what they cost the program's start.
// - The program's start on the demo (a real process, up to its first stimulus) and its peak memory, offscreen and
//   on an X server of its own, with the film player module next to the program and without it (a copy of the
//   program in a folder of its own). QUIBOLET_BIN names another build's program (and film module) to compare with.
// - A run's films from their presentation to their first frame on the screen (an X display: run under xvfb-run),
//   the program driven from its Open menu and F5: the first film against the later ones, with the film player
//   made ready at the exercise's load against at F5 alone.
#include "bench/support/entorn_mesura.h"
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "platform/final.h"
#include "platform/mci.h"
#include "platform/punter.h"
#include "platform/registre.h"
#include "player/escenari.h"
#include "player/form1.h"
#include "player/presentacions.h"
#include "player/reproductor_web.h"
#include "support/caixes_enregistrades.h"
#include "support/cap_servei.h"
#include "support/dialegs_guionats.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/dispositius_fals.h"
#include "support/espera_carrega.h"
#include "support/finestra_exercici_gravada.h"
#include "support/programes_gravats.h"
#include "support/xvfb.h"
#include "web/swf_prova.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <array>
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
    QProcessEnvironment env = prova::entorn_mesura(carpeta.path());
    XvfbProva x;
    if (state.range(0) == 1) {
        if (!x.engegar()) {
            state.SkipWithError("Xvfb did not start");
            return;
        }
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), x.display());
    }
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

// A run's films as the pupil sees them, the program driven as a teacher drives it: a new program window (with its
// own Flash window and film view, the web engine's processes already running) opens an exercise of three films
// in a row from its Open menu, the teacher takes `pausa_ms` to press F5, and the run presents the films, nothing
// else waiting for the player. The screen's middle is read every few milliseconds. range(0): 0 the exercise read
// as the Open menu read it before (nothing made ready at the load: the film player starts at F5); 1 the program's
// Open menu (the film player made ready at the load).
// Counters: primer_ms, from a film's presentation (the presenter's first call to the film player for it) to its
// first pixel on the screen, for the run's first film; resta_ms, the same for the films after it; f5_ms, from F5 to
// the first film's first pixel; negre_ms, the first film's time black on the screen (its window shown, the film
// not yet).
constexpr int pausa_ms = 3000;

// The run's film player, with the moment each film's presentation begins: its first call after the film before
// was opened.
class PresentacionsMesurades : public Presentacions {
public:
    explicit PresentacionsMesurades(PresentacionsLinux& p) : p_(p) {}
    void pps_executa(const std::string& f) override { p_.pps_executa(f); }
    void pps_atura() override { p_.pps_atura(); }
    bool pps_mostrada() override { return p_.pps_mostrada(); }
    void flash_obrir(const std::string& e) override
    {
        marcar();
        // The next call is the next film's.
        presentant_ = false;
        p_.flash_obrir(e);
    }
    void flash_obrir_negra(const std::string& e) override
    {
        marcar();
        presentant_ = false;
        p_.flash_obrir_negra(e);
    }
    void flash_tancar() override { p_.flash_tancar(); }
    void flash_preparar(const std::string& f) override { p_.flash_preparar(f); }
    bool flash_llesta() override
    {
        marcar();
        return p_.flash_llesta();
    }
    bool flash_mostrat() override { return p_.flash_mostrat(); }

    QElapsedTimer rellotge;
    std::vector<double> presentacions_ms;

private:
    void marcar()
    {
        if (!presentant_)
            presentacions_ms.push_back(static_cast<double>(rellotge.nsecsElapsed()) / 1e6);
        presentant_ = true;
    }
    PresentacionsLinux& p_;
    bool presentant_ = false;
};

// Three items in order, each a film of its own colour for 2 s on the exercise's grey, with 1 s to answer.
std::string exercici_tres_films(const QTemporaryDir& dir, const QSize& mida, const QColor (&colors)[3])
{
    Model e;
    nou_exercici(e, prova::cap_finestra(), prova::cap_dispositiu());
    e.items.resize(4);
    e.sequencial = "1";
    const std::string sep(1, '\xBB');
    for (int i = 0; i < 3; ++i) {
        const QString nom = dir.filePath(QStringLiteral("f%1.swf").arg(i));
        QFile swf(nom);
        if (!swf.open(QIODevice::WriteOnly) || swf.write(prova::swf_fons(mida.width(), mida.height(), colors[i])) <= 0)
            return {};
        ItemExercici& it = e.items[static_cast<size_t>(i) + 1];
        it.estimuls = "1" + sep + nom.toStdString();
        it.durada_estimul = 2;
        it.temps_accio = 1;
        it.opcions_teclat[0] = 1;
    }
    e.color_fons = 0xC0C0C0;
    e.zones[0].dreta = mida.width();
    e.zones[0].baix = mida.height();
    const std::string fitxer = dir.filePath(QStringLiteral("films.qbl")).toStdString();
    return desar_qbl(e, prova::cap_finestra(), prova::cap_servei(), fitxer, carpeta_treball()) ? fitxer : std::string();
}

void BM_PrimerFilmDeLaPartida(benchmark::State& state)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        state.SkipWithError("needs an X display (run it under xvfb-run)");
        return;
    }
    QTemporaryDir dir;
    qputenv("QUIBOLET_CARPETA", dir.path().toUtf8());
    QScreen* pantalla = QGuiApplication::primaryScreen();
    const QSize mida = pantalla->size();
    const QColor colors[] = {QColor(32, 96, 192), QColor(16, 160, 64), QColor(200, 40, 120)};
    const std::string exercici = exercici_tres_films(dir, mida, colors);
    if (exercici.empty()) {
        state.SkipWithError("the exercise could not be written");
        return;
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
    double primer = 0, resta = 0, f5 = 0, negre = 0;
    int n = 0, n_resta = 0;
    for (auto _ : state) {
        PresentacionsLinux linux(p, "", dir.filePath(QStringLiteral("perfil")), &web);
        PresentacionsMesurades pr(linux);
        Model m;
        DispositiusFals dispositius;
        CaixesEnregistrades caixes;
        registre::RegistreFitxer registre{dir.filePath(QStringLiteral("quibolet.reg")).toStdString()};
        Punter punter;
        const std::unique_ptr<mci::Mci> capa_mci = mci::mci_programa();
        auto dialegs = std::make_shared<DialegsGuionats>();
        auto f = std::make_unique<Form1>(m, dispositius, caixes, registre, p, punter, *capa_mci, final_proces(), &pr);
        f->serveis().dialegs = dialegs;
        f->carregar("");
        // As after the program's first activation, whose start window the teacher closed to use the menus.
        f->estat().mode_inici = 1;
        f->show();
        if (programa) {
            dialegs->respostes_fitxer.push_back(exercici);
            f->menus().accio("mn_disc", 1)->trigger();
        } else {
            nou_exercici(m, prova::cap_finestra(), prova::cap_dispositiu());
            llegir_qbl(m, prova::cap_finestra(), prova::cap_dispositiu(), prova::cap_servei(), exercici);
        }
        if (m.fitxer_actual.empty()) {
            state.SkipWithError("the exercise did not open");
            return;
        }
        // The teacher's time from the open to F5.
        QTest::qWait(pausa_ms);
        pr.rellotge.start();
        std::array<double, 3> vist{-1, -1, -1};
        double mostrada = -1;
        bool aturada = false, acabada = false;
        QTimer pas;
        Form1* finestra = f.get();
        // Esc once the last film shows, or after a minute: the run stops, and its waits end.
        auto aturar = [&] {
            if (aturada)
                return;
            aturada = true;
            QMetaObject::invokeMethod(
                finestra,
                [finestra, &acabada] {
                    int esc = 27;
                    finestra->tecla_avall(esc, 0);
                    acabada = true;
                },
                Qt::QueuedConnection);
        };
        QObject::connect(&pas, &QTimer::timeout, [&] {
            const double ara = static_cast<double>(pr.rellotge.nsecsElapsed()) / 1e6;
            if (mostrada < 0 && linux.finestra_flash() && linux.finestra_flash()->isVisible())
                mostrada = ara;
            const QImage im = pantalla->grabWindow(0, mig.x(), mig.y(), 1, 1).toImage();
            for (size_t k = 0; k < 3; ++k)
                if (vist[k] < 0 && !im.isNull() && semblant(im.pixelColor(0, 0), colors[k]))
                    vist[k] = ara;
            if (vist[2] >= 0 || ara > 60000)
                aturar();
        });
        pas.start(5);
        // F5, as the key's menu entry takes it, from the event loop; the run's timers present its films from there
        // and this wait goes on once the run's waits have ended.
        QMetaObject::invokeMethod(f->menus().accio("mn_engegar"), &QAction::trigger, Qt::QueuedConnection);
        (void)QTest::qWaitFor([&] { return acabada; }, 120000);
        pas.stop();
        if (!acabada || vist[0] < 0 || vist[1] < 0 || vist[2] < 0 || pr.presentacions_ms.size() < 3) {
            const std::string per_que = "a film never showed (seen at " + std::to_string(vist[0]) + ", " +
                                        std::to_string(vist[1]) + ", " + std::to_string(vist[2]) + " ms; " +
                                        std::to_string(pr.presentacions_ms.size()) + " presented)";
            state.SkipWithError(per_que.c_str());
            return;
        }
        primer += vist[0] - pr.presentacions_ms[0];
        f5 += vist[0];
        negre += vist[0] - mostrada;
        for (size_t k = 1; k < 3; ++k) {
            resta += vist[k] - pr.presentacions_ms[k];
            ++n_resta;
        }
        state.SetIterationTime((vist[0] - pr.presentacions_ms[0]) / 1000);
        ++n;
        // The window goes with the iteration.
        f->hide();
        f.reset();
    }
    if (n == 0)
        return;
    state.counters["primer_ms"] = primer / n;
    state.counters["resta_ms"] = n_resta > 0 ? resta / n_resta : 0;
    state.counters["f5_ms"] = f5 / n;
    state.counters["negre_ms"] = negre / n;
    state.counters["carrega_1min"] = prova::carrega_per_nucli() * QThread::idealThreadCount();
}
BENCHMARK(BM_PrimerFilmDeLaPartida)->Arg(0)->Arg(1)->ArgName("obrir_prepara")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
