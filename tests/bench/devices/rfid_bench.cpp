// The RFID reader protocol: the frame assembler's cost per byte, and a command's round trip over a
// pseudo-terminal (command frame out, the simulated reader's answer, the answer handed to the waiting sender).
#include "core/ajustos.h"
#include "devices/lector_rfid.h"
#include "platform/ini.h"
#include "platform/serie.h"
#include "support/lector_simulat.h"
#include "support/pseudoterminal.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

using namespace rfid;

// A stream of card reports (LEN 7) with a little noise between them.
static void BM_AssemblerPerByte(benchmark::State& state)
{
    std::string flux;
    // The explicit length 6 keeps the zero byte inside the literal, and the counter makes the
    // seventh data byte. Cast to char it wraps after 256 frames, so 1000 frames carry each byte
    // value there at least three times.
    for (int i = 0; i < 1000; ++i)
        flux += *trama_ordre(0x90, std::string("\xA8\x44\x00\x04\xC1\x5E", 6) + static_cast<char>(i)) + "zz";
    // The assembler's state lives outside the timed loop and carries over from one pass of the
    // stream to the next.
    EstatTrama e;
    std::size_t trames = 0;
    for (auto _ : state) {
        for (char c : flux)
            if (auto t = rebre_byte(e, c, false))
                trames += comprovar_trama(*t) == 0;
        benchmark::DoNotOptimize(trames);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * flux.size()));
}
BENCHMARK(BM_AssemblerPerByte);

static void BM_RoundTrip(benchmark::State& state)
{
    QTemporaryDir carpeta;
    qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
    Pseudoterminal pty;
    LectorSimulat lector(pty);
    // Port 7 is pointed at the pseudo-terminal's path, which has to be written before
    // obrir_lector_rfid opens that port below.
    ini::escriure(fitxer_ajustos(), "ports", "COM7", pty.cami());
    int16_t estat = 0;
    std::string codi;
    AjustosRfid ajustos;
    ProtocolRfid protocol(estat, codi, ajustos);
    auto enllac = serie::enllac_real();
    // The callback holds protocol by reference. The link is declared after it and so is destroyed
    // first, which keeps the reference valid.
    enllac->posar_receptor([&](const std::string& b) { protocol.rebre_rfid(b); });
    if (protocol.obrir_lector_rfid(*enllac, 7, "9600,n,8,1") != 0) {
        state.SkipWithError("the pseudo-terminal did not open");
        return;
    }
    std::vector<double> ms;
    int fallades = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const std::string r = protocol.enviar_esperant_resposta(*enllac, 0x22, std::string(1, '\x05'));
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        // An answer of any length other than 36 adds one to the failures, yet its time stays among
        // the samples.
        fallades += r.size() != 36;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    // With the 300 samples set below, 300 * 99 / 100 gives index 297, the third slowest round
    // trip, and the median is index 150.
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["failed"] = fallades;
    qunsetenv("QUIBOLET_CARPETA");
}
BENCHMARK(BM_RoundTrip)->Iterations(300)->Unit(benchmark::kMillisecond);
