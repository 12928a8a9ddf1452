#pragma once
// Spectral features: one frame's spectrum and a word's pattern. Pure arithmetic on the recognition data.
#include "engine/dades.h"

namespace sorvin {

// Fills BufferEspectre/BufferFrequencia[0 .. N/2 - 1] from BufferReal[0 .. N - 1], N = TamanyBufferFFT.
void CalcularEspectre(DadesReconeixement& d);

// Forward moving average of m bins over i = 0 .. b - m (b at most 512): bin[i] becomes the mean of the values
// bin[i .. i + m - 1] had before the pass, each window summed in double from its first bin to its last.
void MitjanaMobil(float* bin, int b, int m);

// The in-place float32 radix-2 FFT used by CalcularEspectre (forward, unscaled), n a power of two.
void FFT(float* re, float* im, int n);

// The word's pattern into Patro[slot]. Samples outside the slot read as 0. With nomes_primer_frame (a too-short
// utterance in recognition) only frame 0 is computed and the whole-word normalisation is skipped.
// Returns false when the whole-word factor could not be computed (the pattern is then all 0); suma receives the sum.
bool CalcularPatro(DadesReconeixement& d, int slot, const Mostres& font, int32_t longitud,
                   bool nomes_primer_frame = false, double* suma = nullptr);

// Distances of Patro[0] to every word and the nearest one (ties keep the lower index). Fills Coeficients.
int DecidirParaula(DadesReconeixement& d);

// The distance from pattern x to pattern p over the frames and bins in use: the sum of |p - x|, or with relativa
// of |p - x| / p, where a zero bin of p adds nothing (as in DecidirParaula).
double DistanciaPatrons(const DadesReconeixement& d, const PatroParaula& p, const PatroParaula& x, bool relativa);

} // namespace sorvin
