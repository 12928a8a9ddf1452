#include "platform/finestres.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

RegistreFinestres& RegistreFinestres::actual()
{
    static RegistreFinestres r;
    return r;
}

void RegistreFinestres::registrar(QWidget* finestra)
{
    if (!finestra || esta_carregada(finestra))
        return;
    finestres_.emplace_back(finestra);
    finestra->installEventFilter(this);
    // A window that goes away hides first (its Hide event activates the main window).
    QObject::connect(finestra, &QObject::destroyed, this, [this](QObject* o) { treure(o, false); });
}

void RegistreFinestres::descarregar(QWidget* finestra)
{
    if (!finestra || !esta_carregada(finestra))
        return;
    finestra->removeEventFilter(this);
    // A hidden window gave the activation back when it hid.
    treure(finestra, finestra->isVisible());
}

void RegistreFinestres::treure(const QObject* finestra, bool activar)
{
    const auto abans = finestres_.size();
    finestres_.erase(std::remove_if(finestres_.begin(), finestres_.end(),
                                    [finestra](const QPointer<QWidget>& p) { return !p || p.data() == finestra; }),
                     finestres_.end());
    if (activar && abans != finestres_.size() && finestra != principal_.data())
        activar_principal();
}

int RegistreFinestres::comptar() const
{
    return static_cast<int>(std::count_if(finestres_.begin(), finestres_.end(), [](const auto& p) { return !p.isNull(); }));
}

std::vector<QWidget*> RegistreFinestres::carregades() const
{
    std::vector<QWidget*> r;
    for (const auto& p : finestres_)
        if (p)
            r.push_back(p.data());
    return r;
}

bool RegistreFinestres::esta_carregada(const QWidget* finestra) const
{
    return std::any_of(finestres_.begin(), finestres_.end(), [finestra](const auto& p) { return p.data() == finestra; });
}

void RegistreFinestres::posar_principal(QWidget* finestra, std::function<void()> activacio)
{
    principal_ = finestra;
    activacio_ = std::move(activacio);
    registrar(finestra);
}

void RegistreFinestres::activar_principal()
{
    if (principal_ && activacio_ && esta_carregada(principal_))
        activacio_();
}

bool RegistreFinestres::eventFilter(QObject* objecte, QEvent* event)
{
    if (event->type() == QEvent::Hide && objecte != principal_.data()) {
        auto* w = qobject_cast<QWidget*>(objecte);
        if (w && w->isWindow())
            activar_principal();
    }
    return QObject::eventFilter(objecte, event);
}
