#pragma once
// Whether what the pupil did answers now. A reaction waits without handling events: what was pressed meanwhile is
// handled only afterwards, and would answer whatever came next, an item not yet on the screen. So from a reaction's
// start until the next item shows, the answers are shut out; those handled later but pressed before that moment
// (the window system stamps its input events) are shut out as well. Esc and Shift+Esc are kept for when the
// answers open again; the messages of other stations are not answers and pass.
#include <cstdint>
#include <optional>

// What came: an answer (a key, a click, a pointer movement, a switch, a joystick, a card, a sound, the webcam), Esc
// or Shift+Esc.
enum class Arribada : int8_t { resposta, esc, sortida };

// What is done with it: handled now, dropped, or kept for the opening.
enum class Tracte : int8_t { ara, descartada, en_obrir };

struct PortaRespostes {
    // From a reaction's start until the next item shows (or the answer's handling ends without one).
    bool tancada = false;
    // The window system's time (hora_x) when the answers last opened; none without an X server.
    std::optional<uint32_t> oberta_x;
    // Esc or Shift+Esc that came while the answers were shut out (Shift+Esc outweighs Esc).
    Arribada pendent = Arribada::resposta;
};

// Whether the X time a is not later than b, on a clock that wraps every 49.7 days. The server's clock moves only
// as it works: a stamp taken while nothing happened after a press may equal the press's own.
inline bool no_posterior_x(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) <= 0; }

// segell_x: the window system's stamp of the input (nullopt when it has none).
Tracte tractar_arribada(const PortaRespostes& p, Arribada a, std::optional<uint32_t> segell_x);

// Sorts what came, keeping an Esc or Shift+Esc for the opening; true when it is to be handled now.
bool admetre(PortaRespostes& p, Arribada a, std::optional<uint32_t> segell_x = std::nullopt);
