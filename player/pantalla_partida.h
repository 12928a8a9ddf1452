#pragma once
// The run's screen and window as the run's parts use them: the stage, the timers, the run start and stop and the
// run object draw on the main window only through these two interfaces, never through its controls. The main
// window's screen object (player/pantalla_form1.h) is the real one; tests use it on offscreen widgets.
//
// Places are in canvas pixels; the canvas is the window's inner area, where everything of a run is shown.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <string>

struct Model;
struct Rectangle;
struct TipusLletra;
class QWidget;

// What the run shows on the canvas: its colour, the pointer picture, the stimulus picture, the text, the winner's
// picture, the background, the video surface, the zones' pictures and texts, the scanning frame and the webcam
// cursor.
class PantallaPartida {
public:
    virtual ~PantallaPartida() = default;

    // The canvas: its size, its colour, screen coordinates of one of its points, and painting what changed now.
    virtual int amplada() const = 0;
    virtual int alcada() const = 0;
    virtual QColor color() const = 0;
    virtual void posar_color(QColor c) = 0;
    virtual QPoint a_pantalla(QPoint p) const = 0;
    virtual void repintar() = 0;
    // The window's outer frame (screen pixels) and its horizontal resolution, for the widths texts wrap to.
    virtual QRect marc_finestra() const = 0;
    virtual int dpi_x() const = 0;
    // Zone texts placed and texts wrapped as the window's fonts measure them (widths in twips).
    virtual void situar_text_zona(const Model& m, int zona, const Rectangle& lloc) = 0;
    virtual std::string ajustar_text(const Model& m, const std::string& text, int32_t amplada_twips) = 0;

    // The pointer picture: the small cross where the pointer is parked.
    virtual void mostrar_creu(bool visible) = 0;
    virtual QRect lloc_creu() const = 0;
    // Whether the pointer picture or a zone's shown text is under a canvas point (their clicks pass on only while
    // the window is in play).
    virtual bool etiqueta_a(QPoint p) const = 0;

    // The stimulus or reaction picture, placed by its size option (a null picture keeps the one shown before).
    virtual void mostrar_imatge(const QImage& imatge, int opcio_mida) = 0;
    virtual void buidar_imatge() = 0;
    // The picture at its own size again (a sequence step may have stretched it).
    virtual void imatge_a_mida_propia() = 0;
    // A sequence step's picture: the part revealed by `fraccio`, or covered by the text label beyond it;
    // `primer` on the step that places the picture.
    virtual void mostrar_pas_imatge(const QImage& imatge, int opcio_mida, double fraccio, bool primer) = 0;
    // Hides the picture, the text and the winner's picture laid over the stage.
    virtual void amagar_superposats() = 0;

    // The text label: font and colours, its text (sized to it when `ajustar`; the size it takes is returned),
    // its place, shown in front, and hidden (sized to its text again).
    virtual void posar_lletra_text(const TipusLletra& l) = 0;
    virtual void posar_color_text(QColor c) = 0;
    virtual void posar_fons_text(QColor c) = 0;
    virtual QSize posar_text(const std::string& text, bool ajustar) = 0;
    virtual void moure_text(QPoint p) = 0;
    virtual void mostrar_text() = 0;
    virtual void tancar_text() = 0;
    // A sequence step of a colour: the empty text label in the colour over the window's width times `fraccio`.
    virtual void cobrir_finestra(QColor c, double fraccio) = 0;

    // The winner's picture at the top left corner (a null picture keeps the one shown before); buidar empties it.
    virtual void mostrar_guanyador(const QImage& imatge) = 0;
    virtual void buidar_guanyador() = 0;
    virtual void amagar_guanyador() = 0;

    // The background picture: stretched over `lloc` (a null picture keeps the one it held), shown, sent under
    // everything else, emptied.
    virtual QRect lloc_fons() const = 0;
    virtual void posar_fons(const QPixmap& imatge, const QRect& lloc) = 0;
    virtual void mostrar_fons(bool visible) = 0;
    virtual void baixar_fons() = 0;
    virtual void buidar_fons() = 0;

    // The surface videos play on.
    virtual void amagar_video() = 0;

    // The zones' pictures and texts, 1..n. Changes between obrir_lot_zones and tancar_lot_zones (nested, see
    // LotZones) are painted once, at the end.
    virtual void obrir_lot_zones() = 0;
    virtual void tancar_lot_zones() = 0;
    // Every zone hidden, empty and in the exercise's first font; the pictures over everything, the texts under
    // the pointer picture.
    virtual void preparar_zones(int n) = 0;
    virtual int nombre_zones() const = 0;
    virtual void situar_imatge_zona(int zona, const QRect& lloc) = 0;
    // The zone's picture stretched over lloc and shown.
    virtual void posar_imatge_zona(int zona, const QImage& imatge, const QRect& lloc) = 0;
    virtual void mostrar_text_zona(int zona, bool visible) = 0;
    // Every zone's picture and text shown, and both layers.
    virtual void mostrar_zones(int n) = 0;
    // Hidden and emptied; the zone keeps its place.
    virtual void buidar_zona(int zona) = 0;

    // The scanning frame: its colour (Windows RGB) and width, placed on a zone and shown in front, hidden.
    virtual void posar_estil_marc(int32_t color_rgb_windows, int gruix) = 0;
    virtual void mostrar_marc(const QRect& lloc) = 0;
    virtual void amagar_marc() = 0;

    // The webcam's cursor.
    virtual void mostrar_cursor_web(QPoint p) = 0;
    virtual void amagar_cursor_web() = 0;
};

// Changes to the zones painted once, at the end of the scope.
class LotZones {
public:
    explicit LotZones(PantallaPartida& p) : p_(p) { p_.obrir_lot_zones(); }
    ~LotZones() { p_.tancar_lot_zones(); }
    LotZones(const LotZones&) = delete;
    LotZones& operator=(const LotZones&) = delete;

private:
    PantallaPartida& p_;
};

// What the run does to the main window itself.
class FinestraPartida {
public:
    virtual ~FinestraPartida() = default;

    // The run start: the window stays on top from now on and fills the screen, without a title.
    virtual void ocupar_pantalla() = 0;
    // Whether it fills the screen (maximised, or given the screen's area where no window manager maximises).
    virtual bool ocupa_pantalla() const = 0;
    // Shown and not minimised.
    virtual bool visible() const = 0;
    // Active and with the keyboard focus; portar_al_davant raises it first.
    virtual void enfocar() = 0;
    virtual void portar_al_davant() = 0;
    // Back maximised and in front, before the next stimulus.
    virtual void mostrar_maximitzada() = 0;
    virtual void minimitzar() = 0;
    // The size of the screen the window is on.
    virtual QSize mida_pantalla() const = 0;
    // The four top-level menus, hidden during a run.
    virtual void mostrar_menus(bool visibles) = 0;
    // The input trap that takes keys while a program runs, off again.
    virtual void desactivar_trampa() = 0;
    // The window the sound devices tie their capture to.
    virtual QWidget* finestra_dispositius() = 0;
};
