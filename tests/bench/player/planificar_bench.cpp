// Moving between items in the planning window over an exercise of 500 items: each move commits the time boxes,
// stores the shown item (with the full undo copy written) and opens the next one.
#include "core/model.h"
#include "devices/serveis_dispositius.h"
#include "editor/planificar.h"
#include "platform/obridors.h"
#include "platform/mci.h"
#include "platform/punter.h"
#include "support/cap_servei.h"
#include "support/finestra_exercici_gravada.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_NavegarItems500(benchmark::State& estat)
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    Model m;
    m.modificar_tots_temps = 0;
    m.items.resize(501);
    const std::string S = "\xBB";
    for (int i = 1; i <= 500; ++i) {
        ItemExercici& it = m.items[static_cast<size_t>(i)];
        it.opcions_teclat[0] = 1;
        it.estimuls = "2" + S + "a" + std::to_string(i) + ".bmp" + S + "b.wav|c.bmp";
        it.reaccions_be = "1" + S + "be.wav" + S + "estrella.gif";
        it.reaccions_mal = "1" + S + "mal.wav";
        it.temps_accio = 5;
        it.temps_be = 1;
        it.temps_mal = 1;
    }
    ObridorsFinestres obridors;
    Punter punter;
    ServeisDispositius dispositius;
    const std::unique_ptr<mci::Mci> capa_mci = mci::mci_programa();
    planificar w(m, prova::cap_finestra(), dispositius, prova::cap_servei(), obridors, punter, *capa_mci);
    int n = 1;
    for (auto _ : estat) {
        n = n % 500 + 1;
        w.navegador().HScroll1()->setValue(n);
        QCoreApplication::processEvents(); // the move runs once the change that asked for it is over
        benchmark::DoNotOptimize(w.navegador().item_mostrat());
    }
}
BENCHMARK(BM_NavegarItems500)->Unit(benchmark::kMillisecond);
