/*
 * Recomputes one frame's spectrum as the reference that espectre_test.cpp compares with the engine
 * bit for bit. espectre_pla takes the samples in BufferReal, overwrites them with the transform
 * and leaves its result in BufferEspectre and BufferFrequencia. The configured steps run in a
 * fixed order: ear weighting, squares, logarithm, moving averages, normalisation. The places where
 * a double is rounded to float are part of the result, so regrouping an expression can change the
 * last bit.
 */
#pragma once
// The spectrum of one frame computed the plain way: the window's cosines and the ear's powers evaluated for every
// frame, and every moving-average window summed afresh. The engine must give exactly these bits, faster.
#include "engine/dades.h"
#include "engine/espectre.h"

#include <algorithm>
#include <cmath>

namespace prova {

inline void mitjana_mobil_pla(float* bin, int b, int m)
{
    // Averaging in place works because bin i is written after its window is summed and later
    // windows start past it. The last m - 1 bins keep their values.
    for (int i = 0; i <= b - m; ++i) {
        double s = 0;
        for (int k = 0; k < m; ++k)
            s += bin[i + k];
        bin[i] = float(s / m);
    }
}

inline void espectre_pla(sorvin::DadesReconeixement& d)
{
    const sorvin::ConfiguracioMotor& c = d.Configuracio;
    const int t = c.TamanyBufferFFT;
    const int n = (t == 128 || t == 256 || t == 512 || t == 1024) ? t : 1024;
    const int b = n / 2;
    float* re = d.BufferReal.data();
    float* im = d.BufferImaginari.data();
    float* esp = d.BufferEspectre.data();
    d.FinestradeHamming = true;
    std::fill(im, im + n, 0.0f);
    for (int j = 0; j < n; ++j)
        re[j] = float(double(re[j]) * (0.54 + 0.46 * std::cos(double(j + 1 - b) * 6.2832 / n)));
    // The transform is the engine's own, checked separately against a direct DFT in
    // espectre_test.cpp.
    sorvin::FFT(re, im, n);
    const float pas = float(11025.0 / n);
    for (int k = 0; k < b; ++k) {
        esp[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]);
        d.BufferFrequencia[size_t(k)] = float(k) * pas;
    }
    if (c.CalAdapatarALOida) {
        esp[0] = 0.0f;
        for (int k = 1; k < b; ++k)
            esp[k] = float(double(esp[k]) / (79.1874212 * std::pow(double(d.BufferFrequencia[size_t(k)]), -0.800147)));
    }
    if (d.HiHaElQuadratDelsQuoeficients)
        for (int k = 0; k < b; ++k)
            esp[k] = esp[k] * esp[k];
    if (c.Logaritme)
        for (int k = 0; k < b; ++k)
            esp[k] = esp[k] >= 1.0f ? float(std::log2(double(esp[k]))) : 0.0f;
    const int m = std::clamp(c.NumeroMitjanaMobil, 1, b);
    if (c.CalMitjanaMobil) {
        mitjana_mobil_pla(esp, b, m);
        // Bin b - m already holds a full average and is cleared all the same.
        std::fill(esp + (b - m), esp + b, 0.0f);
        if (c.CalSegonaMitjanaMobil)
            mitjana_mobil_pla(esp, b, m);
    }
    if (c.NormalitzarElSenyalFFT && !c.NormalitzarTotElSenyalFFT) {
        // The top is kept as a whole number: a highest bin of 3.4 gives 3, and ends at 3.4 * 10000
        // / 3, about 11333.
        double top = std::nearbyint(double(esp[0]));
        for (int k = 0; k < b; ++k)
            if (double(esp[k]) > top)
                top = std::nearbyint(double(esp[k]));
        if (top > c.LlindarNormalitzacio && std::isfinite(top))
            for (int k = 0; k < b; ++k)
                esp[k] = float(double(esp[k]) * 10000.0 / top);
    }
}

} // namespace prova
