#pragma once
// Choosing the file of a list entry, a background or zone picture, a background sound, the next exercise or a
// sound-pattern set: the chooser window for the media kinds, the open dialog for the rest, and the copy of a
// file from outside into the exercise's folder.
#include "core/menu_general.h"
#include "core/model.h"
#include "core/serveis.h"

#include <string>
#include <string_view>

class QWidget;
class RecGraf;
namespace mci {
class Mci;
}

// The chosen file's path followed by its options, or "" when nothing was chosen. The caption (a numbered
// message's text in the current language) tells the kind of choice. Always marks the exercise as modified. The
// chooser previews sounds through the multimedia layer mci. A file whose path has a character that the exercise
// files cannot keep is refused with the services' box (Serveis::critic), and nothing is chosen.
std::string triar_fitxer(Model& m, const Serveis& serveis, mci::Mci& mci, std::string_view entrada,
                         QWidget* propietari, std::string_view caption);
// The general menu's chooser: the chooser window, with no owner.
class TriadorMenuMedia : public TriadorMenu {
public:
    TriadorMenuMedia(Model& m, const Serveis& serveis, mci::Mci& mci) : m_(m), serveis_(serveis), mci_(mci) {}
    std::string triar(std::string_view entrada, std::string_view caption) override
    {
        return triar_fitxer(m_, serveis_, mci_, entrada, nullptr, caption);
    }

private:
    Model& m_;
    const Serveis& serveis_;
    mci::Mci& mci_;
};

// The open-dialog branch: the full path for the sound-pattern sets (message 9), else the bare file name
// (only when it has an extension); "" when cancelled.
std::string triar_fitxer_dialeg(Model& m, const Serveis& serveis, std::string_view entrada, QWidget* propietari,
                                std::string_view caption);
// Copies a file into the current folder under a free name (base, base1, base2 ... before the extension, which
// starts at the first dot) and returns the copy's path. An empty path gives ""; a missing file, an exercise file
// (".qbl") or a failed copy gives the path back unchanged.
std::string copiar_a_carpeta(std::string_view cami);
// True when `carpeta` is neither the current folder nor inside it.
bool fora_de_carpeta_actual(const QString& carpeta);
