#pragma once
// Utterance segmentation: level, word start with look-back, collection and word end. Values in, values out;
// no device and no window.
#include "engine/dades.h"

#include <array>
#include <cstdint>

namespace sorvin {

inline constexpr int32_t kAmplitudSilenci = 1;
inline constexpr int32_t kLongitudSilenci = 128;

// Level of a captured buffer: max(127, largest byte) - 127, so 0..128.
int32_t CalcularNivellDeSo(const uint8_t* bytes, int t);

struct Segmentador {
    // MostresBuffer indexed -2048..2048: [0, T) the current buffer, [-T, 0) the previous one.
    std::array<int32_t, 2 * kMaxTamanyBufferEntrada + 1> mostres{};
    bool ParaulaComencada = false;
    int32_t MostresParaula = 0;
    int32_t BuffersParaula = 0;

    int32_t& MostresBuffer(int i) { return mostres[size_t(i + kMaxTamanyBufferEntrada)]; }
    void reiniciar(int t); // clears [-T, T) and the word state

    // AcumularBuffer: converts the buffer (byte - 127) and advances the word into ona (Ona[0]).
    void AcumularBuffer(const uint8_t* bytes, int t, int32_t valor_minim, bool nomes_sons, Mostres& ona);
};

// AcotarFinalParaula on ona with n collected samples: the end of the word (at most n).
int32_t AcotarFinalParaula(const Mostres& ona, int32_t n, int32_t valor_minim);

} // namespace sorvin
