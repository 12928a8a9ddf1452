// The sound engine's costs and accuracy. Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// for medians. Words are fed through a hand-driven input (the engine's own data path, without a device), except
// for the idle-listening figure, which uses the real audio input when a sound server answers (the test rig).
// Accuracy figures are counters: they are reported, not checked.
#include "engine/motor_prova.h"
#include "engine/espectre_pla.h"
#include "engine/paraules_prova.h"

#include "engine/espectre.h"
#include "engine/fitxer_patrons.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <random>

using namespace sorvin;
using Rellotge = std::chrono::steady_clock;

namespace {

// A wave input driven by the benchmark: it opens and starts, and the bytes come from rebre_bytes calls.
class EntradaManual : public EntradaOna {
public:
    bool obrir() override { return true; }
    bool engegar() override { return true; }
    void tancar() override {}
};

// The host window: records each MissatgeDelMotor with the moment it arrived.
class Amfitrio : public QObject {
public:
    QWidget finestra;
    std::vector<int32_t> paraules;
    bool acabat = false;
    int nivells = 0;
    Rellotge::time_point arribada;
    Amfitrio()
    {
        finestra.installEventFilter(this);
        (void)finestra.winId();
    }
    quintptr id() const { return quintptr(finestra.winId()); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != TipusMissatgeDelMotor)
            return QObject::eventFilter(o, e);
        const auto* m = static_cast<MissatgeDelMotorEvent*>(e);
        if (m->wParam > 0) {
            arribada = Rellotge::now();
            paraules.push_back(m->wParam);
        } else if (m->wParam == kInformeDeNivell) {
            ++nivells;
        } else if (m->wParam == kEntrenamentAcabat) {
            acabat = true;
        }
        return true;
    }
};

prova::UiRegistre g_ui;

Motor* motor_manual()
{
    sorvin::establir_ui(&g_ui);
    establir_fabrica_entrada([] { return std::make_unique<EntradaManual>(); });
    Motor* m = prova::motor_sense_splash();
    m->PararReconeixement();
    return m;
}

// An engine of its own on the real audio input. An engine makes its input at its first listening and keeps it
// for every later one: the engine the hand-driven benchmarks listened with goes on hearing their input.
Motor* motor_real()
{
    sorvin::establir_ui(&g_ui);
    establir_fabrica_entrada([] { return crear_entrada_qt(); });
    static Motor* m = new Motor(0);
    m->PararReconeixement();
    return m;
}

std::string noms(int n)
{
    std::string r;
    for (int k = 1; k <= n; ++k)
        r += (k > 1 ? "," : "") + std::string("p") + std::to_string(k);
    return r;
}

// A synthetic word: a few harmonics whose pitch and mix depend on k, with a little noise.
std::vector<uint8_t> paraula_sintetica(int k, size_t mostres, unsigned llavor = 1)
{
    std::mt19937 g(llavor + unsigned(k));
    std::uniform_int_distribution<int> soroll(-3, 3);
    std::vector<uint8_t> r(mostres);
    const double f0 = 120.0 + 37.0 * k;
    for (size_t i = 0; i < mostres; ++i) {
        const double t = double(i) / kFreqMostreig;
        const double v = 60 * std::sin(2 * M_PI * f0 * t) + 30 * std::sin(2 * M_PI * f0 * (2 + k % 3) * t);
        r[i] = uint8_t(std::clamp(int(std::lrint(128 + v)) + soroll(g), 0, 255));
    }
    return r;
}

// Recognition data set up as the host's sound start leaves it, with `paraules` words trained from synthetic
// samples and F frames.
void preparar_dades(DadesReconeixement& d, int paraules, int frames)
{
    IniciarDades(d);
    d.Configuracio.IncremetBufferFFTConstant = true;
    d.Configuracio.DetectemNomesSons = true;
    d.Configuracio.NumeroDeBuffersDeFFT = frames;
    d.Configuracio.NumeroDeBuffersDeEntrada = frames + 1;
    d.NumeroDeParaules = paraules;
    const int l = frames * d.Configuracio.TamanyBufferFFT;
    for (int k = 0; k <= paraules; ++k) {
        const auto w = paraula_sintetica(k == 0 ? 3 : k, size_t(l) + 1, k == 0 ? 99u : 1u);
        for (int i = 0; i <= l; ++i)
            d.Ona[size_t(k)][size_t(i)] = int32_t(w[size_t(i)]) - 127;
        d.LongitudParaula[size_t(k)] = l;
        d.ParaulaActiva[size_t(k)] = true;
        if (k > 0)
            CalcularPatro(d, k, d.Ona[size_t(k)], l);
    }
    d.Entrenat = true;
}

// Features of one utterance and its matching against every word.
void BM_PatroIDecisio(benchmark::State& state)
{
    const int frames = int(state.range(0)), paraules = int(state.range(1));
    auto d = std::make_unique<DadesReconeixement>();
    preparar_dades(*d, paraules, frames);
    for (auto _ : state) {
        CalcularPatro(*d, 0, d->Ona[0], d->LongitudParaula[0]);
        benchmark::DoNotOptimize(DecidirParaula(*d));
    }
}
BENCHMARK(BM_PatroIDecisio)->ArgNames({"frames", "words"})->Args({2, 7})->Args({2, 32})->Args({10, 32})
    ->Unit(benchmark::kMicrosecond);

// One frame's spectrum through the engine's feature chain (the default chain: ear weighting, two moving averages
// of 30 bins over 512), beside the plain computation of the same steps, which gives the same bits. Arg 1 feeds a
// frame of huge dynamic range, whose moving-average sums could round, so the engine sums each window afresh.
template <bool kPla>
void espectre_de_trama(benchmark::State& state)
{
    auto d = std::make_unique<DadesReconeixement>();
    preparar_dades(*d, 1, 2);
    std::vector<float> trama(1024);
    std::mt19937 g(5);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (size_t j = 0; j < trama.size(); ++j)
        trama[j] = state.range(0) == 0 ? float(d->Ona[1][j]) : u(g) * std::ldexp(1.0f, int(j % 60) - 30);
    for (auto _ : state) {
        std::copy(trama.begin(), trama.end(), d->BufferReal.begin());
        if constexpr (kPla)
            prova::espectre_pla(*d);
        else
            CalcularEspectre(*d);
        benchmark::DoNotOptimize(d->BufferEspectre.data());
    }
}
void BM_EspectreDeTrama(benchmark::State& state) { espectre_de_trama<false>(state); }
void BM_EspectreDeTramaPla(benchmark::State& state) { espectre_de_trama<true>(state); }
BENCHMARK(BM_EspectreDeTrama)->ArgNames({"wide"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EspectreDeTramaPla)->ArgNames({"wide"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// From the moment the buffer that completes an utterance is handed to the engine to the host's event.
void BM_LatenciaDeReconeixement(benchmark::State& state)
{
    const int decimes = int(state.range(0)), paraules = int(state.range(1));
    Amfitrio host;
    Motor* m = motor_manual();
    if (m->IniciarUnitReconeixementDeSons(host.id(), paraules, noms(paraules), false) != 0) {
        state.SkipWithError("start failed");
        return;
    }
    m->AssignarNumeroDeDecimesDeSegonDereconeixement(decimes);
    DadesReconeixement& d = m->dades();
    preparar_dades(d, paraules, d.Configuracio.NumeroDeBuffersDeFFT);
    d.Configuracio.NumeroDeBuffersDeEntrada = decimes + 1;
    if (m->IniciarReconeixement() != 0) {
        state.SkipWithError("recognition did not start");
        return;
    }
    const size_t t = size_t(d.Configuracio.TamanyBufferEntrada);
    const int buffers = d.Configuracio.NumeroDeBuffersDeEntrada;
    const std::vector<uint8_t> quiet(t, 128);
    const std::vector<uint8_t> word = paraula_sintetica(5, t * size_t(buffers));
    for (auto _ : state) {
        m->rebre_bytes(quiet.data(), t); // arms
        for (int b = 0; b + 1 < buffers; ++b)
            m->rebre_bytes(word.data() + size_t(b) * t, t);
        const size_t abans = host.paraules.size();
        const auto inici = Rellotge::now();
        m->rebre_bytes(word.data() + size_t(buffers - 1) * t, t);
        if (host.paraules.size() != abans + 1) {
            state.SkipWithError("no word reported");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(host.arribada - inici).count());
    }
    m->PararReconeixement();
}
BENCHMARK(BM_LatenciaDeReconeixement)->ArgNames({"tenths", "words"})->Args({2, 7})->Args({10, 32})
    ->UseManualTime()->Unit(benchmark::kMicrosecond);

// Handling of one quiet buffer while listening (level, report, arming): idle listening costs this about
// 10.8 times a second.
void BM_BufferEnSilenci(benchmark::State& state)
{
    Amfitrio host;
    Motor* m = motor_manual();
    m->IniciarUnitReconeixementDeSons(host.id(), 7, noms(7), false);
    m->AssignarNumeroDeDecimesDeSegonDereconeixement(2);
    preparar_dades(m->dades(), 7, 2);
    m->IniciarReconeixement();
    const std::vector<uint8_t> quiet(size_t(m->dades().Configuracio.TamanyBufferEntrada), 128);
    for (auto _ : state)
        m->rebre_bytes(quiet.data(), quiet.size());
    m->PararReconeixement();
    state.counters["cpu_share_at_10.8_per_s_%"] = benchmark::Counter(
        10.77 * 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BufferEnSilenci)->Unit(benchmark::kMicrosecond);

double cpu_segons()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Listening through the real audio input for a few seconds with nothing said: the process's CPU time as a share
// of the wall time (one core = 100 %). Skipped when no sound server answers.
void BM_EscoltaEnRepos(benchmark::State& state)
{
    Amfitrio host;
    Motor* m = motor_real();
    m->IniciarUnitReconeixementDeSons(host.id(), 7, noms(7), false);
    m->AssignarNumeroDeDecimesDeSegonDereconeixement(2);
    preparar_dades(m->dades(), 7, 2);
    g_ui.textos.clear();
    const bool engegat = m->IniciarReconeixement() == 0 && g_ui.textos.empty();
    if (!engegat) {
        m->PararReconeixement();
        state.SkipWithError("no sound input (start the test rig: source scripts/sound-rig.sh)");
        return;
    }
    for (auto _ : state) {
        host.nivells = 0;
        QElapsedTimer rellotge;
        rellotge.start();
        const double cpu0 = cpu_segons();
        QEventLoop bucle;
        QTimer::singleShot(3000, &bucle, &QEventLoop::quit);
        bucle.exec();
        const double cpu = cpu_segons() - cpu0;
        // A stream that delivered nothing measured an engine with nothing to do: no figure then.
        if (host.nivells == 0) {
            state.SkipWithError("the audio input delivered nothing (no level reached the engine)");
            break;
        }
        state.counters["cpu_%"] = 100.0 * cpu / (double(rellotge.elapsed()) / 1000.0);
        state.counters["levels_per_s"] = host.nivells / (double(rellotge.elapsed()) / 1000.0);
        state.SetIterationTime(double(rellotge.elapsed()) / 1000.0);
    }
    m->PararReconeixement();
}
BENCHMARK(BM_EscoltaEnRepos)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Save and load of a full 32-word set under the sound settings: the bytes written to disk and read back with
// the patterns recomputed (the work of opening; the engine's own open adds its designed 500 ms pause).
void BM_Guardar32(benchmark::State& state)
{
    auto d = std::make_unique<DadesReconeixement>();
    preparar_dades(*d, 32, 2);
    QTemporaryDir dir;
    const QString cami = dir.filePath(QStringLiteral("set.SvrSR02"));
    for (auto _ : state) {
        QFile f(cami);
        f.open(QIODevice::WriteOnly);
        f.write(escriure_patrons(*d, 20));
        f.close();
    }
}
BENCHMARK(BM_Guardar32)->Unit(benchmark::kMicrosecond);

void BM_Obrir32(benchmark::State& state)
{
    auto d = std::make_unique<DadesReconeixement>();
    preparar_dades(*d, 32, 2);
    QTemporaryDir dir;
    const QString cami = dir.filePath(QStringLiteral("set.SvrSR02"));
    {
        QFile f(cami);
        f.open(QIODevice::WriteOnly);
        f.write(escriure_patrons(*d, 20));
    }
    for (auto _ : state) {
        QFile f(cami);
        f.open(QIODevice::ReadOnly);
        const auto s = llegir_patrons(f.readAll(), 1024);
        if (!s) {
            state.SkipWithError("set did not read");
            break;
        }
        d->Configuracio = s->configuracio;
        for (int k = 1; k <= 32; ++k) {
            const auto& w = s->mostres[size_t(k - 1)];
            std::copy(w.begin(), w.end(), d->Ona[size_t(k)].begin());
            std::fill(d->Ona[size_t(k)].begin() + std::ptrdiff_t(w.size()), d->Ona[size_t(k)].end(), 0);
            CalcularPatro(*d, k, d->Ona[size_t(k)], s->longituds[size_t(k - 1)]);
        }
    }
}
BENCHMARK(BM_Obrir32)->Unit(benchmark::kMicrosecond);

// The engine's own save and open of a 32-word set, as the host calls them (open includes the designed pause).
void BM_GuardarIObrir32PerLMotor(benchmark::State& state)
{
    Amfitrio host;
    Motor* m = motor_manual();
    m->IniciarUnitReconeixementDeSons(host.id(), 32, noms(32), false);
    preparar_dades(m->dades(), 32, 2);
    QTemporaryDir dir;
    const std::string cami = dir.filePath(QStringLiteral("set.SvrSR02")).toStdString();
    g_ui.resposta_dialeg = cami;
    for (auto _ : state) {
        const auto a = Rellotge::now();
        m->GuardarFitxerReconeixementDeParaules();
        const auto b = Rellotge::now();
        const bool obert = m->ObrirFitxerReconeixementDeParaules(cami);
        const auto c = Rellotge::now();
        if (!obert) {
            state.SkipWithError("set did not open");
            break;
        }
        state.counters["save_ms"] = std::chrono::duration<double, std::milli>(b - a).count();
        state.counters["open_ms"] = std::chrono::duration<double, std::milli>(c - b).count();
    }
    g_ui.resposta_dialeg.reset();
}
BENCHMARK(BM_GuardarIObrir32PerLMotor)->Iterations(1)->Unit(benchmark::kMillisecond);

// Feeds one utterance buffer by buffer until the engine reports something or the stream ends.
void dir(Motor* m, const std::vector<uint8_t>& flux, const std::function<bool()>& prou)
{
    const size_t t = size_t(m->dades().Configuracio.TamanyBufferEntrada);
    for (size_t i = 0; i + t <= flux.size() && !prou(); i += t)
        m->rebre_bytes(flux.data() + i, t);
}

// Accuracy on espeak-ng words with the host's settings: trained once on voice "ca" (speed 140, pitch 50), then
// recognised on the same renderings, on the same voice at other speeds and pitches with and without noise, and
// on other voices. Counters are percentages; `errors` lists the confusions (said -> heard).
void BM_Precisio(benchmark::State& state)
{
    if (!prova::eines_de_veu()) {
        state.SkipWithError("espeak-ng or sox missing");
        return;
    }
    const QStringList paraules = {QStringLiteral("a"),  QStringLiteral("e"),  QStringLiteral("i"), QStringLiteral("o"),
                                  QStringLiteral("u"),  QStringLiteral("pa"), QStringLiteral("ma")};
    const int n = int(paraules.size());
    for (auto _ : state) {
        Amfitrio host;
        Motor* m = motor_manual();
        m->IniciarUnitReconeixementDeSons(host.id(), n, "a,e,i,o,u,pa,ma", false);
        m->AssignarNumeroDeDecimesDeSegonDereconeixement(2);
        std::vector<std::vector<uint8_t>> entrenament;
        for (const QString& p : paraules)
            entrenament.push_back(prova::paraula(p));
        m->IniciarEntrenament();
        for (int k = 0; k < n && !host.acabat; ++k)
            for (int intent = 0; intent < 3 && m->dades().ParaulaEnCurs == k + 1 && !host.acabat; ++intent)
                dir(m, prova::enunciat(entrenament[size_t(k)]),
                    [&] { return m->dades().ParaulaEnCurs != k + 1 || host.acabat; });
        if (!host.acabat) {
            state.SkipWithError("training did not finish");
            return;
        }
        m->IniciarReconeixement();
        std::map<std::string, std::pair<int, int>> per_grup; // name -> right, trials
        std::map<std::pair<int, int>, int> confusions;
        const auto provar = [&](const std::vector<std::string>& grups, int k, const std::vector<uint8_t>& w) {
            const size_t abans = host.paraules.size();
            dir(m, prova::enunciat(w), [&] { return host.paraules.size() > abans; });
            const int oida = host.paraules.size() > abans ? host.paraules.back() : 0;
            for (const std::string& grup : grups) {
                auto& [be, total] = per_grup[grup];
                be += oida == k + 1;
                ++total;
            }
            if (oida != k + 1)
                ++confusions[{k + 1, oida}];
        };
        for (int k = 0; k < n; ++k)
            provar({"identical"}, k, entrenament[size_t(k)]);
        const prova::Veu mateixa[] = {{QStringLiteral("ca"), 130, 50}, {QStringLiteral("ca"), 150, 50},
                                      {QStringLiteral("ca"), 140, 45}, {QStringLiteral("ca"), 140, 55}};
        for (const auto& v : mateixa)
            for (int k = 0; k < n; ++k) {
                const auto w = prova::paraula(paraules[k], v);
                for (int soroll : {0, 2, 5})
                    provar({"same_voice"}, k, prova::amb_soroll(w, soroll, unsigned(k)));
            }
        for (const char* veu : {"ca+m3", "ca+f2", "ca+f3", "es"})
            for (int velocitat : {110, 175})
                for (int to : {35, 70})
                    for (int k = 0; k < n; ++k) {
                        const auto w = prova::paraula(paraules[k], {QString::fromLatin1(veu), velocitat, to});
                        for (int soroll : {0, 3})
                            provar({"cross_voice", std::string("voice_") + veu}, k,
                                   prova::amb_soroll(w, soroll, unsigned(k)));
                    }
        m->PararReconeixement();
        for (const auto& [grup, r] : per_grup) {
            state.counters[grup + "_%"] = 100.0 * r.first / r.second;
            state.counters[grup + "_trials"] = r.second;
        }
        std::string llista;
        for (const auto& [par, vegades] : confusions)
            llista += " " + paraules[par.first - 1].toStdString() + "->" +
                      (par.second > 0 ? paraules[par.second - 1].toStdString() : std::string("none")) + "x" +
                      std::to_string(vegades);
        state.SetLabel("errors:" + llista);
    }
}
BENCHMARK(BM_Precisio)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
