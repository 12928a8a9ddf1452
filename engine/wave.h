#pragma once
// WAV files of recorded words: the PCM modes, the RIFF writer, and the window picture to the clipboard.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class QWidget;

namespace sorvin {

struct ParametresMode {
    int canals;
    int bits;
    int mostres_per_segon;
};

ParametresMode ParametresDelMode(int mode); // modes 0..11; others read as mode 0
std::array<uint8_t, 18> OmplirFormatPCM(int mode);

// RIFF "WAVE" with LIST/INFO/ICOP, an 18-byte "fmt " and "data". 0 written; 1 not created; 2 notice not written;
// 3 format not written; 4 samples not written. Failures show their box ("ERROR") owned by propietari.
int GravarFitxerWav(QWidget* propietari, const std::string& cami, int mode, const uint8_t* mostres, size_t n);
// The same bytes, in memory.
std::string bytes_wav(int mode, const uint8_t* mostres, size_t n);

void CopiarFinestraALaCarpeta(QWidget* finestra);

} // namespace sorvin
