#pragma once
// The engine's seam to the user: message boxes, modal showings, file dialogs and starting a desktop program.
// The real one uses Qt; tests install a recording double, so nothing blocks.
#include <QStringList>

#include <optional>
#include <string>

class QDialog;
class QWidget;

namespace sorvin {

enum class Icona { Exclamacio, Informacio, Error };

class EngineUi {
public:
    virtual ~EngineUi() = default;
    // Texts are Windows-1252 bytes.
    virtual void missatge(QWidget* propietari, Icona icona, const std::string& titol, const std::string& text);
    virtual int modal(QDialog& dialeg);
    // Returns the chosen path (Windows-1252 bytes), or nothing when cancelled. filtre: "desc|pat|desc|pat".
    virtual std::optional<std::string> dialeg_obrir(QWidget* propietari, const std::string& titol,
                                                    const std::string& filtre);
    virtual std::optional<std::string> dialeg_guardar(QWidget* propietari, const std::string& titol,
                                                      const std::string& filtre);
    virtual bool iniciar_programa(const QString& programa, const QStringList& arguments);
};

EngineUi& ui();
void establir_ui(EngineUi* u); // nullptr puts the real one back

// "desc|pat|desc|pat" as Qt's "desc (pat);;desc (pat)".
QString filtre_qt(const std::string& filtre);

} // namespace sorvin
