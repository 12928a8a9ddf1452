#pragma once
// Whether an outside program has drawn into one of its windows, as the X server's damage records tell it.
#include <cstdint>

struct xcb_connection_t;

// Watches one window (another program's) from now on, on a connection of its own to the X server: what was on the
// window before the watch does not count. Without an X display, or a server without damage records, it cannot
// tell (disponible() false).
class DibuixFinestra {
public:
    explicit DibuixFinestra(uint32_t finestra);
    ~DibuixFinestra();
    DibuixFinestra(const DibuixFinestra&) = delete;
    DibuixFinestra& operator=(const DibuixFinestra&) = delete;

    bool disponible() const { return c_ != nullptr; }
    // True once the program has drawn into the window since the watch began.
    bool dibuixada();

private:
    xcb_connection_t* c_ = nullptr;
    uint8_t primer_esdeveniment_ = 0;
    bool dibuixada_ = false;
};
