#pragma once
// A zone page of the action dialog: the mouse (frame 0), the webcam (frame 6) or the scan (frame 7). Each has
// the zone chooser, the list of the item's zones, a viewer of the exercise's zones (a click chooses one) and
// "Crea Zones"; the mouse and the webcam add their option boxes and the buttons that put an option into the
// series. The item's zones and options change here only; the lists and boxes follow them.
#include "dialogs/accions_comu.h"
#include "platform/controls.h"

#include <QObject>

#include <string>

struct Model;
struct ItemExercici;
class FinestraExercici;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
namespace formularis {
class RegistreFormulari;
}

class PaginaZones : public QObject {
    Q_OBJECT
public:
    // marc: the frame's number (0 mouse, 6 webcam, 7 scan), whose group box is `caixa`; finestra: the main window,
    // whose desktop the zone viewer scales.
    // opcions_serie: "Sèrie" and "Llista" as the dialog keeps them.
    PaginaZones(int marc, ItemExercici& item, Model& model, const FinestraExercici& finestra,
                const accions_comu::OpcionsSerie& opcions_serie, formularis::RegistreFormulari& registre, accions_comu::Twips twips, QGroupBox* caixa);

    int marc() const { return marc_; }
    void construir();
    // The item's options and zones into the boxes and the list.
    void carregar();
    // The chooser: "Tria ..." and one entry per non-empty zone up to 255, keeping the text it showed.
    void omplir_tria();
    // The viewer's zone labels (and, with amb_fons, the exercise's background under them).
    void omplir_visor(bool amb_fons);
    // The mouse's "zones" option: set while the list holds more than one zone, cleared when out of range.
    void revisar_opcio_zones();

    // The controls' handlers.
    void tria_zones_Click();
    void Llista_zones_KeyDown(int tecla);
    void zona_Click(int zona);
    // The option buttons: mouse 1..2, webcam 1..10.
    void opcio_Click(int index);

    QComboBox* tria_zones() const { return tria_; }
    QListWidget* Llista_zones() const { return llista_; }
    QFrame* visor_zones() const { return visor_; }
    QLabel* etiqueta_zona(int zona) const;
    QLabel* i_fons() const { return fons_; }
    QPushButton* CREAR_ZONES() const;
    // The option boxes ("ratoli" or "web") and their buttons ("mouse" or "B_web").
    QCheckBox* opcio(int i) const { return opcions_(i); }
    QPushButton* boto_opcio(int i) const { return botons_(i); }

signals:
    // An option or entry chosen with "Sèrie" ticked: its token goes into the series at the cursor.
    void inserir_a_la_serie(const std::string& token);
    // "Crea Zones": the dialog enters the zone editor.
    void crear_zones();
    // A zone joined the item's list, or one left it.
    void zona_afegida(int n);
    void zona_treta();

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    void construir_opcions();
    void construir_zones();
    // The one place the item takes a zone: its group and the list entry, unless the item holds it already.
    void triar_zona(int n, const QString& entrada);
    std::string& zones() const;
    // The item's option k of this kind, and its box with it.
    void posar_opcio(int k, bool valor);

    const int marc_;
    ItemExercici& item_;
    Model& m_;
    const FinestraExercici& finestra_;
    const accions_comu::OpcionsSerie& opcions_serie_;
    formularis::RegistreFormulari& registre_;
    accions_comu::Twips twips_;
    QGroupBox* caixa_;
    MatriuControls<QCheckBox> opcions_;
    MatriuControls<QPushButton> botons_;
    MatriuControls<QPushButton> crear_{"CREAR_ZONES"};
    QComboBox* tria_ = nullptr;
    QListWidget* llista_ = nullptr;
    QFrame* visor_ = nullptr;
    QLabel* fons_ = nullptr;
};
