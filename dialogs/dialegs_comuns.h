#pragma once
// The common dialogs as the windows call them: colours and fonts as the model keeps them, file dialogs with
// classic filter texts, and the unsaved-changes prompt. Every call goes through a Dialegs (platform/dialegs.h).
#include "core/model.h"
#include "core/serveis.h"
#include "platform/dialegs.h"

#include <cstdint>
#include <string>
#include <string_view>

class QWidget;

// The dialogs the program uses: the services' when they hold some, else Qt's own.
Dialegs& dialegs_de(const Serveis& serveis);

// Classic open-dialog flags: the path must exist, hide the read-only box, the file must exist.
inline constexpr uint32_t flags_desar = 0x804;
inline constexpr uint32_t flags_obrir = 0x1804;

// "desc|pat|desc|pat" with every "|" made a NUL character.
std::string filtre_dialeg(std::string_view filtre);

// A colour (0x00BBGGRR; -1 = none preset) chosen in the colour dialog, or -1 when cancelled.
int32_t dialeg_color(Dialegs& d, QWidget* propietari, int32_t inicial);
// Fills `lletra` from the font dialog: "True" when a font was chosen, "False" (record unchanged) otherwise.
std::string dialeg_lletra(Dialegs& d, QWidget* propietari, TipusLletra& lletra);
// The file dialogs go through the services' dialogs (dialegs_de). A path with a character that the exercise files
// cannot keep is never handed back: the services' box (Serveis::critic) names the character and the dialog comes
// back, until a name that can be kept is chosen or the dialog is cancelled.
// The open dialog; `flags` 0x1000 asks for an existing file. "" when cancelled.
std::string dialeg_obrir(const Serveis& serveis, const std::string& titol, const std::string& carpeta,
                         const std::string& filtre, uint32_t flags, QWidget* propietari);
// The save dialog offering `nom`; the flags are always 0x804, whatever is passed. "" when cancelled.
std::string dialeg_desar(const Serveis& serveis, const std::string& titol, const std::string& carpeta,
                         const std::string& filtre, uint32_t flags, QWidget* propietari, const std::string& nom);
std::string obrir_fitxer_dialeg(const Serveis& serveis, QWidget* propietari, const std::string& carpeta,
                                const std::string& filtre, const std::string& titol);
// Creates a missing initial folder first.
std::string desar_fitxer_dialeg(const Serveis& serveis, const std::string& nom, QWidget* propietari,
                                const std::string& carpeta, const std::string& filtre, const std::string& titol);
// A colour written as decimal text; "-1" when cancelled.
std::string triar_color(Dialegs& d, QWidget* propietari, std::string_view color);
std::string triar_font(Dialegs& d, QWidget* propietari, TipusLletra& lletra);
// With unsaved changes (modificat = -1) asks with message 30; true unless OK was pressed. False without asking
// otherwise.
bool avis_modificacions(const Model& m, const Serveis& serveis);
