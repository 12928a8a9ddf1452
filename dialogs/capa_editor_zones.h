#pragma once
// The zone editor's overlay, drawn over every zone control and letting every press through to the surface: the
// rubber band of a zone being drawn, or the selected zone's dotted frame and its eight handles.
#include "dialogs/dimensionar.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

class CapaEditorZones : public QWidget {
public:
    explicit CapaEditorZones(QWidget* superficie);

    // What it shows, in surface units scaled by `escala` (pixels per unit).
    void mostrar_banda(const QRectF& banda, QPointF escala);
    void mostrar_marc(const Marc& marc, QPointF escala);
    void amagar();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Contingut { res, banda, marc };
    void posar(Contingut c, QPointF escala);

    Contingut contingut_ = Contingut::res;
    QRectF banda_;
    Marc marc_{};
    QPointF escala_{1, 1};
};
