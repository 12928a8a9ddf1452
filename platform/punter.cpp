/*
 * Mirrors a show/hide counter and a shape into at most one entry of Qt's application-wide
 * override-cursor stack; changes to either end in aplicar, which sets, replaces or removes that
 * entry according to cursor_propi_.
 */
#include "platform/punter.h"

#include <QCursor>
#include <QGuiApplication>

Punter::~Punter()
{
    if (cursor_propi_ && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

int Punter::mostrar()
{
    ++comptador_;
    aplicar();
    return comptador_;
}

int Punter::amagar()
{
    --comptador_;
    aplicar();
    return comptador_;
}

void Punter::mostrar_del_tot()
{
    while (comptador_ < 0)
        mostrar();
}

void Punter::forma(Forma f)
{
    forma_ = f;
    aplicar();
}

void Punter::aplicar()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Hiding wins over busy: with the counter at -1 and ocupat, the blank cursor shows. Replacing
    // our entry, not stacking another, lets a single restore undo it.
    const bool cal = comptador_ < 0 || forma_ == Forma::ocupat;
    const QCursor c(comptador_ < 0 ? Qt::BlankCursor : Qt::BusyCursor);
    if (cal && cursor_propi_) {
        QGuiApplication::changeOverrideCursor(c);
    } else if (cal) {
        QGuiApplication::setOverrideCursor(c);
        cursor_propi_ = true;
    } else if (cursor_propi_) {
        QGuiApplication::restoreOverrideCursor();
        cursor_propi_ = false;
    }
}

void Punter::situar(QPoint global)
{
    if (QCursor::pos() != global)
        QCursor::setPos(global);
}

QPoint Punter::posicio() const { return QCursor::pos(); }
