// The reader parameter window against the simulated reader on a pseudo-terminal, which answers at once: reading
// the 30 configuration bytes, and programming a custom module that fills the whole module memory (1901..8DFE,
// 16-byte records, written and verified): records per second and the total time, which is mostly the wait per
// request.
#include "core/ajustos.h"
#include "devices/lector_rfid.h"
#include "platform/finestres.h"
#include "platform/ini.h"
#include "platform/obridors.h"
#include "rfid/frmconfig.h"
#include "rfid/frmkrd13mv2.h"
#include "support/caixes_enregistrades.h"
#include "support/dialegs_guionats.h"
#include "support/fitxers_s19.h"
#include "support/lector_simulat.h"
#include "support/programes_gravats.h"
#include "support/pseudoterminal.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

struct Banc {
    Banc()
    {
        qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
        ini::escriure(fitxer_ajustos(), "ports", "COM7", pty.cami());
        rfid::instal_lar_missatges();
        RegistreFinestres::actual().registrar(&jugador);
        EntornLector e{estat, codi, protocol, ajustos, obridors, caixes, programes};
        e.dialegs = &dialegs;
        lector = std::make_unique<frmKRD13Mv2>(e, carpeta.path());
        RegistreFinestres::actual().registrar(lector.get());
        lector->cEditCfg1->setText(QStringLiteral("7"));
        lector->cmdOpenCom_Click();
        config = std::make_unique<frmConfig>(*lector);
    }
    ~Banc()
    {
        config.reset();
        lector->cmdClose_Click();
        lector.reset();
        RegistreFinestres::actual().descarregar(&jugador);
        qunsetenv("QUIBOLET_CARPETA");
    }
    QTemporaryDir carpeta;
    Pseudoterminal pty;
    LectorSimulat sim{pty};
    int16_t estat = 0;
    std::string codi;
    AjustosRfid ajustos;
    rfid::ProtocolRfid protocol{estat, codi, ajustos};
    ObridorsFinestres obridors;
    CaixesEnregistrades caixes;
    DialegsGuionats dialegs;
    programes::ProgramesGravats programes;
    QWidget jugador;
    std::unique_ptr<frmKRD13Mv2> lector;
    std::unique_ptr<frmConfig> config;
};

void BM_ReadAllConfig(benchmark::State& state)
{
    Banc b;
    for (auto _ : state)
        b.config->cmdCFG_ReadAll_Click();
    state.counters["failed"] = static_cast<double>(b.caixes.mostrades.size());
}
BENCHMARK(BM_ReadAllConfig)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ProgramWholeModule(benchmark::State& state)
{
    Banc b;
    std::string text = s19_prova::s1(0x1900, "00313033" + s19_prova::bytes_hex(5, 0) + "4D4F44FF") + "\n";
    int registres = 0;
    for (int a = 0x1901; a + 16 <= 0x8DFF; a += 16, ++registres)
        text += s19_prova::s1(a, s19_prova::bytes_hex(16, a)) + "\n";
    const QString cami = b.carpeta.path() + QStringLiteral("/modul.s19");
    QFile f(cami);
    f.open(QIODevice::WriteOnly);
    f.write(text.data(), static_cast<qint64>(text.size()));
    f.close();
    double segons = 0;
    for (auto _ : state) {
        b.dialegs.respostes_fitxer.push_back(cami.toStdString());
        QElapsedTimer t;
        t.start();
        b.config->cProgramar_Click();
        segons = static_cast<double>(t.nsecsElapsed()) / 1e9;
    }
    state.counters["records"] = registres;
    state.counters["records_per_s"] = 2 * registres / segons; // each written and verified
    state.counters["total_s"] = segons;
    state.counters["failed"] = static_cast<double>(b.caixes.mostrades.size());
}
BENCHMARK(BM_ProgramWholeModule)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
