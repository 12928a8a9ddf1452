#pragma once
// Synchronous playback of 8-bit unsigned mono samples at 11025 Hz: the sound server's thread plays them from the
// caller's buffer while the calling thread waits, without dispatching anything, until they have sounded.
#include <cstddef>
#include <cstdint>

namespace sorvin {

// Returns false when no output device could play it (at once, never hanging).
bool reproduir_sincron(const uint8_t* mostres, size_t n);

} // namespace sorvin
