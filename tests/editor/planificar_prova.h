#pragma once
// Shows item n's lists in the planning window as the item load will: the three lists split, each list's line
// count and scroll bar set, each bar's Change step run, then the instruction row and the action list.
#include "core/model.h"
#include "editor/planificar.h"

#include <algorithm>

inline void mostrar_llistes(planificar& w, Model& m, int n)
{
    w.item_editat() = m.items[static_cast<size_t>(n)];
    separar_estimuls(m, n);
    separar_reaccions_be(m, n);
    separar_reaccions_mal(m, n);
    auto& g = w.ordres().graella();
    g.netejar();
    const int16_t comptes[] = {0, m.n_linies_estimuls, m.n_linies_be, m.n_linies_mal};
    for (int l = 1; l <= 3; ++l) {
        g.nombre_linies(l) = comptes[l];
        w.VScroll(l)->posar_max(std::max<int>(1, comptes[l]));
        w.VScroll(l)->setValue(1);
    }
    w.be_VScroll_Change();
    w.mal_VScroll_Change();
    w.estim_VScroll_Change();
    g.nombre_linies(llista_consigna) = 1;
    w.ordres_OMPLIR("CONSIGNA");
    w.ordres_repinta("CONSIGNA");
    w.accions_llistar();
}
