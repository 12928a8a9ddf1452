// libFuzzer target for the pattern-set reader. The first byte picks the FFT size the engine is using; the rest is
// the file. A set that reads is taken over as the engine does on opening (settings, samples, patterns recomputed
// with the file's settings), written again and read back: the second reading must equal the first (with the
// word lengths a constant-increment set takes).
#include "engine/dades.h"
#include "engine/espectre.h"
#include "engine/fitxer_patrons.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using sorvin::ConjuntDePatrons;

// A constant-increment set takes F * N samples per word once its patterns are computed: the stored words are
// then that long, the samples read first, then silence.
ConjuntDePatrons com_queda(ConjuntDePatrons s)
{
    const auto& c = s.configuracio;
    if (!c.IncremetBufferFFTConstant)
        return s;
    const int32_t l = std::clamp(c.NumeroDeBuffersDeFFT, 1, 10) * c.TamanyBufferFFT;
    for (size_t k = 0; k < s.noms.size(); ++k) {
        s.longituds[k] = l;
        s.mostres[k].resize(size_t(l) + 1, 0);
    }
    return s;
}

bool iguals(const ConjuntDePatrons& a, const ConjuntDePatrons& b)
{
    const auto& x = a.configuracio;
    const auto& y = b.configuracio;
    return a.Nom == b.Nom && a.noms == b.noms && a.ValorMinimAGrabar == b.ValorMinimAGrabar &&
           a.longituds == b.longituds && a.mostres == b.mostres &&
           x.NumeroDeBuffersDeEntrada == y.NumeroDeBuffersDeEntrada && x.TamanyBufferEntrada == y.TamanyBufferEntrada &&
           x.NumeroDeBuffersDeFFT == y.NumeroDeBuffersDeFFT && x.TamanyBufferFFT == y.TamanyBufferFFT &&
           x.NumeroMitjanaMobil == y.NumeroMitjanaMobil && x.LlindarNormalitzacio == y.LlindarNormalitzacio &&
           x.PasFFT == y.PasFFT && x.Logaritme == y.Logaritme && x.CalAdapatarALOida == y.CalAdapatarALOida &&
           x.CalMitjanaMobil == y.CalMitjanaMobil && x.CalSegonaMitjanaMobil == y.CalSegonaMitjanaMobil &&
           x.NormalitzarElSenyalFFT == y.NormalitzarElSenyalFFT &&
           x.NormalitzarTotElSenyalFFT == y.NormalitzarTotElSenyalFFT &&
           x.IncremetBufferFFTConstant == y.IncremetBufferFFTConstant && x.DetectemNomesSons == y.DetectemNomesSons;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const int32_t mides[] = {128, 256, 512, 1024};
    const int32_t mida = mides[data[0] % 4];
    const QByteArray fitxer(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const auto s = sorvin::llegir_patrons(fitxer, mida);
    if (!s)
        return 0;

    // The engine's data for the whole run: several megabytes, made once.
    static const std::unique_ptr<sorvin::DadesReconeixement> dades = [] {
        auto d = std::make_unique<sorvin::DadesReconeixement>();
        sorvin::IniciarDades(*d);
        return d;
    }();
    sorvin::DadesReconeixement& d = *dades;
    d.NumeroDeBins = mida / 2;
    const int n = int(s->noms.size());
    d.Nom = s->Nom;
    d.NumeroDeParaules = n;
    d.Configuracio = s->configuracio;
    for (int k = 1; k <= n; ++k) {
        d.ParaulesAReconeixer[size_t(k)] = s->noms[size_t(k - 1)];
        d.LongitudParaula[size_t(k)] = s->longituds[size_t(k - 1)];
        const auto& m = s->mostres[size_t(k - 1)];
        for (size_t i = 0; i < m.size(); ++i)
            d.Ona[size_t(k)][i] = m[i];
        std::fill(d.Ona[size_t(k)].begin() + std::ptrdiff_t(m.size()), d.Ona[size_t(k)].end(), 0);
        sorvin::CalcularPatro(d, k, d.Ona[size_t(k)], d.LongitudParaula[size_t(k)]);
    }
    d.Patro[0] = d.Patro[1];
    d.ParaulaActiva.fill(true);
    sorvin::DecidirParaula(d);

    const QByteArray escrit = sorvin::escriure_patrons(d, s->ValorMinimAGrabar);
    const auto altra = sorvin::llegir_patrons(escrit, mida);
    if (!altra || !iguals(com_queda(*s), *altra)) {
        std::fprintf(stderr, "a set that was read does not read back equal after writing\n");
        std::abort();
    }
    return 0;
}
