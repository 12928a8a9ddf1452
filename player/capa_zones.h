#pragma once
// The zones' texts and pictures of a run. Each kind is drawn by one layer over the whole canvas, not by a widget
// per zone: thousands of sibling widgets made every paint walk and clip against all of them (the time grew with
// the square of the zones, and tens of thousands overflowed the stack). A layer keeps each zone's text or picture
// as values and paints, in zone order (a later zone over an earlier one), the ones the repainted area meets.
// What the screen shows is what the zone labels showed: a text label sized to its text, filled with its
// background, in its font and colour; a picture label stretching its picture over its rectangle.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

class QLabel;

// A layer over the whole canvas (it follows the canvas's size). Changes made while a Lot is alive are painted
// once, at its end, as one area.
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

private:
    int lots_ = 0;
    QRect brut_;
};

// One zone's text as its label showed it.
struct TextZona {
    QRect lloc;
    QString text;
    QFont lletra;
    QColor fons, color;
    bool ple = false; // the label fills its rectangle with its background
    bool visible = false;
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

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<TextZona> textos_{1};
    QLabel* etiqueta_; // hidden: it measures the texts as a label sizes itself
    TextZona inicial_;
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

private:
    std::vector<ImatgeZona> imatges_{1};
    // Each picture stretched to its rectangle, made at its first paint.
    mutable std::vector<QPixmap> estirades_{1};
};
