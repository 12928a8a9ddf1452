#pragma once
// The engine's texts are Windows-1252 bytes. QString appears only at the widget edge, through this converter,
// whose table maps the five bytes Windows-1252 leaves undefined to the code point of the same number and back.
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace sorvin::text8 {

QString a_qstring(std::string_view bytes);
std::string de_qstring(const QString& text); // characters outside Windows-1252 become '?'
std::string de_utf8(std::string_view utf8);

// Short strings: one length byte and a fixed capacity.
std::string llegir_curt(const uint8_t* s); // reads the length byte's worth of characters
void escriure_curt(uint8_t* desti, int capacitat, std::string_view text); // cut to the capacity

} // namespace sorvin::text8

inline std::string operator""_w(const char* s, std::size_t n) { return sorvin::text8::de_utf8(std::string_view(s, n)); }
