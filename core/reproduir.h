#pragma once
// Playing the media entries of lists ("file[:option]") through the multimedia commands, one medium at a time,
// with the sound engine paused while a file opens; lengths of sounds and of whole list lines. Each takes the
// multimedia layer it speaks to, which also keeps the medium left open and the main window's part in playback.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mci {
class Mci;
}

int16_t reproduir_fitxer(mci::Mci& mci, std::string_view entrada);
void reproduir(mci::Mci& mci, std::string_view entrada);
// Closes the medium a stimulus or reaction left open (an empty entry); none open: nothing is sent.
void tancar_medi_obert(mci::Mci& mci);
// Seconds; nullopt when the length cannot be read.
std::optional<float> durada_so(mci::Mci& mci, std::string_view fitxer);
// Whole seconds of a list line; nullopt when a ":T---" sound cannot be measured.
std::optional<int16_t> durada_llista(mci::Mci& mci, std::string_view linia);
