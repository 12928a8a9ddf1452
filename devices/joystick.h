#pragma once
// Joysticks: up to four sticks read through SDL2 as direction letters and button numbers, remapped by the
// [Joystick] section of the settings file. The decisions (the state text, the remap, the table built from the
// settings) are free functions over values; JoysticksSdl only reads positions.
#include "devices/dispositius.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct EstatConnexions;
struct EstatDispositius;
struct _SDL_Joystick;

// One reading on the classic 0..65535 scale: X grows to the right, Y downwards; bit k of botons is button k + 1.
struct PosicioJoystick {
    uint32_t x = 0, y = 0, z = 0, botons = 0;
};

// The state text of a stick at p whose rest was centre, with the threshold s in tenths of the rest value:
// "D"/"E" past the X threshold, "R"/"A" past the Y threshold, then the numbers of the pressed buttons in
// increasing order. Not remapped.
std::string joystick_text(const PosicioJoystick& centre, int16_t sensibilitat, const PosicioJoystick& p);
// Each character of text replaced by the symbol its three-character code has in the remap table (the first
// entry wins); a character without an entry stays.
std::string joystick_remapar(std::string_view text, std::string_view taula);
// The three-character code of a [Joystick] value: "000" + the trimmed value, its last three characters.
std::string codi_joystick_ajust(std::string_view valor);
// Builds the [Joystick] table from the settings file fitxer (found without regard to case): element 0 of taula
// is the remap text "#code=symbol#...#", elements 1..num_joy_button the button values read. A missing file
// leaves both as they are; a negative num_joy_button reads as 0.
void joystick_configuracio(const std::string& fitxer, int16_t& num_joy_button, std::vector<std::string>& taula);

// The sticks SDL2 sees. SDL is started for joysticks only, without its signal handlers, taking events while
// the window is in the background, and read with SDL_JoystickUpdate (no event thread: Qt owns the loop).
// Registration fills the model's n_joysticks and sensibilitat_joystick; the button table lives in the
// connections' state, where the main window's load step sets its defaults.
class JoysticksSdl : public Joysticks {
public:
    JoysticksSdl(EstatConnexions& connexions, EstatDispositius& dispositius);
    ~JoysticksSdl() override;
    JoysticksSdl(const JoysticksSdl&) = delete;
    JoysticksSdl& operator=(const JoysticksSdl&) = delete;

    // False when SDL's joystick part could not start (every read then fails).
    bool iniciat() const { return iniciat_; }
    // The position of stick index (SDL numbers them from 0); false when there is no such stick or it was
    // detached. Axes are SDL's -32768..32767 moved to 0..65535; the first 32 buttons form the mask.
    bool llegir(int index, PosicioJoystick& p);

    // [Joystick] of quibolet.ini in the program folder.
    void joystick_configuracio() override;
    // Reads stick n (1-based); its position becomes the rest of the next slot, with sensitivity 3.
    bool joystick_registrar(int n) override;
    // The remapped state text of stick n, "" when n is not registered or does not answer.
    std::string joystick_estat(int n) override;

private:
    static constexpr int max_sticks = 16;
    EstatConnexions& con_;
    EstatDispositius& d_;
    bool iniciat_ = false;
    std::array<_SDL_Joystick*, max_sticks> oberts_{};
    std::array<PosicioJoystick, 5> centre_joystick_{};
};
