// The run's peak memory with a picture stretched far beyond the screen, as a file's zone or size option may ask:
// the real program (offscreen), its peak from its own report.
#include "bench/support/entorn_mesura.h"
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/finestra_exercici_gravada.h"
#include "support/memoria_proces.h"
#include "text/cp1252.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// The bound on the run's peak memory, whatever zone or size option a file holds.
constexpr double kLimitMemoria_kb = 1024 * 1024;

struct Cas {
    const char* nom;
    // Zone 1's rectangle on the 1024 x 768 design screen; none for the stimulus with its size option.
    bool zona;
    int32_t esquerra, dalt, dreta, baix;
};

// The plain case first: the same picture in a zone of its own size.
const Cas casos[] = {
    {"zona de 200", true, 100, 100, 300, 300},
    {"zona de 65536", true, 0, 0, 65536, 65536},
    {"zona al limit", true, 300, 200, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
    {"zona de tot el rang", true, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
     std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()},
    {"estimul :P5000", false, 0, 0, 0, 0},
};

// An exercise in `carpeta` whose one item shows a picture of 200 x 200 (four quarters) as the case asks, its
// stimulus otherwise the same picture at its own size.
std::string exercici(const QTemporaryDir& carpeta, const Cas& c)
{
    QImage quadres(200, 200, QImage::Format_RGB32);
    QPainter p(&quadres);
    p.fillRect(0, 0, 100, 100, Qt::green);
    p.fillRect(100, 0, 100, 100, Qt::blue);
    p.fillRect(0, 100, 100, 100, Qt::yellow);
    p.fillRect(100, 100, 100, 100, Qt::magenta);
    p.end();
    const QString imatge = carpeta.filePath(QStringLiteral("quadres.bmp"));
    if (!quadres.save(imatge))
        return {};
    Model e;
    nou_exercici(e, prova::cap_finestra(), prova::cap_dispositiu());
    e.zones.assign(c.zona ? 2 : 1, Zona{});
    e.zones[0].dreta = 1024;
    e.zones[0].baix = 768;
    e.items.assign(2, ItemExercici{});
    ItemExercici& it = e.items[1];
    it.opcions_teclat[0] = 1;
    it.temps_accio = 30;
    it.estimuls = "1" + std::string(1, separador_element) + cp1252::de_qstring(imatge) + (c.zona ? "" : ":P5000");
    if (c.zona) {
        Zona& z = e.zones[1];
        z.esquerra = c.esquerra;
        z.dalt = c.dalt;
        z.dreta = c.dreta;
        z.baix = c.baix;
        z.imatge = cp1252::de_qstring(imatge);
    }
    const std::string fitxer = carpeta.filePath(QStringLiteral("gran.qbl")).toStdString();
    return desar_qbl(e, prova::cap_finestra(), prova::cap_servei(), fitxer, carpeta_treball()) ? fitxer : std::string();
}

// The program on each case until 2 s after its first stimulus was asked for (its screen painted by then): the
// run's peak memory from the program's own report, which must stay under 1 GB (the plain case shows the run's
// own). The peak is watched from outside too, and a run that passes the bound is ended at once, before it takes
// the machine's memory, and reported as an error.
void BM_ImatgeDesmesurada(benchmark::State& state)
{
    const Cas& c = casos[state.range(0)];
    state.SetLabel(c.nom);
    QTemporaryDir carpeta;
    const std::string fitxer = exercici(carpeta, c);
    if (fitxer.empty()) {
        state.SkipWithError("the exercise could not be written");
        return;
    }
    const QProcessEnvironment env = prova::entorn_mesura(carpeta.path(), 2);
    double memoria_kb = 0;
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral(QUIBOLET_BIN_DIR "/quibolet"), {QString::fromStdString(fitxer)});
        double estimul_ms = -1, vista_kb = 0;
        bool informe = false;
        while (!informe && p.state() != QProcess::NotRunning && vista_kb < kLimitMemoria_kb &&
               t.elapsed() < 60000) {
            p.waitForReadyRead(50);
            vista_kb = std::max(vista_kb, static_cast<double>(prova::memoria_maxima_kb(p.processId())));
            while (p.canReadLine()) {
                const QList<QByteArray> camps = p.readLine().trimmed().split(' ');
                if (camps.value(0) == "estimul")
                    estimul_ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
                else if (camps.value(0) == "inactiu") {
                    memoria_kb = camps.value(2).toDouble();
                    informe = true;
                }
            }
        }
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(10000);
        }
        if (!informe) {
            const std::string vista = std::to_string(static_cast<long long>(vista_kb));
            const std::string error = vista_kb >= kLimitMemoria_kb ? "its peak memory passed 1 GB (" + vista + " kB)"
                                      : estimul_ms < 0 ? "the program ended before its first stimulus"
                                                       : "the program ended before its report";
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(estimul_ms / 1000);
    }
    state.counters["memoria_maxima_MB"] = memoria_kb / 1024;
    if (memoria_kb >= kLimitMemoria_kb)
        state.SkipWithError("the run's peak memory is over 1 GB");
}
BENCHMARK(BM_ImatgeDesmesurada)->DenseRange(0, 4)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
