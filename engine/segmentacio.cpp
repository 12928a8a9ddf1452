/*
 * Cuts a stream of sample buffers into words by amplitude alone. Each buffer is centred on zero
 * and, until a word begins, kept as the previous one so that the start can be sought backwards.
 * AcumularBuffer never ends a word: it goes on collecting while ParaulaComencada is set, and
 * AcotarFinalParaula finds the end in a separate pass.
 */
#include "engine/segmentacio.h"

#include <algorithm>
#include <cstdlib>

namespace sorvin {

int32_t CalcularNivellDeSo(const uint8_t* bytes, int t)
{
    // Starting at 127 makes an empty buffer give 0. Only swings above the midpoint count: bytes
    // 100 and 150 give 23.
    int32_t maxim = 127;
    for (int i = 0; i < t; ++i)
        maxim = std::max<int32_t>(maxim, bytes[i]);
    return maxim - 127;
}

void Segmentador::reiniciar(int t)
{
    t = std::clamp(t, 0, kMaxTamanyBufferEntrada);
    for (int i = -t; i < t; ++i)
        MostresBuffer(i) = 0;
    ParaulaComencada = false;
    MostresParaula = 0;
    BuffersParaula = 0;
}

void Segmentador::AcumularBuffer(const uint8_t* bytes, int t, int32_t valor_minim, bool nomes_sons, Mostres& ona)
{
    t = std::clamp(t, 1, kMaxTamanyBufferEntrada);
    for (int i = 0; i < t; ++i)
        MostresBuffer(i) = int32_t(bytes[i]) - 127;
    if (ParaulaComencada) {
        // The slot bound holds for every validated setting; the clamp only guards the arrays.
        const int n = std::clamp(kMostresSlot - 1 - MostresParaula, 0, t);
        std::copy_n(&MostresBuffer(0), n, ona.begin() + MostresParaula);
        MostresParaula += t;
        MostresParaula = std::min(MostresParaula, kMostresSlot - 1);
        BuffersParaula += 1;
        return;
    }
    int32_t pic = 0;
    for (int i = 0; i < t; ++i)
        pic = std::max(pic, std::abs(MostresBuffer(i)));
    if (pic < valor_minim) {
        // The quiet buffer becomes the next call's look-back, which lines up only while t stays
        // the same.
        for (int i = 0; i < t; ++i)
            MostresBuffer(i - t) = MostresBuffer(i);
        return;
    }
    ona.fill(0);
    int onset = 0;
    while (onset < t && std::abs(MostresBuffer(onset)) < valor_minim)
        ++onset;
    int inici = onset;
    if (!nomes_sons) {
        // Look back for the latest quiet moment: a window of LongitudSilenci + 1 quiet samples ending at c.
        inici = -t;
        for (int c = onset; c >= -t; --c) {
            bool quiet = true;
            // Near the oldest sample the window is cut at -t, so fewer quiet samples are enough
            // there; if none is found, the whole previous buffer is kept.
            for (int i = std::max(c - kLongitudSilenci, -t); i <= c && quiet; ++i)
                quiet = std::abs(MostresBuffer(i)) <= kAmplitudSilenci;
            if (quiet) {
                inici = c;
                break;
            }
        }
    }
    std::copy(&MostresBuffer(inici), &MostresBuffer(0) + t, ona.begin());
    MostresParaula = t - inici;
    BuffersParaula = 1;
    ParaulaComencada = true;
}

int32_t AcotarFinalParaula(const Mostres& ona, int32_t n, int32_t valor_minim)
{
    // The sample at n is itself read below, hence the limit of one less than the slot.
    n = std::clamp(n, 0, kMostresSlot - 1);
    int32_t last = 0;
    for (int32_t i = n; i >= 0; --i)
        if (std::abs(ona[size_t(i)]) > valor_minim) {
            last = i;
            break;
        }
    for (int32_t c = last; c <= n; ++c) {
        bool quiet = true;
        for (int32_t i = c; i <= std::min(c + kLongitudSilenci, n) && quiet; ++i)
            quiet = std::abs(ona[size_t(i)]) <= kAmplitudSilenci;
        if (quiet)
            return c;
    }
    return n;
}

} // namespace sorvin
