// Loading the expected-action dialog over an exercise of 255 zones and an item with a long series: the three
// choosers, the three viewers' labels and the series icons are all built at load.
#include "core/model.h"
#include "devices/serveis_dispositius.h"
#include "dialogs/accions.h"
#include "dialogs/accions_serie.h"
#include "platform/caixes.h"
#include "platform/mci.h"
#include "platform/punter.h"
#include "support/cap_servei.h"
#include "support/finestra_exercici_gravada.h"

#include <benchmark/benchmark.h>

static void BM_CarregarAccions255Zones(benchmark::State& estat)
{
    Model m;
    ItemExercici editat;
    UsSonsItem us;
    m.zones.resize(256);
    for (int k = 1; k <= 255; ++k) {
        Zona& z = m.zones[static_cast<size_t>(k)];
        z.esquerra = (k % 16) * 60;
        z.dalt = (k / 16) * 45;
        z.dreta = z.esquerra + 50;
        z.baix = z.dalt + 40;
    }
    ItemExercici& it = editat;
    for (int k = 1; k <= 40; ++k)
        it.serie += "{Zona " + std::to_string(100 + k) + "}";
    it.zones_ratoli = "H01H02H03H04H05H06H07H08";
    ServeisDispositius d;
    const std::unique_ptr<Caixes> caixes = caixes_qt();
    Punter punter;
    const std::unique_ptr<mci::Mci> capa_mci = mci::mci_programa();
    for (auto _ : estat) {
        ACCIONS w(m, editat, us, prova::cap_finestra(), d, prova::cap_servei(), *caixes, punter, *capa_mci);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        benchmark::DoNotOptimize(w.pagina_serie().n_serie);
    }
}
BENCHMARK(BM_CarregarAccions255Zones)->Unit(benchmark::kMillisecond);
