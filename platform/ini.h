#pragma once
// Settings files with the classic profile semantics: section and key names without regard to case, values
// trimmed and stripped of surrounding quotes, a missing file or key gives the default, values cut at 511
// characters; a write keeps the rest of the file (comments and order included) and is saved atomically.
// Paths and texts are Windows-1252 bytes.
#include <string>
#include <string_view>

namespace ini {

std::string llegir(const std::string& fitxer, std::string_view seccio, std::string_view clau,
                   std::string_view defecte = {});
// False when the file could not be written; the old file is then left whole.
bool escriure(const std::string& fitxer, std::string_view seccio, std::string_view clau, std::string_view valor);

} // namespace ini
