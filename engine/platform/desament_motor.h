#pragma once
// The engine's saves go through the program's one whole-file save (linked into the library, never exported).
#include "platform/desament_atomic.h"

#include <cstddef>
#include <string>

namespace sorvin {

using ResultatDesament = desament::Resultat;

// cami: Windows-1252 bytes.
ResultatDesament desar_atomic(const std::string& cami, const char* dades, size_t mida);

} // namespace sorvin
