#pragma once
// Lengths of media files read from the files themselves, synchronously: libsndfile for WAV, MP3 and the other
// sampled formats it knows, our own Standard MIDI File reader for MID.
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace durada_media {

// Whole milliseconds (rounded down, as the multimedia service answers); nullopt when unreadable.
std::optional<int64_t> durada_ms(const QString& cami);

std::optional<int64_t> durada_so_ms(const QString& cami);
// A Standard MIDI File held in memory: the time of its last event, following every tempo change.
std::optional<double> durada_midi_s(std::string_view dades);
std::optional<int64_t> durada_midi_ms(const QString& cami);

bool es_midi(const QString& cami); // by extension (.mid, .midi, .rmi)

} // namespace durada_media
