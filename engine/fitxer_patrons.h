#pragma once
// FitxerDePatrons: a pattern set on disk (little-endian; samples stored, patterns recomputed on opening).
#include "engine/dades.h"

#include <QByteArray>

#include <optional>
#include <string>
#include <vector>

namespace sorvin {

struct ConjuntDePatrons {
    std::string Nom;
    std::vector<std::string> noms;     // 1..N as elements 0..N-1
    ConfiguracioMotor configuracio;    // the eight integers (less ValorMinimAGrabar) and eight flags
    int32_t ValorMinimAGrabar = 20;
    std::vector<int32_t> longituds;    // L_k
    std::vector<std::vector<int8_t>> mostres; // L_k + 1 samples each
};

QByteArray escriure_patrons(const DadesReconeixement& d, int32_t valor_minim);

// Parses and checks the whole file; nothing when it is not a valid set for an engine whose FFT size is
// mida_fft. Never reads past the data.
std::optional<ConjuntDePatrons> llegir_patrons(const QByteArray& dades, int32_t mida_fft);
bool te_magic(const QByteArray& dades);

// The file name's extension added on saving when the path holds no ".", and the dialog filter, by type.
std::string extensio_per_tipus(int32_t tipus, const DadesReconeixement& d);
std::optional<std::string> filtre_per_tipus(int32_t tipus);

} // namespace sorvin
