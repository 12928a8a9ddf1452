// Answers that come as device events: from a card frame written to a pseudo-terminal to the start of the card's
// judgement (the reader's serial link, the device service's receiver, the player's byte-by-byte feed), and from a
// datagram sent by the server on loopback to the client's presentation of the stimulus (the real sockets, the
// sender checks, the player's handler). Loopback only: 127.0.0.2 <-> 127.0.0.3 on a free port. The counters
// p50_ms/p99_ms are taken at the moment the dispatch or the presentation starts; the "Time" column also holds the
// benchmark's own dispatching wait, which wakes on a timer.
#include "core/ajustos.h"
#include "core/model.h"
#include "devices/lector_rfid.h"
#include "devices/serveis_dispositius.h"
#include "devices/xarxa.h"
#include "platform/espera.h"
#include "platform/ini.h"
#include "player/respostes_dispositius.h"
#include "support/caixes_enregistrades.h"
#include "support/lector_simulat.h"
#include "support/pseudoterminal.h"
#include "support/receptor_gravat.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <algorithm>
#include <vector>

namespace {

void percentils(benchmark::State& state, std::vector<double>& ms, int fallades)
{
    std::sort(ms.begin(), ms.end());
    if (ms.empty())
        return;
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["failed"] = fallades;
}

} // namespace

static void BM_ByteToCardDispatch(benchmark::State& state)
{
    QTemporaryDir carpeta;
    qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
    Pseudoterminal pty;
    LectorSimulat lector(pty);
    ini::escriure(fitxer_ajustos(), "ports", "COM7", pty.cami());
    ServeisDispositius d;
    std::string codi;
    AjustosRfid ajustos;
    d.instal_lar(std::make_unique<LectorRfidSerie>(d, codi, ajustos));
    EntradaRfid entrada;
    int targetes = 0;
    QElapsedTimer rellotge;
    qint64 arribada_ns = 0; // when the last card reached the dispatch
    ReceptorGravat r;
    r.en_rebre = [&] {
        std::string bytes;
        bytes.swap(r.lector);
        rebre_bytes_rfid(entrada, *d.lector_rfid().protocol(), d.estat().estat_lector_rfid, codi, bytes, [&] {
            arribada_ns = rellotge.nsecsElapsed();
            ++targetes;
        });
    };
    d.posar_receptor(&r);
    if (d.obrir_lector_rfid("7", "9600,n,8,1") != 0) {
        state.SkipWithError("the pseudo-terminal did not open");
        return;
    }
    std::vector<double> ms;
    int fallades = 0;
    for (auto _ : state) {
        const int abans = targetes;
        rellotge.start();
        lector.posar_targeta();
        const bool ok = espera::esperar_despatxant_fins([&] { return targetes > abans; }, 2000);
        ms.push_back(static_cast<double>(arribada_ns) / 1e6);
        fallades += !ok;
    }
    percentils(state, ms, fallades);
    d.tancar_lector_rfid();
    d.posar_receptor(nullptr);
    qunsetenv("QUIBOLET_CARPETA");
}
BENCHMARK(BM_ByteToCardDispatch)->Iterations(300)->Unit(benchmark::kMillisecond);

namespace {

class SortidaPresentacio {
public:
    void presentar_estimul(int, int)
    {
        arribada_ns = rellotge.nsecsElapsed();
        ++presentats;
    }
    int presentats = 0;
    QElapsedTimer rellotge;
    qint64 arribada_ns = 0; // when the last presentation started
};

} // namespace

static void BM_DatagramToPresentation(benchmark::State& state)
{
    uint16_t port = 0;
    {
        QUdpSocket s;
        if (s.bind(QHostAddress::AnyIPv4, 0))
            port = s.localPort();
    }
    Model m;
    m.items.assign(3, ItemExercici{});
    m.items[2].estimuls = "1\xBB" "a";
    EstatTorn t;
    NivellsSo n;
    SortidaPresentacio s;
    ContextAvaluacio c{m, t, n};
    ServeisDispositius d;
    ReceptorGravat r;
    r.en_rebre = [&] {
        if (r.xarxa.empty())
            return;
        const EsdevenimentXarxa e = r.xarxa.back();
        r.xarxa.clear();
        if (e.resultat == xarxa::estimul_servidor && estimul_servidor(c, e.item, e.variant))
            s.presentar_estimul(e.item, e.variant);
    };
    d.posar_receptor(&r);
    CaixesEnregistrades caixes;
    auto company = std::make_unique<CompanyXarxaUdp>(d, m, "/no/such/quibolet.ini", caixes);
    CompanyXarxaUdp& client = *company;
    d.instal_lar(std::move(company));
    xarxa::Transport tc;
    tc.adreca = QHostAddress(QStringLiteral("127.0.0.3"));
    tc.difusio = QHostAddress(QStringLiteral("127.0.0.2"));
    tc.port = port;
    client.estacio().posar_transport(tc);
    std::string nom_servidor = "Servidor";
    int16_t servidor = -1;
    xarxa::Estacio srv(nom_servidor, servidor, [](int16_t, int16_t) { return true; });
    xarxa::Transport ts = tc;
    ts.adreca = tc.difusio;
    ts.difusio = tc.adreca;
    srv.posar_transport(ts);
    srv.connectar("Servidor");
    d.xarxa().connectar_xarxa("anna");
    if (!espera::esperar_despatxant_fins([&] { return !srv.estacions().usuaris.empty(); }, 2000)) {
        state.SkipWithError("the stations did not meet on loopback");
        return;
    }
    std::vector<double> ms;
    int fallades = 0;
    for (auto _ : state) {
        const int abans = s.presentats;
        s.rellotge.start();
        srv.enviar("SERVIDOR|Estimul|2|1");
        const bool ok = espera::esperar_despatxant_fins([&] { return s.presentats > abans; }, 2000);
        ms.push_back(static_cast<double>(s.arribada_ns) / 1e6);
        fallades += !ok;
    }
    percentils(state, ms, fallades);
    d.xarxa().desconnectar_xarxa("anna");
    srv.desconnectar("Servidor");
    d.posar_receptor(nullptr);
}
BENCHMARK(BM_DatagramToPresentation)->Iterations(1000)->Unit(benchmark::kMillisecond);
