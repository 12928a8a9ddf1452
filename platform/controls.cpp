/*
 * Scroll bars that refuse a crossed range, and picture cells that pass mouse events on as signals
 * and show selection by their frame.
 */
#include "platform/controls.h"

#include <QMouseEvent>

BarraDesplacament::BarraDesplacament(Qt::Orientation orientacio, QWidget* pare) : QScrollBar(orientacio, pare)
{
    // The classic bar starts at Min 0, Max 32767, Value 0; small and large changes of 1.
    setRange(0, 32767);
    setSingleStep(1);
    setPageStep(1);
}

bool BarraDesplacament::posar_max(int max)
{
    // Checked first because Qt's setMaximum would lower the minimum to fit. An equal value is
    // accepted and leaves a range of one position.
    if (max < minimum())
        return false;
    setMaximum(max);
    return true;
}

bool BarraDesplacament::posar_min(int min)
{
    if (min > maximum())
        return false;
    setMinimum(min);
    return true;
}

CasellaIcona::CasellaIcona(QWidget* pare) : QLabel(pare)
{
    setScaledContents(true);
    setFrameStyle(QFrame::Panel | QFrame::Plain);
    setLineWidth(1);
    setAlignment(Qt::AlignCenter);
    // Without tracking, Qt would send moves only while a button is held.
    setMouseTracking(true);
}

// The frame's shadow is the only record of the selection, so changing the frame style also changes
// it.
bool CasellaIcona::seleccionada() const { return frameShadow() == QFrame::Raised; }

void CasellaIcona::seleccionar(bool alçada) { setFrameShadow(alçada ? QFrame::Raised : QFrame::Plain); }

bool CasellaIcona::te_imatge() const { return !pixmap().isNull(); }

void CasellaIcona::mousePressEvent(QMouseEvent* e)
{
    emit MouseDown(e->button(), e->modifiers(), e->position().toPoint());
}

void CasellaIcona::mouseMoveEvent(QMouseEvent* e) { emit MouseMove(e->buttons(), e->modifiers(), e->position().toPoint()); }

void CasellaIcona::mouseReleaseEvent(QMouseEvent* e)
{
    emit MouseUp(e->button(), e->modifiers(), e->position().toPoint());
}

// Qt sends this in place of the second press, so a double click gives one MouseDown but two
// MouseUp.
void CasellaIcona::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }
