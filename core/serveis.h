#pragma once
// What the exercise, its files, the editor and the run ask of the rest of the program. The devices are reached
// through DispositiusExercici, which the device service implements; the main window through FinestraExercici.
// Serveis bundles the program's outward services (message boxes, common dialogs, outside programs). The main
// window owns the program's one Serveis and hands it by reference, as it hands FinestraExercici, to the file
// functions, the editor, the dialogs and the run's parts; tests build their own with fakes. A member left empty
// does nothing and answers the neutral value.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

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
    // The common dialogs; none: Qt's own.
    std::shared_ptr<Dialegs> dialegs;
    // The program's message boxes (not owned; in the program, the main window's own).
    Caixes* caixes = nullptr;
    // How outside programs and documents start (not owned; in the program, the main window's own; none: nothing
    // starts).
    programes::Programes* programes = nullptr;

    // Calls that fall back to the neutral answer when a member is empty.
    // A box with the critical-error icon and OK. Without boxes the text goes to the standard error stream, so
    // that it is never lost silently.
    void critic(const std::string& text) const;
    // A box with the critical-error icon, OK and Cancel; true when OK was pressed (false without boxes).
    bool critic_acceptar(const std::string& titol, const std::string& text) const;
};
