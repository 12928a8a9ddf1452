#pragma once
// The main window's screen for a run: the run's screen and window interfaces on the window's own controls. The
// window (or a test, on offscreen widgets) makes the controls and hands them in; the run's parts see only the
// interfaces.
#include "core/model.h"
#include "core/serveis.h"
#include "player/pantalla_partida.h"

#include <QFont>

#include <memory>
#include <vector>

struct ControlsForm1;

class PantallaForm1 : public PantallaPartida, public FinestraPartida {
public:
    explicit PantallaForm1(ControlsForm1& controls);
    ~PantallaForm1() override;

    // The screen.
    int amplada() const override;
    int alcada() const override;
    QColor color() const override;
    void posar_color(QColor c) override;
    QPoint a_pantalla(QPoint p) const override;
    void repintar() override;
    QRect marc_finestra() const override;
    int dpi_x() const override;
    void situar_text_zona(const Model& m, int zona, const Rectangle& lloc) override;
    std::string ajustar_text(const Model& m, const std::string& text, int32_t amplada_twips) override;
    void mostrar_creu(bool visible) override;
    QRect lloc_creu() const override;
    bool etiqueta_a(QPoint p) const override;
    void mostrar_imatge(const QImage& imatge, int opcio_mida) override;
    void buidar_imatge() override;
    void imatge_a_mida_propia() override;
    void mostrar_pas_imatge(const QImage& imatge, int opcio_mida, double fraccio, bool primer) override;
    void amagar_superposats() override;
    void posar_lletra_text(const TipusLletra& l) override;
    void posar_color_text(QColor c) override;
    void posar_fons_text(QColor c) override;
    QSize posar_text(const std::string& text, bool ajustar) override;
    void moure_text(QPoint p) override;
    void mostrar_text() override;
    void tancar_text() override;
    void cobrir_finestra(QColor c, double fraccio) override;
    void mostrar_guanyador(const QImage& imatge) override;
    void buidar_guanyador() override;
    void amagar_guanyador() override;
    QRect lloc_fons() const override;
    void posar_fons(const QPixmap& imatge, const QRect& lloc) override;
    void mostrar_fons(bool visible) override;
    void baixar_fons() override;
    void buidar_fons() override;
    void amagar_video() override;
    void obrir_lot_zones() override;
    void tancar_lot_zones() override;
    void preparar_zones(int n) override;
    int nombre_zones() const override;
    void situar_imatge_zona(int zona, const QRect& lloc) override;
    void posar_imatge_zona(int zona, const QImage& imatge, const QRect& lloc) override;
    void mostrar_text_zona(int zona, bool visible) override;
    void mostrar_zones(int n) override;
    void buidar_zona(int zona) override;
    void posar_estil_marc(int32_t color_rgb_windows, int gruix) override;
    void mostrar_marc(const QRect& lloc) override;
    void amagar_marc() override;
    void mostrar_cursor_web(QPoint p) override;
    void amagar_cursor_web() override;

    // The window.
    void ocupar_pantalla() override;
    bool ocupa_pantalla() const override;
    bool visible() const override;
    void enfocar() override;
    void portar_al_davant() override;
    void mostrar_maximitzada() override;
    void minimitzar() override;
    QSize mida_pantalla() const override;
    void mostrar_menus(bool visibles) override;
    void desactivar_trampa() override;
    QWidget* finestra_dispositius() override;

private:
    struct Lot;
    // What a zone's text was last placed from: placing it again from the same values gives the same label.
    struct TextSituat {
        uint64_t versio = 0; // the text layer's version of the zone once placed
        Rectangle lloc;
        std::string text;
        TipusLletra lletra;
        int32_t color_fons = 0;
        QFont mesura;
        double twips_px = 0;
    };

    ControlsForm1& c_;
    // The open batches of zone changes, innermost last.
    std::vector<std::unique_ptr<Lot>> lots_;
    std::vector<TextSituat> situats_;
    // The window was made to fill the screen and has not been minimised since: a window manager confirms a
    // maximise later, and first reports the window as it was mapped.
    bool ocupar_demanat_ = false;
};
