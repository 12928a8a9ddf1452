#pragma once
// The engine's recognition data: one instance for the library's lifetime. Every array has its fixed maximum
// size, so nothing is ever reallocated under a running capture.
#include <array>
#include <cstdint>
#include <string>

namespace sorvin {

inline constexpr int kMaxParaules = 32;
inline constexpr int kSlots = kMaxParaules + 1;  // slot 0 is the utterance being captured
inline constexpr int kMostresSlot = 34817;       // samples of one Ona slot
inline constexpr int kMaxBins = 513;             // Patro bins 1..512 (index 0 unused)
inline constexpr int kMaxFrames = 11;            // Patro frames 0..9 used
inline constexpr int kMaxFFT = 1024;
inline constexpr int kMaxTamanyBufferEntrada = 2048;
inline constexpr int kMidaBufferCaptura = 2049;
inline constexpr int kBuffersCaptura = 11;
inline constexpr int kFreqMostreig = 11025;
inline constexpr int32_t kEntrenamentAcabat = -1;
inline constexpr int32_t kInformeDeNivell = 0;

struct ConfiguracioMotor {
    int32_t NumeroDeBuffersDeEntrada = 16;
    int32_t TamanyBufferEntrada = 1024;
    int32_t NumeroDeBuffersDeFFT = 8;
    int32_t TamanyBufferFFT = 0;
    int32_t NumeroMitjanaMobil = 0;
    int32_t LlindarNormalitzacio = 0;
    int32_t PasFFT = 1024;
    bool Logaritme = false;
    bool CalAdapatarALOida = true;
    bool CalMitjanaMobil = true;
    bool CalSegonaMitjanaMobil = true;
    bool NormalitzarElSenyalFFT = false;
    bool NormalitzarTotElSenyalFFT = true;
    bool IncremetBufferFFTConstant = false;
    bool DetectemNomesSons = false;
};

using Mostres = std::array<int32_t, kMostresSlot>;
using PatroParaula = std::array<std::array<float, kMaxFrames>, kMaxBins>; // [bin][frame]

struct DadesReconeixement {
    bool Entrenat = false;
    int32_t ParaulaEnCurs = 0;
    std::array<float, kMaxFFT> BufferReal{}, BufferImaginari{}, BufferFrequencia{}, BufferEspectre{};
    int32_t FreqMostreig = kFreqMostreig;
    int32_t NumeroDeBins = 512;
    std::string Nom = "Normal";
    int32_t NumeroDeParaules = 4;
    std::array<std::string, kSlots> ParaulesAReconeixer;
    ConfiguracioMotor Configuracio;
    int32_t TipusDeReconeixement = 0;
    std::array<int32_t, kSlots> LongitudParaula{};
    std::array<Mostres, kSlots> Ona{};
    std::array<PatroParaula, kSlots> Patro{};
    bool DividimPelValorDelPatro = false;
    bool FinestradeHamming = false;
    bool HiHaElQuadratDelsQuoeficients = false;
    std::array<bool, kSlots> ParaulaActiva{};
    std::array<float, kSlots> Coeficients{};
};

// IniciarDades: every start value but TamanyBufferFFT/NumeroMitjanaMobil (kept; 1024/30 when both are 0).
void IniciarDades(DadesReconeixement& d);

} // namespace sorvin
