#pragma once
// The zones' texts and pictures of a run. Each kind is drawn by one layer over the whole canvas, not by a widget
// per zone: thousands of sibling widgets made every paint walk and clip against all of them (the time grew with
// the square of the zones, and tens of thousands overflowed the stack). A layer keeps each zone's text or picture
// as values and paints, in zone order (a later zone over an earlier one), the ones the repainted area meets.
// What the screen shows is what the zone labels showed: a text label sized to its text, filled with its
// background, in its font and colour; a picture label stretching its picture over its rectangle.
#include "player/imatge_estirada.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class QLabel;
class QPainter;

// A layer over the whole canvas (it follows the canvas's size). Changes made while a Lot is alive are painted
// once, at its end, as one area; a zone hidden and shown again within one Lot is no change at all (the screen
// preparation does that to every zone before each stimulus and reaction).
class CapaZones : public QWidget {
public:
    CapaZones(QWidget* llenc, const QString& nom);
    bool eventFilter(QObject* o, QEvent* e) override;

    // The zones 1..n have a place (zone 0 is never drawn); zones beyond n are dropped.
    virtual void dimensionar(int n) = 0;
    virtual int nombre() const = 0;

    class Lot {
    public:
        explicit Lot(CapaZones* capa);
        ~Lot();
        Lot(const Lot&) = delete;
        Lot& operator=(const Lot&) = delete;

    private:
        CapaZones* capa_;
    };

protected:
    // Asks for the area r to be painted again (now, or at the end of the lot).
    void canviat(const QRect& r);
    // Zone n was shown or hidden (`abans`: whether it was visible); outside a lot its area is painted again, inside
    // one only when it ends up otherwise than it was at the lot's start.
    void visibilitat_canviada(int n, bool abans);
    // Whether zone n shows now (`visible`) or did at the start of the open lot: a change of its content shows.
    bool al_descobert(int n, bool visible) const;
    // What zone n paints now: its area, empty when it paints nothing.
    virtual QRect area_zona(int n) const = 0;
    virtual bool zona_visible(int n) const = 0;
    // The area changed since the last call, as one rectangle.
    QRect prendre_canviat();

private:
    int lots_ = 0;
    QRect brut_;
    QRect canviat_;
    // The zones shown or hidden within the open lot; for each zone 0 untouched, 1 hidden and 2 shown at its start.
    std::vector<int> tocats_;
    std::vector<char> tocat_;
};

// One zone's text as its label showed it.
struct TextZona {
    QRect lloc;
    QString text;
    QFont lletra;
    QColor fons, color;
    bool ple = false; // the label fills its rectangle with its background
    bool visible = false;
    // Changes whenever the text, its place, font or colours may have changed (unique within the layer).
    uint64_t versio = 0;
};

// The zones' texts. Clicks on the layer go on to the canvas, which asks which zone's text is under them.
class CapaTextosZona : public CapaZones {
public:
    // `model`: the label whose font, colours and alignment every zone's text starts from.
    CapaTextosZona(QWidget* llenc, const QLabel* model);

    void dimensionar(int n) override;
    int nombre() const override { return static_cast<int>(textos_.size()) - 1; }
    // Zone n's text; an empty text for a zone out of range.
    const TextZona& text(int n) const;

    // A label standing for zone n's text, as the zone's label would be now, for what places and styles a zone
    // label; prendre(n) takes what was done to it back into zone n. nullptr for a zone out of range.
    QLabel* etiqueta(int n);
    void prendre(int n);

    void mostrar(int n, bool visible);
    // Hidden and emptied (its place, font and colours kept).
    void buidar(int n);
    // The topmost zone whose shown text covers the point p (layer coordinates); 0 when none.
    int zona_a(QPoint p) const;
    // Brings the picture the layer paints from up to date (after a batch of changes, before the screen is
    // painted). It cannot stand for the texts when a text has no opaque background of its own (it blends into
    // what lies under the layer) or on a scaled screen: then the texts are painted each time.
    void refer_imatge();

protected:
    void paintEvent(QPaintEvent* e) override;
    QRect area_zona(int n) const override;
    bool zona_visible(int n) const override;

private:
    // Paints the texts that meet `area`, in zone order, each clipped to its rectangle.
    void pintar(QPainter& p, const QRect& area) const;

    std::vector<TextZona> textos_{1};
    // The texts as painted, kept between paints (laying out thousands of texts is what a paint cost):
    // transparent where no text is. `imatge_bruta_` is the part that no longer matches the texts.
    QImage imatge_;
    QRect imatge_bruta_;
    bool imatge_valida_ = false;
    bool refer_pendent_ = false;
    bool pintant_imatge_ = false;
    QLabel* etiqueta_; // hidden: it measures the texts as a label sizes itself
    TextZona inicial_;
    uint64_t versions_ = 0;
    Qt::Alignment alineacio_;
    int etiqueta_de_ = 0;
};

// One zone's picture, stretched over its rectangle.
struct ImatgeZona {
    QRect lloc;
    QPixmap imatge;
    bool visible = false;
};

// The zones' pictures. The layer lets every click through to the canvas.
class CapaImatgesZona : public CapaZones {
public:
    explicit CapaImatgesZona(QWidget* llenc);

    void dimensionar(int n) override;
    int nombre() const override { return static_cast<int>(imatges_.size()) - 1; }
    const ImatgeZona& imatge(int n) const;

    void situar(int n, const QRect& lloc);
    void posar_imatge(int n, const QImage& imatge);
    void mostrar(int n, bool visible);
    // Hidden and without its picture.
    void buidar(int n);

protected:
    void paintEvent(QPaintEvent* e) override;
    QRect area_zona(int n) const override;
    bool zona_visible(int n) const override;

private:
    std::vector<ImatgeZona> imatges_{1};
    // The picture each zone was given, so that giving it the same one again changes nothing.
    std::vector<qint64> claus_{0};
    // Each picture stretched to its rectangle, made at its first paint.
    std::vector<ImatgeEstirada> estirades_{1};
};
