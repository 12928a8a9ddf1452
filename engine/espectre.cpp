/*
 * Turns sound samples into spectral patterns and picks the stored word nearest to a captured one.
 * CalcularPatro copies one frame at a time into BufferReal, CalcularEspectre turns it into
 * BufferEspectre, and the result is filed under a slot of Patro. DecidirParaula then compares slot
 * 0 with the word slots, so those patterns must be filled first. The frame buffers belong to the
 * data object and are overwritten for every frame, so two calculations on the same object must not
 * overlap.
 */
#include "engine/espectre.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace sorvin {

void IniciarDades(DadesReconeixement& d)
{
    // Starts from a default configuration and carries over just two old settings, so every other
    // setting returns to its default.
    ConfiguracioMotor c;
    c.TamanyBufferFFT = d.Configuracio.TamanyBufferFFT;
    c.NumeroMitjanaMobil = d.Configuracio.NumeroMitjanaMobil;
    if (c.TamanyBufferFFT == 0 && c.NumeroMitjanaMobil == 0) {
        c.TamanyBufferFFT = 1024;
        c.NumeroMitjanaMobil = 30;
    }
    // The input buffer and the FFT step follow the FFT size, and the bin count below is half of
    // it: 1024 gives 512 bins.
    c.TamanyBufferEntrada = c.TamanyBufferFFT;
    c.PasFFT = c.TamanyBufferFFT;
    d.Configuracio = c;
    d.Entrenat = false;
    d.ParaulaEnCurs = 0;
    d.FreqMostreig = kFreqMostreig;
    d.NumeroDeBins = c.TamanyBufferFFT / 2;
    d.Nom = "Normal";
    d.NumeroDeParaules = 4;
    for (int k = 0; k < kSlots; ++k)
        d.ParaulesAReconeixer[size_t(k)] = std::to_string(k);
    d.TipusDeReconeixement = 0;
    d.LongitudParaula.fill(0);
    for (auto& o : d.Ona)
        o.fill(0);
    // Clears only the bins and frames that the new configuration uses; with an FFT size of 256
    // those are bins 1..128 of frames 0..7.
    for (auto& p : d.Patro)
        for (int b = 1; b <= std::min(d.NumeroDeBins, kMaxBins - 1); ++b)
            for (int f = 0; f < std::clamp(c.NumeroDeBuffersDeFFT, 0, kMaxFrames); ++f)
                p[size_t(b)][size_t(f)] = 0.0f;
    d.DividimPelValorDelPatro = false;
    d.HiHaElQuadratDelsQuoeficients = false;
    d.ParaulaActiva.fill(true);
    d.BufferReal.fill(0);
    d.BufferImaginari.fill(0);
    d.BufferFrequencia.fill(0);
    d.BufferEspectre.fill(0);
}

// In-place transform without scaling. n must be a power of two, because both the permutation and
// the stages halve or double their way through it.
void FFT(float* re, float* im, int n)
{
    // Bit-reversal permutation.
    for (int i = 1, j = 0; i < n; ++i) {
        // Adds one to j with the carry running down from the top bit, so for n = 8 it goes 0, 4,
        // 2, 6, 1, 5, 3, 7.
        int bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j |= bit;
        // Each pair is met twice, as 1 and 4 then as 4 and 1; swapping only when i < j keeps the
        // second meeting from undoing the first.
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    // Stages with half-span h; the twiddle u advances by w = e^(-i pi/h), kept in single precision.
    for (int h = 1; h < n; h *= 2) {
        const float wr = float(std::cos(M_PI / h));
        const float wi = float(-std::sin(M_PI / h));
        float ur = 1.0f, ui = 0.0f;
        for (int j = 0; j < h; ++j) {
            for (int i = j; i < n; i += 2 * h) {
                const int ip = i + h;
                const float tr = re[ip] * ur - im[ip] * ui;
                const float ti = re[ip] * ui + im[ip] * ur;
                // The lower half is written first because it needs the old re[i] and im[i], which
                // the next two lines replace.
                re[ip] = re[i] - tr;
                im[ip] = im[i] - ti;
                re[i] = re[i] + tr;
                im[i] = im[i] + ti;
            }
            // Held in t because the new ui still needs the old ur.
            const float t = ur * wr - ui * wi;
            ui = ur * wi + ui * wr;
            ur = t;
        }
    }
}

namespace {

bool mida_fft_valida(int n) { return n == 128 || n == 256 || n == 512 || n == 1024; }

// The window's factors and the ear's divisors depend only on the FFT size: computed once per size, with the very
// expressions a frame would evaluate, so that each frame gives the same bits as computing them in place.
struct Taules {
    std::vector<double> finestra; // 0.54 + 0.46 cos(...), j = 0 .. n - 1
    std::vector<double> oida;     // 79.1874212 f^-0.800147 at each bin's frequency, k = 1 .. n/2 - 1
};

const Taules& taules(int n)
{
    // The first call builds the tables for all four sizes, 128 << i for i = 0..3; later calls only
    // pick one.
    static const std::array<Taules, 4> totes = [] {
        std::array<Taules, 4> t;
        for (int i = 0; i < 4; ++i) {
            const int mida = 128 << i;
            const int b = mida / 2;
            t[size_t(i)].finestra.resize(size_t(mida));
            // The window's constant is 6.2832, not 2 pi; its peak lies at j = b - 1.
            for (int j = 0; j < mida; ++j)
                t[size_t(i)].finestra[size_t(j)] = 0.54 + 0.46 * std::cos(double(j + 1 - b) * 6.2832 / mida);
            const float pas = float(11025.0 / mida);
            t[size_t(i)].oida.resize(size_t(b));
            // Bin 0 is left out because a negative power of frequency 0 is infinite;
            // CalcularEspectre sets that bin to zero instead of dividing.
            for (int k = 1; k < b; ++k)
                t[size_t(i)].oida[size_t(k)] = 79.1874212 * std::pow(double(float(k) * pas), -0.800147);
        }
        return t;
    }();
    return totes[size_t(n == 128 ? 0 : n == 256 ? 1 : n == 512 ? 2 : 3)];
}

// The exponents of the highest and the lowest bit set in a float's value; false for infinities and NaN.
bool bits_extrems(float v, int& alt, int& baix)
{
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    // Drops the sign, which has no bearing on which bits are set.
    u &= 0x7FFFFFFFu;
    const uint32_t exponent = u >> 23, mantissa = u & 0x7FFFFFu;
    if (exponent == 255)
        return false;
    if (exponent == 0) { // subnormal (or zero, which the caller skips)
        alt = 31 - std::countl_zero(mantissa) - 149;
        baix = std::countr_zero(mantissa) - 149;
    } else {
        alt = int(exponent) - 127;
        // The implicit leading bit is put back, so a power of two finds it as its lowest bit. For
        // 1.5 the exponents are 0 and -1; for 1.0 both are 0.
        baix = int(exponent) - 150 + std::countr_zero(mantissa | 0x800000u);
    }
    return true;
}

// Whether every sum of up to m of these values is exact in double precision: all are multiples of the lowest bit
// set anywhere, and m times the largest stays within 53 bits of it. Then the order of the additions cannot change
// a sum, and a running sum gives the bits of summing each window afresh.
bool sumes_exactes(const float* bin, int b, int m)
{
    int alt = INT_MIN, baix = INT_MAX;
    for (int i = 0; i < b; ++i) {
        if (bin[i] == 0.0f)
            continue;
        int a = 0, z = 0;
        if (!bits_extrems(bin[i], a, z))
            return false;
        alt = std::max(alt, a);
        baix = std::min(baix, z);
    }
    // No value was non-zero, so every sum is exactly 0.
    if (alt == INT_MIN)
        return true;
    const int bits_m = 32 - std::countl_zero(uint32_t(m)); // m < 2^bits_m
    // With m = 30, bits_m is 5. Highest bit 10 and lowest bit -20 need 36 bits and pass; 20 and
    // -30 need 56 and do not.
    return alt + 1 + bits_m - baix <= 53;
}

} // namespace

// Replaces each bin by the mean of itself and the m - 1 bins after it, in place. The last m - 1
// bins have no full window and keep their values: 2, 4, 6, 8 with m = 2 becomes 3, 5, 7, 8.
// Arguments out of range leave the bins untouched.
void MitjanaMobil(float* bin, int b, int m)
{
    if (m < 1 || b > kMaxBins - 1)
        return;
    if (b - m < 0)
        return;
    if (sumes_exactes(bin, b, m)) {
        double s = 0;
        for (int k = 0; k < m; ++k)
            s += bin[k];
        for (int i = 0;; ++i) {
            // Saved before the mean overwrites it, since the running sum must lose the original
            // value.
            const float sortint = bin[i];
            bin[i] = float(s / m);
            // Leaves before bin[i + m] would reach past the last bin.
            if (i == b - m)
                break;
            s = s - sortint + bin[i + m];
        }
        return;
    }
    // Sums that could round: each window summed afresh, in its own order, all windows side by side.
    std::array<double, kMaxBins> suma;
    // The sums go to a separate array and the bins are written only at the end, so every window
    // sees original values.
    const int finestres = b - m + 1;
    std::fill_n(suma.begin(), finestres, 0.0);
    for (int k = 0; k < m; ++k)
        for (int i = 0; i < finestres; ++i)
            suma[size_t(i)] += bin[i + k];
    for (int i = 0; i < finestres; ++i)
        bin[i] = float(suma[size_t(i)] / m);
}

// Expects n samples in BufferReal and destroys them, so the caller must refill it before each
// call. The steps build on each other's output in BufferEspectre, so their order affects the
// result.
void CalcularEspectre(DadesReconeixement& d)
{
    const ConfiguracioMotor& c = d.Configuracio;
    const int n = mida_fft_valida(c.TamanyBufferFFT) ? c.TamanyBufferFFT : 1024;
    const int b = n / 2;
    const Taules& t = taules(n);
    float* re = d.BufferReal.data();
    float* im = d.BufferImaginari.data();
    float* esp = d.BufferEspectre.data();
    d.FinestradeHamming = true;
    // The transform leaves its imaginary results here, and the next frame's samples are purely
    // real.
    std::fill(im, im + n, 0.0f);
    for (int j = 0; j < n; ++j)
        re[j] = float(double(re[j]) * t.finestra[size_t(j)]);
    FFT(re, im, n);
    const float pas = float(11025.0 / n);
    // Half the bins are enough, since for real input the upper half mirrors the lower.
    for (int k = 0; k < b; ++k) {
        esp[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]);
        d.BufferFrequencia[size_t(k)] = float(k) * pas;
    }
    if (c.CalAdapatarALOida) {
        esp[0] = 0.0f;
        for (int k = 1; k < b; ++k)
            esp[k] = float(double(esp[k]) / t.oida[size_t(k)]);
    }
    if (d.HiHaElQuadratDelsQuoeficients)
        for (int k = 0; k < b; ++k)
            esp[k] = esp[k] * esp[k];
    // Values below 1 become 0 rather than a negative logarithm; 8 becomes 3.
    if (c.Logaritme)
        for (int k = 0; k < b; ++k)
            esp[k] = esp[k] >= 1.0f ? float(std::log2(double(esp[k]))) : 0.0f;
    const int m = std::clamp(c.NumeroMitjanaMobil, 1, b);
    if (c.CalMitjanaMobil) {
        MitjanaMobil(esp, b, m);
        // Clears the last m bins, that is the m - 1 without a full window and the last mean as
        // well, before the second pass smooths over them.
        std::fill(esp + (b - m), esp + b, 0.0f);
        if (c.CalSegonaMitjanaMobil)
            MitjanaMobil(esp, b, m);
    }
    if (c.NormalitzarElSenyalFFT && !c.NormalitzarTotElSenyalFFT) {
        double top = std::nearbyint(double(esp[0]));
        for (int k = 0; k < b; ++k)
            if (double(esp[k]) > top)
                top = std::nearbyint(double(esp[k]));
        // The peak was rounded to a whole number, so the largest bin lands near 10000 rather than
        // exactly on it: 200.4 over 200 gives 10020. With the default threshold of 0, an all-zero
        // frame is not divided.
        if (top > c.LlindarNormalitzacio && std::isfinite(top))
            for (int k = 0; k < b; ++k)
                esp[k] = float(double(esp[k]) * 10000.0 / top);
    }
}

bool CalcularPatro(DadesReconeixement& d, int slot, const Mostres& font, int32_t longitud, bool nomes_primer_frame,
                   double* suma_out)
{
    if (slot < 0 || slot >= kSlots)
        return false;
    ConfiguracioMotor& c = d.Configuracio;
    const int n = mida_fft_valida(c.TamanyBufferFFT) ? c.TamanyBufferFFT : 1024;
    const int b = n / 2;
    const int frames = std::clamp(c.NumeroDeBuffersDeFFT, 1, kMaxFrames - 1);
    // The given length is replaced by frames * n, which makes the step below exactly n, so the
    // frames lie end to end.
    if (c.IncremetBufferFFTConstant) {
        longitud = frames * n;
        d.LongitudParaula[size_t(slot)] = longitud;
    }
    long pas = n;
    // Spreads the frames evenly so that the last one ends with the sound: length 5000, n = 1024
    // and 8 frames give a step of 568, and the last frame covers 3976 to 4999.
    if (frames > 1)
        pas = std::lrint(double(longitud - n) / double(frames - 1)); // halves to even (default rounding mode)
    const int fins = nomes_primer_frame ? 1 : frames;
    double suma = 0;
    auto& patro = d.Patro[size_t(slot)];
    for (int f = 0; f < fins; ++f) {
        for (int j = 0; j < n; ++j) {
            const long i = pas * f + j;
            // Positions outside the slot read as silence. A length shorter than n makes the step
            // negative, so later frames begin before sample 0.
            d.BufferReal[size_t(j)] = (i >= 0 && i < kMostresSlot) ? float(font[size_t(i)]) : 0.0f;
        }
        CalcularEspectre(d);
        for (int k = 0; k < b; ++k) {
            if (c.NormalitzarTotElSenyalFFT)
                suma += d.BufferEspectre[size_t(k)];
            // The spectrum counts bins from 0 and the pattern from 1, hence the shift.
            patro[size_t(k + 1)][size_t(f)] = d.BufferEspectre[size_t(k)];
        }
    }
    // Handed out before any scaling; it stays 0 when whole-signal normalisation is off.
    if (suma_out)
        *suma_out = suma;
    // A first frame alone is left unscaled, because its sum does not cover the whole pattern.
    if (!c.NormalitzarTotElSenyalFFT || nomes_primer_frame)
        return true;
    // Scaling by 1 / suma makes the bins add up to about 1, which takes loudness out of the
    // comparison. A silent sound has sum 0, so its pattern stays zero and the result is false.
    const bool ok = suma != 0 && std::isfinite(1.0 / suma);
    const double factor = ok ? 1.0 / suma : 0.0;
    for (int k = 1; k <= b; ++k)
        for (int f = 0; f < frames; ++f)
            patro[size_t(k)][size_t(f)] = float(double(patro[size_t(k)][size_t(f)]) * factor);
    return ok;
}

// Gives every word its distance to slot 0 and returns the smallest. There is no "no match" result:
// the answer is always a number from 1 to paraules.
int DecidirParaula(DadesReconeixement& d)
{
    const int paraules = std::clamp(d.NumeroDeParaules, 1, kMaxParaules);
    const int frames = std::clamp(d.Configuracio.NumeroDeBuffersDeFFT, 1, kMaxFrames - 1);
    const int bins = std::clamp(d.NumeroDeBins, 1, kMaxBins - 1);
    const auto& x = d.Patro[0];
    for (int k = 1; k <= paraules; ++k) {
        const auto& p = d.Patro[size_t(k)];
        double s = 0;
        for (int f = 0; f < frames; ++f)
            for (int b = 1; b <= bins; ++b) {
                const double pv = p[size_t(b)][size_t(f)];
                const double xv = x[size_t(b)][size_t(f)];
                // An inactive word is still scored, by the size of its own pattern instead of its
                // distance to the captured sound.
                if (!d.ParaulaActiva[size_t(k)])
                    s += std::fabs(pv);
                else if (!d.DividimPelValorDelPatro)
                    s += std::fabs(pv - xv);
                else if (pv != 0) // a zero divisor adds nothing, so no NaN can win
                    s += std::fabs(pv - xv) / pv;
            }
        d.Coeficients[size_t(k)] = float(s);
    }
    int millor = 1;
    // Entry 0 belongs to no word and holds the best distance so far, ending as the winner's.
    d.Coeficients[0] = d.Coeficients[1];
    // Only a smaller distance takes over, so on a tie the lower-numbered word stays.
    for (int k = 2; k <= paraules; ++k)
        if (!(d.Coeficients[size_t(k)] >= d.Coeficients[0])) {
            millor = k;
            d.Coeficients[0] = d.Coeficients[size_t(k)];
        }
    return millor;
}

// Same measure as for an active word in DecidirParaula, but between any two patterns and without
// storing anything. The relative form divides by p, so the order of the arguments matters: 4
// against 3 gives 0.25, 3 against 4 gives 0.33.
double DistanciaPatrons(const DadesReconeixement& d, const PatroParaula& p, const PatroParaula& x, bool relativa)
{
    const int frames = std::clamp(d.Configuracio.NumeroDeBuffersDeFFT, 1, kMaxFrames - 1);
    const int bins = std::clamp(d.NumeroDeBins, 1, kMaxBins - 1);
    double s = 0;
    for (int f = 0; f < frames; ++f)
        for (int b = 1; b <= bins; ++b) {
            const double pv = p[size_t(b)][size_t(f)];
            const double xv = x[size_t(b)][size_t(f)];
            if (!relativa)
                s += std::fabs(pv - xv);
            else if (pv != 0)
                s += std::fabs(pv - xv) / pv;
        }
    return s;
}

} // namespace sorvin
