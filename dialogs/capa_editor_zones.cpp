/*
 * Paints either a rubber band, the selected zone's frame or nothing over the editor's surface. The
 * mostrar methods store their shape first and then go through posar, which records what to show
 * and its scale and asks for a repaint.
 */
#include "dialogs/capa_editor_zones.h"

#include <QPainter>

CapaEditorZones::CapaEditorZones(QWidget* superficie) : QWidget(superficie)
{
    // Presses pass through to the widgets below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void CapaEditorZones::posar(Contingut c, QPointF escala)
{
    contingut_ = c;
    escala_ = escala;
    update();
}

void CapaEditorZones::mostrar_banda(const QRectF& banda, QPointF escala)
{
    banda_ = banda;
    posar(Contingut::banda, escala);
}

void CapaEditorZones::mostrar_marc(const Marc& marc, QPointF escala)
{
    marc_ = marc;
    posar(Contingut::marc, escala);
}

void CapaEditorZones::amagar() { posar(Contingut::res, escala_); }

void CapaEditorZones::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.scale(escala_.x(), escala_.y());
    QPen ploma(Qt::black);
    // A cosmetic pen keeps its width in pixels whatever the painter's scale.
    ploma.setCosmetic(true);
    if (contingut_ == Contingut::banda) {
        // The rubber band, light under dark so that it shows over any picture.
        QPen clara(Qt::white);
        clara.setCosmetic(true);
        p.setPen(clara);
        p.drawRect(banda_);
        ploma.setStyle(Qt::DotLine);
        p.setPen(ploma);
        p.drawRect(banda_);
    } else if (contingut_ == Contingut::marc) {
        p.setPen(ploma);
        dibuixar_nanses(p, marc_);
    }
}
