#include "platform/formularis.h"

#include "text/cp1252.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace formularis {

RegistreFormulari::RegistreFormulari(QWidget* finestra) : finestra_(finestra) {}

void RegistreFormulari::posar_finestra(QWidget* finestra) { finestra_ = finestra; }

QWidget* RegistreFormulari::finestra() const { return static_cast<QWidget*>(finestra_.data()); }

std::string RegistreFormulari::nom_finestra() const
{
    return finestra_ ? cp1252::de_qstring(finestra_->objectName()) : std::string();
}

void RegistreFormulari::afegir(std::string_view nom, int index, QObject* objecte)
{
    controls_.push_back({std::string(nom), index < 0 ? -1 : index, QPointer<QObject>(objecte)});
}

std::optional<QString> caption(const QObject* objecte)
{
    if (!objecte)
        return std::nullopt;
    if (auto* b = qobject_cast<const QAbstractButton*>(objecte))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(objecte))
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(objecte))
        return g->title();
    if (auto* a = qobject_cast<const QAction*>(objecte))
        return a->text();
    if (auto* m = qobject_cast<const QMenu*>(objecte))
        return m->title();
    return std::nullopt;
}

bool posar_caption(QObject* objecte, const QString& text)
{
    if (!objecte)
        return false;
    if (auto* b = qobject_cast<QAbstractButton*>(objecte))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(objecte))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(objecte))
        g->setTitle(text);
    else if (auto* a = qobject_cast<QAction*>(objecte))
        a->setText(text);
    else if (auto* m = qobject_cast<QMenu*>(objecte))
        m->setTitle(text);
    else
        return false;
    return true;
}

} // namespace formularis
