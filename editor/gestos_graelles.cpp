/*
 * Turns presses, pointer moves, drags and double clicks on the grids into edits of the item's
 * lists. A control index is reduced to a cell number from 1 to 28 and then to a row and column, so
 * panel and overview cells mostly share one path. MouseDown leaves the cell in cel_la_actual_ and
 * the list in llista_objectiu; menu2_Click reads both, so they must be set before it runs, and
 * llista_objectiu goes back to 0 afterwards. A drag starts in MouseDown or MouseMove, lives in
 * arrossegament_ and ends in deixar_anar, which picks the drop handler.
 */
#include "editor/gestos_graelles.h"

#include "core/codis.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "dialogs/icones.h"
#include "editor/edicio_ordres.h"
#include "editor/emergents.h"
#include "editor/finestra2.h"
#include "editor/magatzem_items.h"
#include "platform/formularis.h"
#include "platform/punter.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

GestosGraelles::GestosGraelles(FinestraGraelles& finestra, Model& m, const Serveis& serveis, MagatzemItems& magatzem,
                               EmergentsEditor& emergents, mci::Mci& mci, formularis::RegistreFormulari& registre)
    : w_(finestra), m_(m), serveis_(serveis), magatzem_(magatzem), emergents_(emergents), mci_(mci)
{
    // The cell menu, shown only as a popup.
    amagat_ = new QMenu(QStringLiteral("amagat"), &w_.finestra());
    amagat_->setObjectName(QStringLiteral("amagat"));
    registre.afegir("amagat", amagat_);
    // The position of each word is its action's index, and menu2_Click switches on that index, so
    // the order here must match its cases.
    static const char* const textos[] = {"Editar", "Insertar", "Esborrar", "Copiar", "Enganxar", "ordre"};
    for (int i = 0; i <= 5; ++i) {
        auto* a = menu2_.afegir(i, new QAction(QString::fromLatin1(textos[i]), &w_.finestra()));
        amagat_->addAction(a);
        registre.afegir("menu2", i, a);
    }
    menu2_(1)->setEnabled(false);
    menu2_(4)->setEnabled(false);
    menu2_(5)->setEnabled(false);
    menu2_(5)->setVisible(false);
}

EdicioOrdres& GestosGraelles::ordres() { return magatzem_.ordres(); }

void GestosGraelles::ressaltar(int llista, int index)
{
    // The callback clears arrossegament_, so highlighting can end a drag. A drag therefore has to
    // be started after the highlight, as MouseMove does, or it could be lost.
    const auto taula = w_.cel_les(llista).taula();
    ressaltar_control(taula, index, [this] { acabar_arrossegament(); });
}

void GestosGraelles::MouseDown(int l, int index, int boto)
{
    const int n = numero_cel_la(index);
    // Presses outside the 28 cells, or on an index without a control, stop here, before the
    // control is dereferenced below.
    if (n < 1 || n > 28 || !w_.cel_les(l).existeix(index))
        return;
    const int r = fila_cel_la(n), c = columna_cel_la(n);
    const std::string tipus = paraula_llista(l);
    const auto& g = ordres().graella();
    const std::string t = g.cel_la(l, r, c);
    CasellaIcona* cel_la = w_.cel_les(l)(index);
    // The cell's text decides what the left button does: a marker pages the row, an entry is
    // selected or dragged, an empty cell starts an insertion. The markers are tested first because
    // they are non-empty too and would otherwise be handled as entries.
    if (boto == 1) {
        if (t == marca_seguent()) {
            w_.pas(r, tipus, true);
            return;
        }
        if (t == marca_anterior()) {
            w_.pas(r, tipus, false);
            return;
        }
        if (!t.empty()) {
            // The first press only selects; a press on the cell already selected starts the drag.
            // On the action grid a row with a single entry has nowhere to move it, so no drag
            // starts.
            if (!cel_la->seleccionada())
                ressaltar(l, index);
            else if (l != llista_accio || g.nombre_entrades(l, r) >= 2)
                // The stimulus and bad grids drag the panel's cell for an overview cell; the good grid the
                // overview cell itself.
                començar_arrossegament(l, l == llista_be || l == llista_consigna ? index : n);
            return;
        }
        // Index 0 is the hidden cell, so the highlight is taken off the visible cells even when
        // the check below refuses the insertion.
        ressaltar(l, 0);
        if (!sense_forat(g, l, r, c, false))
            return;
        cel_la_actual_ = n;
        index_actual_ = index;
        if (l == llista_accio) {
            ressaltar(l, index);
            // The dialog and accions_llistar run with the target list set. Back at 0, it makes
            // menu2_Click do nothing until another gesture names a list.
            ordres().llista_objectiu = l;
            // The kind chooser, titled with the shown panel's title.
            w_.obrir_dialeg_accions(0, 5, w_.titol_panell());
            w_.accions_llistar();
            ordres().llista_objectiu = 0;
            return;
        }
        if (l == llista_consigna)
            ressaltar(l, index);
        ordres().llista_objectiu = l;
        menu2_Click(6);
        ordres().llista_objectiu = 0;
        return;
    }
    if (boto != 2)
        return;
    if (l == llista_accio) {
        // Only the series row, while it shows the series.
        if (r != 1 || g.primera_linia(l) != 1 || magatzem_.item().serie.empty() || es_marca(t) ||
            !sense_forat(g, l, r, c, true))
            return;
        ressaltar(l, index);
        ordres().llista_objectiu = l;
        cel_la_actual_ = n;
        // Esborrar is the one choice for a series step. After the popup the others are enabled
        // again except Insertar, which is left as it was, and amagat_Click then sets Enganxar from
        // the clipboard, because the loop has just enabled it regardless.
        for (int i : {0, 1, 3, 4})
            menu2_(i)->setEnabled(false);
        menu2_(2)->setEnabled(true);
        QAction* a = emergents_.menu(*amagat_, w_.punter().posicio());
        if (a && a == menu2_(2))
            menu2_Click(2);
        ordres().llista_objectiu = 0;
        for (int i : {0, 2, 3, 4})
            menu2_(i)->setEnabled(true);
        amagat_Click();
        return;
    }
    // On the good and bad grids the old highlight goes even if no menu follows. An empty stimulus
    // cell gets a menu only when the order clipboard holds something.
    if (l == llista_be || l == llista_mal)
        ressaltar(l, 0);
    else if (l == llista_estimuls && t.empty() && ordres().porta_retalls.empty())
        return;
    // The instruction row has its own check: column 1 is always open, and a later column needs
    // text in the cell to its left, so column 3 is refused while column 2 is empty.
    if (l == llista_consigna ? (c > 1 && g.cel_la(l, 1, c - 1).empty()) : !sense_forat(g, l, r, c, true))
        return;
    if (es_marca(t))
        return;
    ressaltar(l, index);
    ordres().llista_objectiu = l;
    cel_la_actual_ = n;
    index_actual_ = index;
    mostrar_amagat(true);
    ordres().llista_objectiu = 0;
}

void GestosGraelles::mostrar_amagat(bool inserir)
{
    menu2_(1)->setEnabled(inserir);
    amagat_Click();
    QAction* a = emergents_.menu(*amagat_, w_.punter().posicio());
    menu2_(1)->setEnabled(false);
    if (!a || !a->isEnabled())
        return;
    for (int i = 0; i <= 5; ++i)
        if (menu2_(i) == a) {
            // Insertar is enabled only while the popup is up.
            if (i == 1)
                menu2_(1)->setEnabled(true);
            menu2_Click(i);
            menu2_(1)->setEnabled(false);
        }
}

void GestosGraelles::amagat_Click() { menu2_(4)->setEnabled(!ordres().porta_retalls.empty()); }

void GestosGraelles::MouseMove(int l, int index, int botons)
{
    const int n = numero_cel_la(index);
    CasellaIcona* cel_la = w_.cel_les(l)(index);
    if (n < 1 || n > 28 || !cel_la)
        return;
    const int r = fila_cel_la(n), c = columna_cel_la(n);
    const std::string& t = ordres().graella().cel_la(l, r, c);
    QLabel* e = w_.informacio(l);
    // Indexes above 30 are overview cells, whose text goes to one of four labels picked by list.
    // All four are hidden first, so the label of another list does not stay up.
    if (index > 30) {
        for (QLabel* i : {w_.t_info(0), w_.t_info(1), w_.t_info(2), w_.t_info(3)})
            i->hide();
        static const int resum[] = {0, 0, 2, 3, 1};
        e = w_.t_info(resum[l]);
    }
    if (!e)
        return;
    e->setText(cp1252::a_qstring(l == llista_accio && !t.empty() ? text_pas_serie(t) : t));
    if (t.empty()) {
        e->hide();
        return;
    }
    if (botons == 0) {
        // The label is fitted to its new text before it is placed, because lloc_informacio needs
        // the final size. For a cell 50 pixels high the label starts 10 pixels below the top edge.
        e->adjustSize();
        // The label lives in its panel, the cell maybe in a strip of it (the overview): the cell's corner is
        // taken through the screen into the label's own parent, and the label kept whole inside that parent.
        QWidget* pare = e->parentWidget();
        const QPoint dalt = cel_la->mapToGlobal(QPoint(0, static_cast<int>(0.2 * cel_la->height())));
        e->move(pare ? lloc_informacio(pare->mapFromGlobal(dalt), e->size(), pare->size()) : dalt);
        e->raise();
        e->show();
        return;
    }
    // On the action grid any held button drags; on the other grids only the left one does.
    const bool arrossega = l == llista_accio ? true : botons == 1;
    if (!arrossega)
        return;
    if (!cel_la->seleccionada())
        ressaltar(l, index);
    if (l != llista_accio || ordres().graella().nombre_entrades(l, r) >= 2)
        començar_arrossegament(l, index);
}

QPoint lloc_informacio(QPoint lloc, QSize etiqueta, QSize pare)
{
    // With a parent 200 wide and a label 60 wide, x 180 is moved back to 140. The outer max wins
    // when the label is larger than its parent: it is then pinned at 0 and overflows to the right
    // or below.
    return {std::max(0, std::min(lloc.x(), pare.width() - etiqueta.width())),
            std::max(0, std::min(lloc.y(), pare.height() - etiqueta.height()))};
}

void GestosGraelles::deixar_anar(QPoint global)
{
    // The drag is copied and then cleared at once, so a release outside every cell leaves no drag
    // behind.
    const Arrossegament a = arrossegament_;
    acabar_arrossegament();
    // The hovered entry has moved (or the drag is over): its label goes.
    w_.amagar_informacio();
    if (a.llista == 0)
        return;
    // The cell under the point: only a visible cell of the grid the drag began on takes the drop.
    for (const auto& [i, c] : w_.cel_les(a.llista)) {
        if (i <= 0 || !c || !c->isVisible())
            continue;
        if (!QRect(c->mapToGlobal(QPoint(0, 0)), c->size()).contains(global))
            continue;
        // The drag is put back while its handler runs, and cleared once more when it returns.
        arrossegament_ = a;
        if (a.llista == llista_accio)
            ord_acc_DragDrop(i, a.index);
        else
            ord_DragDrop(i, a.index, paraula_llista(a.llista));
        acabar_arrossegament();
        return;
    }
}

void GestosGraelles::ord_DragDrop(int desti, int origen, std::string_view tipus)
{
    const int l = tipus_llista(tipus);
    // The two cells are put in order first, so dragging column 5 onto column 2 and dragging column
    // 2 onto column 5 do the same: the entry of column 5 goes in front of that of column 2.
    const int a = std::min(numero_cel_la(desti), numero_cel_la(origen));
    const int b = std::max(numero_cel_la(desti), numero_cel_la(origen));
    if (l != 0 && l != llista_accio && pot_deixar_anar(ordres().graella(), l, a, b)) {
        magatzem_.desar_desfer();
        const int r = fila_cel_la(a);
        const int F = ordres().graella().primera_entrada(l, r);
        std::string B = ordres().graella().cel_la(l, r, columna_cel_la(b));
        // The line's text is kept from before the insert changes it. With F 1 and the cells in
        // columns 2 and 5, the insert at 2 pushes the old entry from 5 to 6, and F + 5 is the 6
        // that is deleted.
        const std::string abans = ordres().linia_fila(l, r);
        w_.ord_afagir(r, columna_cel_la(a), tipus, B);
        // B's old place is now one further on; the time follows the moved line, not the insert.
        w_.ord_esborrar(r, F + columna_cel_la(b), tipus, abans);
        w_.ord_omplir_fila(r, tipus);
        w_.ordres_repinta(tipus);
    }
    acabar_arrossegament();
}

void GestosGraelles::ord_acc_DragDrop(int index, int origen)
{
    acabar_arrossegament();
    ItemExercici& it = magatzem_.item();
    auto& g = ordres().graella();
    // Row 1 is the series only while the list is not scrolled.
    if (it.serie.empty() || g.primera_linia(llista_accio) != 1)
        return;
    const int desti = numero_cel_la(index), pas = numero_cel_la(origen);
    // O counts the steps that lie before the first one shown: when the row starts at step 3, O is
    // 2 and cell 4 holds step 6. A cell that holds no step of the N is refused below.
    const int O = g.primera_entrada(llista_accio, 1) - 1;
    const std::string S = convertir_claus(it.serie, 0);
    const int N = comptar_elements(S, std::string(1, separador_element));
    if (pas + O < 1 || pas + O > N)
        return;
    it.serie = moure_element_llista(desti, pas, O, N, S);
    auto& linies = *ordres().linies(llista_accio);
    if (linies.size() > 1)
        linies[1] = ::traduir("Sèrie"_cp) + " " + convertir_claus(it.serie, 0);
    w_.ord_omplir_fila(1, "ACCIO");
    w_.ordres_repinta("ACCIO");
}

void GestosGraelles::finestra_inserir(int l, int n)
{
    static const int titols[] = {-1, 1, 0, 3, 2};
    const std::string tipus = paraula_llista(l);
    if (l < llista_estimuls || l > llista_consigna || l == llista_accio)
        return;
    ressaltar(l, n);
    Finestra2 f(m_, serveis_, w_, emergents_, mci_, &w_.finestra());
    // The instruction row takes the panel's title and does not look into titols; the other lists
    // find their message number there by list number.
    f.setWindowTitle(l == llista_consigna ? w_.titol_panell() : cp1252::a_qstring(missatge(titols[l])));
    f.dada(0)->setText(QString::number(fila_cel_la(n)));
    f.dada(1)->setText(QString::number(columna_cel_la(n)));
    f.posar_text("");
    f.exec();
    ordres().llista_objectiu = 0;
    w_.ordres_repinta(tipus);
}

void GestosGraelles::menu2_Click(int index)
{
    const int l = ordres().llista_objectiu;
    const std::string tipus = paraula_llista(l);
    const int n = cel_la_actual_;
    if (l == 0 || n < 1 || n > 28)
        return;
    const int r = fila_cel_la(n), c = columna_cel_la(n);
    auto& g = ordres().graella();
    // T is a copy, so it keeps the cell's text while the edits below change the grid.
    const std::string T = g.cel_la(l, r, c);
    switch (index) {
    case 0:
        if (l == llista_accio)
            return;
        // The raised control: an overview cell opens as its cell.
        obrir_cel_la(l, numero_cel_la(index_actual_) == n ? index_actual_ : n);
        break;
    case 1:
    case 6: finestra_inserir(l, n); break;
    case 2:
        if (T.empty())
            return;
        magatzem_.desar_desfer();
        // Entries are numbered along the whole line, columns only along the part shown: with first
        // entry 3, column 2 is entry 4. The action grid passes the plain column.
        w_.ord_esborrar(r, l == llista_accio ? c : g.primera_entrada(l, r) + c - 1, tipus, std::nullopt);
        // The deletion may have shortened the list, so the row is filled again only if the list
        // still reaches it.
        if (l != llista_accio && g.nombre_linies(l) >= r)
            w_.ord_omplir_fila(r, tipus);
        w_.ordres_repinta(tipus);
        break;
    case 3:
        if (T.empty())
            return;
        ordres().porta_retalls = T;
        menu2_(4)->setEnabled(true);
        break;
    case 4: {
        if (ordres().porta_retalls.empty() || l == llista_accio || !sense_forat(g, l, r, c, false))
            return;
        magatzem_.desar_desfer();
        w_.ord_afagir(r, c, tipus, ordres().porta_retalls);
        w_.ord_omplir_fila(r, tipus);
        w_.ordres_repinta(tipus);
        // The insert was handed the clipboard string itself, so it is tested again and Enganxar is
        // disabled if it came back empty.
        if (ordres().porta_retalls.empty())
            menu2_(4)->setEnabled(false);
        break;
    }
    default: break;
    }
}

void GestosGraelles::obrir_cel_la(int l, int index)
{
    const int n = l == llista_consigna ? index : numero_cel_la(index);
    CasellaIcona* cel_la = w_.cel_les(l)(index);
    if (n < 1 || n > 28 || !cel_la || !cel_la->seleccionada() || l == llista_accio)
        return;
    const int r = fila_cel_la(n), c = columna_cel_la(n);
    const std::string tipus = paraula_llista(l);
    auto& g = ordres().graella();
    ordres().llista_objectiu = l;
    Finestra2 f(m_, serveis_, w_, emergents_, mci_, &w_.finestra());
    f.setWindowTitle(w_.titol_panell());
    // F is read before the window opens and written back after it, so the count below has the same
    // start whatever the window did to the row. With F 1 and column 3, an accepted entry takes
    // number 3 and the old one moves to 4, which is F + c.
    const int16_t F = g.primera_entrada(l, r);
    const std::string abans = g.cel_la(l, r, c), linia_abans = ordres().linia_fila(l, r);
    f.dada(0)->setText(QString::number(r));
    f.dada(1)->setText(QString::number(c));
    f.posar_text(abans);
    if (vb::trim(abans).empty())
        f.exec();
    else
        f.Text1_DblClick();
    g.primera_entrada(l, r) = F;
    w_.ordres_repinta(tipus);
    // The accepted entry went in front of the old one, which is removed (the time follows the edited line); a
    // cell without an entry had none.
    if (f.acceptat() && !vb::trim(abans).empty())
        w_.ord_esborrar(r, F + c, tipus, linia_abans);
    if (l != llista_consigna) {
        const auto* v = ordres().linies(l);
        const int ln = g.primera_linia(l) + r - 1;
        if (v && ln >= 1 && ln <= g.nombre_linies(l) && ln < static_cast<int>(v->size()) &&
            (*v)[static_cast<size_t>(ln)].empty())
            w_.ord_esborrar(r, c + 1, tipus, std::nullopt);
        // When the seventh cell holds an entry instead of the next marker, the row pages on.
        const std::string& setena = g.cel_la(l, r, 7);
        if (!setena.empty() && setena != marca_seguent())
            w_.pas(r, tipus, true);
    }
    ordres().llista_objectiu = 0;
    w_.ord_omplir_fila(r, tipus);
    w_.ordres_repinta(tipus);
}

void GestosGraelles::ord_acc_DblClick(int index)
{
    const int n = numero_cel_la(index);
    CasellaIcona* cel_la = w_.cel_les(llista_accio)(index);
    if (n < 1 || n > 28 || !cel_la || !cel_la->seleccionada())
        return;
    ordres().llista_objectiu = llista_accio;
    const std::string t = ordres().graella().cel_la(llista_accio, fila_cel_la(n), columna_cel_la(n));
    if (!vb::trim(t).empty()) {
        // The dialog page follows from the icon of the cell's text. A negative page means there is
        // none to open, and the target list must be reset on this early way out too.
        const int pagina = pagina_accio(icona_accio(t, w_.cel_les(llista_accio)(0)));
        if (pagina < 0) {
            ordres().llista_objectiu = 0;
            return;
        }
        w_.ACC_Click(pagina);
    } else {
        w_.obrir_dialeg_accions(0, 5, w_.titol_panell()); // the kind chooser
    }
    // The lines are rebuilt before the repaint, which paints from them; the other way round the
    // grid would show the old actions.
    w_.accions_llistar();
    ordres().llista_objectiu = 0;
    w_.ordres_repinta("ACCIO");
}
