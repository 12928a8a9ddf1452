#pragma once
// The action dialog's plain decisions, over values: zone and card groups, list entries, the series text and its
// elements, the sound-level boxes, the card library's file name and table. Tested without windows.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// ---- Zones, cards and the series text ----

// A zone or card group: the letter and the last two hex digits of n, upper case (5 -> "H05", 266 -> "H0A").
std::string grup_zona(char lletra, int n);
// A list entry or token body: the message and n as three decimal digits ("Zona " 5 -> "Zona 005").
std::string entrada_numerada(std::string_view missatge, int n);
// The number that follows the message in an entry ("Zona 012" -> 12); 0 when the message is not there.
int numero_entrada(std::string_view entrada, std::string_view missatge);
// The numbers of a string of three-character groups ("H05W0C" -> 5, 12).
std::vector<int> numeros_grups(std::string_view grups);
// The string with the first occurrence of the group cut out (unchanged when it holds none).
std::string treure_grup(std::string_view grups, std::string_view grup);

// A token put into the series text at the cursor: a cursor at 0 goes to the end first; the selection is
// replaced; the cursor ends right after the token.
struct InsercioSerie {
    std::string text;
    int cursor = 0;
};
InsercioSerie inserir_token(std::string_view text, int cursor, int longitud_seleccio, std::string_view token);

// An element of the internal form written back as the series text holds it: a typed run (enclosed in 181) as its
// characters, a name in braces.
std::string escriure_element(std::string_view element);
// The elements 1..n of the internal form.
std::vector<std::string> elements_serie(std::string_view serie_interna);
std::string escriure_serie(const std::vector<std::string>& elements);
// Where each element of the series text ends: the cursor position after element k (1-based) is fins[k - 1].
std::vector<int> finals_elements(std::string_view serie);

// The utterance length typed in its box: the leading number, halves to even, clamped to 16 bits.
int16_t decimes_de_text(std::string_view text);
// A sound-level box's text after a change: below 1 "0", above 128 "128", otherwise as typed.
std::string limitar_nivell(std::string_view text);
// The sound-level token of the two limits as the boxes hold them.
std::string token_nivell(std::string_view baix, std::string_view alt);
// Whether a series text (the editor's form) holds a sound-level step. Only the step's own word counts: the letter
// "S" is also in key names such as {Supr} or {SHIFT} and is itself a key.
bool serie_amb_nivell_so(std::string_view serie);

// ---- The card library's decisions ----

// The card file's name as typed, with its extension made "RFI": "cards" and "cards." give cards.RFI, cards.txt
// gives cards.RFI, cards.rfi stays. An empty name stays empty (no card file).
std::string nom_fitxer_rfi(std::string_view nom);
// The card table of the library entries ("code=number"), first to last, empty entries and repeats dropped:
// "#A=1#B=2#" and its count.
struct TaulaRfid {
    std::string text;
    int16_t n = 0;
};
TaulaRfid taula_rfid(const std::vector<std::string>& entrades);
// The number box's check: empty, "0" and numbers 1..256 pass; below 0, above 256 and other text do not.
bool valor_rfid_valid(std::string_view text);
// The number of a library entry (after its first "="), when an item may expect it: 1..255, else 0.
int numero_targeta(std::string_view entrada);

// ---- The series row and the option buttons ----

// What an option button (a mouse, webcam or joystick button, the sound level's button) does: with "Sèrie" ticked
// its token goes into the series; otherwise, unless "Llista" is ticked, its option is switched.
enum class EfecteOpcio { inserir_a_la_serie, commutar, cap };
EfecteOpcio efecte_opcio(bool serie, bool llista);
// The series text with the token put before element `posicio` (1-based; past the end, at the end).
std::string serie_amb_token(std::string_view serie_interna, int posicio, std::string_view token);
// The series text with element `origen` moved before element `desti` (past the end, to the end).
std::string serie_amb_element_mogut(std::string_view serie_interna, int origen, int desti);
// The series text without element k (unchanged when there is no such element).
std::string serie_sense_element(std::string_view serie_interna, int k);
