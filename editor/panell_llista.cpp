/*
 * Builds the panel of one order list and paints its cells; the painting also serves the
 * instruction row. The constructor takes names and captions from a table indexed by list number
 * and lays out hidden cells, labels and a scroll bar, and the overview strip later adds its cells
 * to the same control arrays. Mouse events leave as signals with the cell's index. Each painting
 * first hides the cells and then lets the grid state decide which ones show.
 */
#include "editor/panell_llista.h"

#include "dialogs/icones.h"
#include "editor/edicio_ordres.h"
#include "platform/formularis.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

using namespace disseny;

namespace {

// Entry 0 of the table is empty so that a list number indexes it directly. A null eti_f or tots
// means that the panel has no row labels or no apply-to-all box, as for the actions.
struct NomsPanell {
    const char* panell;
    const char* interior;
    const char* cel_les;
    const char* eti;
    const char* eti_f;
    const char* barra;
    const char* tots;
    const char* informacio;
    const char* temps;
    int caixa;
};

// Lists 1..4: stimuli, good, bad, actions.
const NomsPanell noms_panell[] = {
    {},
    {"Frame3", "FIN_ESTIMULS", "ord_est", "eti_e", "eti_fe", "estim_VScroll", "tots_estimul", "INFORMACIO",
     "Temps Estímul", 5},
    {"Frame2_0", "Frame4", "ord_be", "eti_b", "eti_fb", "be_VScroll", "tots_be", "inf_be", "Temps Si be", 4},
    {"Frame2_1", "fin_mal", "ord_mal", "eti_m", "eti_fm", "mal_VScroll", "tots_mal", "inf_mal", "Temps Si malament",
     7},
    {"Frame1", "FIN_ACCIONS", "ord_acc", "eti_o", nullptr, "accio_VScroll", nullptr, "inf_accio", "Temps Acció", 3},
};

QLabel* nou_numero(int numero, QWidget* pare, QRect lloc)
{
    auto* e = new QLabel(QString::number(numero), pare);
    e->setGeometry(lloc);
    e->setAlignment(Qt::AlignCenter);
    QPalette p = e->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    e->setPalette(p);
    pintar_fons(e, QColor(0, 0, 192));
    e->hide();
    return e;
}

} // namespace

// A press names one button, while a move adds up those held, so left and right together give 3.
// The release carries a screen position instead of an index, since a drag may end over another
// cell.
void CelLesRatoli::connectar(int i, CasellaIcona* cel_la)
{
    connect(cel_la, &CasellaIcona::MouseDown, this, [this, i](Qt::MouseButton b, auto, QPoint) {
        emit premuda(i, b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : 4);
    });
    connect(cel_la, &CasellaIcona::MouseMove, this, [this, i](Qt::MouseButtons b, auto, QPoint) {
        emit moguda(i, (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0));
    });
    connect(cel_la, &CasellaIcona::MouseUp, this,
            [this, cel_la](Qt::MouseButton, auto, QPoint p) { emit alliberada(cel_la->mapToGlobal(p)); });
    connect(cel_la, &CasellaIcona::DblClick, this, [this, i] { emit doble_clic(i); });
}

PanellLlista::PanellLlista(int llista, QWidget* finestra, const Twips& twips, formularis::RegistreFormulari& registre,
                           MatriuControls<QLineEdit>& retard)
    : llista_(llista), cel_les_(noms_panell[llista].cel_les), etis_(noms_panell[llista].eti),
      etis_f_(noms_panell[llista].eti_f ? noms_panell[llista].eti_f : "cap"), twips_(twips)
{
    const NomsPanell& n = noms_panell[llista];
    panell_ = new QFrame(finestra);
    panell_->setObjectName(QString::fromLatin1(n.panell));
    panell_->setGeometry(twips.rect(0, dalt_panells, ample_finestra, alt_panells));
    panell_->hide();

    auto* interior = new QFrame(panell_);
    interior->setObjectName(QString::fromLatin1(n.interior));
    interior->setFrameStyle(QFrame::Box | QFrame::Plain);
    interior->setGeometry(twips.rect(120, 120, ample_graella, alt_graella));
    pintar_fons(interior, QColor(255, 255, 255));

    // Cell 0 stays hidden: the selection raises it when no visible cell is to be selected.
    cel_les_.afegir(0, new CasellaIcona(interior))->hide();
    const bool numerada = llista != llista_accio;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 7; ++c) {
            const int i = index_cel_la(r, c);
            auto* cel_la = cel_les_.afegir(i, new CasellaIcona(interior));
            cel_la->setGeometry(twips.rect(120 + pas_cel_la * (c - 1), 120 + pas_cel_la * (r - 1), costat_cel_la,
                                           costat_cel_la));
            cel_la->hide();
            // The number sits in the cell's lower right corner: starting 330 before the right edge
            // and 315 wide, it ends 15 twips short of it. Created after the cell, it is drawn over
            // it.
            if (numerada)
                etis_.afegir(i, nou_numero(i, interior,
                                           twips.rect(120 + pas_cel_la * (c - 1) + costat_cel_la - 330,
                                                      120 + pas_cel_la * (r - 1) + costat_cel_la - 240, 315, 225)));
        }
    if (n.eti_f)
        for (int r = 1; r <= 4; ++r) {
            auto* e = etis_f_.afegir(r, new QLabel(QString::number(r), interior));
            e->setGeometry(twips.rect(0, 120 + pas_cel_la * (r - 1) + 300, 240, 255));
            e->setAlignment(Qt::AlignCenter);
            pintar_fons(e, QColor(255, 255, 192));
            e->hide();
        }
    barra_ = new BarraDesplacament(Qt::Vertical, interior);
    barra_->setObjectName(QString::fromLatin1(n.barra));
    barra_->setGeometry(twips.rect(ample_graella - ample_barra, 0, ample_barra, alt_graella));
    barra_->posar_max(1);
    barra_->posar_min(1);
    barra_->setValue(1);
    connect(barra_, &QScrollBar::valueChanged, this, &PanellLlista::desplacada);

    // Below the grid: apply the list to every item, and the item's time of the list.
    if (n.tots) {
        tots_ = new QCheckBox(q("Modificar Totes"), panell_);
        tots_->setObjectName(QString::fromLatin1(n.tots));
        tots_->setGeometry(twips.rect(120, 3900, 2400, 330));
        registre.afegir(n.tots, tots_);
        connect(tots_, &QCheckBox::clicked, this, &PanellLlista::tots_clicat);
    }
    auto* et = new QLabel(q(n.temps), panell_);
    et->setObjectName(QStringLiteral("et_temps_%1").arg(n.caixa));
    et->setGeometry(twips.rect(2700, 3930, 2100, 300));
    et->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    registre.afegir("et_temps", n.caixa, et);
    auto* caixa = retard.afegir(n.caixa, new QLineEdit(panell_));
    caixa->setGeometry(twips.rect(4900, 3900, 800, 330));

    // The label that shows a cell's text beside it.
    informacio_ = etiqueta_informacio(interior, QString::fromLatin1(n.informacio));

    for (const auto& [i, c] : cel_les_)
        if (i > 0 && c)
            connectar(i, c);
}

// Indices 31..37 keep these cells in the same arrays as the panel's own, so one call of pintar
// paints both. They are connected here because the constructor's loop ran before they existed.
void PanellLlista::afegir_resum(QFrame* tira)
{
    for (int c = 1; c <= 7; ++c) {
        auto* cel_la = cel_les_.afegir(30 + c, new CasellaIcona(tira));
        cel_la->setGeometry(twips_.rect(120 + pas_cel_la * (c - 1), 120, costat_cel_la, costat_cel_la));
        pintar_fons(cel_la, QColor(255, 255, 255));
        cel_la->hide();
        etis_.afegir(30 + c, nou_numero(c, tira,
                                        twips_.rect(120 + pas_cel_la * (c - 1) + costat_cel_la - 330,
                                                    120 + costat_cel_la - 240, 315, 225)));
        connectar(30 + c, cel_la);
    }
}

void PanellLlista::pintar(const GraellaOrdres& g) const
{
    pintar_graella(g, llista_, cel_les_, &etis_, &etis_f_, barra_->value());
}

// With the bar's signals blocked nothing refills the cells, so the caller has to do it after this
// call.
void PanellLlista::posar_linies(int n)
{
    const QSignalBlocker bloqueig(barra_);
    // A list without lines keeps the range 1..1: a maximum below the minimum is refused.
    barra_->posar_max(std::max(1, n));
    barra_->setValue(1);
}

// Signals stay on here: with the bar at 5 and n = 3 the value drops to 3, and desplacada makes the
// window refill the grid.
void PanellLlista::ajustar_linies(int n) { barra_->posar_max(std::max(1, n)); }

// setChecked does not emit clicked, so showing the state does not come back as a click by the
// teacher.
void PanellLlista::mostrar_tots(int16_t modificar)
{
    if (tots_)
        tots_->setChecked(modificar != 0);
}

void pintar_graella(const GraellaOrdres& g, int l, const MatriuControls<CasellaIcona>& cel_les,
                    const MatriuControls<QLabel>* etis, const MatriuControls<QLabel>* etis_f, int v)
{
    const bool resum = l <= llista_accio;
    for (int i = 1; i <= 37; ++i)
        if (CasellaIcona* c = cel_les(i); c && (i <= 28 || resum))
            c->hide();
    auto mostrar = [](QWidget* w, bool visible = true) {
        if (w)
            w->setVisible(visible);
    };
    auto eti = [etis](int i) { return etis ? (*etis)(i) : nullptr; };
    mostrar(cel_les(1));
    if (resum)
        mostrar(cel_les(31));
    // The returned kind is empty when the text gives no icon; the loops below use that to tell
    // filled cells from free ones.
    auto icona = [l](const std::string& text, QLabel* cel_la) {
        return l == llista_accio ? icona_accio(text, cel_la) : icona_fitxer(text, cel_la);
    };
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 7; ++c) {
            const std::string& text = g.cel_la(l, r, c);
            const int i = index_cel_la(r, c);
            CasellaIcona* cel_la = cel_les(i);
            // A cell without a control (rows 2-4 of the instruction) is passed over.
            const std::string tipus_icona = cel_la ? icona(text, cel_la) : std::string();
            // A filled cell opens the next one in its row and the first of the row below. With
            // only columns 1 and 2 of row 1 filled, row 1 shows columns 1 to 3 and row 2 its first
            // cell.
            if (!tipus_icona.empty()) {
                if (r < 4)
                    mostrar(cel_les(index_cel_la(r + 1, 1)));
                if (c < 7)
                    mostrar(cel_les(index_cel_la(r, c + 1)));
            }
            if (l <= llista_mal) {
                if (QLabel* e = eti(i)) {
                    // Only rows of seven entries or more are numbered. The count starts at the
                    // row's first shown entry: with primera_entrada at 4, column 3 reads 6.
                    const bool numerada = g.nombre_entrades(l, r) > 6 && !text.empty() && !es_marca(text);
                    if (numerada)
                        e->setText(QString::number(g.primera_entrada(l, r) + c - 1));
                    e->setVisible(numerada);
                }
                if (c == 1 && etis_f)
                    if (QLabel* e = (*etis_f)(r)) {
                        // The label gives the line's place in the whole list: scrolled to v = 3,
                        // the second row reads 4.
                        e->setText(QString::number(r + v - 1));
                        e->setVisible(v > 1);
                    }
            }
            // Each column decides whether the next overview cell shows. A filled action cell also
            // shows itself, so it appears even after a gap: with column 2 empty and 3 filled, cell
            // 33 is hidden at c = 2 and shown again at c = 3.
            if (resum && r == 1) {
                QLabel* e = eti(30 + c);
                mostrar(e, false);
                CasellaIcona* resum_cel_la = cel_les(30 + c);
                if (resum_cel_la && !icona(text, resum_cel_la).empty()) {
                    mostrar(e);
                    if (l == llista_accio)
                        mostrar(resum_cel_la);
                }
                if (c < 7)
                    mostrar(cel_les(31 + c), resum_cel_la && resum_cel_la->te_imatge());
            }
        }
}
