#pragma once
// The controls of a window, as the window lists them for whole-window work such as translating its captions.
// Each window registers its controls in creation order under their original names ("mn_disc", element 4)
// and sets its objectName to its original form name ("Form1"). Only controls with a caption are registered:
// buttons, labels, group boxes, actions and menus; text boxes and lists never are, nor a label whose text the
// program writes itself (the run's text label), since a translation would put the design caption back.
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace formularis {

struct ControlFormulari {
    std::string nom;  // the control's original name, Windows-1252
    int index;        // element of a control array, or -1 for a single control
    QPointer<QObject> objecte;
};

class RegistreFormulari {
public:
    explicit RegistreFormulari(QWidget* finestra = nullptr);

    void posar_finestra(QWidget* finestra);
    QWidget* finestra() const;
    // The window's original form name (its objectName) as Windows-1252 bytes.
    std::string nom_finestra() const;

    void afegir(std::string_view nom, int index, QObject* objecte);
    void afegir(std::string_view nom, QObject* objecte) { afegir(nom, -1, objecte); }
    const std::vector<ControlFormulari>& controls() const { return controls_; }

private:
    QPointer<QObject> finestra_; // a QWidget
    std::vector<ControlFormulari> controls_;
};

// The caption of a button, label, group box (title), action or menu (title); nullopt for any other object
// or one that no longer exists.
std::optional<QString> caption(const QObject* objecte);
// Sets it; false when the object has no caption.
bool posar_caption(QObject* objecte, const QString& text);

} // namespace formularis
