#pragma once
// The engine's saves: bytes through a temporary file beside the target, written unbuffered with every count
// checked, then renamed over it, so that a full disk or a size limit leaves the old file whole. A symbolic link is
// followed and its target saved; a target that exists and is not a regular file (a folder, a device) is refused.
#include <cstddef>
#include <string>

namespace sorvin {

struct ResultatDesament {
    enum Estat { Fet, NoCreat, NoEscrit } estat = Fet;
    int error = 0; // errno of the failing step
};

// cami: Windows-1252 bytes.
ResultatDesament desar_atomic(const std::string& cami, const char* dades, size_t mida);

} // namespace sorvin
