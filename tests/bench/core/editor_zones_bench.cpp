// The zone editor's surface after a 15 x 15 subdivision: every rebuild (a selection, a menu operation) places
// 225 pictures, text labels and number labels again.
#include "core/model.h"
#include "devices/serveis_dispositius.h"
#include "dialogs/accions.h"
#include "dialogs/editor_zones.h"
#include "platform/caixes.h"
#include "platform/mci.h"
#include "platform/punter.h"
#include "support/cap_servei.h"
#include "support/finestra_exercici_gravada.h"

#include <benchmark/benchmark.h>

static void BM_DibuixarZones225(benchmark::State& estat)
{
    Model m;
    ItemExercici editat;
    UsSonsItem us;
    m.zones[0].dreta = 800;
    m.zones[0].baix = 600;
    Zona tota;
    tota.dreta = 750;
    tota.baix = 600;
    m.zones.push_back(tota);
    // 15 divides 750 and 600 evenly, into cells 50 wide and 40 high, and 15 x 15 gives the 225
    // zones.
    subdividir_zona(m, 1, 15, 15, -1);
    // Zones count from 1, hence the inclusive bound. The step of 2 puts a text on 113 of the 225,
    // so the surface mixes zones with and without one.
    for (int k = 1; k <= m.n_zones(); k += 2)
        m.zones[static_cast<size_t>(k)].text = "PEU_" + std::to_string(k);
    ServeisDispositius d;
    const std::unique_ptr<Caixes> caixes = caixes_qt();
    Punter punter;
    const std::unique_ptr<mci::Mci> capa_mci = mci::mci_programa();
    ACCIONS w(m, editat, us, prova::cap_finestra(), d, prova::cap_servei(), *caixes, punter, *capa_mci);
    // The window lives on the stack, so Qt must not delete it when it closes.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.CREAR_ZONES_Click(1);
    EditorZones* ed = w.editor_zones();
    // The subdivision and the opening of the editor are done by now, so the loop times the
    // redrawing alone.
    for (auto _ : estat) {
        ed->dibuixar_zones();
        benchmark::DoNotOptimize(ed->nzona(225));
    }
    estat.counters["zones"] = m.n_zones();
}
BENCHMARK(BM_DibuixarZones225)->Unit(benchmark::kMillisecond);

// Rebuilding the controls from nothing, as the zone menu's delete and subdivide do.
static void BM_ReconstruirZones225(benchmark::State& estat)
{
    Model m;
    ItemExercici editat;
    UsSonsItem us;
    m.zones[0].dreta = 800;
    m.zones[0].baix = 600;
    Zona tota;
    tota.dreta = 750;
    tota.baix = 600;
    m.zones.push_back(tota);
    ServeisDispositius d;
    const std::unique_ptr<Caixes> caixes = caixes_qt();
    Punter punter;
    const std::unique_ptr<mci::Mci> capa_mci = mci::mci_programa();
    ACCIONS w(m, editat, us, prova::cap_finestra(), d, prova::cap_servei(), *caixes, punter, *capa_mci);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.CREAR_ZONES_Click(1);
    EditorZones* ed = w.editor_zones();
    // Here the model is divided after the editor has opened, while the benchmark above divides it
    // first.
    subdividir_zona(m, 1, 15, 15, -1);
    // All three calls are timed: the figure covers the selection and the menu step as well as the
    // rebuild.
    for (auto _ : estat) {
        ed->zona_seleccionar(1);
        ed->mn_zona_Click(2);
        ed->quadric_Click(0); // removes every control and builds the surface again
    }
}
BENCHMARK(BM_ReconstruirZones225)->Unit(benchmark::kMillisecond);
