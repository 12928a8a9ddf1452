#pragma once
// The zone editor: the expected-action dialog's full-screen mode in which the teacher draws the exercise's zones
// over the background picture, selects one, moves and resizes it by its eight handles, and through the zone menu
// deletes, subdivides and fills zones, gives a zone its picture and text, and leaves. It edits the zone table
// in place, marking the exercise changed with each change to it (the dialog's "Cancel·lar" does not undo them),
// and never deletes or renumbers a zone that something still uses.
//
// The editor is the drawing surface and holds the editing state (the selection, the gesture under way); the
// zone table changes only here, and the parts are refreshed from it: the zones' controls (etiquetes_zones.h),
// the overlay with the rubber band and the frame (capa_editor_zones.h), the subdivision box (subdivisio_zones.h). The
// decisions are values (taula_zones.h).
#include "core/model.h"
#include "core/serveis.h"
#include "dialogs/amfitrio_zones.h"
#include "dialogs/dimensionar.h"
#include "dialogs/etiquetes_zones.h"
#include "dialogs/taula_zones.h"
#include "platform/formularis.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace mci {
class Mci;
}
class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class CapaEditorZones;
class SubdivisioZones;

class EditorZones : public QWidget {
    Q_OBJECT
public:
    // The drawing surface over the host window's client area, with the zone menu in the window's menu bar and the
    // subdivision box in the host's subdivision frame.
    // finestra: the main window, whose desktop the zones are drawn on; serveis: the zone picture chooser's dialogs
    // and boxes; mci: the multimedia layer the zone picture chooser previews sounds through; amfitrio: the window
    // the editor covers (the action dialog).
    EditorZones(Model& model, const FinestraExercici& finestra, const Serveis& serveis, mci::Mci& mci,
                AmfitrioZones& amfitrio);
    ~EditorZones() override;

    // Enters (or rebuilds) the editor: the dialog maximised, its frame controls hidden, the surface drawn.
    void CREAR_ZONES_Click();
    // The surface and its parts refreshed from the zone table and the selection.
    void dibuixar_zones();
    // Zone n selected (0 or out of range: none); the zone selected before takes the frame's rectangle first.
    void zona_seleccionar(int n);
    // 0 with the selected zone's frame, 1 without a selection.
    void marc_pintar(int mode);
    void marc_agafar(Qt::MouseButton boto, double x, double y);
    void marc_moure(double x, double y);
    void marc_deixar();
    // A press on a zone's number label or picture: left selects, right selects and pops the zone menu up.
    void nzona_MouseDown(int i, Qt::MouseButton boto);

    // The zone menu and its subdivision box's buttons.
    void mn_opcions_Click();
    void mn_zona_Click(int index);
    void quadric_Click(int index);

    // Surface units (pixels of the design screen, zone 0, stretched over the surface as the background picture
    // is) -> the surface's pixels and back.
    QPointF a_pixels(double x, double y) const;
    QPointF a_unitats(QPointF pixels) const;

    EtiquetesZones& etiquetes() { return etiquetes_; }
    QLabel* e_zona(int16_t n) { return etiquetes_.e_zona(n); }
    QLabel* I_zona(int n) const { return etiquetes_.I_zona(n); }
    QLabel* nzona(int n) const { return etiquetes_.nzona(n); }
    QMenuBar* barra() const { return barra_; }
    QMenu* mn_opcions() const { return mn_opcions_; }
    QAction* mn_zona(int index) const;
    SubdivisioZones& subdivisio() { return *subdivisio_; }
    QLineEdit* TxH() const;
    QLineEdit* TxV() const;
    QScrollBar* ScrollH() const;
    QScrollBar* ScrollV() const;
    QPushButton* quadric(int index) const;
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
    EscalaZones escala() const;
    // The overlay shows the gesture under way: the rubber band, the selected zone's frame, or nothing.
    void refrescar_capa();
    void ajustar_geometria();
    void crear_zona();
    void popup_menu();
    // The selected zone's picture (the placeholder for none) on its frame.
    void posar_picFlag(const std::string& entrada);
    QImage comodi() const;
    Marc& marc();
    // The selected zone takes the frame's rectangle.
    void desar_marc();

    Model& m_;
    const FinestraExercici& finestra_;
    const Serveis& serveis_;
    mci::Mci& mci_;
    AmfitrioZones& amfitrio_;
    QWidget& coberta_; // the host's window, which the editor covers
    formularis::RegistreFormulari registre_;
    CapaEditorZones* capa_ = nullptr;
    EtiquetesZones etiquetes_;
    SubdivisioZones* subdivisio_ = nullptr;
    QMenuBar* barra_ = nullptr;
    QMenu* mn_opcions_ = nullptr;
    std::vector<QAction*> mn_zona_;
    QImage imatge_fons_;
    QImage picFlag_;
    int seleccionada_ = 0;
    Limits confinament_;
    // The host window's client area when the editor maximised it (empty: it was not shown yet).
    QRect lloc_normal_;
};
