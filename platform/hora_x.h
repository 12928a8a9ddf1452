#pragma once
// The X server's clock, in which it stamps the input events it sends (milliseconds, wrapping at 2^32).
#include <cstdint>
#include <optional>

// The X server's time now, asked on a connection of its own (one round trip); nullopt when the program does not
// run on an X server (the offscreen platform, Wayland) or the server cannot be asked.
std::optional<uint32_t> hora_x();
