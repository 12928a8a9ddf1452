#pragma once
// The reader window's decisions, as values: what a text box holds, the data bytes of a command, the result and
// byte lines of the log, and which buttons a link state enables. Nothing here touches a window or a link.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rfid {

// Exactly `llargada` characters, each 0-9 or upper-case A-F.
bool EsHexValido(std::string_view text, std::size_t llargada);
// A number box (block, key position): its leading number, decimal or "&H" and hex digits, 0 when there is none.
// nullopt when it does not fit in a byte.
std::optional<uint8_t> byte_de_caixa(std::string_view text);
// The COM port box: its leading number rounded to an integer; nullopt outside the 16-bit range.
std::optional<int16_t> port_de_caixa(std::string_view text);
// The line settings for a speed: "9600" -> "9600,n,8,1" (leading blanks dropped).
std::string ajustos_port(std::string_view velocitat);

// The data of an increment or decrement: origin block, the value's 4 bytes least significant first (the text's
// last pair first), and the destination block only when it differs from the origin. nullopt for a value that
// is not 8 hex digits.
std::optional<std::string> dades_valor(uint8_t origen, std::string_view valor, uint8_t desti);

// label & " OK", or label & " ERROR(" & n & ")".
std::string linia_resultat(std::string_view etiqueta, uint8_t resultat);
// `prefix` followed, for each byte, by a blank and its two hex digits: "UID:  04 C1 5E 22".
std::string linia_bytes(std::string_view prefix, std::string_view bytes);

// The buttons that an open or close result sets: true enabled, false disabled; nullopt for a button the link
// state leaves as it is.
std::optional<bool> boto_actiu(std::string_view nom, int16_t estat_lector);

} // namespace rfid
