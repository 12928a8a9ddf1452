#pragma once
// Windows-1252 text. Every text the program stores, reads or sends is kept as these bytes; QString appears only
// at the widget edge, through a_qstring/de_qstring, whose table maps the five bytes that Windows-1252 leaves
// undefined to the code point of the same number and back, so that no byte is ever lost.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace cp1252 {

QString a_qstring(std::string_view bytes);
// Characters outside Windows-1252 become '?'.
std::string de_qstring(const QString& text);
// The first character of `text` that Windows-1252 cannot keep (a character beyond the 16-bit range counts as
// one), or nullopt when de_qstring keeps every one. Names the user types or chooses are checked with this
// before they are stored or looked up, so that no '?' ever stands for what they meant.
std::optional<char32_t> primer_no_representable(const QString& text);
// "U+03A9": how a message names such a character (the message itself is Windows-1252 and cannot show it).
std::string nom_caracter(char32_t c);
// A UTF-8 text (our source literals) as Windows-1252 bytes.
std::string de_utf8(std::string_view utf8);
std::string a_utf8(std::string_view bytes);

char32_t a_unicode(unsigned char byte);

// Windows-1252 case tables: a-z, 0xE0..0xFE but 0xF7, and 0x9A/0x9C/0x9E/0xFF. µ (181) and ß never change.
char majuscula(char c);
char minuscula(char c);
std::string majuscules(std::string_view s);
std::string minuscules(std::string_view s);

} // namespace cp1252

// Shorthand for constant texts written in UTF-8 in the source.
inline std::string operator""_cp(const char* s, std::size_t n) { return cp1252::de_utf8(std::string_view(s, n)); }
