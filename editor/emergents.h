#pragma once
// The steps of the editor's windows that wait for the user outside a window of ours: a popup menu, the input box
// at the pointer and the media chooser. The program uses the real ones; tests hand a scripted set to the windows'
// constructors, so that nothing blocks offscreen.
#include <QPoint>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

struct Model;
struct Serveis;
class QAction;
class QMenu;
class QWidget;
namespace mci {
class Mci;
}

class EmergentsEditor {
public:
    virtual ~EmergentsEditor() = default;

    // Pops the menu up at `global` (screen pixels) and gives the entry chosen, or nullptr.
    virtual QAction* menu(QMenu& menu, QPoint global);
    // The input box placed at `global`: the text typed, or nullopt when cancelled.
    virtual std::optional<QString> entrada(QWidget* propietari, const QString& text, const QString& titol,
                                           const QString& defecte, QPoint global);
    // The media chooser (dialogs/triar_fitxer.h), previewing sounds through mci: the chosen entry, or "".
    virtual std::string triar_fitxer(Model& m, const Serveis& serveis, mci::Mci& mci, std::string_view entrada,
                                     QWidget* propietari, std::string_view caption);

    // The real ones.
    static EmergentsEditor& reals();
};
