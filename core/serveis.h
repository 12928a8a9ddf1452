#pragma once
// What the model and its files ask of the rest of the program. The devices are reached through
// DispositiusExercici, which the device service implements and which is handed to the functions that need it;
// the main window likewise through FinestraExercici.
// Serveis holds the rest (message boxes, dialogs, outside programs): each member is a
// seam, empty by default, that does nothing and answers the neutral value, so the core runs and tests before its
// owners exist; the owners install the real ones, tests install fakes.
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

// What a new exercise and the exercise file ask of the devices: the device service implements it.
class DispositiusExercici {
public:
    virtual ~DispositiusExercici() = default;
    // The devices' part of a new exercise. During a run (the main window maximised) the loaded sound patterns
    // stay ready.
    virtual void nou_exercici(bool durant_execucio) = 0;
    // Opens a folder of trained sound patterns in the recognition engine; false when it could not.
    virtual bool obrir_patrons(const std::string& cami) = 0;
    // A file was loaded from `carpeta` (ending with the separator): the network server tells its stations.
    virtual void exercici_carregat(const std::string& carpeta) = 0;
};

// What a new exercise, the exercise file and the zone editors ask of the main window: the main window
// implements it.
class FinestraExercici {
public:
    virtual ~FinestraExercici() = default;
    // The window's caption ("QUIBOLET - " and the exercise's file).
    virtual void posar_titol(const std::string& titol) = 0;
    // During a run the window is maximised.
    virtual bool maximitzada() const = 0;
    // The desktop's rectangle (the window's screen); none, when there is no screen, keeps the old value.
    virtual std::optional<Rectangle> escriptori() const = 0;
};

struct Serveis {
    std::shared_ptr<Dialegs> dialegs;
    // The program's message boxes (not owned; the main window installs its own).
    Caixes* caixes = nullptr;
    // How outside programs and documents start (not owned; the main window installs its own; none: nothing
    // starts).
    programes::Programes* programes = nullptr;

    // Calls that fall back to the neutral answer when no seam is installed.
    // A box with the critical-error icon and OK. Without boxes the text goes to the standard error stream, so
    // that it is never lost silently.
    void critic(const std::string& text) const;
    // A box with the critical-error icon, OK and Cancel; true when OK was pressed (false without boxes).
    bool critic_acceptar(const std::string& titol, const std::string& text) const;
};
