#pragma once
// The common dialogs (colour, font, open, save) behind one interface; message boxes are Caixes'
// (platform/caixes.h). The program installs the Qt one (DialegsQt); tests install a scripted one. Every answer
// that means "cancelled" is the neutral one: no colour, false, an empty path.
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

// What the font dialog shows and gives back. Sizes are whole points, colours 0x00BBGGRR.
struct LletraDialeg {
    std::string nom;
    int punts = 0;
    bool negreta = false;
    bool cursiva = false;
    uint32_t color = 0;
    bool operator==(const LletraDialeg&) const = default;
};

class Dialegs {
public:
    virtual ~Dialegs() = default;
    // The colour dialog opened in full; `inicial` presets a colour. nullopt when cancelled.
    virtual std::optional<uint32_t> color(QWidget* propietari, std::optional<uint32_t> inicial) = 0;
    // The font dialog with the text colour; `lletra` is filled only when a font was chosen.
    virtual bool lletra(QWidget* propietari, LletraDialeg& lletra) = 0;
    // The open dialog; the filter is "desc NUL pattern NUL desc NUL pattern", patterns separated by ";".
    // `ha_d_existir`: only an existing file may be chosen. Returns "" when cancelled. The path comes back as
    // chosen, whatever its characters: whoever keeps it decides whether Windows-1252 can hold it.
    virtual QString obrir(QWidget* propietari, const std::string& titol, const std::string& carpeta,
                          const std::string& filtre, bool ha_d_existir) = 0;
    // The save dialog, offering `nom`; it never asks before overwriting. Returns "" when cancelled; the path
    // as chosen, as for obrir.
    virtual QString desar(QWidget* propietari, const std::string& titol, const std::string& carpeta,
                              const std::string& filtre, const std::string& nom) = 0;
};

namespace dialegs {

// A NUL-separated filter ("A NUL *.a;*.b NUL B NUL *.c") as Qt's "A (*.a *.b);;B (*.c)". A lone trailing
// description gets "*".
QString filtre_qt(std::string_view filtre);
// The same pairs as (description, patterns) lists.
struct ParellFiltre {
    QString descripcio;
    QStringList patrons;
};
QList<ParellFiltre> parells_filtre(std::string_view filtre);

} // namespace dialegs
