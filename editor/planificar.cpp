#include "editor/planificar.h"

#include "devices/serveis_dispositius.h"
#include "text/cp1252.h"
#include "dialogs/icones.h"
#include "core/model.h"
#include "platform/encabir_textos.h"
#include "platform/mesura_pantalla.h"
#include "core/textos/formulari.h"
#include "core/textos/avisos.h"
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

#include "core/codis.h"
#include "core/reproduir.h"
#include "dialogs/accions.h"
#include "dialogs/dialegs_comuns.h"
#include "dialogs/rec_graf.h"
#include "dialogs/triar_fitxer.h"
#include "editor/regles_planificar.h"
#include "platform/imatges.h"
#include "platform/mci.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>

#include <cmath>
#include <tuple>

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

planificar::planificar(Model& model, Dispositius& dispositius, ObridorsFinestres& obridors, Punter& punter,
                       mci::Mci& mci, QWidget* propietari, EmergentsEditor* emergents, ServeisPlanificar serveis)
    : QDialog(propietari), m_(model), d_(dispositius), obridors_(obridors), punter_(punter), mci_(mci),
      emergents_(emergents ? *emergents : EmergentsEditor::reals()), ordres_(model, mci), registre_(this),
      serveis_(std::move(serveis))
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
    connect(HScroll1_, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    for (int i : {4, 5}) {
        auto* b = Command1_.afegir(i, new QPushButton(q(i == 4 ? "Afegir" : "Esborrar"), this));
        b->setGeometry(rect_twips(i == 4 ? 4200 : 5700, 420, 1400, 330));
        b->setAutoDefault(false);
        registre_.afegir("Command1", i, b);
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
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
    construir_menus();
    obrir_panell(panells_[llista_consigna], 4);
    // One of the program's loaded windows from now until it goes.
    RegistreFinestres::actual().registrar(this);
    m_.serveis.item_editor_actual = [this] { return static_cast<int16_t>(item_mostrat()); };
    Form_Load();
}

planificar::~planificar()
{
    m_.serveis.item_editor_actual = nullptr;
    RegistreFinestres::actual().descarregar(this);
}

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
    auto boto = [&](int i, const char* text, int x, int y, int ample) {
        auto* b = buto_.afegir(i, new QPushButton(q(text), f));
        b->setGeometry(rect_twips(x, y, ample, 360));
        b->setAutoDefault(false);
        b->setMouseTracking(true);
        b->installEventFilter(this);
        registre_.afegir("buto", i, b);
        connect(b, &QPushButton::clicked, this, [this, i] { buto_Click(i); });
        return b;
    };
    // Colours, font and sounds, with the font's preview.
    boto(1, "Color fons", 120, 120, 1500);
    boto(2, "Tipus de lletra", 1680, 120, 1500);
    boto(4, "Color lletres", 3240, 120, 1500);
    boto(9, "So be", 120, 540, 1500);
    boto(8, "So mal", 1680, 540, 1500);
    boto(5, "So de fons", 3240, 540, 1500);
    so_ = new QPushButton(f);
    so_->setObjectName(QStringLiteral("so_0"));
    so_->setGeometry(rect_twips(4800, 540, 420, 360));
    so_->setAutoDefault(false);
    connect(so_, &QPushButton::clicked, this, [this] { so_Click(); });
    Text2_ = new QLabel(f);
    Text2_->setObjectName(QStringLiteral("Text2"));
    Text2_->setFrameStyle(QFrame::Box | QFrame::Plain);
    Text2_->setAlignment(Qt::AlignCenter);
    Text2_->setAutoFillBackground(true);
    Text2_->setGeometry(rect_twips(5340, 120, 1900, 780));
    Text2_->setProperty(encabir::propi, true); // the preview scales its font to fit
    // The background picture, how it fits the window, and the player's window.
    boto(6, "Fitxer fons", 120, 1000, 1500);
    IMG_fons_ = new QLabel(f);
    IMG_fons_->setObjectName(QStringLiteral("IMG_fons"));
    IMG_fons_->setFrameStyle(QFrame::Box | QFrame::Plain);
    IMG_fons_->setScaledContents(true);
    IMG_fons_->setMouseTracking(true);
    IMG_fons_->installEventFilter(this);
    IMG_fons_->setGeometry(rect_twips(1680, 1000, 1200, 900));
    auto grup = [&](const char* nom, const char* titol, int x) {
        auto* g = new QFrame(f);
        g->setObjectName(QString::fromLatin1(nom));
        g->setFrameStyle(QFrame::Box | QFrame::Plain);
        g->setGeometry(rect_twips(x, 1000, 2000, 900));
        auto* t = new QLabel(q(titol), g);
        t->setGeometry(rect_twips(60, 30, 1880, 270));
        registre_.afegir(nom, t);
        return g;
    };
    QFrame* ajust = grup("Frame11", "Ajustar Finestra", 3000);
    QFrame* finestra = grup("Frame5", "Finestra", 5160);
    static const char* const ajustos[] = {"Pantalla", "Original"};
    static const char* const finestres[] = {"Maximitzar", "Minimitzar"};
    for (int i = 0; i < 2; ++i) {
        auto* a = ajustar_finestre_.afegir(i, new QRadioButton(q(ajustos[i]), ajust));
        a->setGeometry(rect_twips(120, 300 + i * 270, 1800, 270));
        registre_.afegir("ajustar_finestre", i, a);
        connect(a, &QRadioButton::clicked, this, [this, i] { ajustar_finestre_Click(i); });
        auto* o = Option1_.afegir(i, new QRadioButton(q(finestres[i]), finestra));
        o->setGeometry(rect_twips(120, 300 + i * 270, 1800, 270));
        registre_.afegir("Option1", i, o);
        connect(o, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    // Item order, the run's time limit, and the time panel's button.
    atzar_ = new QCheckBox(q("Estímul Atzar"), f);
    atzar_->setObjectName(QStringLiteral("atzar"));
    atzar_->setGeometry(rect_twips(120, 2000, 2000, 330));
    registre_.afegir("atzar", atzar_);
    connect(atzar_, &QCheckBox::clicked, this, [this] { atzar_Click(); });
    auto* et_total = new QLabel(q("Temps total"), f);
    et_total->setObjectName(QStringLiteral("Label1_9"));
    et_total->setGeometry(rect_twips(2200, 2000, 1200, 330));
    et_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    registre_.afegir("Label1", 9, et_total);
    t_total_ = new QLineEdit(f);
    t_total_->setObjectName(QStringLiteral("t_total"));
    t_total_->setGeometry(rect_twips(3480, 2000, 700, 330));
    connect(t_total_, &QLineEdit::textEdited, this, [this] { m_.modificat = -1; });
    auto* temps = frame6_t_.afegir(1, new QPushButton(q("Gestió dels Temps"), f));
    temps->setGeometry(rect_twips(4800, 1990, 2400, 360));
    temps->setAutoDefault(false);
    registre_.afegir("frame6_t", 1, temps);
    connect(temps, &QPushButton::clicked, this, [this] { frame6_t_Click(1); });
    // What follows the exercise.
    auto* serie = new QFrame(f);
    serie->setObjectName(QStringLiteral("Frame7"));
    serie->setFrameStyle(QFrame::Box | QFrame::Plain);
    serie->setGeometry(rect_twips(120, 2440, 7100, 720));
    auto* tit_serie = new QLabel(q("SÈRIE D'EXERCICIS"), serie);
    tit_serie->setGeometry(rect_twips(60, 30, 3000, 270));
    registre_.afegir("Label1", 10, tit_serie);
    static const char* const seguents[] = {"Següent", "Atzar", "Fitxer"};
    for (int i = 0; i < 3; ++i) {
        auto* o = Exer_seg_.afegir(i, new QRadioButton(q(seguents[i]), serie));
        o->setGeometry(rect_twips(120 + i * 1100, 330, 1050, 300));
        o->setAutoExclusive(false);
        registre_.afegir("Exer_seg", i, o);
        connect(o, &QRadioButton::clicked, this, [this, i] { Exer_seg_Click(i); });
    }
    fit_exer_ = new QLineEdit(serie);
    fit_exer_->setObjectName(QStringLiteral("fit_exer"));
    fit_exer_->setGeometry(rect_twips(3480, 330, 1300, 300));
    fit_exer_->installEventFilter(this);
    for (auto [i, text, x] : {std::tuple{0, "Tria exercici", 4840}, std::tuple{7, "Esborrar", 6180}}) {
        auto* b = buto_.afegir(i, new QPushButton(q(text), serie));
        b->setGeometry(rect_twips(x, 300, i == 0 ? 1300 : 860, 360));
        b->setAutoDefault(false);
        registre_.afegir("buto", i, b);
        connect(b, &QPushButton::clicked, this, [this, i = i] { buto_Click(i); });
    }

    // The exercise's initial instruction: one row of seven cells under its black title.
    auto* titol = new QLabel(QStringLiteral("CONSIGNA"), f);
    titol->setObjectName(QStringLiteral("tit_consigna"));
    titol->setGeometry(rect_twips(660, 3220, 3000, 300));
    QFont negreta = titol->font();
    negreta.setBold(true);
    titol->setFont(negreta);
    auto& ico = cel_les_[llista_consigna];
    ico.afegir(0, new CasellaIcona(f))->hide();
    for (int c = 1; c <= 7; ++c) {
        auto* cel_la = ico.afegir(c, new CasellaIcona(f));
        cel_la->setGeometry(rect_twips(660 + pas_cel_la * (c - 1), 3520, costat_cel_la, costat_cel_la));
        cel_la->hide();
    }
    auto* consigna_estimul = new QCheckBox(q("CONSIGNA com Estimul"), f);
    consigna_estimul->setObjectName(QStringLiteral("consigna_estimul"));
    consigna_estimul->setGeometry(rect_twips(120, 4420, 2800, 330));
    registre_.afegir("consigna_estimul", consigna_estimul);
    consigna_estimul->setChecked(m_.consigna_estimul == 1);
    connect(consigna_estimul, &QCheckBox::clicked, this, [this] { consigna_estimul_Click(); });
    consigna_estimul_ = consigna_estimul;
    auto* et = new QLabel(q("Temps CONSIGNA"), f);
    et->setObjectName(QStringLiteral("et_temps_8"));
    et->setGeometry(rect_twips(2950, 4420, 1700, 330));
    et->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    registre_.afegir("et_temps", 8, et);
    auto* r = retard_.afegir(8, new QLineEdit(f));
    r->setGeometry(rect_twips(4700, 4420, 700, 330));
    auto* barra8 = T_Scroll_.afegir(8, new BarraDesplacament(Qt::Horizontal, f));
    barra8->setGeometry(rect_twips(5450, 4420, 1700, 330));
    barra8->posar_max(600);
    barra8->posar_min(0);

    // The time panel, over the general panel while it is open: the default times and applying them to every item.
    Frame6_ = new QFrame(f);
    Frame6_->setObjectName(QStringLiteral("Frame6"));
    Frame6_->setFrameStyle(QFrame::Box | QFrame::Raised);
    Frame6_->setGeometry(rect_twips(120, 120, 7100, 2300));
    pintar_fons(Frame6_, QColor(192, 224, 255));
    Frame6_->hide();
    static const struct {
        int caixa;
        const char* text;
    } temps_defecte[] = {{1, "Temps Acció"}, {2, "Temps Estímul"}, {0, "Temps Si be"}, {6, "Temps Si malament"}};
    for (int i = 0; i < 4; ++i) {
        const int k = temps_defecte[i].caixa;
        auto* e = new QLabel(q(temps_defecte[i].text), Frame6_);
        e->setObjectName(QStringLiteral("et_temps_%1").arg(k));
        e->setGeometry(rect_twips(120, 150 + i * 420, 2100, 330));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        registre_.afegir("et_temps", k, e);
        auto* caixa = retard_.afegir(k, new QLineEdit(Frame6_));
        caixa->setGeometry(rect_twips(2300, 150 + i * 420, 800, 330));
        auto* barra = T_Scroll_.afegir(k, new BarraDesplacament(Qt::Horizontal, Frame6_));
        barra->setGeometry(rect_twips(3200, 150 + i * 420, 3000, 330));
        barra->posar_max(k == 1 ? 9999 : 32767);
        barra->posar_min(k == 1 ? 1 : 0);
    }
    tots_temps_ = new QCheckBox(q("Modificar Temps Totes"), Frame6_);
    tots_temps_->setObjectName(QStringLiteral("tots_temps"));
    tots_temps_->setGeometry(rect_twips(120, 1860, 3600, 330));
    registre_.afegir("tots_temps", tots_temps_);
    connect(tots_temps_, &QCheckBox::clicked, this, [this] { tots_temps_Click(); });
    auto* tancar = frame6_t_.afegir(0, new QPushButton(QStringLiteral("x"), Frame6_));
    tancar->setGeometry(rect_twips(6600, 60, 420, 360));
    tancar->setAutoDefault(false);
    connect(tancar, &QPushButton::clicked, this, [this] { frame6_t_Click(0); });

    // Every time box: at most four characters, a key marks the exercise changed, leaving it runs the rules.
    for (const auto& [k, caixa] : retard_) {
        if (!caixa)
            continue;
        caixa->setObjectName(QStringLiteral("retard_%1").arg(k));
        caixa->setMaxLength(4);
        caixa->installEventFilter(this);
        connect(caixa, &QLineEdit::textEdited, this, [this] { m_.modificat = -1; });
    }
    for (const auto& [k, barra] : T_Scroll_)
        if (barra)
            connect(barra, &QScrollBar::valueChanged, this, [this, k = k] { T_Scroll_Change(k); });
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
    // The layout was drawn for the Catalan captions: each control takes what its text needs in this language.
    encabir::eixamplar(this);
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

void planificar::ord_esborrar(int fila, int n, std::string_view tipus, const std::optional<std::string>& abans)
{
    const int l = tipus_llista(tipus);
    if (l == llista_accio) {
        ordres_.ord_esborrar(fila, n, tipus);
        accions_llistar();
        return;
    }
    const int caixa = ordres_.ord_esborrar(fila, n, tipus, abans);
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

void planificar::amagar_informacio()
{
    for (QLabel* l : informacio_)
        if (l)
            l->hide();
    for (const auto& [i, l] : t_info_)
        if (l)
            l->hide();
}

void planificar::obrir_panell(QFrame* panell, int titol)
{
    // A label left from hovering a cell of another panel or item would speak of what is no longer shown.
    amagar_informacio();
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

void planificar::label2_Click()
{
    // The overview keeps the lists' heading row, which the general panel hides.
    for (int i = 0; i <= 4; ++i)
        et_inf_(i)->show();
    obrir_panell(Frame_t_, 84);
}

bool planificar::eventFilter(QObject* objecte, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (objecte == fit_exer_)
            fit_exer_LostFocus();
        else if (const QVariant index = objecte->property("index");
                 index.isValid() && retard_(index.toInt()) == objecte)
            retard_LostFocus(index.toInt());
    } else if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        if (objecte == IMG_fons_)
            IMG_fons_MouseMove();
        else if (const QVariant index = objecte->property("index");
                 index.isValid() && buto_(index.toInt()) == objecte)
            buto_MouseMove(index.toInt());
    }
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
    obrir_accions(obridors_, this,
                  {0, index, cp1252::a_qstring(titol_accions(index, cp1252::de_qstring(etiqueta_->text())))});
    accions_llistar();
}

void registrar_planificar(ObridorsFinestres& obridors, Model& model, Dispositius& dispositius, Punter& punter,
                          mci::Mci& mci, ServeisPlanificar serveis)
{
    obridors.registrar("planificar", [&obridors, &model, &dispositius, &punter, &mci,
                                      serveis](QWidget* propietari, bool) {
        auto* w = new planificar(model, dispositius, obridors, punter, mci, propietari, nullptr, serveis);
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
            obrir_accions(obridors_, this, {}); // the kind chooser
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
        QAction* a = emergents_.menu(*amagat_, punter_.posicio());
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
    QAction* a = emergents_.menu(*amagat_, punter_.posicio());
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
    // The hovered entry has moved (or the drag is over): its label goes.
    amagar_informacio();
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
        const std::string abans = ordres_.linia_fila(l, r);
        ord_afagir(r, columna_cel_la(a), tipus, B);
        // B's old place is now one further on; the time follows the moved line, not the insert.
        ord_esborrar(r, F + columna_cel_la(b), tipus, abans);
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
    Finestra2 f(m_, *this, emergents_, mci_, this);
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
    Finestra2 f(m_, *this, emergents_, mci_, this);
    f.setWindowTitle(etiqueta_->text());
    const int16_t F = g.primera_entrada(l, r);
    const std::string abans = g.cel_la(l, r, c), linia_abans = ordres_.linia_fila(l, r);
    f.dada(0)->setText(QString::number(r));
    f.dada(1)->setText(QString::number(c));
    f.posar_text(abans);
    if (vb::trim(abans).empty())
        f.exec();
    else
        f.Text1_DblClick();
    g.primera_entrada(l, r) = F;
    ordres_repinta(tipus);
    // The accepted entry went in front of the old one, which is removed (the time follows the edited line); a
    // cell without an entry had none.
    if (f.acceptat() && !vb::trim(abans).empty())
        ord_esborrar(r, F + c, tipus, linia_abans);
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
        obrir_accions(obridors_, this, {}); // the kind chooser
    }
    accions_llistar();
    ordres_.llista_objectiu = 0;
    ordres_repinta("ACCIO");
}

void planificar::consigna_estimul_Click() { m_.consigna_estimul = consigna_estimul_->isChecked() ? 1 : 0; }

// ---- Menus ----

void planificar::construir_menus()
{
    barra_menus_ = new QMenuBar(this);
    barra_menus_->setObjectName(QStringLiteral("barra_menus"));
    barra_menus_->setNativeMenuBar(false);
    auto nova = [this](QMenu* menu, const char* nom, int index, const char* text, std::function<void()> accio) {
        auto* a = new QAction(q(text), this);
        const QString clau = index < 0 ? QString::fromLatin1(nom) : QStringLiteral("%1_%2").arg(QLatin1String(nom)).arg(index);
        a->setObjectName(clau);
        accions_[clau] = a;
        if (index < 0)
            registre_.afegir(nom, a);
        else
            registre_.afegir(nom, index, a);
        if (menu)
            menu->addAction(a);
        else
            barra_menus_->addAction(a);
        if (accio)
            connect(a, &QAction::triggered, this, std::move(accio));
        return a;
    };
    auto submenu = [this](const char* nom, int index, const char* text) {
        auto* m = new QMenu(q(text), this);
        const QString clau = index < 0 ? QString::fromLatin1(nom) : QStringLiteral("%1_%2").arg(QLatin1String(nom)).arg(index);
        m->setObjectName(clau);
        accions_[clau] = m->menuAction();
        if (index < 0)
            registre_.afegir(nom, m);
        else
            registre_.afegir(nom, index, m);
        barra_menus_->addMenu(m);
        return m;
    };
    nova(nullptr, "menu1", 0, "General", [this] { menu1_Click(0); });
    QMenu* items = submenu("menu1", 1, "Items");
    connect(items->menuAction(), &QAction::triggered, this, [this] { menu1_Click(1); });
    connect(items, &QMenu::aboutToShow, this, [this] { menu1_Click(1); });
    static const char* const accions_items[] = {"Afegir", "Esborrar", "Copiar", "Enganxar"};
    for (int i = 0; i < 4; ++i)
        nova(items, "mn_acc", i, accions_items[i], [this, i] { mn_acc_Click(i); });
    accio(QStringLiteral("mn_acc"), 2)->setEnabled(false);
    accio(QStringLiteral("mn_acc"), 3)->setEnabled(false);
    nova(nullptr, "menu1", 2, "Estímuls", [this] { menu1_Click(2); });
    nova(nullptr, "menu1", 3, "Accions", [this] { menu1_Click(3); });
    QMenu* reaccions = submenu("menu1", 4, "Reaccions");
    nova(reaccions, "reaccions", 3, "Si be", [this] { reaccions_Click(3); });
    nova(reaccions, "reaccions", 4, "Si malament", [this] { reaccions_Click(4); });
    QMenu* opcions = submenu("menu1", 6, "Opcions");
    nova(opcions, "desfer", -1, "Desfer", [this] { desfer_Click(); });
    nova(opcions, "mn_czones", -1, "Crear Zones ", [this] { mn_czones_Click(); });
    nova(opcions, "mn_c_rfid", -1, "Crear Biblioteca RFID", [this] { mn_c_rfid_Click(); });
    nova(opcions, "mn_sortir", -1, "Sortir", [this] { mn_sortir_Click(); });
    QMenu* ajuda = submenu("mn_ajuda", -1, "Ajuda");
    nova(ajuda, "ajuda", -1, "Índex", [this] { ajuda_Click(); });
    nova(ajuda, "quant_a", -1, "Quant a..", [this] { quant_a_Click(); });

    // The menu bar above the client area: everything else moves down by its height.
    const int alt = barra_menus_->sizeHint().height();
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != barra_menus_ && !w->isWindow())
            w->move(w->x(), w->y() + alt);
    barra_menus_->setGeometry(0, 0, width(), alt);
    setFixedSize(width(), height() + alt);
}

QAction* planificar::accio(const QString& nom, int index) const
{
    const QString clau = index < 0 ? nom : QStringLiteral("%1_%2").arg(nom).arg(index);
    const auto it = accions_.find(clau);
    return it == accions_.end() ? nullptr : it->second;
}

// ---- Load, navigation, add, delete, undo, unload ----

void planificar::Form_Load()
{
    porta_retalls_item_ = false;
    traduir();
    desar_desfer();
    editor_recarregar();
    // The apply-to-all boxes as the exercise keeps them; their flags stay clear, so the first store asks nothing.
    const std::pair<int, int16_t> ticks[] = {
        {llista_mal, m_.modificar_tots_mal}, {llista_be, m_.modificar_tots_be}, {llista_estimuls, m_.modificar_tots_estimul}};
    for (auto [l, v] : ticks) {
        tots(l)->setChecked(v != 0);
        tots_Click(l);
    }
    flag_t_mal = flag_t_be = flag_t_est = 0;
    if (m_.n_items() > 1)
        accio(QStringLiteral("mn_acc"), 2)->setEnabled(true);
    atzar_->setChecked(vb::val(m_.sequencial) == 0);
    menu1_Click(1);
    posar_caixa(1, vb::num_single(m_.temps_accio_defecte));
    posar_caixa(2, vb::num_single(m_.durada_estimul_defecte));
    posar_caixa(0, vb::num_single(m_.temps_be_defecte));
    posar_caixa(6, vb::num_single(m_.temps_mal_defecte));
    posar_caixa(8, std::to_string(m_.temps_consigna));
    // Each bar's Change brings its box in line (a value outside the bar's range is clamped to it).
    T_Scroll_(1)->setValue(vb::cint_sat(m_.temps_accio_defecte));
    T_Scroll_(2)->setValue(vb::cint_sat(m_.durada_estimul_defecte));
    T_Scroll_(0)->setValue(vb::cint_sat(m_.temps_be_defecte));
    T_Scroll_(8)->setValue(m_.temps_consigna);
    consigna_estimul_->setChecked(m_.consigna_estimul == 1);
    // Bringing the bars in line is no change of the teacher's: the first store asks nothing.
    flag_t_temps = 0;
    edicio_carregada_ = edicio_actual();
}

planificar::EdicioCarregada planificar::edicio_actual() const
{
    auto linies = [](const std::vector<std::string>& l, int16_t n) {
        return std::vector<std::string>(l.begin(), l.begin() + std::clamp<std::ptrdiff_t>(n, 0, std::ssize(l)));
    };
    return {m_.items_edicio[0],
            linies(m_.linies_estimuls, m_.n_linies_estimuls),
            linies(m_.linies_be, m_.n_linies_be),
            linies(m_.linies_mal, m_.n_linies_mal),
            m_.consigna,
            m_.exercici_seguent,
            lletra_edicio_,
            t_total_->text()};
}

void planificar::editor_recarregar()
{
    const int n = std::max(1, m_.n_items());
    if (m_.n_items() < 1)
        m_.items.resize(2);
    item_carregar(n);
    Label2_->setText(QString::number(n));
    const QSignalBlocker bloqueig(HScroll1_);
    HScroll1_->posar_max(n);
    HScroll1_->setValue(n);
}

int planificar::item_mostrat() const { return Label2_->text().toInt(); }

void planificar::posar_caixa(int caixa, const std::string& text)
{
    if (QLineEdit* r = retard_(caixa))
        r->setText(cp1252::a_qstring(text));
}

std::array<std::string, 9> planificar::textos_temps() const
{
    std::array<std::string, 9> t;
    for (int i = 0; i <= 8; ++i)
        if (QLineEdit* r = retard_(i))
            t[static_cast<size_t>(i)] = cp1252::de_qstring(r->text());
    return t;
}

void planificar::item_carregar(int n)
{
    if (n < 1 || n > m_.n_items())
        return;
    amagar_informacio();
    auto& g = ordres_.graella();
    g.netejar();
    for (int i = 1; i <= 4; ++i)
        ordres_.posar_et_inf(i, "?");
    flag_so_temps() = 0;
    ItemExercici it = m_.items[static_cast<size_t>(n)];
    it.llista_codis = convertir_accions(it.llista_codis, 1).value_or(it.llista_codis);
    it.serie = convertir_accions(it.serie, 1).value_or(it.serie);
    m_.items_edicio[0] = it;
    posar_caixa(4, vb::str_single(it.temps_be));
    posar_caixa(3, vb::str_single(it.temps_accio));
    posar_caixa(5, vb::str_single(it.durada_estimul));
    posar_caixa(7, vb::str_single(it.temps_mal));
    if (m_.temps_accio_defecte < 1)
        m_.temps_accio_defecte = 1;
    posar_caixa(0, vb::str_single(m_.temps_be_defecte));
    posar_caixa(1, vb::str_single(m_.temps_accio_defecte));
    posar_caixa(2, vb::str_single(m_.durada_estimul_defecte));
    // The three lists: split, counted, scrolled to their first line, filled and painted.
    separar_reaccions_be(m_, n);
    separar_reaccions_mal(m_, n);
    separar_estimuls(m_, n);
    const std::pair<int, int16_t> llistes[] = {
        {llista_be, m_.n_linies_be}, {llista_mal, m_.n_linies_mal}, {llista_estimuls, m_.n_linies_estimuls}};
    for (auto [l, comptador] : llistes) {
        g.nombre_linies(l) = comptador;
        BarraDesplacament* barra = VScroll(l);
        {
            const QSignalBlocker bloqueig(barra);
            barra->posar_max(std::max<int>(1, comptador));
            barra->setValue(1);
        }
        VScroll_Change(l);
    }
    lletra_edicio_ = m_.lletra_exercici;
    mostrar_lletra();
    mostrar_fons();
    if (QRadioButton* o = Option1_(m_.modus_finestra == 1 ? 1 : 0))
        o->setChecked(true);
    if (QRadioButton* o = ajustar_finestre_(m_.ajust_fons == 1 ? 1 : 0))
        o->setChecked(true);
    g.nombre_linies(llista_consigna) = 1;
    ordres_OMPLIR("CONSIGNA");
    ordres_repinta("CONSIGNA");
    t_total_->setText(cp1252::a_qstring(vb::str(m_.temps_total)));
    // What the action dialog reads to keep the sound level and recognised sounds apart.
    m_.estat_nivell_so = altres_items_nivell_so(m_, n) ? -1 : 0;
    m_.us_nivell_so_item = it.serie.find('S') != std::string::npos || it.nivell_so[0] == 1 ? -1 : 0;
    m_.us_veu_altres_items = altres_items_veu(m_, n) ? -1 : 0;
    bool veu = std::any_of(it.veus.begin(), it.veus.end(), [](int16_t v) { return v != 0; });
    if (it.serie.find("{" + missatge(32)) != std::string::npos)
        veu = true;
    m_.us_veu_item = veu ? -1 : 0;
    // What follows the exercise.
    for (int i = 0; i < 3; ++i)
        Exer_seg_(i)->setChecked(false);
    fit_exer_->clear();
    const double v = vb::val(m_.exercici_seguent);
    if (v == 1 || v == 2)
        Exer_seg_(static_cast<int>(v) - 1)->setChecked(true);
    else if (!m_.exercici_seguent.empty()) {
        fit_exer_->setText(cp1252::a_qstring(m_.exercici_seguent));
        Exer_seg_(2)->setChecked(true);
    }
    tots_temps_->setChecked(m_.modificar_tots_temps != 0);
    tots_temps_Click();
    flag_t_temps = 0;
    accions_llistar();
    edicio_carregada_ = edicio_actual();
}

bool planificar::item_desar(int n, bool* cancel_lat)
{
    if (n < 1 || n > m_.n_items())
        return false;
    ItemExercici& ed = m_.items_edicio[0];
    if (!item_te_accions(ed))
        return false;
    while (m_.n_linies_be < 1) {
        if (!m_.serveis.critic_acceptar(::traduir("Atencio"), missatge(58)))
            return false;
        obrir_be_buit();
    }
    desar_desfer();
    ItemExercici& it = m_.items[static_cast<size_t>(n)];
    const std::string codis = it.llista_codis, serie = it.serie;
    it = ed;
    it.llista_codis = convertir_accions(ed.llista_codis, 0).value_or(codis);
    it.serie = convertir_accions(ed.serie, 0).value_or(serie);
    if (flag_so_temps() >= 1) {
        tots_temps_->setChecked(false);
        tots_temps_Click();
    }
    if (tots_temps_->isChecked()) {
        if (flag_t_temps == -1) {
            if (!m_.serveis.critic_acceptar(::traduir("Atencio"), missatge(70))) {
                flag_t_temps = 0;
                if (cancel_lat)
                    *cancel_lat = true;
            }
        } else {
            flag_t_temps = -1;
        }
        if (flag_t_temps == -1)
            for (int i = 1; i <= m_.n_items(); ++i) {
                ItemExercici& x = m_.items[static_cast<size_t>(i)];
                x.temps_be = m_.temps_be_defecte == 0 ? 1 : m_.temps_be_defecte;
                x.temps_mal = m_.temps_mal_defecte == 0 ? 1 : m_.temps_mal_defecte;
                x.temps_accio = m_.temps_accio_defecte;
                x.durada_estimul = m_.durada_estimul_defecte;
                if (x.targetes.size() > 1 || x.serie.find('I') != std::string::npos)
                    m_.us_rfid = -1;
                if (x.zones_escaneig.size() > 1 || x.serie.find('N') != std::string::npos)
                    m_.us_escaneig = -1;
            }
    }
    if (!tots_temps_->isChecked() || flag_t_temps != -1) {
        tots_temps_->setChecked(false);
        tots_temps_Click();
    }
    flag_t_temps = 0;
    // An apply-to-all of a list: only after its box was freshly ticked, and only once the teacher agrees.
    auto a_tots = [this, n, cancel_lat](int l, int16_t& flag, int16_t& modificar, int num_missatge,
                                        std::string ItemExercici::*camp) {
        QCheckBox* caixa = tots(l);
        if (!caixa->isChecked() || flag == 0)
            return;
        flag = 0;
        if (m_.serveis.critic_acceptar(::traduir("Atencio"), missatge(num_missatge))) {
            modificar = 1;
            const std::string text = m_.items[static_cast<size_t>(n)].*camp;
            for (int i = 1; i <= m_.n_items(); ++i)
                m_.items[static_cast<size_t>(i)].*camp = text;
        } else {
            // The box and the exercise's choice are cleared together: the choice is saved with the exercise.
            caixa->setChecked(false);
            modificar = 0;
            if (cancel_lat)
                *cancel_lat = true;
        }
    };
    // Good reactions: the text and the time they last; the action time then leaves room for them.
    it.temps_be = temps_llista(mci_, it.temps_be, m_.linies_be, m_.n_linies_be, false);
    if (it.temps_be > it.temps_accio)
        it.temps_accio = it.temps_be + 1;
    it.reaccions_be = completar_camins(text_llista(m_.linies_be, m_.n_linies_be, false));
    a_tots(llista_be, flag_t_be, m_.modificar_tots_be, 17, &ItemExercici::reaccions_be);
    if (m_.n_linies_mal == 0) {
        it.reaccions_mal.clear();
    } else {
        it.temps_mal = temps_llista(mci_, it.temps_mal, m_.linies_mal, m_.n_linies_mal, true);
        it.reaccions_mal = completar_camins(text_llista(m_.linies_mal, m_.n_linies_mal, true));
    }
    a_tots(llista_mal, flag_t_mal, m_.modificar_tots_mal, 18, &ItemExercici::reaccions_mal);
    if (m_.n_linies_estimuls == 0) {
        it.estimuls.clear();
    } else {
        const float t = temps_llista(mci_, it.durada_estimul, m_.linies_estimuls, m_.n_linies_estimuls, false);
        if (it.durada_estimul != 0)
            it.durada_estimul = t;
        it.estimuls = completar_camins(text_llista(m_.linies_estimuls, m_.n_linies_estimuls, false));
    }
    a_tots(llista_estimuls, flag_t_est, m_.modificar_tots_estimul, 19, &ItemExercici::estimuls);
    if (!tots_temps_->isChecked()) {
        const float M = std::max(it.temps_be, it.temps_mal);
        if (M + it.durada_estimul + 1.0f > it.temps_accio)
            it.temps_accio = M + it.durada_estimul + 10;
    }
    marcar_us_item(m_, it);
    // The general data the window shows.
    m_.lletra_exercici = lletra_edicio_;
    m_.modus_finestra = Option1_(1)->isChecked() ? 1 : 0;
    m_.ajust_fons = ajustar_finestre_(1)->isChecked() ? 1 : 0;
    auto signe = [](int v) { return static_cast<int16_t>((v > 0) - (v < 0)); };
    m_.estat_nivell_so = signe(m_.estat_nivell_so + m_.us_nivell_so_item);
    m_.us_veu_altres_items = signe(m_.us_veu_altres_items + m_.us_veu_item);
    m_.consigna = completar_camins(m_.consigna);
    m_.temps_total = vb::cint_sat(vb::val(cp1252::de_qstring(t_total_->text())));
    return true;
}

void planificar::obrir_be_buit()
{
    etiqueta_->setText(cp1252::a_qstring(missatge(0)));
    reaccions_Click(3);
    // A press on the empty list's first cell opens the order-cell window on it.
    ord_be_MouseDown(1, 1);
}

void planificar::HScroll1_Change()
{
    // One press is one move: the arrow's repeat would move the navigator again under the store's questions.
    HScroll1_->aturar_repeticio();
    if (navegacio_ != 0) {
        // A move is under way: the navigator stays on the item it asked for.
        const QSignalBlocker bloqueig(HScroll1_);
        HScroll1_->setValue(navegacio_);
        return;
    }
    if (HScroll1_->value() == item_mostrat())
        return;
    navegacio_ = HScroll1_->value();
    // The store's questions open once the press that moved the navigator is over, never inside it.
    QMetaObject::invokeMethod(this, &planificar::navegar, Qt::QueuedConnection);
}

void planificar::navegar()
{
    const int v = navegacio_;
    const int actual = item_mostrat();
    bool desat = false, cancel_lat = false;
    if (v != actual && v >= 1 && v <= m_.n_items()) {
        retard_LostFocus(7);
        if (item_te_accions(m_.items_edicio[0]))
            desat = item_desar(actual, &cancel_lat);
        else
            m_.serveis.critic(avis_item_sense_accions()); // the store would refuse it without a word
    }
    navegacio_ = 0;
    const QSignalBlocker bloqueig(HScroll1_);
    if (!desat || cancel_lat) {
        // A refused store or a cancelled question keeps the teacher on the shown item.
        HScroll1_->setValue(actual);
        return;
    }
    HScroll1_->setValue(v);
    item_carregar(v);
    Label2_->setText(QString::number(v));
}

void planificar::Command1_Click(int index)
{
    if (index == 4) {
        if (!item_afegible(m_.items_edicio[0]))
            return;
        retard_LostFocus(7);
        if (!item_desar(item_mostrat()))
            return;
        ItemExercici nou;
        if (tots(llista_be)->isChecked())
            nou.reaccions_be = m_.items[1].reaccions_be;
        if (tots(llista_mal)->isChecked())
            nou.reaccions_mal = m_.items[1].reaccions_mal;
        if (tots(llista_estimuls)->isChecked())
            nou.estimuls = m_.items[1].estimuls;
        nou.temps_accio = m_.temps_accio_defecte;
        nou.temps_be = m_.temps_be_defecte;
        nou.temps_mal = m_.temps_mal_defecte;
        nou.durada_estimul = m_.durada_estimul_defecte;
        m_.items.push_back(nou);
        if (m_.n_items() > 1)
            accio(QStringLiteral("mn_acc"), 2)->setEnabled(true);
        const int n = m_.n_items();
        {
            const QSignalBlocker bloqueig(HScroll1_);
            HScroll1_->posar_max(n);
            HScroll1_->setValue(n);
        }
        item_carregar(n);
        Label2_->setText(QString::number(n));
    } else if (index == 5) {
        m_.modificat = -1;
        if (m_.n_items() < 2)
            return;
        const int b = item_mostrat();
        retard_LostFocus(7);
        // An item without any expected action cannot be stored; it is the one that goes, so it goes unstored.
        if (!item_te_accions(m_.items_edicio[0]))
            desar_desfer();
        else if (!item_desar(b))
            return;
        m_.items.erase(m_.items.begin() + b);
        const int c = std::min(b, m_.n_items());
        {
            const QSignalBlocker bloqueig(HScroll1_);
            HScroll1_->setValue(c);
            HScroll1_->posar_max(m_.n_items());
        }
        item_carregar(c);
        Label2_->setText(QString::number(c));
        actualitzar_sons_usats(m_);
    }
}

void planificar::desfer_Click()
{
    llegir_qbl(m_, d_, copia_desfer());
    editor_recarregar();
}

void planificar::mn_acc_Click(int index)
{
    switch (index) {
    case 0: Command1_Click(4); break;
    case 1: Command1_Click(5); break;
    case 2: {
        // The item as it stands, its lists taken from the lines being edited.
        ItemExercici copia = m_.items_edicio[0];
        copia.reaccions_be = completar_camins(text_llista(m_.linies_be, m_.n_linies_be, false));
        copia.reaccions_mal = completar_camins(text_llista(m_.linies_mal, m_.n_linies_mal, true));
        copia.estimuls = completar_camins(text_llista(m_.linies_estimuls, m_.n_linies_estimuls, false));
        m_.items_edicio[1] = copia;
        porta_retalls_item_ = true;
        accio(QStringLiteral("mn_acc"), 3)->setEnabled(true);
        break;
    }
    case 3: {
        if (!porta_retalls_item_)
            return;
        const int abans = m_.n_items();
        Command1_Click(4);
        if (m_.n_items() == abans)
            return; // refused: the clipboard stays for another paste
        ItemExercici nou = m_.items_edicio[1];
        nou.llista_codis = convertir_accions(nou.llista_codis, 0).value_or(std::string());
        nou.serie = convertir_accions(nou.serie, 0).value_or(std::string());
        m_.items[static_cast<size_t>(m_.n_items())] = nou;
        item_carregar(m_.n_items());
        m_.items_edicio[1] = ItemExercici{};
        porta_retalls_item_ = false;
        accio(QStringLiteral("mn_acc"), 3)->setEnabled(false);
        break;
    }
    default: break;
    }
}

void planificar::reject()
{
    if (Form_Unload())
        QDialog::reject();
}

bool planificar::Form_Unload()
{
    if (descarregada_)
        return true;
    if (fons_canviat == 1)
        ajustar_zones();
    auto& registre = RegistreFinestres::actual();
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
    retard_LostFocus(7);
    // An item that cannot be stored is lost: asked only when the teacher changed something since it was loaded.
    if (!item_desar(item_mostrat())) {
        if ((m_.modificat == -1 || !(edicio_actual() == edicio_carregada_)) &&
            !m_.serveis.critic_acceptar(::traduir("Atencio"), missatge(30)))
            return false;
        // The edits go; a new item that never had an expected action goes with them.
        treure_item_sense_accions(m_.items, item_mostrat());
    }
    descarregada_ = true;
    if (serveis_.centre_punter)
        if (const std::optional<QPoint> p = serveis_.centre_punter())
            punter_.situar(*p);
    if (serveis_.mode_inici)
        serveis_.mode_inici(2);
    return true;
}

// ---- Panels ----

void planificar::menu1_Click(int index)
{
    Label2_->show();
    HScroll1_->show();
    etiqueta_->show();
    for (int i = 0; i <= 4; ++i)
        et_inf_(i)->show();
    Command1_(5)->show();
    Command1_(4)->show();
    switch (index) {
    case 0:
        obrir_panell(panells_[llista_consigna], 4);
        for (int i = 0; i <= 4; ++i)
            et_inf_(i)->hide();
        break;
    case 1: obrir_panell(Frame_t_, 84); break;
    case 2: obrir_panell(panells_[llista_estimuls], 1); break;
    case 3: obrir_panell(panells_[llista_accio], 2); break;
    default: break;
    }
}

void planificar::reaccions_Click(int index)
{
    if (index == 3)
        obrir_panell(panells_[llista_be], 0);
    else if (index == 4)
        obrir_panell(panells_[llista_mal], 3);
    else
        return;
    Label2_->show();
}

// ---- Times ----

void planificar::retard_LostFocus(int index)
{
    // The bars bring their boxes in line and run these rules again; a deep cascade stops where it stands.
    if (profunditat_temps_ > 8)
        return;
    ++profunditat_temps_;
    const TempsCaixes t = regles_temps(index, textos_temps(), m_.temps_accio_defecte);
    for (int i = 0; i <= 7; ++i)
        if (QLineEdit* r = retard_(i); r && r->text() != cp1252::a_qstring(t.text[static_cast<size_t>(i)]))
            r->setText(cp1252::a_qstring(t.text[static_cast<size_t>(i)]));
    m_.temps_be_defecte = t.be_defecte;
    m_.temps_mal_defecte = t.mal_defecte;
    m_.temps_accio_defecte = t.accio_defecte;
    m_.durada_estimul_defecte = t.estimul_defecte;
    m_.temps_consigna = t.consigna;
    if ((index == 0 || index == 1 || index == 2) && m_.modificar_tots_temps == 1)
        flag_t_temps = -1;
    ItemExercici& it = m_.items_edicio[0];
    it.temps_accio = t.accio;
    it.temps_be = t.be;
    it.durada_estimul = t.estimul;
    it.temps_mal = t.mal;
    auto rodo = [](float v) { return static_cast<int>(vb::cint_sat(v)); };
    auto alinear = [&](int k, std::optional<float> maxim, float valor) {
        BarraDesplacament* barra = T_Scroll_(k);
        if (maxim) {
            const int mx = std::max(barra->minimum(), rodo(*maxim));
            if (barra->maximum() != mx)
                barra->posar_max(mx);
        }
        if (barra->value() != rodo(valor))
            barra->setValue(rodo(valor));
    };
    alinear(1, std::nullopt, t.accio_defecte);
    alinear(2, t.accio_defecte - t.reaccio_defecte, t.estimul_defecte);
    alinear(0, t.accio_defecte - t.estimul_defecte, t.be_defecte);
    alinear(6, t.accio_defecte - t.estimul_defecte, t.mal_defecte);
    --profunditat_temps_;
}

void planificar::T_Scroll_Change(int index)
{
    BarraDesplacament* barra = T_Scroll_(index);
    QLineEdit* caixa = retard_(index);
    if (!barra || !caixa)
        return;
    if (vb::val(cp1252::de_qstring(caixa->text())) != barra->value())
        caixa->setText(QString::number(barra->value()));
    retard_LostFocus(index);
}

void planificar::tots_temps_Click()
{
    const bool marcat = tots_temps_->isChecked();
    m_.modificar_tots_temps = marcat ? 1 : 0;
    ordres_.tots_temps = marcat;
    if (marcat)
        flag_t_temps = -1;
    for (int i : {0, 1, 2})
        retard_(i)->setEnabled(marcat);
    for (int i : {3, 4, 5})
        retard_(i)->setEnabled(!marcat);
}

void planificar::frame6_t_Click(int index)
{
    if (index == 1) {
        Frame6_->show();
        Frame6_->raise();
    } else {
        Frame6_->hide();
    }
}

// ---- General settings ----

void planificar::mostrar_lletra()
{
    const TipusLletra& l = lletra_edicio_;
    Text2_->setText(cp1252::a_qstring(l.nom + vb::str(l.mida)));
    QFont f(cp1252::a_qstring(l.nom));
    f.setPointSizeF(std::max(1.0, l.mida / 2.0));
    f.setBold(l.negreta != 0);
    f.setItalic(l.cursiva != 0);
    // A large size is previewed smaller, so that the whole name and size show in the box.
    const QSize lloc = Text2_->contentsRect().size() - QSize(4, 2);
    for (int pas = 0; pas < 64 && f.pointSizeF() > 1.0; ++pas) {
        const QFontMetricsF fm(f);
        if (fm.horizontalAdvance(Text2_->text()) <= lloc.width() && fm.height() <= lloc.height())
            break;
        f.setPointSizeF(std::max(1.0, f.pointSizeF() * 0.9));
    }
    Text2_->setFont(f);
    auto color = [](int32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); };
    QPalette p = Text2_->palette();
    p.setColor(QPalette::WindowText, color(l.color));
    p.setColor(QPalette::Window, color(m_.color_fons));
    Text2_->setPalette(p);
}

void planificar::mostrar_fons()
{
    const std::string fitxer = part_fitxer(m_.fitxer_fons, 0);
    const QImage imatge = fitxer.empty() ? QImage() : imatges::carregar(fitxer);
    IMG_fons_->setPixmap(imatge.isNull() ? QPixmap() : QPixmap::fromImage(imatge));
    so_->setIcon(m_.so_fons.empty() ? QIcon() : style()->standardIcon(QStyle::SP_MediaVolume));
}

void planificar::buto_Click(int index)
{
    QWidget* w = this;
    switch (index) {
    case 0: {
        const std::string triat = emergents_.triar_fitxer(m_, mci_, "", w, missatge(37));
        fit_exer_->setText(cp1252::a_qstring(triat));
        m_.exercici_seguent = triat;
        if (!triat.empty()) {
            Exer_seg_(0)->setChecked(false);
            Exer_seg_(1)->setChecked(false);
            Exer_seg_(2)->setChecked(true);
            m_.modificat = -1;
        }
        break;
    }
    case 1: {
        const std::string c = triar_color(dialegs_de(m_), w, std::to_string(m_.color_fons));
        if (c != "-1" && !c.empty())
            m_.color_fons = static_cast<int32_t>(vb::val(c));
        mostrar_lletra();
        break;
    }
    case 2:
        triar_font(dialegs_de(m_), w, lletra_edicio_);
        m_.lletra_exercici.color = lletra_edicio_.color;
        mostrar_lletra();
        break;
    case 4: {
        const std::string c = triar_color(dialegs_de(m_), w, std::to_string(m_.lletra_exercici.color));
        if (!c.empty() && vb::val(c) > 0) {
            m_.lletra_exercici.color = static_cast<int32_t>(vb::val(c));
            lletra_edicio_.color = m_.lletra_exercici.color;
        }
        mostrar_lletra();
        break;
    }
    case 5:
        reproduir_fitxer(mci_, "");
        m_.so_fons = emergents_.triar_fitxer(m_, mci_, m_.so_fons, w, missatge(40));
        mostrar_fons();
        break;
    case 6:
        m_.fitxer_fons = emergents_.triar_fitxer(m_, mci_, m_.fitxer_fons, w, missatge(34));
        if (!m_.fitxer_fons.empty())
            fons_canviat = 1;
        mostrar_fons();
        break;
    case 7:
        m_.modificat = -1;
        fit_exer_->clear();
        m_.exercici_seguent.clear();
        for (int i = 0; i < 3; ++i)
            Exer_seg_(i)->setChecked(false);
        break;
    case 8:
        reproduir_fitxer(mci_, "");
        m_.so_mal = emergents_.triar_fitxer(m_, mci_, m_.so_mal, w, missatge(40));
        break;
    case 9:
        reproduir_fitxer(mci_, "");
        m_.so_be = emergents_.triar_fitxer(m_, mci_, m_.so_be, w, missatge(40));
        break;
    default: break;
    }
    update();
}

void planificar::buto_MouseMove(int index)
{
    std::string text;
    if (index == 5)
        text = camins_relatius(m_.so_fons);
    else if (index == 8)
        text = camins_relatius(m_.so_mal);
    else if (index == 9)
        text = camins_relatius(m_.so_be);
    const QPoint p = atzar_->mapTo(panells_[llista_consigna], QPoint(0, 0));
    mostrar_inf_con(text, {p.x() + atzar_->width() + px(50), p.y()});
}

void planificar::IMG_fons_MouseMove() { mostrar_inf_con(camins_relatius(m_.fitxer_fons), IMG_fons_->pos()); }

void planificar::mostrar_inf_con(const std::string& text, QPoint lloc)
{
    QLabel* inf = inf_con();
    if (text.empty()) {
        inf->hide();
        return;
    }
    inf->setText(cp1252::a_qstring(text));
    inf->adjustSize();
    inf->move(lloc);
    inf->show();
    inf->raise();
}

void planificar::Exer_seg_Click(int index)
{
    m_.modificat = -1;
    for (int i = 0; i < 3; ++i)
        Exer_seg_(i)->setChecked(i == index);
    if (index == 0 || index == 1) {
        m_.exercici_seguent = vb::str(index + 1);
        fit_exer_->clear();
    }
}

void planificar::fit_exer_LostFocus()
{
    // Passing through the box is no change: only a typed edit is taken (an empty box that the teacher never
    // touched would otherwise clear the choice and mark the exercise as changed).
    if (!fit_exer_->isModified())
        return;
    fit_exer_->setModified(false);
    // A typed name the exercise file cannot keep goes back to the one it keeps, and the box says why.
    if (const std::string refus = refus_nom(fit_exer_->text()); !refus.empty()) {
        fit_exer_->setText(cp1252::a_qstring(m_.exercici_seguent));
        m_.serveis.critic(refus);
        return;
    }
    m_.exercici_seguent = cp1252::de_qstring(fit_exer_->text());
    if (!m_.exercici_seguent.empty()) {
        for (int i = 0; i < 3; ++i)
            Exer_seg_(i)->setChecked(i == 2);
    } else {
        buto_Click(7);
    }
}

void planificar::atzar_Click() { m_.sequencial = atzar_->isChecked() ? "0" : "1"; }

void planificar::ajustar_finestre_Click(int index)
{
    m_.modificat = -1;
    m_.ajust_fons = static_cast<int16_t>(index);
}

void planificar::Option1_Click(int index)
{
    m_.modificat = -1;
    m_.modus_finestra = static_cast<int16_t>(index);
}

void planificar::so_Click()
{
    if (!mci_.media_obert().empty())
        reproduir_fitxer(mci_, "");
    else if (!m_.so_fons.empty())
        reproduir_fitxer(mci_, m_.so_fons);
}

void planificar::ajustar_zones()
{
    // Without a screen size, or a picture that gives none, the zones stay as they are.
    const std::optional<Rectangle> r = m_.serveis.escriptori();
    if (r && r->dreta > 0 && r->baix > 0)
        if (const std::optional<QSize> mida = mida_disseny(m_.fitxer_fons, QSize(r->dreta, r->baix), imatges::mida))
            reescalar_zones(m_.zones, *mida);
    fons_canviat = 0;
}

void planificar::mn_czones_Click()
{
    if (fons_canviat == 1)
        ajustar_zones();
    obrir_accions(obridors_, this, {2});
}

void planificar::mn_c_rfid_Click()
{
    obrir_accions(obridors_, this, {1});
}

void planificar::ajuda_Click()
{
    if (serveis_.ajuda)
        serveis_.ajuda();
}

void planificar::quant_a_Click()
{
    if (m_.serveis.caixes)
        m_.serveis.caixes->mostrar(missatge(14), Caixes::Botons::ok, Caixes::Icona::cap, missatge(15));
}

void planificar::mn_sortir_Click() { reject(); }
