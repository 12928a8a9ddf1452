#pragma once
// A main window's activation step for tests: counts the activations and how many windows were loaded at the last.
#include "platform/finestres.h"

struct ActivacioComptada : ActivacioPrincipal {
    int activacions = 0;
    int carregades_en_activar = -1;
    void activacio_principal() override
    {
        ++activacions;
        carregades_en_activar = RegistreFinestres::actual().comptar();
    }
};
