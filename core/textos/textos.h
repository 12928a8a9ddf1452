#pragma once
// The program's fixed texts in Catalan, Spanish and Galician: numbered messages and keyed texts, and the
// swap of order keywords inside list texts. Every text is Windows-1252 bytes.
#include <string>
#include <string_view>

// The user's language: "catala", "español" (with ñ, as one Windows-1252 byte) or "galego".
std::string& idioma();
inline const std::string idioma_catala = "catala";
extern const std::string idioma_espanyol; // "español" in Windows-1252
inline const std::string idioma_galego = "galego";
// One of the three values above, byte for byte.
bool idioma_conegut(std::string_view valor);

// Numbered messages 0..94 in the current language; "" for an absent number or an unknown language.
std::string missatge(int n);
std::string missatges_catala(int n);
std::string missatges_espanyol(int n);
std::string missatges_galego(int n);

// A keyed text in the current language; "" for a missing key; the key itself for an unknown language.
std::string traduir(std::string_view clau);

// One table's keyed text whatever the current language; "" for a missing key.
std::string textos_catala(std::string_view clau);
std::string textos_espanyol(std::string_view clau);
std::string textos_galego(std::string_view clau);

// The key of a control's caption: "Form1|mn_disc | 4|c|" for element 4 of an array, "Form1|mn_inici ||c|" for a
// single control (index < 0).
std::string clau_control(std::string_view finestra, std::string_view control, int index);

// Order keywords at entry starts: mode 0 from the user's language to Catalan (for files), mode 1 from Catalan
// to the user's language (for memory).
// A language outside the three leaves the text unchanged.
std::string traduir_ordres(std::string_view text, int mode);

// Re-keys one list text after a change of language: to Catalan under the old language, then to the new one.
std::string canviar_idioma_text(std::string_view text, const std::string& antic, const std::string& nou);
