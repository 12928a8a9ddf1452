/*
 * Checks the path from sound samples to a recognised word: the transform, the steps of the
 * spectrum, the pattern built from several frames and the choice of the nearest pattern. The tests
 * start from a fresh data block, switch the steps they need on or off, fill BufferReal or a word's
 * slot in Ona, and read BufferEspectre or Patro after the call. BufferReal has to be filled again
 * before another spectrum, because the transform works in place. Spectrum bins count from 0, but
 * pattern bins count from 1, with frames from 0. The last two tests compare the engine with the
 * plain computation bit for bit.
 */
#include "engine/espectre.h"
#include "espectre_pla.h"
#include "paraules_prova.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>

using namespace sorvin;

namespace {

std::unique_ptr<DadesReconeixement> dades(int n_fft)
{
    auto d = std::make_unique<DadesReconeixement>();
    d->Configuracio.TamanyBufferFFT = n_fft;
    // The averaging width follows the transform size, and tests below count on it: 30 at 1024 sets
    // which pattern bins are zero, and 4 at 128 is the m of the two-average test.
    d->Configuracio.NumeroMitjanaMobil = n_fft == 1024 ? 30 : n_fft == 512 ? 15 : n_fft == 256 ? 8 : 4;
    IniciarDades(*d);
    return d;
}

// The cosine is added, not subtracted, because the angle is measured from the middle: the factor
// is 1 at j = n / 2 - 1 and falls to about 0.08 at the ends.
double finestra(int j, int n) { return 0.54 + 0.46 * std::cos((j + 1 - n / 2) * 6.2832 / n); }

// Leaves the bare magnitudes of the windowed transform. Squaring is not touched here, since its
// switch lies in DadesReconeixement and not in the configuration.
void sense_cadena(ConfiguracioMotor& c)
{
    c.CalAdapatarALOida = c.CalMitjanaMobil = c.CalSegonaMitjanaMobil = false;
    c.NormalitzarTotElSenyalFFT = c.NormalitzarElSenyalFFT = c.Logaritme = false;
}

} // namespace

TEST(Espectre, FftMatchesADirectDftForEverySize)
{
    std::mt19937 g(12345);
    std::uniform_real_distribution<float> u(-128.0f, 128.0f);
    for (int n : {128, 256, 512, 1024}) {
        std::vector<float> re(static_cast<size_t>(n)), im(static_cast<size_t>(n), 0.0f);
        for (auto& x : re)
            x = u(g);
        // FFT overwrites its input, so the direct sum needs this copy.
        const std::vector<float> x0 = re;
        FFT(re.data(), im.data(), n);
        double maxim = 0, error = 0;
        for (int k = 0; k < n; ++k) {
            std::complex<double> s = 0;
            for (int j = 0; j < n; ++j)
                s += double(x0[size_t(j)]) * std::polar(1.0, -2 * M_PI * k * j / n);
            maxim = std::max(maxim, std::abs(s));
            // The error is judged against the largest bin, not bin by bin: a bin near zero would
            // show a large relative error from float rounding alone.
            error = std::max(error, std::abs(s - std::complex<double>(re[size_t(k)], im[size_t(k)])));
        }
        EXPECT_LT(error / maxim, 1e-3) << "N = " << n;
    }
}

TEST(Espectre, ImpulseGivesAFlatSpectrumScaledByTheWindow)
{
    // The window's constant is 6.2832 and its peak is at j = B - 1; an impulse at j shows the factor at j.
    for (int j : {0, 63, 100, 127}) {
        auto d = dades(128);
        sense_cadena(d->Configuracio);
        d->BufferReal.fill(0);
        d->BufferReal[size_t(j)] = 100.0f;
        CalcularEspectre(*d);
        for (int k = 0; k < 64; ++k)
            EXPECT_NEAR(d->BufferEspectre[size_t(k)], 100.0 * finestra(j, 128), 1e-3) << "j " << j << " k " << k;
        EXPECT_TRUE(d->FinestradeHamming);
    }
    EXPECT_DOUBLE_EQ(finestra(63, 128), 1.0);
}

// An impulse of 50 at the peak gives 50 in each bin before weighting, so what remains is the
// curve. Bin 1 lies at 11025 / 256, about 43.07 Hz, and comes to about 12.8. Bin 0 has frequency
// 0, where the negative power has no finite value, so it is set to 0.
TEST(Espectre, EarWeightingUsesTheDesignedCurve)
{
    auto d = dades(256);
    sense_cadena(d->Configuracio);
    d->Configuracio.CalAdapatarALOida = true;
    d->BufferReal.fill(0);
    d->BufferReal[127] = 50.0f; // the window's peak
    CalcularEspectre(*d);
    EXPECT_EQ(d->BufferEspectre[0], 0.0f);
    for (int k : {1, 10, 127}) {
        const double f = k * (11025.0 / 256);
        EXPECT_NEAR(d->BufferFrequencia[size_t(k)], f, 1e-3);
        EXPECT_NEAR(d->BufferEspectre[size_t(k)], 50.0 * std::pow(f, 0.800147) / 79.1874212, 1e-3 * 50) << k;
    }
}

// The impulse sits at the window's peak, so its amplitude is the value in every bin before the
// step under test. Normalisation needs a top strictly above the threshold: 3 over a threshold of 3
// is left alone, and an all-zero frame with threshold 0 is not divided by its top of 0.
TEST(Espectre, FeatureChainSteps)
{
    struct Cas {
        const char* nom;
        float amplitud;
        bool log;
        bool norm;
        int llindar;
        float esperat; // every bin
    } casos[] = {
        {"log2 of 8 is 3", 8.0f, true, false, 0, 3.0f},
        {"log2 maps below 1 to 0", 0.5f, true, false, 0, 0.0f},
        {"frame normalised to 10000", 3.0f, false, true, 0, 10000.0f},
        {"top at the threshold stays", 3.0f, false, true, 3, 3.0f},
        {"all-zero frame stays", 0.0f, false, true, 0, 0.0f},
    };
    for (const Cas& c : casos) {
        auto d = dades(128);
        sense_cadena(d->Configuracio);
        d->Configuracio.Logaritme = c.log;
        d->Configuracio.NormalitzarElSenyalFFT = c.norm;
        d->Configuracio.LlindarNormalitzacio = c.llindar;
        d->BufferReal.fill(0);
        d->BufferReal[63] = c.amplitud;
        CalcularEspectre(*d);
        // The tolerance grows with the expected value: about 0.1 at 10000, where a fixed 0.001
        // would be near the limit of a float.
        for (int k = 0; k < 64; ++k)
            ASSERT_NEAR(d->BufferEspectre[size_t(k)], c.esperat, 1e-3 + 1e-5 * c.esperat) << c.nom << " bin " << k;
    }
}

TEST(Espectre, TwoMovingAveragesOnAFlatSpectrum)
{
    // First pass keeps a flat spectrum and zeroes the last M bins; the second averages those zeros in.
    auto d = dades(128);
    sense_cadena(d->Configuracio);
    d->Configuracio.CalMitjanaMobil = d->Configuracio.CalSegonaMitjanaMobil = true;
    d->BufferReal.fill(0);
    d->BufferReal[63] = 4.0f;
    CalcularEspectre(*d);
    const int b = 64, m = 4;
    for (int i = 0; i < b; ++i) {
        double esperat = 4.0;
        // The first pass leaves 4 in bins 0 to 59 and 0 in bins 60 to 63. In the second, the
        // window at 57 holds three fours and one zero, 4 * (60 - 57) / 4 = 3, and the window at 60
        // holds only zeros.
        if (i > b - 2 * m && i <= b - m)
            esperat = 4.0 * (b - m - i) / m;
        if (i > b - m)
            esperat = 0;
        EXPECT_NEAR(d->BufferEspectre[size_t(i)], esperat, 1e-5) << i;
    }
}

TEST(Espectre, PatternDefaultsSumToOneWithZeroEdges)
{
    auto d = dades(1024);
    d->Configuracio.NumeroDeBuffersDeFFT = 2;
    std::mt19937 g(3);
    std::uniform_int_distribution<int> u(-100, 100);
    for (int i = 0; i < 4096; ++i)
        d->Ona[1][size_t(i)] = u(g);
    ASSERT_TRUE(CalcularPatro(*d, 1, d->Ona[1], 4096));
    double suma = 0;
    for (int f = 0; f < 2; ++f) {
        // Pattern bins count from 1, so the 30 bins cleared by the averages are 483 to 512.
        for (int b = 512 - 30 + 1; b <= 512; ++b)
            EXPECT_EQ(d->Patro[1][size_t(b)][size_t(f)], 0.0f) << b;
        for (int b = 1; b <= 512; ++b)
            suma += d->Patro[1][size_t(b)][size_t(f)];
    }
    // The sum runs over both frames: the pattern is normalised as a whole, and one frame alone
    // need not add up to 1.
    EXPECT_NEAR(suma, 1.0, 1e-5);
    // Without the averages, ear weighting alone zeroes bin 0.
    d->Configuracio.CalMitjanaMobil = false;
    // Turning off the first average turns off the second too. With them on, the first bin would
    // take in its neighbours and hide the zero left by the ear weighting.
    CalcularPatro(*d, 1, d->Ona[1], 4096);
    EXPECT_EQ(d->Patro[1][1][0], 0.0f);
    EXPECT_GT(d->Patro[1][2][0], 0.0f);
}

TEST(Espectre, ZeroWordKeepsAZeroPattern)
{
    auto d = dades(128);
    d->Configuracio.NumeroDeBuffersDeFFT = 3;
    // A value left over from an earlier word. It must be gone afterwards, even though the call
    // returns false for a word without sound.
    d->Patro[2][5][1] = 7.0f;
    EXPECT_FALSE(CalcularPatro(*d, 2, d->Ona[2], 500)); // factor 0
    for (int b = 1; b <= 64; ++b)
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(d->Patro[2][size_t(b)][size_t(f)], 0.0f);
}

TEST(Espectre, FrameStepRoundsHalvesToEven)
{
    // step = (length - N) / (F - 1): 1 / 2 -> 0, 3 / 2 -> 2, 2048 / 2 -> 1024.
    struct Cas {
        int longitud;
        int pas;
    } casos[] = {{1025, 0}, {1027, 2}, {3072, 1024}, {1029, 2}, {1031, 4}};
    std::mt19937 g(9);
    std::uniform_int_distribution<int> u(-120, 120);
    for (const Cas& c : casos) {
        auto d = dades(1024);
        // With the whole chain off, including the normalisation over the pattern, the stored frame
        // is the raw spectrum and can be compared exactly.
        sense_cadena(d->Configuracio);
        d->Configuracio.NumeroDeBuffersDeFFT = 3;
        for (int i = 0; i < 5000; ++i)
            d->Ona[3][size_t(i)] = u(g);
        CalcularPatro(*d, 3, d->Ona[3], c.longitud);
        // Frame 2 starts two steps in, so it shows the step used. With 1029 samples, (1029 - 1024)
        // / 2 = 2.5 gives a step of 2 and a start at sample 4; with 1031, 3.5 gives 4 and a start
        // at 8.
        for (int j = 0; j < 1024; ++j)
            d->BufferReal[size_t(j)] = float(d->Ona[3][size_t(2 * c.pas + j)]);
        CalcularEspectre(*d);
        for (int b = 1; b <= 512; ++b)
            ASSERT_EQ(d->Patro[3][size_t(b)][2], d->BufferEspectre[size_t(b - 1)]) << c.longitud << " bin " << b;
    }
}

TEST(Espectre, ConstantIncrementForcesTheLengthAndShortWordsReadNothingOutside)
{
    auto d = dades(1024);
    d->Configuracio.NumeroDeBuffersDeFFT = 2;
    d->Configuracio.IncremetBufferFFTConstant = true;
    CalcularPatro(*d, 4, d->Ona[4], 10);
    // The length passed as 10 is replaced by frames times transform size, 2 * 1024.
    EXPECT_EQ(d->LongitudParaula[4], 2048);

    // A short word spreads its frames backwards; samples outside the slot read as 0 (checked under ASan).
    auto e = dades(1024);
    e->Configuracio.NumeroDeBuffersDeFFT = 3;
    e->Ona[32].fill(50);
    // With 300 samples the step is (300 - 1024) / 2 = -362, so the later frames start at -362 and
    // -724, before the slot. The next call goes past the other end.
    CalcularPatro(*e, 32, e->Ona[32], 300);
    CalcularPatro(*e, 32, e->Ona[32], kMostresSlot + 5000);
    SUCCEED();
}

TEST(Decisio, NearestWordTiesAndInactiveWords)
{
    auto d = dades(128);
    d->Configuracio.NumeroDeBuffersDeFFT = 1;
    d->NumeroDeBins = 64;
    d->NumeroDeParaules = 3;
    // Clears frame 0 of the slot and then writes the given values from bin 1 on. Slot 0 holds the
    // pattern to be recognised, the others the stored words.
    auto posar = [&](int slot, std::initializer_list<float> v) {
        for (int b = 1; b <= 64; ++b)
            d->Patro[size_t(slot)][size_t(b)][0] = 0;
        int b = 1;
        for (float x : v)
            d->Patro[size_t(slot)][size_t(b++)][0] = x;
    };
    posar(0, {0.5f, 0.5f});
    posar(1, {0.0f, 1.0f});
    posar(2, {1.0f, 0.0f});
    posar(3, {0.0f, 1.0f});
    EXPECT_EQ(DecidirParaula(*d), 1); // 1 and 2 tie at distance 1: the lower index
    EXPECT_FLOAT_EQ(d->Coeficients[0], 1.0f);

    // An inactive word counts as its distance to silence (1 for a normalised pattern) and wins when nearer.
    posar(0, {0.0f, 0.0f, 1.0f});
    // Against {0, 0, 1}, words 1 and 2 are both at 1 + 1 = 2, while the inactive word 3 counts as
    // 1 and is chosen.
    d->ParaulaActiva[3] = false;
    EXPECT_EQ(DecidirParaula(*d), 3);
    EXPECT_FLOAT_EQ(d->Coeficients[3], 1.0f);
    EXPECT_FLOAT_EQ(d->Coeficients[1], 2.0f);

    // Relative distance: a zero stored bin adds nothing, so no NaN appears or wins.
    d->ParaulaActiva[3] = true;
    // Each difference is now divided by the stored bin: word 1 gives |0.5 - 1| / 1 = 0.5. Word 3
    // equals the input and gives 0. The bins that are zero on both sides would be 0 / 0 without
    // the exception for zero.
    d->DividimPelValorDelPatro = true;
    posar(0, {0.0f, 0.5f});
    posar(3, {0.0f, 0.5f});
    EXPECT_EQ(DecidirParaula(*d), 3);
    for (int k = 0; k <= 3; ++k)
        EXPECT_FALSE(std::isnan(d->Coeficients[size_t(k)])) << k;
    EXPECT_FLOAT_EQ(d->Coeficients[1], 0.5f);
}

TEST(Espectre, EveryChainGivesTheBitsOfThePlainComputation)
{
    // Frames of every kind the engine meets, and some it should not: speech-like harmonics, noise loud and faint,
    // an impulse, silence, and a frame spanning a huge dynamic range (whose sums must round as the plain ones do).
    std::mt19937 g(777);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    // Signals are 1024 samples long and smaller transforms take the first N, so the impulse at 300
    // shows only at 512 and 1024.
    std::vector<std::vector<float>> senyals;
    for (int tipus = 0; tipus < 6; ++tipus) {
        std::vector<float> x(1024, 0.0f);
        for (size_t j = 0; j < x.size(); ++j) {
            const double t = double(j) / kFreqMostreig;
            switch (tipus) {
            case 0: x[j] = float(std::lrint(60 * std::sin(2 * M_PI * 180 * t) + 30 * std::sin(2 * M_PI * 730 * t))); break;
            case 1: x[j] = float(std::lrint(127 * u(g))); break;
            case 2: x[j] = float(std::lrint(2 * u(g))); break;
            case 3: x[j] = j == 300 ? 127.0f : 0.0f; break;
            case 4: x[j] = 0.0f; break;
            default: x[j] = u(g) * std::ldexp(1.0f, int(j % 60) - 30); break;
            }
        }
        senyals.push_back(x);
    }
    // And frames of a spoken word, where the test rig can speak.
    if (prova::eines_de_veu()) {
        const std::vector<uint8_t> veu = prova::paraula(QStringLiteral("sol"));
        // Takes whole blocks of 1024 samples only, and at most four of them, as six signals are
        // already in the list.
        for (size_t inici = 0; inici + 1024 <= veu.size() && senyals.size() < 10; inici += 1024) {
            std::vector<float> x(1024);
            for (size_t j = 0; j < x.size(); ++j)
                x[j] = float(int(veu[inici + j]) - 127);
            senyals.push_back(x);
        }
    }
    int comparats = 0;
    for (int n : {128, 256, 512, 1024}) {
        auto nou = dades(n), pla = dades(n);
        // The six bits of flags stand for six switches, so the loop goes through all 64
        // combinations.
        for (int flags = 0; flags < 64; ++flags)
            for (int m : {1, 3, 30, n / 2}) {
                for (DadesReconeixement* d : {nou.get(), pla.get()}) {
                    ConfiguracioMotor& c = d->Configuracio;
                    c.CalAdapatarALOida = flags & 1;
                    d->HiHaElQuadratDelsQuoeficients = flags & 2;
                    c.Logaritme = flags & 4;
                    c.CalMitjanaMobil = flags & 8;
                    c.CalSegonaMitjanaMobil = flags & 16;
                    c.NormalitzarElSenyalFFT = flags & 32;
                    // Normalising over the whole pattern would switch off the per-frame
                    // normalisation that bit 32 is there to test.
                    c.NormalitzarTotElSenyalFFT = false;
                    c.NumeroMitjanaMobil = std::min(m, n / 2);
                }
                for (const auto& x : senyals) {
                    // Both buffers are refilled for each comparison, since the transform has
                    // overwritten the previous samples.
                    std::copy_n(x.begin(), n, nou->BufferReal.begin());
                    std::copy_n(x.begin(), n, pla->BufferReal.begin());
                    CalcularEspectre(*nou);
                    prova::espectre_pla(*pla);
                    // Comparing bytes is stricter than comparing floats: 0 and -0 count as
                    // different, and identical NaNs as equal.
                    ASSERT_EQ(std::memcmp(nou->BufferEspectre.data(), pla->BufferEspectre.data(), sizeof(float) * size_t(n / 2)), 0)
                        << "N " << n << " flags " << flags << " M " << m;
                    ASSERT_EQ(nou->BufferFrequencia, pla->BufferFrequencia);
                    ++comparats;
                }
            }
    }
    // Makes sure no combination was skipped: with the six built signals alone this is 1024 * 6 =
    // 6144 comparisons.
    EXPECT_EQ(comparats, 4 * 64 * 4 * int(senyals.size()));
}

TEST(Espectre, MovingAverageSumsRoundAsWindowsSummedAfresh)
{
    // A huge bin leaving the window must not take the small ones' bits with it; values of every size and sign.
    std::mt19937 g(31);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    // In the first case a running sum would fail: with a window of 2, 1e30 + 1 is stored as 1e30,
    // and taking 1e30 away leaves 0 where 1 should remain. The next average would be 0.5 instead
    // of 1.
    std::vector<std::vector<float>> casos = {{1e30f, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1e-30f, 3, 0.1f, 7, 0, 2}};
    for (int c = 0; c < 200; ++c) {
        std::vector<float> x(512);
        // Odd cases are non-negative and of moderate size; even ones have both signs and scales
        // from 2^-60 to 2^59.
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = c % 2 ? std::ldexp(std::fabs(u(g)), int(g() % 16)) : u(g) * std::ldexp(1.0f, int(g() % 120) - 60);
        casos.push_back(x);
    }
    for (const auto& x : casos)
        for (int m : {1, 2, 3, 30, 100, int(x.size())}) {
            // A window longer than the data has no position to average; one as long as the data
            // has exactly one.
            if (m > int(x.size()))
                continue;
            std::vector<float> nou = x, pla = x;
            MitjanaMobil(nou.data(), int(nou.size()), m);
            prova::mitjana_mobil_pla(pla.data(), int(pla.size()), m);
            ASSERT_EQ(std::memcmp(nou.data(), pla.data(), sizeof(float) * nou.size()), 0) << "M " << m;
        }
}
