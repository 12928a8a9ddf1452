#pragma once
// The zone editor: the expected-action dialog's full-screen mode in which the teacher draws the exercise's zones
// over the background picture, selects one, moves and resizes it by its eight handles, and through the zone menu
// deletes, subdivides and fills zones, gives a zone its picture and text, and leaves. It edits the zone table
// in place and never deletes or renumbers a zone that something still uses.
#include "core/model.h"
#include "dialogs/dimensionar.h"
#include "dialogs/text_zona.h"
#include "platform/controls.h"
#include "platform/formularis.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <vector>

class ACCIONS;
namespace mci {
class Mci;
}
class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;

// ---- Decisions on the zone table, as values ----

// The editor numbers no zone above this one: a zone code carries two hex digits.
inline constexpr int zona_maxima = 255;

// The number for a new zone: 1 without zones, else the first empty slot (its four coordinates add up to 0),
// else one past the last.
int16_t busca_zona(const Model& m);
// The highest zone number (at most n_zones) that something uses, -1 when none: any item's (the edited one's
// too) mouse, webcam or scan list, a zone order (ZFONS/ZTEXT, three digits at the end) in any item's lists or the
// edited lists, or the instruction.
int16_t calcula_zones_ultim(const Model& m, const ItemExercici& editat);
// Deletes zone k when it lies above `ultima_zona_usada`; the zones above it move down by one. False (nothing
// changed) for a zone in use or out of range.
bool esborrar_zona(Model& m, int k, int ultima_zona_usada);
// One more zone, a copy of zone 0 (the whole design screen).
void zona_pantalla_sencera(Model& m);
// Subdivides zone k's stored rectangle into `columnes` x `files` cells, numbered row by row through busca_zona.
// A zone in use keeps its number (its slot emptied first, so it names the first empty slot's cell); one that is
// not is removed first. Cells stop at zone 255. The remainders leave a strip at the right and bottom uncovered.
void subdividir_zona(Model& m, int k, int columnes, int files, int ultima_zona_usada);

// ---- The editor ----

class CapaZones;

class EditorZones : public QWidget, public EtiquetesZona {
    Q_OBJECT
public:
    // The drawing surface over the dialog's client area, with the zone menu in the dialog's menu bar and the
    // subdivision box in its frame 4.
    // mci: the multimedia layer the zone picture chooser previews sounds through.
    EditorZones(Model& model, mci::Mci& mci, ACCIONS& accions);
    ~EditorZones() override;

    // Enters (or rebuilds) the editor: the dialog maximised, its frame controls hidden, the surface drawn.
    void CREAR_ZONES_Click();
    void dibuixar_zones();
    void zona_seleccionar(int n);
    // 0 with the selected zone's frame, 1 without a selection.
    void marc_pintar(int mode);
    void marc_agafar(Qt::MouseButton boto, double x, double y);
    void marc_moure(double x, double y);
    void marc_deixar();
    // A press on a zone's number label or picture: left selects, right selects and pops the zone menu up.
    void nzona_MouseDown(int i, Qt::MouseButton boto);

    // The zone menu and its subdivision box.
    void mn_opcions_Click();
    void mn_zona_Click(int index);
    void ScrollH_Change();
    void ScrollV_Change();
    void TxH_LostFocus();
    void TxV_Change();
    void quadric_Click(int index);

    // Mode "crear_zones": the surface measures the design screen (zone 0), not pixels of the dialog.
    void posar_escala_disseny(bool disseny);
    // Surface units -> the surface's pixels and back.
    QPointF a_pixels(double x, double y) const;
    QPointF a_unitats(QPointF pixels) const;

    QLabel* e_zona(int16_t n) override;
    QLabel* I_zona(int n) const;
    QLabel* nzona(int n) const;
    QMenuBar* barra() const { return barra_; }
    QMenu* mn_opcions() const { return mn_opcions_; }
    QAction* mn_zona(int index) const;
    QLineEdit* TxH() const { return TxH_; }
    QLineEdit* TxV() const { return TxV_; }
    QScrollBar* ScrollH() const { return ScrollH_; }
    QScrollBar* ScrollV() const { return ScrollV_; }
    QPushButton* quadric(int index) const { return quadric_(index); }
    // The selected zone (the one whose number label is yellow), 0 for none.
    int zona_seleccionada() const { return seleccionada_; }
    // The picture the selected zone's frame shows.
    const QImage& picFlag() const { return picFlag_; }

    // The editor's state.
    int16_t estat_zones = 0; // 0 off, 1 no selection, 2 drawing a new zone, 3 a zone selected
    Zona zona_nova;
    int16_t arrossegant_marc = 0;
    int16_t nansa_agafada = 0;
    int16_t desplacament_x = 0;
    int16_t desplacament_y = 0;
    Rectangle rect_escriptori;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    friend class CapaZones;
    void pintar_capa(QPainter& p);
    void ajustar_geometria();
    void crear_zona();
    void treure_controls();
    void crear_controls(int b);
    void popup_menu();
    QImage imatge_zona(const std::string& entrada) const;
    QImage comodi() const;
    Marc& marc();
    QRect rect_pixels(int32_t esquerra, int32_t dalt, int32_t dreta, int32_t baix) const;

    Model& m_;
    mci::Mci& mci_;
    ACCIONS& acc_;
    formularis::RegistreFormulari registre_;
    CapaZones* capa_ = nullptr;
    QMenuBar* barra_ = nullptr;
    QMenu* mn_opcions_ = nullptr;
    std::vector<QAction*> mn_zona_;
    QLineEdit* TxH_ = nullptr;
    QLineEdit* TxV_ = nullptr;
    QScrollBar* ScrollH_ = nullptr;
    QScrollBar* ScrollV_ = nullptr;
    MatriuControls<QPushButton> quadric_{"quadric"};
    std::vector<QLabel*> I_zona_, e_zona_, nzona_; // by zone number, element 0 unused
    QImage imatge_fons_;
    QImage picFlag_;
    int seleccionada_ = 0;
    bool disseny_ = false;
    bool escrivint_tx_ = false;
    Limits confinament_;
};
