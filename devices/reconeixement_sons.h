#pragma once
// The sound engine binding's decisions, as values: the split of the sound list at a unit start, the tenths
// correction, where an engine notification goes, and the keys that type a recognised sound's name.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// llista_sons(1..32) split from llista_sons(0): at most 32 names, the 32nd keeping any further commas. nombre
// counts the elements filled; amb_coma is false for a single name, which starts nothing.
struct SonsDividits {
    std::array<std::string, 33> llista{}; // element 0 unused here
    int nombre = 0;
    bool amb_coma = false;
};
SonsDividits dividir_llista_sons(std::string_view llista);

// decimes_reconeixement as the engine is given it: below 1 becomes 2, above 14 becomes 14, 1 stays 1.
int16_t corregir_decimes(int16_t decimes);

// Which of the two notification hooks is installed on the main window (they exclude each other).
enum class GanxoMotor { cap, sons, nivell };

// What one MissatgeDelMotor does.
struct AccioMissatge {
    enum Tipus { res, teclejar, entrenament_acabat, nivell } tipus = res;
    int paraula = 0;    // teclejar: the index 1..32 in llista_sons
    int16_t valor = 0;  // nivell: the level, lParam taken as a 16-bit integer
    bool operator==(const AccioMissatge&) const = default;
};
// The recognised-sound hook types word 1..32 and enables the pattern commands at the first end of training
// (patrons_preparats still 0); the level hook stores every report's level; anything else is consumed.
AccioMissatge encaminar_missatge(GanxoMotor ganxo, int16_t patrons_preparats, int32_t w, int32_t l);

// The keys that type a name on the program's keyboard layout, one per character, literally: nothing in the
// name is read as a key command. A character no key types (with at most Shift), and a control character, is
// skipped. shift is 1 when the character needs Shift.
struct TeclaNom {
    int tecla = 0; // virtual key
    int shift = 0;
    bool operator==(const TeclaNom&) const = default;
};
std::vector<TeclaNom> tecles_del_nom(std::string_view nom);
