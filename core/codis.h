#pragma once
// Action codes: every pupil action the player evaluates is named by three characters, the first naming the
// family ("H" key, "M" mouse button, "Z" mouse zone, "J" joystick, "W" webcam, "V" trained sound, "S" sound
// level, "N" scan zone, "I" RFID card; "HFF" any action). Item fields hold runs of them; the editor shows them
// as action texts: plain characters and words in braces in the user's language. Texts are Windows-1252 bytes.
#include "core/serveis.h"
#include "core/webcam.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct Model;

// A key by its virtual-key number: "H" + the key's scan code in two hex digits.
std::string codi_teclat(int tecla);
// boto 1 left, 2 right, 3 both; x, y in window pixels. The first zone of zones_pantalla (1..n_zones) holding
// the point wins over the button; three blanks when neither gives a code.
std::string codi_ratoli(const Model& m, int16_t boto, float x, float y);
// The joystick state text ("A", "R", "D", "E", then button digits): "J0" + its first character.
std::string codi_joystick(std::string_view estat);
// A recognised sound arriving as the keystroke of its slot's hex digit: "V0" + the digit (1..9, A..F).
std::string codi_so(int tecla);
// A card code: "I" + the card's number in hex, or "-1" when the card table lacks it.
std::string codi_rfid(const Model& m, std::string_view targeta);
// The moving pixels the webcam tracker counted at its last movement step, in the parts of the 640 × 480 camera
// frame that the codes and the evaluator judge.
struct PixelsWebcam {
    int32_t wc1 = 0;      // 640 × 380 from the corner
    int32_t wc2 = 0;      // 638 × 478 from the corner
    int32_t moviment = 0; // 638 × 468 from (1, 1)
};

// Whether the webcam state satisfies codi ("WC1", "WC2" or a zone code): codi when it does, else three blanks.
// w: the webcam's settings and last measure; x, y: the colour marker in screen pixels (0, 0 when none is seen);
// pixels: the tracker's counts.
std::string codi_webcam(const Model& m, const AjustosWebcam& w, int x, int y, std::string_view codi,
                        const PixelsWebcam& pixels = {});

// Mode 0: a key name ("{F1}", "{ESPAI}" ...) to its virtual-key number with a leading blank (" 112"), "" when
// unknown. Mode 1: a decimal virtual-key number to the key name, "" when unknown. Other modes: "".
std::string codi_tecla_nom(std::string_view text, int mode);

// Mode 0: action text to code string; mode 1: code string to action text; other modes "". Empty when a sound
// level cannot be encoded (a limit outside -126..129): the caller keeps the value it had.
std::optional<std::string> convertir_accions(std::string_view text, int mode);

// Windows-1252 to the OEM code page, one byte for one.
std::string text_oem(std::string_view text);

// PtInRect: left and top inside, right and bottom outside.
inline bool dins_rectangle(const Rectangle& r, int64_t x, int64_t y)
{
    return x >= r.esquerra && x < r.dreta && y >= r.dalt && y < r.baix;
}
