#pragma once
// Shows item n's lists in the planning window as the item load will: the three lists split, each list's line
// count and scroll bar set, each bar's Change step run, then the instruction row and the action list.
#include "core/model.h"
#include "editor/planificar.h"

#include <algorithm>

inline void mostrar_llistes(planificar& w, Model& m, int n)
{
    const ItemExercici& it = m.items[static_cast<size_t>(n)];
    w.magatzem().item() = it;
    LiniesItem& l = w.ordres().linies_item();
    l.separar(it.estimuls, it.reaccions_be, it.reaccions_mal);
    auto& g = w.ordres().graella();
    g.netejar();
    const int16_t comptes[] = {0, l.n_estimuls, l.n_be, l.n_mal};
    for (int l = 1; l <= 3; ++l) {
        g.nombre_linies(l) = comptes[l];
        w.VScroll(l)->posar_max(std::max<int>(1, comptes[l]));
        w.VScroll(l)->setValue(1);
    }
    w.VScroll_Change(llista_be);
    w.VScroll_Change(llista_mal);
    w.VScroll_Change(llista_estimuls);
    g.nombre_linies(llista_consigna) = 1;
    w.ordres_OMPLIR("CONSIGNA");
    w.ordres_repinta("CONSIGNA");
    w.accions_llistar();
}
