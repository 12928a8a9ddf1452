#pragma once
// A film player for tests: its view is a plain widget (or none, as where films cannot play) and it records the
// films it was asked to load.
#include "player/presentacions.h"

#include <QStringList>
#include <QWidget>

class ReproductorFlashFals : public ReproductorFlash {
public:
    QWidget* crear_vista(QWidget* finestra) override
    {
        ++vistes;
        if (!pot_reproduir)
            return nullptr;
        auto* v = new QWidget(finestra);
        v->setObjectName(QStringLiteral("vista_flash"));
        return v;
    }
    void carregar(QWidget* vista, const QString& film) override
    {
        if (vista)
            films << film;
    }
    void precarregar(QWidget* vista, const QString& film) override
    {
        if (vista)
            avancats << film;
    }
    void aturar(QWidget* vista) override
    {
        if (vista)
            ++aturades;
    }
    bool preparada(QWidget* vista) override { return vista != nullptr; }
    bool mostrant(QWidget* /*vista*/) override { return true; }

    bool pot_reproduir = true;
    int vistes = 0;
    int aturades = 0;
    QStringList films;
    QStringList avancats;
};
