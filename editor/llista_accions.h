#pragma once
// The action list of the edited item: one read-only description line per kind of expected action, worded with
// the action dialog's check-box captions as the keyed texts give them (the dialog need not be loaded).
#include <string>
#include <string_view>
#include <vector>

struct ItemExercici;

// The lines, in their fixed order (element 0 is no line). The item holds its key list and series in brace form.
std::vector<std::string> linies_accions(const ItemExercici& it);

// A zone or card field ("H01H0C") as a list: a blank and the three-digit number of each code (" 001 012").
std::string llista_zones(std::string_view codis);

// The series without the step that column `columna` of the action grid's first row shows, in brace form: the row
// shows the steps from `primera`, and `n` steps in all. The series line is always row 1.
std::string serie_sense_pas(std::string_view serie, int primera, int n, int columna);

// The action dialog's caption for a kind of action (0 mouse, 1 keyboard, 2 joystick, 3 sounds, 5 the kind
// chooser, 6 webcam, 7 scanning, 8 cards); `etiqueta` is the planning window's panel title. "" for kind 4 and
// unknown kinds, which show nothing.
std::string titol_accions(int index, std::string_view etiqueta);
