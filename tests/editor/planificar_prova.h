#pragma once
// Helpers for the planning window's tests: the item navigator's arrows clicked as the teacher clicks them, and
// item n's lists shown as the item load shows them.
#include "core/model.h"
#include "editor/planificar.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

// Where the navigator's arrows are: ◄ at the bar's left end, ► at its right end.
inline QPoint fletxa(const QScrollBar* barra, bool endavant)
{
    const int y = barra->height() / 2;
    return {endavant ? barra->width() - 4 : 4, y};
}

// One click on an arrow of the item navigator, as the teacher gives it (press, release), and what it set going.
inline void clicar_fletxa(planificar& w, bool endavant)
{
    QTest::mouseClick(w.HScroll1(), Qt::LeftButton, {}, fletxa(w.HScroll1(), endavant));
    QCoreApplication::processEvents();
}

// Clicks the navigator's arrows towards item n until it is shown, or until a click moves nothing.
inline void anar_a(planificar& w, int n)
{
    for (int abans = -1; w.item_mostrat() != n && w.item_mostrat() != abans;) {
        abans = w.item_mostrat();
        clicar_fletxa(w, n > abans);
    }
}

// Shows item n's lists in the planning window as the item load will: the three lists split, each list's line
// count and scroll bar set, each bar's Change step run, then the instruction row and the action list.
inline void mostrar_llistes(planificar& w, Model& m, int n)
{
    m.items_edicio[0] = m.items[static_cast<size_t>(n)];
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
