#include "editor/planificar.h"

#include "text/cp1252.h"
#include "dialogs/icones.h"
#include "core/model.h"
#include "platform/mesura_pantalla.h"
#include "core/textos/formulari.h"
#include "core/textos/textos.h"
#include "text/vbtext.h"
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "editor/emergents.h"
#include "editor/finestra2.h"
#include "platform/punter.h"
#include "editor/llista_accions.h"
#include "platform/finestres.h"
#include "platform/obridors.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>

#include <cmath>

namespace {

// The design's sizes, in twips.
constexpr int costat_cel_la = 855;
constexpr int pas_cel_la = 840;
constexpr int ample_graella = 6465;
constexpr int alt_graella = 3615;
constexpr int ample_barra = 255;
constexpr int ample_finestra = 7400;
constexpr int dalt_panells = 780;
constexpr int alt_panells = 4800;

QString q(std::string_view utf8) { return cp1252::a_qstring(cp1252::de_utf8(utf8)); }

void pintar_fons(QWidget* w, QColor color)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
}

int index_cel_la(int fila, int columna) { return (fila - 1) * 7 + columna; }

} // namespace

int planificar::px(int twips) const { return static_cast<int>(std::lround(twips / twips_px_)); }

QRect planificar::rect_twips(int esquerra, int dalt, int ample, int alt) const
{
    return {px(esquerra), px(dalt), px(ample), px(alt)};
}

planificar::planificar(Model& model, ObridorsFinestres& obridors, QWidget* propietari, EmergentsEditor* emergents)
    : QDialog(propietari), m_(model), obridors_(obridors),
      emergents_(emergents ? *emergents : EmergentsEditor::reals()), ordres_(model), registre_(this)
{
    setObjectName(QStringLiteral("planificar"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    twips_px_ = twips_per_pixel(*this);
    setWindowTitle(QStringLiteral("Quibolet"));
    setFixedSize(px(ample_finestra), px(dalt_panells + alt_panells + 60));

    // Heading: the panel's title, the item number box and navigator, the info labels of the lists.
    etiqueta_ = new QLabel(this);
    etiqueta_->setObjectName(QStringLiteral("etiqueta"));
    etiqueta_->setGeometry(rect_twips(120, 60, 5000, 330));
    QFont negreta = etiqueta_->font();
    negreta.setBold(true);
    etiqueta_->setFont(negreta);
    Label2_ = new QLabel(QStringLiteral("1"), this);
    Label2_->setObjectName(QStringLiteral("Label2"));
    Label2_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label2_->setAlignment(Qt::AlignCenter);
    Label2_->setGeometry(rect_twips(5280, 60, 600, 330));
    Label2_->installEventFilter(this);
    HScroll1_ = new BarraDesplacament(Qt::Horizontal, this);
    HScroll1_->setObjectName(QStringLiteral("HScroll1"));
    HScroll1_->setGeometry(rect_twips(5940, 60, 1320, 330));
    HScroll1_->posar_min(1);
    HScroll1_->posar_max(1);
    const char* infos[] = {"ITEMS", "?", "?", "?", "?"};
    for (int i = 0; i < 5; ++i) {
        auto* l = et_inf_.afegir(i, new QLabel(QString::fromLatin1(infos[i]), this));
        l->setFrameStyle(QFrame::Panel | QFrame::Raised);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(rect_twips(120 + i * 780, 430, i == 0 ? 720 : 360, 300));
        l->installEventFilter(this);
        registre_.afegir("et_inf", i, l);
    }

    auto nou_panell = [&](const char* nom) {
        auto* f = new QFrame(this);
        f->setObjectName(QString::fromLatin1(nom));
        f->setGeometry(rect_twips(0, dalt_panells, ample_finestra, alt_panells));
        f->hide();
        return f;
    };
    panells_[llista_estimuls] = nou_panell("Frame3");
    panells_[llista_be] = nou_panell("Frame2_0");
    panells_[llista_mal] = nou_panell("Frame2_1");
    panells_[llista_accio] = nou_panell("Frame1");
    panells_[llista_consigna] = nou_panell("Frame0");
    Frame_t_ = nou_panell("Frame_t");
    construir_panell_llista(llista_estimuls, panells_[llista_estimuls], "FIN_ESTIMULS", "eti_e", "eti_fe",
                            "estim_VScroll");
    construir_panell_llista(llista_be, panells_[llista_be], "Frame4", "eti_b", "eti_fb", "be_VScroll");
    construir_panell_llista(llista_mal, panells_[llista_mal], "fin_mal", "eti_m", "eti_fm", "mal_VScroll");
    construir_panell_llista(llista_accio, panells_[llista_accio], "FIN_ACCIONS", nullptr, nullptr, "accio_VScroll");
    construir_general();
    construir_resum();

    construir_amagat();
    connectar_cel_les();
    obrir_panell(panells_[llista_consigna], 4);
    traduir();
    // One of the program's loaded windows from now until it goes.
    RegistreFinestres::actual().registrar(this);
}

planificar::~planificar() { RegistreFinestres::actual().descarregar(this); }

void planificar::construir_panell_llista(int llista, QFrame* panell, const char* nom_interior, const char* nom_eti,
                                         const char* nom_eti_f, const char* nom_barra)
{
    auto* interior = new QFrame(panell);
    interior->setObjectName(QString::fromLatin1(nom_interior));
    interior->setFrameStyle(QFrame::Box | QFrame::Plain);
    interior->setGeometry(rect_twips(120, 120, ample_graella, alt_graella));
    pintar_fons(interior, QColor(255, 255, 255));

    auto& cel_les = cel_les_[static_cast<size_t>(llista)];
    // Cell 0 stays hidden: the selection raises it when no visible cell is to be selected.
    cel_les.afegir(0, new CasellaIcona(interior))->hide();
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 7; ++c) {
            const int i = index_cel_la(r, c);
            auto* cel_la = cel_les.afegir(i, new CasellaIcona(interior));
            cel_la->setGeometry(rect_twips(120 + pas_cel_la * (c - 1), 120 + pas_cel_la * (r - 1), costat_cel_la,
                                           costat_cel_la));
            cel_la->hide();
            if (nom_eti) {
                auto* e = new QLabel(QString::number(i), interior);
                etis_[static_cast<size_t>(llista)].afegir(i, e);
                e->setGeometry(rect_twips(120 + pas_cel_la * (c - 1) + costat_cel_la - 330,
                                          120 + pas_cel_la * (r - 1) + costat_cel_la - 240, 315, 225));
                e->setAlignment(Qt::AlignCenter);
                QPalette p = e->palette();
                p.setColor(QPalette::WindowText, Qt::white);
                e->setPalette(p);
                pintar_fons(e, QColor(0, 0, 192));
                e->hide();
            }
        }
    if (nom_eti_f)
        for (int r = 1; r <= 4; ++r) {
            auto* e = etis_f_[static_cast<size_t>(llista)].afegir(r, new QLabel(QString::number(r), interior));
            e->setGeometry(rect_twips(0, 120 + pas_cel_la * (r - 1) + 300, 240, 255));
            e->setAlignment(Qt::AlignCenter);
            pintar_fons(e, QColor(255, 255, 192));
            e->hide();
        }
    auto* barra = new BarraDesplacament(Qt::Vertical, interior);
    barra->setObjectName(QString::fromLatin1(nom_barra));
    barra->setGeometry(rect_twips(ample_graella - ample_barra, 0, ample_barra, alt_graella));
    barra->posar_max(1);
    barra->posar_min(1);
    barra->setValue(1);
    barres_[static_cast<size_t>(llista)] = barra;
    connect(barra, &QScrollBar::valueChanged, this, [this, llista] { VScroll_Change(llista); });

    // Below the grid: apply the list to every item, and the item's time of the list.
    static const char* const tots[] = {"", "tots_estimul", "tots_be", "tots_mal", ""};
    if (llista != llista_accio) {
        auto* tot = new QCheckBox(q("Modificar Totes"), panell);
        tot->setObjectName(QString::fromLatin1(tots[llista]));
        tot->setGeometry(rect_twips(120, 3900, 2400, 330));
        registre_.afegir(tots[llista], tot);
        connect(tot, &QCheckBox::clicked, this, [this, llista] { tots_Click(llista); });
        tots_[static_cast<size_t>(llista)] = tot;
    }
    static const int caixes[] = {0, 5, 4, 7, 3};
    static const char* const textos_temps[] = {"", "Temps Estímul", "Temps Si be", "Temps Si malament",
                                                "Temps Acció"};
    const int caixa = caixes[llista];
    auto* et = new QLabel(q(textos_temps[llista]), panell);
    et->setObjectName(QStringLiteral("et_temps_%1").arg(caixa));
    et->setGeometry(rect_twips(2700, 3930, 2100, 300));
    et->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    registre_.afegir("et_temps", caixa, et);
    auto* r = retard_.afegir(caixa, new QLineEdit(panell));
    r->setGeometry(rect_twips(4900, 3900, 800, 330));
}

void planificar::construir_general()
{
    QFrame* f = panells_[llista_consigna];
    // The default times and the choice of applying them to every item.
    static const struct {
        int caixa;
        const char* text;
    } temps[] = {{1, "Temps Acció"}, {2, "Temps Estímul"}, {0, "Temps Si be"}, {6, "Temps Si malament"}};
    for (int i = 0; i < 4; ++i) {
        auto* et = new QLabel(q(temps[i].text), f);
        et->setObjectName(QStringLiteral("et_temps_%1").arg(temps[i].caixa));
        et->setGeometry(rect_twips(120 + (i % 2) * 3500, 180 + (i / 2) * 420, 2100, 300));
        et->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        registre_.afegir("et_temps", temps[i].caixa, et);
        auto* r = retard_.afegir(temps[i].caixa, new QLineEdit(f));
        r->setGeometry(rect_twips(2300 + (i % 2) * 3500, 150 + (i / 2) * 420, 800, 330));
    }
    tots_temps_ = new QCheckBox(q("Modificar Temps Totes"), f);
    tots_temps_->setObjectName(QStringLiteral("tots_temps"));
    tots_temps_->setGeometry(rect_twips(120, 1040, 3600, 330));
    registre_.afegir("tots_temps", tots_temps_);
    connect(tots_temps_, &QCheckBox::toggled, this, [this](bool marcat) { ordres_.tots_temps = marcat; });

    // The exercise's initial instruction: one row of seven cells under its black title.
    auto* titol = new QLabel(QStringLiteral("CONSIGNA"), f);
    titol->setObjectName(QStringLiteral("tit_consigna"));
    titol->setGeometry(rect_twips(660, 1950, 3000, 330));
    QFont negreta = titol->font();
    negreta.setBold(true);
    titol->setFont(negreta);
    auto& ico = cel_les_[llista_consigna];
    ico.afegir(0, new CasellaIcona(f))->hide();
    for (int c = 1; c <= 7; ++c) {
        auto* cel_la = ico.afegir(c, new CasellaIcona(f));
        cel_la->setGeometry(rect_twips(660 + pas_cel_la * (c - 1), 2355, costat_cel_la, costat_cel_la));
        cel_la->hide();
    }
    auto* consigna_estimul = new QCheckBox(q("CONSIGNA com Estimul"), f);
    consigna_estimul->setObjectName(QStringLiteral("consigna_estimul"));
    consigna_estimul->setGeometry(rect_twips(660, 3360, 3000, 330));
    registre_.afegir("consigna_estimul", consigna_estimul);
    consigna_estimul->setChecked(m_.consigna_estimul == 1);
    connect(consigna_estimul, &QCheckBox::clicked, this, [this] { consigna_estimul_Click(); });
    consigna_estimul_ = consigna_estimul;
    auto* et = new QLabel(q("Temps CONSIGNA"), f);
    et->setObjectName(QStringLiteral("et_temps_8"));
    et->setGeometry(rect_twips(3700, 3390, 1900, 300));
    et->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    registre_.afegir("et_temps", 8, et);
    auto* r = retard_.afegir(8, new QLineEdit(f));
    r->setMaxLength(4);
    r->setGeometry(rect_twips(5700, 3360, 800, 330));
}

void planificar::construir_resum()
{
    // One strip per list, showing row 1 of its list: stimuli, actions, good and bad reactions.
    static const struct {
        int llista;
        const char* marc;
        const char* titol;
        QRgb color;
    } tires[] = {{llista_estimuls, "Frame7", "Estímuls", 0xffffc0},
                 {llista_accio, "Frame8", "Accions", 0x008080},
                 {llista_be, "Frame9", "Si be", 0x00c000},
                 {llista_mal, "Frame10", "Si Mal", 0xff4040}};
    for (int t = 0; t < 4; ++t) {
        auto* tira = new QFrame(Frame_t_);
        tira->setObjectName(QString::fromLatin1(tires[t].marc));
        tira->setFrameStyle(QFrame::Box | QFrame::Plain);
        tira->setGeometry(rect_twips(120, 60 + t * 1180, 6940, 1100));
        pintar_fons(tira, QColor::fromRgb(tires[t].color));
        const int l = tires[t].llista;
        auto& cel_les = cel_les_[static_cast<size_t>(l)];
        for (int c = 1; c <= 7; ++c) {
            auto* cel_la = cel_les.afegir(30 + c, new CasellaIcona(tira));
            cel_la->setGeometry(rect_twips(120 + pas_cel_la * (c - 1), 120, costat_cel_la, costat_cel_la));
            pintar_fons(cel_la, QColor(255, 255, 255));
            cel_la->hide();
            auto* e = etis_[static_cast<size_t>(l)].afegir(30 + c, new QLabel(QString::number(c), tira));
            e->setGeometry(rect_twips(120 + pas_cel_la * (c - 1) + costat_cel_la - 330, 120 + costat_cel_la - 240,
                                      315, 225));
            e->setAlignment(Qt::AlignCenter);
            QPalette p = e->palette();
            p.setColor(QPalette::WindowText, Qt::white);
            e->setPalette(p);
            pintar_fons(e, QColor(0, 0, 192));
            e->hide();
        }
        auto* titol = tit_fin_.afegir(t, new QLabel(q(tires[t].titol), tira));
        titol->setGeometry(rect_twips(6060, 90, 840, 330));
        registre_.afegir("tit_fin", t, titol);
        auto* mes = frame_t_mes_.afegir(t, new QPushButton(QStringLiteral("+"), tira));
        mes->setGeometry(rect_twips(6240, 540, 420, 420));
        mes->setAutoDefault(false);
        connect(mes, &QPushButton::clicked, this, [this, t] { frame_t_mes_Click(t); });
    }
}

const MatriuControls<CasellaIcona>& planificar::cel_les(int llista) const
{
    return cel_les_.at(static_cast<size_t>(llista >= 1 && llista <= 5 ? llista : 0));
}

QLabel* planificar::eti(int llista, int index) const
{
    return llista >= 1 && llista <= 4 ? etis_[static_cast<size_t>(llista)](index) : nullptr;
}

QLabel* planificar::eti_f(int llista, int fila) const
{
    return llista >= 1 && llista <= 3 ? etis_f_[static_cast<size_t>(llista)](fila) : nullptr;
}

BarraDesplacament* planificar::VScroll(int llista) const
{
    return llista >= 1 && llista <= 4 ? barres_[static_cast<size_t>(llista)] : nullptr;
}

QFrame* planificar::panell(int llista) const
{
    return llista >= 1 && llista <= 5 ? panells_[static_cast<size_t>(llista)] : nullptr;
}

QFrame* planificar::panell_visible() const
{
    for (QFrame* p : panells_)
        if (p && !p->isHidden())
            return p;
    return Frame_t_->isHidden() ? nullptr : Frame_t_;
}

void planificar::traduir()
{
    traduir_formulari(registre_);
    mostrar_et_inf();
}

void planificar::ordres_OMPLIR(std::string_view tipus)
{
    ordres_.ordres_OMPLIR(tipus);
    mostrar_et_inf();
}

void planificar::ordres_repinta(std::string_view tipus)
{
    const int l = tipus_llista(tipus);
    if (l == 0)
        return;
    const auto& g = ordres_.graella();
    const auto& cel_les = cel_les_[static_cast<size_t>(l)];
    const bool resum = l <= llista_accio;
    for (int i = 1; i <= 37; ++i)
        if (CasellaIcona* c = cel_les(i); c && (i <= 28 || resum))
            c->hide();
    auto mostrar = [](QWidget* w, bool visible = true) {
        if (w)
            w->setVisible(visible);
    };
    mostrar(cel_les(1));
    if (resum)
        mostrar(cel_les(31));
    auto icona = [l](const std::string& text, QLabel* cel_la) {
        return l == llista_accio ? icona_accio(text, cel_la) : icona_fitxer(text, cel_la);
    };
    const BarraDesplacament* barra = VScroll(l);
    const int v = barra ? barra->value() : 1;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 7; ++c) {
            const std::string& text = g.cel_la(l, r, c);
            const int i = index_cel_la(r, c);
            CasellaIcona* cel_la = cel_les(i);
            // A cell without a control (rows 2-4 of the instruction) is passed over.
            const std::string tipus_icona = cel_la ? icona(text, cel_la) : std::string();
            if (!tipus_icona.empty()) {
                if (r < 4)
                    mostrar(cel_les(index_cel_la(r + 1, 1)));
                if (c < 7)
                    mostrar(cel_les(index_cel_la(r, c + 1)));
            }
            if (l <= llista_mal) {
                if (QLabel* e = eti(l, i)) {
                    const bool numerada = g.nombre_entrades(l, r) > 6 && !text.empty() && !es_marca(text);
                    if (numerada)
                        e->setText(QString::number(g.primera_entrada(l, r) + c - 1));
                    e->setVisible(numerada);
                }
                if (c == 1)
                    if (QLabel* e = eti_f(l, r)) {
                        e->setText(QString::number(r + v - 1));
                        e->setVisible(v > 1);
                    }
            }
            if (resum && r == 1) {
                QLabel* e = eti(l, 30 + c);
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

void planificar::accions_llistar()
{
    const bool tots = tots_temps_->isChecked();
    for (int i : {3, 4, 5})
        if (QLineEdit* r = retard_(i))
            r->setEnabled(!tots);
    ordres_.accions_llistar();
    mostrar_et_inf();
    BarraDesplacament* barra = barres_[llista_accio];
    const QSignalBlocker bloqueig(barra);
    // A list without lines keeps the range 1..1: a maximum below the minimum is refused.
    barra->posar_max(std::max<int>(1, ordres_.graella().nombre_linies(llista_accio)));
    barra->setValue(1);
    accio_VScroll_Change();
}

void planificar::VScroll_Change(int llista)
{
    const BarraDesplacament* barra = VScroll(llista);
    if (!barra)
        return;
    ordres_.graella().primera_linia(llista) = static_cast<int16_t>(barra->value());
    const std::string tipus = paraula_llista(llista);
    ordres_OMPLIR(tipus);
    ordres_repinta(tipus);
}

void planificar::ajustar_barra(int llista)
{
    if (BarraDesplacament* barra = VScroll(llista))
        barra->posar_max(std::max<int>(1, ordres_.graella().nombre_linies(llista)));
}

void planificar::escriure_temps(int caixa)
{
    const ItemExercici& it = m_.items_edicio[0];
    QLineEdit* r = retard_(caixa);
    if (!r)
        return;
    switch (caixa) {
    case 5: r->setText(cp1252::a_qstring(vb::num_single(it.durada_estimul))); break;
    case 4: r->setText(cp1252::a_qstring(vb::str_single(it.temps_be))); break;
    case 7: r->setText(cp1252::a_qstring(vb::num_single(it.temps_mal))); break;
    default: break;
    }
}

void planificar::ord_afagir(int fila, int columna, std::string_view tipus, std::string& contingut)
{
    ordres_.ord_afagir(fila, columna, tipus, contingut);
    const int l = tipus_llista(tipus);
    if (l >= llista_estimuls && l <= llista_mal)
        ajustar_barra(l);
    if (l == llista_mal)
        ordres_repinta(tipus);
    mostrar_et_inf();
}

void planificar::ord_esborrar(int fila, int n, std::string_view tipus)
{
    const int l = tipus_llista(tipus);
    if (l == llista_accio) {
        ordres_.ord_esborrar(fila, n, tipus);
        accions_llistar();
        return;
    }
    const int caixa = ordres_.ord_esborrar(fila, n, tipus);
    if (caixa >= 0)
        escriure_temps(caixa);
    if (l >= llista_estimuls && l <= llista_mal)
        ajustar_barra(l);
    // A removed line refilled the whole list.
    ordres_repinta(tipus);
    mostrar_et_inf();
}

void planificar::fila_esborrar(int fila, std::string_view tipus)
{
    ordres_.fila_esborrar(fila, tipus);
    const int l = tipus_llista(tipus);
    if (l >= llista_estimuls && l <= llista_mal)
        ajustar_barra(l);
    ordres_repinta(tipus);
    mostrar_et_inf();
}

void planificar::ord_omplir_fila(int fila, std::string_view opcio)
{
    ordres_.ord_omplir_fila(fila, opcio);
    mostrar_et_inf();
}

void planificar::pas(int fila, std::string_view tipus, bool endavant)
{
    if (endavant)
        ordres_.ord_seguent(fila, tipus);
    else
        ordres_.ord_anterior(fila, tipus);
    mostrar_et_inf();
    ordres_repinta(tipus);
}

void planificar::mostrar_et_inf()
{
    for (int i = 1; i <= 4; ++i)
        et_inf_(i)->setText(cp1252::a_qstring(ordres_.et_inf(i)));
}

void planificar::obrir_panell(QFrame* panell, int titol)
{
    for (QFrame* p : panells_)
        if (p && p != panell)
            p->hide();
    if (Frame_t_ != panell)
        Frame_t_->hide();
    panell->show();
    etiqueta_->setText(cp1252::a_qstring(missatge(titol)));
}

void planificar::et_inf_Click(int index)
{
    switch (index) {
    case 1: obrir_panell(panells_[llista_estimuls], 1); break;
    case 2: obrir_panell(panells_[llista_accio], 2); break;
    case 3: obrir_panell(panells_[llista_be], 0); break;
    case 4: obrir_panell(panells_[llista_mal], 3); break;
    default: break;
    }
}

void planificar::frame_t_mes_Click(int index)
{
    static const int et[] = {1, 2, 3, 4};
    if (index >= 0 && index <= 3)
        et_inf_Click(et[index]);
}

void planificar::label2_Click() { obrir_panell(Frame_t_, 84); }

bool planificar::eventFilter(QObject* objecte, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (objecte == Label2_)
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
    // The dialog's opener reads the kind and the caption from its owner.
    setProperty("mode_accions", 0);
    setProperty("tipus_accio", index);
    setProperty("titol_accions", cp1252::a_qstring(titol_accions(index, cp1252::de_qstring(etiqueta_->text()))));
    obridors_.obrir("ACCIONS", this, true);
    accions_llistar();
}

void registrar_planificar(ObridorsFinestres& obridors, Model& model)
{
    obridors.registrar("planificar", [&obridors, &model](QWidget* propietari, bool) {
        auto* w = new planificar(model, obridors, propietari);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->exec();
    });
}

void planificar::tots_Click(int llista)
{
    QCheckBox* caixa = tots(llista);
    if (!caixa)
        return;
    const int16_t valor = caixa->isChecked() ? -1 : 0;
    switch (llista) {
    case llista_estimuls:
        flag_t_est = valor;
        m_.modificar_tots_estimul = valor;
        break;
    case llista_be:
        flag_t_be = valor;
        m_.modificar_tots_be = valor;
        break;
    default:
        flag_t_mal = valor;
        m_.modificar_tots_mal = valor;
        break;
    }
}

// The grids' mouse, the cell menu and the drag.

void planificar::construir_amagat()
{
    // The cell menu, shown only as a popup.
    amagat_ = new QMenu(QStringLiteral("amagat"), this);
    amagat_->setObjectName(QStringLiteral("amagat"));
    registre_.afegir("amagat", amagat_);
    static const char* const textos[] = {"Editar", "Insertar", "Esborrar", "Copiar", "Enganxar", "ordre"};
    for (int i = 0; i <= 5; ++i) {
        auto* a = menu2_.afegir(i, new QAction(QString::fromLatin1(textos[i]), this));
        amagat_->addAction(a);
        registre_.afegir("menu2", i, a);
    }
    menu2_(1)->setEnabled(false);
    menu2_(4)->setEnabled(false);
    menu2_(5)->setEnabled(false);
    menu2_(5)->setVisible(false);

    // The labels that show a cell's text beside it.
    static const char* const noms[] = {"", "INFORMACIO", "inf_be", "inf_mal", "inf_accio", "inf_con"};
    for (int l = 1; l <= 5; ++l) {
        QWidget* pare = l == llista_consigna ? static_cast<QWidget*>(panells_[llista_consigna])
                                             : cel_les_[static_cast<size_t>(l)](1)->parentWidget();
        auto* e = new QLabel(pare);
        e->setObjectName(QString::fromLatin1(noms[l]));
        pintar_fons(e, QColor(255, 255, 192));
        e->setFrameStyle(QFrame::Box | QFrame::Plain);
        e->hide();
        informacio_[static_cast<size_t>(l)] = e;
    }
    for (int i = 0; i < 4; ++i) {
        auto* e = t_info_.afegir(i, new QLabel(Frame_t_));
        pintar_fons(e, QColor(255, 255, 192));
        e->setFrameStyle(QFrame::Box | QFrame::Plain);
        e->hide();
    }
}

void planificar::connectar_cel_les()
{
    for (int l = 1; l <= 5; ++l)
        for (const auto& [i, c] : cel_les_[static_cast<size_t>(l)]) {
            if (i <= 0 || !c)
                continue;
            CasellaIcona* cel_la = c;
            connect(cel_la, &CasellaIcona::MouseDown, this, [this, l, i = i](Qt::MouseButton b, auto, QPoint) {
                MouseDown(l, i, b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : 4);
            });
            connect(cel_la, &CasellaIcona::MouseMove, this, [this, l, i = i](Qt::MouseButtons b, auto, QPoint) {
                MouseMove(l, i, (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0));
            });
            connect(cel_la, &CasellaIcona::MouseUp, this, [this, cel_la](Qt::MouseButton, auto, QPoint p) {
                if (arrossegament_.llista != 0)
                    deixar_anar(cel_la->mapToGlobal(p));
            });
            connect(cel_la, &CasellaIcona::DblClick, this, [this, l, i = i] {
                if (l == llista_accio)
                    ord_acc_DblClick(i);
                else
                    obrir_cel_la(l, i);
            });
        }
}

QLabel* planificar::informacio(int llista) const
{
    return llista >= 1 && llista <= 5 ? informacio_[static_cast<size_t>(llista)] : nullptr;
}

void planificar::ressaltar(int llista, int index)
{
    const auto taula = cel_les(llista).taula();
    ressaltar_control(taula, index, [this] { acabar_arrossegament(); });
}

void planificar::començar_arrossegament(int llista, int index) { arrossegament_ = {llista, index}; }

void planificar::desar_desfer() { desar_qbl(m_, copia_desfer()); }

void planificar::MouseDown(int l, int index, int boto)
{
    const int n = numero_cel_la(index);
    if (n < 1 || n > 28 || !cel_les(l).existeix(index))
        return;
    const int r = fila_cel_la(n), c = columna_cel_la(n);
    const std::string tipus = paraula_llista(l);
    const auto& g = ordres_.graella();
    const std::string t = g.cel_la(l, r, c);
    CasellaIcona* cel_la = cel_les(l)(index);
    if (boto == 1) {
        if (t == marca_seguent()) {
            pas(r, tipus, true);
            return;
        }
        if (t == marca_anterior()) {
            pas(r, tipus, false);
            return;
        }
        if (!t.empty()) {
            if (!cel_la->seleccionada())
                ressaltar(l, index);
            else if (l != llista_accio || g.nombre_entrades(l, r) >= 2)
                // The stimulus and bad grids drag the panel's cell for an overview cell; the good grid the
                // overview cell itself.
                començar_arrossegament(l, l == llista_be || l == llista_consigna ? index : n);
            return;
        }
        ressaltar(l, 0);
        if (!sense_forat(g, l, r, c, false))
            return;
        cel_la_actual = n;
        index_actual_ = index;
        if (l == llista_accio) {
            ressaltar(l, index);
            ordres_.llista_objectiu = l;
            obridors_.obrir("ACCIONS", this, true);
            accions_llistar();
            ordres_.llista_objectiu = 0;
            return;
        }
        if (l == llista_consigna)
            ressaltar(l, index);
        ordres_.llista_objectiu = l;
        menu2_Click(6);
        ordres_.llista_objectiu = 0;
        return;
    }
    if (boto != 2)
        return;
    if (l == llista_accio) {
        // Only the series row, while it shows the series.
        if (r != 1 || g.primera_linia(l) != 1 || m_.items_edicio[0].serie.empty() || es_marca(t) ||
            !sense_forat(g, l, r, c, true))
            return;
        ressaltar(l, index);
        ordres_.llista_objectiu = l;
        cel_la_actual = n;
        for (int i : {0, 1, 3, 4})
            menu2_(i)->setEnabled(false);
        menu2_(2)->setEnabled(true);
        QAction* a = emergents_.menu(*amagat_, Punter::actual().posicio());
        if (a && a == menu2_(2))
            menu2_Click(2);
        ordres_.llista_objectiu = 0;
        for (int i : {0, 2, 3, 4})
            menu2_(i)->setEnabled(true);
        amagat_Click();
        return;
    }
    if (l == llista_be || l == llista_mal)
        ressaltar(l, 0);
    else if (l == llista_estimuls && t.empty() && ordres_.porta_retalls.empty())
        return;
    if (l == llista_consigna ? (c > 1 && g.cel_la(l, 1, c - 1).empty()) : !sense_forat(g, l, r, c, true))
        return;
    if (es_marca(t))
        return;
    ressaltar(l, index);
    ordres_.llista_objectiu = l;
    cel_la_actual = n;
    index_actual_ = index;
    mostrar_amagat(true);
    ordres_.llista_objectiu = 0;
}

void planificar::mostrar_amagat(bool inserir)
{
    menu2_(1)->setEnabled(inserir);
    amagat_Click();
    QAction* a = emergents_.menu(*amagat_, Punter::actual().posicio());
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

void planificar::amagat_Click() { menu2_(4)->setEnabled(!ordres_.porta_retalls.empty()); }

void planificar::MouseMove(int l, int index, int botons)
{
    const int n = numero_cel_la(index);
    CasellaIcona* cel_la = cel_les(l)(index);
    if (n < 1 || n > 28 || !cel_la)
        return;
    const int r = fila_cel_la(n), c = columna_cel_la(n);
    const std::string& t = ordres_.graella().cel_la(l, r, c);
    QLabel* e = informacio(l);
    if (index > 30) {
        for (QLabel* i : {t_info_(0), t_info_(1), t_info_(2), t_info_(3)})
            i->hide();
        static const int resum[] = {0, 0, 2, 3, 1};
        e = t_info_(resum[l]);
    }
    if (!e)
        return;
    e->setText(cp1252::a_qstring(l == llista_accio && !t.empty() ? text_pas_serie(t) : t));
    if (t.empty()) {
        e->hide();
        return;
    }
    if (botons == 0) {
        e->adjustSize();
        e->move(cel_la->x(), cel_la->y() + static_cast<int>(0.2 * cel_la->height()));
        e->raise();
        e->show();
        return;
    }
    const bool arrossega = l == llista_accio ? true : botons == 1;
    if (!arrossega)
        return;
    if (!cel_la->seleccionada())
        ressaltar(l, index);
    if (l != llista_accio || ordres_.graella().nombre_entrades(l, r) >= 2)
        començar_arrossegament(l, index);
}

void planificar::deixar_anar(QPoint global)
{
    const Arrossegament a = arrossegament_;
    acabar_arrossegament();
    if (a.llista == 0)
        return;
    // The cell under the point: only a visible cell of the grid the drag began on takes the drop.
    for (const auto& [i, c] : cel_les(a.llista)) {
        if (i <= 0 || !c || !c->isVisible())
            continue;
        if (!QRect(c->mapToGlobal(QPoint(0, 0)), c->size()).contains(global))
            continue;
        arrossegament_ = a;
        switch (a.llista) {
        case llista_estimuls: ord_est_DragDrop(i, a.index); break;
        case llista_be: ord_be_DragDrop(i, a.index); break;
        case llista_mal: ord_mal_DragDrop(i, a.index); break;
        case llista_accio: ord_acc_DragDrop(i, a.index); break;
        default: ICO_SER_DragDrop(i, a.index); break;
        }
        acabar_arrossegament();
        return;
    }
}

void planificar::ord_DragDrop(int desti, int origen, std::string_view tipus)
{
    const int l = tipus_llista(tipus);
    const int a = std::min(numero_cel_la(desti), numero_cel_la(origen));
    const int b = std::max(numero_cel_la(desti), numero_cel_la(origen));
    if (l != 0 && l != llista_accio && pot_deixar_anar(ordres_.graella(), l, a, b)) {
        desar_desfer();
        const int r = fila_cel_la(a);
        const int F = ordres_.graella().primera_entrada(l, r);
        std::string B = ordres_.graella().cel_la(l, r, columna_cel_la(b));
        ord_afagir(r, columna_cel_la(a), tipus, B);
        // B's old place is now one further on.
        ord_esborrar(r, F + columna_cel_la(b), tipus);
        ord_omplir_fila(r, tipus);
        ordres_repinta(tipus);
    }
    acabar_arrossegament();
}

void planificar::ord_acc_DragDrop(int index, int origen)
{
    acabar_arrossegament();
    ItemExercici& it = m_.items_edicio[0];
    auto& g = ordres_.graella();
    // Row 1 is the series only while the list is not scrolled.
    if (it.serie.empty() || g.primera_linia(llista_accio) != 1)
        return;
    const int desti = numero_cel_la(index), pas = numero_cel_la(origen);
    const int O = g.primera_entrada(llista_accio, 1) - 1;
    const std::string S = convertir_claus(it.serie, 0);
    const int N = comptar_elements(S, std::string(1, separador_element));
    if (pas + O < 1 || pas + O > N)
        return;
    it.serie = moure_element_llista(desti, pas, O, N, S);
    auto& linies = m_.editor.linies_accions;
    if (linies.size() > 1)
        linies[1] = ::traduir("Sèrie"_cp) + " " + convertir_claus(it.serie, 0);
    ord_omplir_fila(1, "ACCIO");
    ordres_repinta("ACCIO");
}

void planificar::finestra_inserir(int l, int n)
{
    static const int titols[] = {-1, 1, 0, 3, 2};
    const std::string tipus = paraula_llista(l);
    if (l < llista_estimuls || l > llista_consigna || l == llista_accio)
        return;
    ressaltar(l, n);
    Finestra2 f(m_, *this, emergents_, this);
    f.setWindowTitle(l == llista_consigna ? etiqueta_->text() : cp1252::a_qstring(missatge(titols[l])));
    f.dada(0)->setText(QString::number(fila_cel_la(n)));
    f.dada(1)->setText(QString::number(columna_cel_la(n)));
    f.posar_text("");
    f.exec();
    ordres_.llista_objectiu = 0;
    ordres_repinta(tipus);
}

void planificar::menu2_Click(int index)
{
    const int l = ordres_.llista_objectiu;
    const std::string tipus = paraula_llista(l);
    const int n = cel_la_actual;
    if (l == 0 || n < 1 || n > 28)
        return;
    const int r = fila_cel_la(n), c = columna_cel_la(n);
    auto& g = ordres_.graella();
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
        desar_desfer();
        ord_esborrar(r, l == llista_accio ? c : g.primera_entrada(l, r) + c - 1, tipus);
        if (l != llista_accio && g.nombre_linies(l) >= r)
            ord_omplir_fila(r, tipus);
        ordres_repinta(tipus);
        break;
    case 3:
        if (T.empty())
            return;
        ordres_.porta_retalls = T;
        menu2_(4)->setEnabled(true);
        break;
    case 4: {
        if (ordres_.porta_retalls.empty() || l == llista_accio || !sense_forat(g, l, r, c, false))
            return;
        desar_desfer();
        ord_afagir(r, c, tipus, ordres_.porta_retalls);
        ord_omplir_fila(r, tipus);
        ordres_repinta(tipus);
        if (ordres_.porta_retalls.empty())
            menu2_(4)->setEnabled(false);
        break;
    }
    default: break;
    }
}

void planificar::obrir_cel_la(int l, int index)
{
    const int n = l == llista_consigna ? index : numero_cel_la(index);
    CasellaIcona* cel_la = cel_les(l)(index);
    if (n < 1 || n > 28 || !cel_la || !cel_la->seleccionada() || l == llista_accio)
        return;
    const int r = fila_cel_la(n), c = columna_cel_la(n);
    const std::string tipus = paraula_llista(l);
    auto& g = ordres_.graella();
    ordres_.llista_objectiu = l;
    Finestra2 f(m_, *this, emergents_, this);
    f.setWindowTitle(etiqueta_->text());
    const int16_t F = g.primera_entrada(l, r);
    const std::string abans = g.cel_la(l, r, c);
    f.dada(0)->setText(QString::number(r));
    f.dada(1)->setText(QString::number(c));
    f.posar_text(abans);
    if (vb::trim(abans).empty())
        f.exec();
    else
        f.Text1_DblClick();
    g.primera_entrada(l, r) = F;
    ordres_repinta(tipus);
    // The accepted entry went in front of the old one, which is removed; a cell without an entry had none.
    if (f.acceptat() && !vb::trim(abans).empty())
        ord_esborrar(r, F + c, tipus);
    if (l != llista_consigna) {
        const auto* v = ordres_.linies(l);
        const int ln = g.primera_linia(l) + r - 1;
        if (v && ln >= 1 && ln <= g.nombre_linies(l) && ln < static_cast<int>(v->size()) &&
            (*v)[static_cast<size_t>(ln)].empty())
            ord_esborrar(r, c + 1, tipus);
        const std::string& setena = g.cel_la(l, r, 7);
        if (!setena.empty() && setena != marca_seguent())
            pas(r, tipus, true);
    }
    ordres_.llista_objectiu = 0;
    ord_omplir_fila(r, tipus);
    ordres_repinta(tipus);
}

void planificar::ord_acc_DblClick(int index)
{
    const int n = numero_cel_la(index);
    CasellaIcona* cel_la = cel_les(llista_accio)(index);
    if (n < 1 || n > 28 || !cel_la || !cel_la->seleccionada())
        return;
    ordres_.llista_objectiu = llista_accio;
    const std::string t = ordres_.graella().cel_la(llista_accio, fila_cel_la(n), columna_cel_la(n));
    if (!vb::trim(t).empty()) {
        const int pagina = pagina_accio(icona_accio(t, cel_les(llista_accio)(0)));
        if (pagina < 0) {
            ordres_.llista_objectiu = 0;
            return;
        }
        ACC_Click(pagina);
    } else {
        obridors_.obrir("ACCIONS", this, true);
    }
    accions_llistar();
    ordres_.llista_objectiu = 0;
    ordres_repinta("ACCIO");
}

void planificar::consigna_estimul_Click() { m_.consigna_estimul = consigna_estimul_->isChecked() ? 1 : 0; }
