/*
 * Runs the planning dialog: builds its panels, connects their signals and carries edits between
 * the controls and the model. The item store holds the item being edited and its order lists; an
 * edit goes there first, then the grid state is refilled where needed and the cells are painted
 * from it. One panel shows at a time under a heading that names it. Loading an item ends with a
 * snapshot, which closing compares with the current state to decide whether to ask before an item
 * that cannot be stored is lost.
 */
#include "editor/planificar.h"

#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/reproduir.h"
#include "core/serveis.h"
#include "core/textos/avisos.h"
#include "core/textos/formulari.h"
#include "core/textos/textos.h"
#include "devices/serveis_dispositius.h"
#include "dialogs/accions.h"
#include "editor/emergents.h"
#include "editor/llista_accions.h"
#include "editor/menus_planificar.h"
#include "editor/panell_general.h"
#include "editor/panell_llista.h"
#include "editor/panell_resum.h"
#include "editor/regles_planificar.h"
#include "platform/encabir_textos.h"
#include "platform/finestres.h"
#include "platform/mci.h"
#include "platform/mesura_pantalla.h"
#include "platform/obridors.h"
#include "platform/punter.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

using namespace disseny;

// The building order matters: the list and general panels add their boxes to the shared time
// arrays before temps_ is connected, the overview puts its cells into finished list panels, and
// the mouse signals need gestos_. Form_Load comes last because it fills all of these.
planificar::planificar(Model& model, FinestraExercici& finestra, ServeisDispositius& dispositius,
                       const Serveis& serveis, ObridorsFinestres& obridors, Punter& punter, mci::Mci& mci,
                       QWidget* propietari, EmergentsEditor* emergents, PrincipalPlanificar* principal)
    : QDialog(propietari), m_(model), d_(dispositius), serveis_(serveis), obridors_(obridors), punter_(punter),
      mci_(mci), emergents_(emergents ? *emergents : EmergentsEditor::reals()), registre_(this),
      magatzem_(model, finestra, dispositius, serveis, mci), temps_(model, magatzem_), principal_(principal)
{
    setObjectName(QStringLiteral("planificar"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    twips_.twips_px = twips_per_pixel(*this);
    setWindowTitle(QStringLiteral("Quibolet"));
    setFixedSize(twips_.px(ample_finestra), twips_.px(dalt_panells + alt_panells + 60));

    // Heading: the panel's title, the item number box and navigator, the info labels of the lists.
    etiqueta_ = new QLabel(this);
    etiqueta_->setObjectName(QStringLiteral("etiqueta"));
    etiqueta_->setGeometry(twips_.rect(120, 60, 5000, 330));
    QFont negreta = etiqueta_->font();
    negreta.setBold(true);
    etiqueta_->setFont(negreta);
    navegador_ = std::make_unique<NavegadorItems>(*this, this, m_, serveis_, magatzem_, temps_, twips_, registre_);
    navegador_->Label2()->installEventFilter(this);
    connect(navegador_.get(), &NavegadorItems::afegit, this, [this] {
        if (m_.n_items() > 1)
            menus_->accio(QStringLiteral("mn_acc"), 2)->setEnabled(true);
    });
    const char* infos[] = {"ITEMS", "?", "?", "?", "?"};
    for (int i = 0; i < 5; ++i) {
        auto* l = et_inf_.afegir(i, new QLabel(QString::fromLatin1(infos[i]), this));
        l->setFrameStyle(QFrame::Panel | QFrame::Raised);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(twips_.rect(120 + i * 780, 430, i == 0 ? 720 : 360, 300));
        l->installEventFilter(this);
        registre_.afegir("et_inf", i, l);
    }

    // The panels: one per list, the general data, the overview.
    for (int l : {llista_estimuls, llista_be, llista_mal, llista_accio}) {
        auto& p = llistes_[static_cast<size_t>(l)];
        p = std::make_unique<PanellLlista>(l, this, twips_, registre_, temps_.retard());
        connect(p.get(), &PanellLlista::desplacada, this, [this, l] { VScroll_Change(l); });
        connect(p.get(), &PanellLlista::tots_clicat, this, [this, l] { tots_Click(l); });
    }
    general_ = std::make_unique<PanellGeneral>(m_, finestra, serveis_, mci_, emergents_, this, twips_, registre_,
                                               temps_.retard(), temps_.barres());
    temps_.connectar(general_->tots_temps());
    connect(general_.get(), &PanellGeneral::tots_temps_clicat, this, [this] { temps_.tots_temps_Click(); });
    resum_ = std::make_unique<PanellResum>(this, llistes_, twips_, registre_);
    Frame_t_ = resum_->panell();
    connect(resum_.get(), &PanellResum::mes_clicat, this, [this](int t) { frame_t_mes_Click(t); });

    // The grids' mouse.
    gestos_ = std::make_unique<GestosGraelles>(*this, m_, serveis_, magatzem_, emergents_, mci_, registre_);
    // One binding serves the list panels and the instruction row, with the list number fixed in
    // the lambdas. A release counts as a drop only while a drag is under way, which a non-zero
    // arrossegament().llista marks.
    auto connectar = [this](CelLesRatoli* cel_les, int l) {
        GestosGraelles* g = gestos_.get();
        connect(cel_les, &CelLesRatoli::premuda, this, [g, l](int i, int boto) { g->MouseDown(l, i, boto); });
        connect(cel_les, &CelLesRatoli::moguda, this, [g, l](int i, int botons) { g->MouseMove(l, i, botons); });
        connect(cel_les, &CelLesRatoli::alliberada, this, [g](QPoint p) {
            if (g->arrossegament().llista != 0)
                g->deixar_anar(p);
        });
        connect(cel_les, &CelLesRatoli::doble_clic, this, [g, l](int i) {
            if (l == llista_accio)
                g->ord_acc_DblClick(i);
            else
                g->obrir_cel_la(l, i);
        });
    };
    for (int l : {llista_estimuls, llista_be, llista_mal, llista_accio})
        connectar(llista(l), l);
    connectar(general_.get(), llista_consigna);

    menus_ = std::make_unique<MenusPlanificar>(*this, *this, registre_);
    obrir_panell(general_->panell(), 4);
    // One of the program's loaded windows from now until it goes.
    RegistreFinestres::actual().registrar(this);
    Form_Load();
}

planificar::~planificar()
{
    RegistreFinestres::actual().descarregar(this);
}

// Null for any number outside 1..4, the instruction's included, so callers that accept every list
// must test the result.
PanellLlista* planificar::llista(int l) const
{
    return l >= llista_estimuls && l <= llista_accio ? llistes_[static_cast<size_t>(l)].get() : nullptr;
}

const MatriuControls<CasellaIcona>& planificar::cel_les(int l) const
{
    if (l == llista_consigna)
        return general_->cel_les();
    const PanellLlista* p = llista(l);
    return p ? p->cel_les() : cap_;
}

QLabel* planificar::eti(int l, int index) const { return llista(l) ? llista(l)->etis()(index) : nullptr; }

QLabel* planificar::eti_f(int l, int fila) const
{
    return l >= 1 && l <= 3 ? llista(l)->etis_f()(fila) : nullptr;
}

BarraDesplacament* planificar::VScroll(int l) const { return llista(l) ? llista(l)->barra() : nullptr; }

QFrame* planificar::panell(int l) const
{
    if (l == llista_consigna)
        return general_->panell();
    return llista(l) ? llista(l)->panell() : nullptr;
}

QLabel* planificar::informacio(int l) const
{
    if (l == llista_consigna)
        return general_->inf_con();
    return llista(l) ? llista(l)->informacio() : nullptr;
}

QLabel* planificar::t_info(int index) const { return resum_->t_info(index); }

QCheckBox* planificar::tots(int l) const { return l >= 1 && l <= 3 ? llista(l)->tots() : nullptr; }

// isHidden is asked rather than isVisible, because isVisible is also false while the dialog itself
// is not on screen. obrir_panell leaves at most one panel open, so the first one found is the
// answer.
QFrame* planificar::panell_visible() const
{
    for (int l = 1; l <= 5; ++l)
        if (QFrame* p = panell(l); p && !p->isHidden())
            return p;
    return Frame_t_->isHidden() ? nullptr : Frame_t_;
}

void planificar::traduir()
{
    // The info labels are registered with the captions, so their own texts are written after the
    // translation. Widening comes last, when the controls have their final texts.
    traduir_formulari(registre_);
    mostrar_et_inf();
    // The layout was drawn for the Catalan captions: each control takes what its text needs in this language.
    encabir::eixamplar(this);
}

// ---- The lists: an edit of the model, then the list painted again from it ----

void planificar::ordres_OMPLIR(std::string_view tipus)
{
    ordres().ordres_OMPLIR(tipus);
    mostrar_et_inf();
}

void planificar::ordres_repinta(std::string_view tipus)
{
    // The cells now show other entries (one deleted, moved, pasted or scrolled): a hover label would name an entry
    // that is no longer under it. The pointer's next move shows the right one.
    amagar_informacio();
    const int l = tipus_llista(tipus);
    if (l == llista_consigna)
        pintar_graella(ordres().graella(), l, general_->cel_les(), nullptr, nullptr, 1);
    else if (const PanellLlista* p = llista(l))
        p->pintar(ordres().graella());
}

// Lists the expected actions again and goes back to their first line. posar_linies moves the bar
// quietly, so VScroll_Change is called by hand to fill and paint the cells.
void planificar::accions_llistar()
{
    temps_.mostrar_tots_temps();
    ordres().accions_llistar();
    mostrar_et_inf();
    llista(llista_accio)->posar_linies(ordres().graella().nombre_linies(llista_accio));
    VScroll_Change(llista_accio);
}

// The bar decides the first line: its value goes into the grid state, the grid is refilled from
// that line, and only then is it painted. Loading an item takes the same path after resetting the
// bars.
void planificar::VScroll_Change(int l)
{
    const BarraDesplacament* barra = VScroll(l);
    if (!barra)
        return;
    ordres().graella().primera_linia(l) = static_cast<int16_t>(barra->value());
    const std::string tipus = paraula_llista(l);
    ordres_OMPLIR(tipus);
    ordres_repinta(tipus);
}

// The actions are left out because accions_llistar resets their bar. When an edit leaves fewer
// lines than the bar's value, the bar moves back and VScroll_Change runs inside this call, before
// the caller's own repaint.
void planificar::ajustar_barra(int l)
{
    if (l >= llista_estimuls && l <= llista_mal)
        llista(l)->ajustar_linies(ordres().graella().nombre_linies(l));
}

void planificar::ord_afagir(int fila, int columna, std::string_view tipus, std::string& contingut)
{
    ordres().ord_afagir(fila, columna, tipus, contingut);
    const int l = tipus_llista(tipus);
    ajustar_barra(l);
    if (l == llista_mal)
        ordres_repinta(tipus);
    mostrar_et_inf();
}

void planificar::ord_esborrar(int fila, int n, std::string_view tipus, const std::optional<std::string>& abans)
{
    const int l = tipus_llista(tipus);
    // Removing an action rebuilds that whole list, which also resets its bar, so none of the steps
    // below are needed.
    if (l == llista_accio) {
        ordres().ord_esborrar(fila, n, tipus);
        accions_llistar();
        return;
    }
    // The call returns the index of the time box whose text must be written again, or a negative
    // number when there is none.
    const int caixa = ordres().ord_esborrar(fila, n, tipus, abans);
    if (caixa >= 0)
        temps_.escriure_temps(caixa);
    ajustar_barra(l);
    // A removed line refilled the whole list.
    ordres_repinta(tipus);
    mostrar_et_inf();
}

void planificar::fila_esborrar(int fila, std::string_view tipus)
{
    ordres().fila_esborrar(fila, tipus);
    ajustar_barra(tipus_llista(tipus));
    ordres_repinta(tipus);
    mostrar_et_inf();
}

void planificar::ord_omplir_fila(int fila, std::string_view opcio)
{
    ordres().ord_omplir_fila(fila, opcio);
    mostrar_et_inf();
}

void planificar::pas(int fila, std::string_view tipus, bool endavant)
{
    if (endavant)
        ordres().ord_seguent(fila, tipus);
    else
        ordres().ord_anterior(fila, tipus);
    mostrar_et_inf();
    ordres_repinta(tipus);
}

// The store takes the click first, then all three boxes are shown from the model. A list without
// such a box gives null and is ignored.
void planificar::tots_Click(int l)
{
    if (QCheckBox* caixa = tots(l)) {
        magatzem_.marcar_tots(l, caixa->isChecked());
        mostrar_tots();
    }
}

void planificar::mostrar_tots()
{
    llista(llista_estimuls)->mostrar_tots(m_.modificar_tots_estimul);
    llista(llista_be)->mostrar_tots(m_.modificar_tots_be);
    llista(llista_mal)->mostrar_tots(m_.modificar_tots_mal);
}

// ---- Panels ----

void planificar::mostrar_et_inf()
{
    for (int i = 1; i <= 4; ++i)
        et_inf_(i)->setText(cp1252::a_qstring(ordres().et_inf(i)));
}

void planificar::amagar_informacio()
{
    for (int l = 1; l <= 5; ++l)
        if (QLabel* e = informacio(l))
            e->hide();
    for (const auto& [i, l] : resum_->t_infos())
        if (l)
            l->hide();
}

void planificar::obrir_panell(QFrame* panell_obert, int titol)
{
    // A label left from hovering a cell of another panel or item would speak of what is no longer shown.
    amagar_informacio();
    // Hiding the others keeps one panel open at most, which panell_visible relies on. `titol` is a
    // message number, unrelated to the list's number.
    for (int l = 1; l <= 5; ++l)
        if (QFrame* p = panell(l); p && p != panell_obert)
            p->hide();
    if (Frame_t_ != panell_obert)
        Frame_t_->hide();
    panell_obert->show();
    etiqueta_->setText(cp1252::a_qstring(missatge(titol)));
}

// The heading runs stimuli, actions, good, bad, while the list numbers run stimuli, good, bad,
// actions: label 2 opens list 4 and label 3 opens list 2. The title numbers follow a third order,
// so each case gives its own.
void planificar::et_inf_Click(int index)
{
    switch (index) {
    case 1: obrir_panell(panell(llista_estimuls), 1); break;
    case 2: obrir_panell(panell(llista_accio), 2); break;
    case 3: obrir_panell(panell(llista_be), 0); break;
    case 4: obrir_panell(panell(llista_mal), 3); break;
    default: break;
    }
}

void planificar::frame_t_mes_Click(int index)
{
    static const int et[] = {1, 2, 3, 4};
    if (index >= 0 && index <= 3)
        et_inf_Click(et[index]);
}

void planificar::label2_Click()
{
    // The overview keeps the lists' heading row, which the general panel hides.
    for (int i = 0; i <= 4; ++i)
        et_inf_(i)->show();
    obrir_panell(Frame_t_, 84);
}

bool planificar::eventFilter(QObject* objecte, QEvent* event)
{
    // Labels have no click signal, so their presses are caught here. Another control could carry
    // the same `index` property, so the object must also be the very label held at that index. The
    // event still goes on to the base class.
    if (event->type() == QEvent::MouseButtonPress) {
        if (objecte == navegador_->Label2())
            label2_Click();
        else if (const QVariant index = objecte->property("index");
                 index.isValid() && et_inf_(index.toInt()) == objecte)
            et_inf_Click(index.toInt());
    }
    return QDialog::eventFilter(objecte, event);
}

void planificar::ACC_Click(int index)
{
    auto& registre = RegistreFinestres::actual();
    for (QWidget* w : registre.carregades()) {
        if (w == this || w->objectName() == QStringLiteral("Form1") || w->objectName() == QStringLiteral("planificar"))
            continue;
        w->close();
        registre.descarregar(w);
    }
    if (index < 0 || index > 8 || index == 4)
        return;
    obrir_dialeg_accions(0, index,
                         cp1252::a_qstring(titol_accions(index, cp1252::de_qstring(etiqueta_->text()))));
    accions_llistar();
}

void registrar_planificar(ObridorsFinestres& obridors, Model& model, FinestraExercici& finestra,
                          ServeisDispositius& dispositius, const Serveis& serveis, Punter& punter, mci::Mci& mci,
                          PrincipalPlanificar* principal)
{
    // The opener keeps references to these objects, so they must outlive the registration; only
    // `principal` is a copied pointer. The null argument makes the constructor take the real
    // emergents. exec blocks until the dialog closes and WA_DeleteOnClose then frees it, so w must
    // not be used afterwards.
    obridors.registrar("planificar", [&obridors, &model, &finestra, &dispositius, &serveis, &punter, &mci,
                                      principal](QWidget* propietari, bool) {
        auto* w = new planificar(model, finestra, dispositius, serveis, obridors, punter, mci, propietari, nullptr,
                                 principal);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->exec();
    });
}

// ---- Load, store, undo, unload ----

void planificar::Form_Load()
{
    traduir();
    // The undo copy is taken before editor_recarregar, which may add an empty item to the
    // exercise.
    magatzem_.desar_desfer();
    editor_recarregar();
    // The apply-to-all boxes as the exercise keeps them; nothing is pending, so the first store asks nothing.
    for (int l : {llista_mal, llista_be, llista_estimuls})
        tots_Click(l);
    magatzem_.pendents.mal = magatzem_.pendents.be = magatzem_.pendents.estimuls = 0;
    if (m_.n_items() > 1)
        menus_->accio(QStringLiteral("mn_acc"), 2)->setEnabled(true);
    general_->atzar()->setChecked(vb::val(m_.sequencial) == 0);
    menu1_Click(1);
    temps_.mostrar_defectes();
    general_->consigna_estimul()->setChecked(m_.consigna_estimul == 1);
    // Bringing the bars in line is no change of the teacher's: the first store asks nothing.
    magatzem_.pendents.temps = 0;
    // item_carregar already took a snapshot, but the calls since then have set controls and model
    // values. Without a new one, those could pass for changes by the teacher.
    edicio_carregada_ = edicio_actual();
}

// The font and the time limit are read from the general panel, because they reach the model only
// when it stores.
planificar::EdicioCarregada planificar::edicio_actual() const
{
    // Only the lines in use are copied, so leftover slots cannot make two equal edits differ. The
    // count is clamped to the vector: of 10 slots, a count of 3 gives 3 lines, 12 gives 10 and -1
    // gives none.
    auto linies = [](const std::vector<std::string>& l, int16_t n) {
        return std::vector<std::string>(l.begin(), l.begin() + std::clamp<std::ptrdiff_t>(n, 0, std::ssize(l)));
    };
    const LiniesItem& editades = magatzem_.ordres().linies_item();
    return {magatzem_.item(),
            linies(editades.estimuls, editades.n_estimuls),
            linies(editades.be, editades.n_be),
            linies(editades.mal, editades.n_mal),
            m_.consigna,
            m_.exercici_seguent,
            general_->lletra(),
            general_->t_total()->text()};
}

void planificar::editor_recarregar()
{
    // Items count from 1, so two slots make a single empty item. The last item is then opened,
    // also after an undo, whichever one was on show before.
    if (m_.n_items() < 1)
        m_.items.resize(2);
    const int n = m_.n_items();
    item_carregar(n);
    navegador_->mostrar(n);
    // The apply-to-all boxes show the exercise's choices (an undo may have brought others back).
    mostrar_tots();
}

void planificar::item_carregar(int n)
{
    if (n < 1 || n > m_.n_items())
        return;
    amagar_informacio();
    // The store loads first, since the steps after it show what it holds. The lists' bars are
    // reset quietly and each list is then filled and painted through VScroll_Change.
    magatzem_.carregar(n);
    temps_.mostrar_item();
    // The three lists: scrolled to their first line, filled and painted.
    for (int l : {llista_be, llista_mal, llista_estimuls}) {
        llista(l)->posar_linies(ordres().graella().nombre_linies(l));
        VScroll_Change(l);
    }
    general_->mostrar();
    ordres_OMPLIR("CONSIGNA");
    ordres_repinta("CONSIGNA");
    magatzem_.marcar_tots_temps(m_.modificar_tots_temps != 0);
    temps_.mostrar_tots_temps();
    // Cleared after the time boxes are set, so that showing an item does not count as changing its
    // times.
    magatzem_.pendents.temps = 0;
    accions_llistar();
    edicio_carregada_ = edicio_actual();
}

// Stores the edit as item n. False means that the store was not reached: n is out of range, the
// item has no expected action, or the teacher declined to add a good reaction. What the store
// reports through cancel_lat does not alter the result.
bool planificar::item_desar(int n, bool* cancel_lat)
{
    if (n < 1 || n > m_.n_items())
        return false;
    if (!item_te_accions(magatzem_.item()))
        return false;
    // An item needs at least one good reaction. Each round opens the order-cell window and then
    // looks at the list again, so a list still empty brings the question back; only declining it
    // leaves with false.
    while (ordres().linies_item().n_be < 1) {
        if (!serveis_.critic_acceptar(::traduir("Atencio"), missatge(58)))
            return false;
        obrir_be_buit();
    }
    magatzem_.desar(n, cancel_lat);
    general_->desar();
    // The controls show what the store left in the model.
    temps_.mostrar_tots_temps();
    mostrar_tots();
    return true;
}

void planificar::obrir_be_buit()
{
    etiqueta_->setText(cp1252::a_qstring(missatge(0)));
    reaccions_Click(3);
    // A press on the empty list's first cell opens the order-cell window on it.
    gestos_->MouseDown(llista_be, 1, 1);
}

void planificar::desfer_Click()
{
    // The controls and the edited item still hold the undone state, so the editor has to load
    // everything again from the restored model.
    magatzem_.desfer();
    editor_recarregar();
}

void planificar::mn_acc_Click(int index)
{
    switch (index) {
    case 0: navegador_->Command1_Click(4); break;
    case 1: navegador_->Command1_Click(5); break;
    case 2:
        magatzem_.copiar();
        menus_->accio(QStringLiteral("mn_acc"), 3)->setEnabled(true);
        break;
    case 3: {
        if (!magatzem_.porta_retalls())
            return;
        // Pasting adds an item through the navigator and then fills it. The count tells whether
        // the addition went through: 3 items before and 3 after means it did not, and stopping
        // there keeps the paste off an existing item.
        const int abans = m_.n_items();
        navegador_->Command1_Click(4);
        if (m_.n_items() == abans)
            return; // refused: the clipboard stays for another paste
        magatzem_.enganxar();
        item_carregar(m_.n_items());
        menus_->accio(QStringLiteral("mn_acc"), 3)->setEnabled(false);
        break;
    }
    default: break;
    }
}

// Esc, the close button and the exit entry all come through here, since QDialog's close event
// calls reject on a visible dialog. A false from Form_Unload keeps the dialog open.
void planificar::reject()
{
    if (Form_Unload())
        QDialog::reject();
}

bool planificar::Form_Unload()
{
    if (descarregada_)
        return true;
    if (general_->fons_canviat() == 1)
        general_->ajustar_zones();
    auto& registre = RegistreFinestres::actual();
    // A copy of the list is walked, because descarregar changes the register while the loop runs.
    const auto carregades = registre.carregades();
    for (auto i = carregades.rbegin(); i != carregades.rend(); ++i) {
        QWidget* w = *i;
        if (w == this || w->objectName() == QStringLiteral("Form1") || w->objectName() == QStringLiteral("planificar"))
            continue;
        w->close();
        registre.descarregar(w);
    }
    if (!mci_.media_obert().empty())
        reproduir_fitxer(mci_, "");
    // Box 7 is the bad reactions' time. Its focus-lost handler is run by hand before storing,
    // because closing need not take the focus out of the box.
    temps_.retard_LostFocus(7);
    // An item that cannot be stored is lost: asked only when the teacher changed something since it was loaded.
    if (!item_desar(navegador_->item_mostrat())) {
        // The question comes when the exercise is marked changed (-1) or the edit differs from the
        // snapshot. Declining it returns false and keeps the edits, though the other windows have
        // already been closed.
        if ((m_.modificat == -1 || !(edicio_actual() == edicio_carregada_)) &&
            !serveis_.critic_acceptar(::traduir("Atencio"), missatge(30)))
            return false;
        // The edits go; a new item that never had an expected action goes with them.
        treure_item_sense_accions(m_.items, navegador_->item_mostrat());
    }
    // Set only past the last refusal, so that a close the teacher called off runs in full the next
    // time.
    descarregada_ = true;
    if (principal_) {
        if (const std::optional<QPoint> p = principal_->centre_punter())
            punter_.situar(*p);
        principal_->planificar_tancat(ordres().linies_item().n_be);
    }
    return true;
}

// The navigator and heading are shown first for every index, because case 0 hides the info labels
// and any other entry has to bring them back.
void planificar::menu1_Click(int index)
{
    navegador_->Label2()->show();
    navegador_->HScroll1()->show();
    etiqueta_->show();
    for (int i = 0; i <= 4; ++i)
        et_inf_(i)->show();
    navegador_->Command1(5)->show();
    navegador_->Command1(4)->show();
    switch (index) {
    case 0:
        obrir_panell(general_->panell(), 4);
        for (int i = 0; i <= 4; ++i)
            et_inf_(i)->hide();
        break;
    case 1: obrir_panell(Frame_t_, 84); break;
    case 2: obrir_panell(panell(llista_estimuls), 1); break;
    case 3: obrir_panell(panell(llista_accio), 2); break;
    default: break;
    }
}

void planificar::reaccions_Click(int index)
{
    if (index == 3)
        obrir_panell(panell(llista_be), 0);
    else if (index == 4)
        obrir_panell(panell(llista_mal), 3);
    else
        return;
    navegador_->Label2()->show();
}

void planificar::mn_czones_Click()
{
    // A new background picture leaves the zones in their former scale until this call, so it is
    // made before the dialog opens on them.
    if (general_->fons_canviat() == 1)
        general_->ajustar_zones();
    obrir_dialeg_accions(2, 5, {});
}

void planificar::mn_c_rfid_Click() { obrir_dialeg_accions(1, 5, {}); }

// The dialog gets pointers to the store's live item, sound use and order lines, not copies, so
// these must stay in place while it is open.
void planificar::obrir_dialeg_accions(int mode, int tipus, const QString& titol)
{
    obrir_accions(obridors_, this, {mode, tipus, titol, &magatzem_.item(), &magatzem_.us_sons(),
                                    &ordres().linies_item(), this});
}

void planificar::ajuda_Click()
{
    if (principal_)
        principal_->ajuda();
}

void planificar::quant_a_Click()
{
    if (serveis_.caixes)
        serveis_.caixes->mostrar(missatge(14), Caixes::Botons::ok, Caixes::Icona::cap, missatge(15));
}

void planificar::mn_sortir_Click() { reject(); }

void planificar::buto_Click(int index) { general_->buto_Click(index); }

int16_t planificar::sortides_placa() const { return d_.dispositius().placa_num_p; }

QString planificar::titol_panell() const { return etiqueta_->text(); }
