#pragma once
// What the model and its files ask of the rest of the program (main window, devices, tracker, message
// boxes, screen). Each member is a seam: empty by default, it does nothing and answers the neutral value, so
// the core runs and tests before its owners exist; the owners install the real ones, tests install fakes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Left, top, right, bottom in pixels.
struct Rectangle {
    int32_t esquerra = 0;
    int32_t dalt = 0;
    int32_t dreta = 0;
    int32_t baix = 0;
    bool operator==(const Rectangle&) const = default;
};

// Message boxes: Caixes (platform/caixes.h); common dialogs: Dialegs (platform/dialegs.h).
#include "platform/caixes.h"
#include "platform/dialegs.h"

namespace programes {
class Programes;
}

using TrackerHandle = int32_t;

struct Serveis {
    // Main window.
    std::function<void(const std::string& titol)> posar_titol;
    std::function<bool()> finestra_maximitzada;
    // The desktop's rectangle; empty answer (or no seam and no screen) keeps the old value.
    std::function<std::optional<Rectangle>()> rectangle_escriptori;

    // Devices.
    std::function<bool(int16_t n)> joystick_registrar;
    // Gives the main window back the event handling it had before the sound engine's hooks.
    std::function<void()> restaurar_procediments;
    std::function<bool(const std::string& cami)> obrir_patrons_carpeta;
    std::function<void(const std::string& text)> enviar_xarxa;

    std::shared_ptr<Dialegs> dialegs;
    // The program's message boxes (not owned; the main window installs its own).
    Caixes* caixes = nullptr;
    // How outside programs and documents start (not owned; the main window installs its own; none: nothing
    // starts).
    programes::Programes* programes = nullptr;

    // Calls that fall back to the neutral answer when no seam is installed.
    void titol(const std::string& t) const;
    bool maximitzada() const;
    std::optional<Rectangle> escriptori() const;
    bool registrar_joystick(int16_t n) const;
    void restaurar() const;
    bool obrir_patrons(const std::string& cami) const;
    void enviar(const std::string& text) const;
    // A box with the critical-error icon and OK. Without boxes the text goes to the standard error stream, so
    // that it is never lost silently.
    void critic(const std::string& text) const;
    // A box with the critical-error icon, OK and Cancel; true when OK was pressed (false without boxes).
    bool critic_acceptar(const std::string& titol, const std::string& text) const;
};
