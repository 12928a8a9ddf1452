#include "dialogs/accions.h"

#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/formulari.h"
#include "core/textos/textos.h"
#include "dialogs/accions_joystick.h"
#include "dialogs/accions_rfid.h"
#include "dialogs/accions_serie.h"
#include "dialogs/accions_sons.h"
#include "dialogs/accions_teclat.h"
#include "dialogs/accions_zones.h"
#include "dialogs/dialegs_comuns.h"
#include "dialogs/editor_zones.h"
#include "dialogs/fons_zones.h"
#include "dialogs/icones.h"
#include "dialogs/triar_fitxer.h"
#include "platform/caixes.h"
#include "platform/encabir_textos.h"
#include "platform/finestres.h"
#include "platform/imatges.h"
#include "platform/mesura_pantalla.h"
#include "platform/obridors.h"
#include "text/cp1252.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

using namespace accions_comu;

namespace {

// The frames' sizes as laid out, in twips (15 to the pixel on a 96 dpi screen).
constexpr int ample_marc[10] = {8565, 6885, 7035, 6885, 3525, 4605, 6945, 6525, 7005, 6915};
constexpr int alt_marc[10] = {2745, 4215, 2985, 4335, 2775, 2415, 4215, 2745, 3465, 5025};

// The kind buttons 2..8: caption, frame, kind word of the caption.
struct BotoTipus {
    const char* caption;
    int marc;
    const char* paraula;
};
constexpr BotoTipus botons_tipus[] = {{"Teclat", 1, "Teclat"},   {"Ratolí", 0, "Ratolí"}, {"Joystick", 2, "Joystick"},
                                      {"So", 3, "VEU"},          {"Web", 6, "Web"},       {"Escaneig", 7, "Escaneig"},
                                      {"", 8, ""}};

// The zone pages in the order of their frames' "Crea Zones": mouse, webcam, scan.
constexpr int marcs_zones[3] = {0, 6, 7};

} // namespace

// ---- Registration ----

void registrar_accions(ObridorsFinestres& obridors, Model& model, const FinestraExercici& finestra,
                       ServeisDispositius& dispositius, const Serveis& serveis, Caixes& caixes, Punter& punter,
                       mci::Mci& mci)
{
    obridors.registrar("ACCIONS", [&model, &finestra, &dispositius, &serveis, &caixes, &punter,
                                   &mci](QWidget* propietari, bool) {
        const QVariant mode = propietari ? propietari->property("mode_accions") : QVariant();
        // The edited item and its sound use the owner hands over; without them, blank ones that go with the dialog.
        auto donat = [propietari](const char* nom) {
            return propietari ? propietari->property(nom).value<void*>() : nullptr;
        };
        auto* item = static_cast<ItemExercici*>(donat("item_accions"));
        auto* us = static_cast<UsSonsItem*>(donat("us_sons_accions"));
        const auto* linies = propietari ? static_cast<const LiniesItem*>(
                                              propietari->property("linies_accions").value<const void*>())
                                        : nullptr;
        auto* fons = static_cast<FonsZones*>(donat("fons_accions"));
        auto* propis = new std::pair<ItemExercici, UsSonsItem>;
        if (!item)
            item = &propis->first;
        if (!us)
            us = &propis->second;
        auto amb_propi = [propis](ACCIONS* d) {
            QObject::connect(d, &QObject::destroyed, [propis] { delete propis; });
            return d;
        };
        const int m = mode.isValid() ? mode.toInt() : 0;
        if (m == 1 || m == 2) {
            // The card library and the zone editor are shown with no owner.
            const ModeAccions mode_obert = m == 1 ? ModeAccions::biblioteca_rfid : ModeAccions::crear_zones;
            auto* d = amb_propi(new ACCIONS(model, *item, *us, finestra, dispositius, serveis, caixes, punter, mci,
                                            nullptr, linies, fons, mode_obert));
            if (m == 1) {
                d->Form_Activate();
                d->Canc_Click(8);
                d->pagina_rfid().Command3_Click();
            } else {
                d->CREAR_ZONES_Click(1);
                d->setWindowTitle(q(missatge(78)));
                d->Frame1(5)->hide();
                d->Form_Activate();
            }
            d->exec();
            return;
        }
        auto* d = amb_propi(new ACCIONS(model, *item, *us, finestra, dispositius, serveis, caixes, punter, mci,
                                        propietari, linies, fons));
        const QVariant tipus = propietari ? propietari->property("tipus_accio") : QVariant();
        const QVariant titol = propietari ? propietari->property("titol_accions") : QVariant();
        d->mostrar_tipus(tipus.isValid() ? tipus.toInt() : 5, titol.isValid() ? titol.toString() : QString(),
                         propietari);
        d->exec();
    });
}

void obrir_accions(ObridorsFinestres& obridors, QWidget* propietari, const ObrirAccions& obrir)
{
    static const char* const noms[] = {"mode_accions",    "tipus_accio",    "titol_accions", "item_accions",
                                       "us_sons_accions", "linies_accions", "fons_accions"};
    if (propietari) {
        propietari->setProperty(noms[0], obrir.mode);
        propietari->setProperty(noms[1], obrir.tipus);
        propietari->setProperty(noms[2], obrir.titol);
        propietari->setProperty(noms[3], QVariant::fromValue(static_cast<void*>(obrir.item)));
        propietari->setProperty(noms[4], QVariant::fromValue(static_cast<void*>(obrir.us)));
        propietari->setProperty(noms[5], QVariant::fromValue(static_cast<const void*>(obrir.linies)));
        propietari->setProperty(noms[6], QVariant::fromValue(static_cast<void*>(obrir.fons)));
    }
    obridors.obrir("ACCIONS", propietari, true);
    if (propietari)
        for (const char* nom : noms)
            propietari->setProperty(nom, QVariant());
}

// ---- The dialog ----

ACCIONS::ACCIONS(Model& model, ItemExercici& item, UsSonsItem& us, const FinestraExercici& finestra,
                 ServeisDispositius& dispositius, const Serveis& serveis, Caixes& caixes, Punter& punter, mci::Mci& mci,
                 QWidget* propietari, const LiniesItem* linies, FonsZones* fons, ModeAccions mode)
    : QDialog(propietari), m_(model), item_(item), us_(us), finestra_(finestra), serveis_(serveis), linies_(linies),
      caixes_(caixes), mci_(mci), registre_(this), copia_(std::make_unique<ItemExercici>()), fons_(fons), mode_(mode)
{
    setObjectName(QStringLiteral("ACCIONS"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral(" "));
    twips_.twips_px = twips_per_pixel(*this);
    pintar_fons(this, QColor(0, 128, 128));
    QFont lletra(QStringLiteral("MS Sans Serif"));
    lletra.setPointSizeF(8.25);
    lletra.setBold(true);
    setFont(lletra);
    construir(dispositius, punter);
    RegistreFinestres::actual().registrar(this);
    carregar();
}

ACCIONS::~ACCIONS() { RegistreFinestres::actual().descarregar(this); }

const ItemExercici& ACCIONS::copia_item() const { return *copia_; }

PaginaZones& ACCIONS::pagina_zones(int marc) const
{
    return *zones_[marc == 0 ? 0 : marc == 6 ? 1 : 2];
}

QCheckBox* ACCIONS::teclat(int i) const { return teclat_->teclat(i); }
QLineEdit* ACCIONS::Paraula() const { return serie_->Paraula(); }
QLineEdit* ACCIONS::llista_tecles() const { return teclat_->llista_tecles(); }
CasellaIcona* ACCIONS::ICO_SER(int i) const { return serie_->ICO_SER(i); }
QLabel* ACCIONS::INFORMACIO() const { return serie_->INFORMACIO(); }

void ACCIONS::construir(ServeisDispositius& dispositius, Punter& punter)
{
    for (int i = 0; i < 10; ++i) {
        auto* f = new QGroupBox(this);
        f->setObjectName(QStringLiteral("Frame1_%1").arg(i));
        f->setProperty("index", i);
        f->setGeometry(twips_.rect(0, 0, ample_marc[i], alt_marc[i]));
        pintar_fons(f, QColor(0, 255, 255));
        f->hide();
        Frame1_[static_cast<size_t>(i)] = f;
    }
    Frame1(3)->setTitle(QStringLiteral("RECONEIXEMENT DE SONS"));
    sagnar_titol(Frame1(3), this);
    registre_.afegir("Frame1", 3, Frame1(3));

    teclat_ = std::make_unique<PaginaTeclat>(item_, registre_, twips_, Frame1(1), this);
    serie_ = std::make_unique<PaginaSerie>(item_, us_, registre_, twips_, this);
    for (int z = 0; z < 3; ++z)
        zones_[static_cast<size_t>(z)] = std::make_unique<PaginaZones>(
            marcs_zones[z], item_, m_, finestra_, opcions_serie_, registre_, twips_, Frame1(marcs_zones[z]));
    joystick_ = std::make_unique<PaginaJoystick>(item_, opcions_serie_, registre_, twips_, Frame1(2));
    sons_ = std::make_unique<PaginaSons>(item_, us_, m_, dispositius, serveis_, mci_, opcions_serie_, registre_,
                                         twips_, Frame1(3), this);
    rfid_ = std::make_unique<PaginaRfid>(item_, m_, dispositius, serveis_, caixes_, punter, opcions_serie_,
                                         registre_, twips_, Frame1(8), Frame1(9), this);

    // The controls are made in their layout order, which is the order Tab follows.
    construir_tipus();
    teclat_->construir();
    for (auto& z : zones_)
        z->construir();
    joystick_->construir();
    sons_->construir();
    serie_->construir();
    rfid_->construir();

    connectar_pagines();

    Canc_.afegir(0, new QPushButton(qu("Cancel·lar"), this));
    Canc_.afegir(1, new QPushButton(qu("Acceptar"), this));
    for (int i : {0, 1}) {
        QPushButton* c = Canc(i);
        c->setAutoDefault(false);
        c->resize(twips_.px(1300), twips_.px(420));
        registre_.afegir("Canc", i, c);
        connect(c, &QPushButton::clicked, this, [this, i] { Canc_Click(i); });
    }
    // At load only the kind chooser shows, the closing buttons just under it.
    Frame1(5)->show();
    const int w = twips_.px(ample_marc[5]), h = twips_.px(alt_marc[5]);
    Canc(0)->move(w / 3 - Canc(0)->width() / 2, h + 5);
    Canc(1)->move(w * 2 / 3 - Canc(1)->width() / 2, h + 5);
    resize(w, h + 5 + Canc(0)->height() + 10);
}

void ACCIONS::connectar_pagines()
{
    // The keyboard page's "Sèrie" and "Llista" decide what the other pages' option buttons do.
    connect(teclat_.get(), &PaginaTeclat::opcions_serie_canviades, this,
            [this](accions_comu::OpcionsSerie o) { opcions_serie_ = o; });
    connect(teclat_.get(), &PaginaTeclat::a_la_serie, this,
            [this](const std::string& token) { serie_->afegir(token); });
    // The series ticks "Sèrie" while it holds something, and the sound page weighs its controls again.
    connect(serie_.get(), &PaginaSerie::serie_ocupada, teclat_.get(), &PaginaTeclat::posar_serie_activa);
    connect(serie_.get(), &PaginaSerie::serie_canviada, this, [this] { sons_->controlveu_so(); });
    auto a_la_serie = [this](const std::string& token) { serie_->inserir(token); };
    for (auto& z : zones_) {
        connect(z.get(), &PaginaZones::inserir_a_la_serie, this, a_la_serie);
        connect(z.get(), &PaginaZones::crear_zones, this, [this] { CREAR_ZONES_Click(0); });
        connect(z.get(), &PaginaZones::zona_afegida, this, [this](int n) {
            if (n > ultima_zona_usada_)
                ultima_zona_usada_ = static_cast<int16_t>(n);
        });
        connect(z.get(), &PaginaZones::zona_treta, this, [this] { ultima_zona_usada_ = calcula_zones_ultim(); });
    }
    connect(joystick_.get(), &PaginaJoystick::inserir_a_la_serie, this, a_la_serie);
    connect(sons_.get(), &PaginaSons::inserir_a_la_serie, this, a_la_serie);
    connect(rfid_.get(), &PaginaRfid::inserir_a_la_serie, this, a_la_serie);
    connect(rfid_.get(), &PaginaRfid::canvi_marc, this, [this](int de, int a) { canviar_marc(de, a); });
}

void ACCIONS::construir_tipus()
{
    QGroupBox* f = Frame1(5);
    for (int i = 2; i <= 9; ++i) {
        const int r = (i - 2) / 2, c = (i - 2) % 2;
        QString text = i == 9 ? QStringLiteral("control") : qu(botons_tipus[i - 2].caption);
        auto* boto = Canc_.afegir(i, new QPushButton(text, f));
        boto->setGeometry(twips_.rect(240 + c * 2160, 300 + r * 500, 1980, 420));
        boto->setAutoDefault(false);
        if (i == 8)
            boto->setIcon(QIcon(imatge_paleta("MOD_RFID", 24)));
        if (i == 9)
            boto->setEnabled(false);
        registre_.afegir("Canc", i, boto);
        connect(boto, &QPushButton::clicked, this, [this, i] { Canc_Click(i); });
    }
}

// ---- Load, layout, closing ----

void ACCIONS::carregar()
{
    marc_zona_ = {64, 64, 217, 145};
    punters_nansa_ = {8, 7, 6, 9, 8, 7, 6, 9, 5, 1};
    sons_->preparar();
    ultima_zona_usada_ = calcula_zones_ultim();
    tria_zones_omplir();
    pagina_zones(0).revisar_opcio_zones();
    rfid_->rfid_actualitza();
    rfid_->preparar();
    traduir_formulari(registre_);
    // The layout was drawn for the Catalan captions: each control takes what its caption needs in this language.
    teclat_->encabir_tecles();
    encabir::eixamplar(this);
    pagina_zones(0).revisar_opcio_zones();
    accio_carregar();
    visors_zones_omplir(0);
}

void ACCIONS::accio_carregar()
{
    *copia_ = item_;
    sons_->carregar_sons();
    teclat_->carregar();
    serie_->carregar();
    pagina_zones(6).carregar();
    joystick_->carregar();
    sons_->carregar();
    pagina_zones(0).carregar();
    pagina_zones(7).carregar();
    rfid_->carregar();
    sons_->controlveu_so();
}

void ACCIONS::tria_zones_omplir()
{
    for (auto& z : zones_)
        z->omplir_tria();
}

void ACCIONS::visors_zones_omplir(int imatge)
{
    pagina_zones(0).omplir_visor(imatge == 0);
    pagina_zones(6).omplir_visor(false);
    pagina_zones(7).omplir_visor(imatge == 1);
}

void ACCIONS::mostrar_tipus(int tipus, const QString& titol, const QWidget* centre)
{
    if (tipus < 0 || tipus > 8 || tipus == 4)
        return;
    Frame1(5)->hide();
    Frame1(tipus)->show();
    if (!titol.isEmpty())
        setWindowTitle(titol);
    else if (tipus == 5)
        setWindowTitle(QStringLiteral(" "));
    else
        for (const auto& t : botons_tipus)
            if (t.marc == tipus)
                setWindowTitle(q(missatge(33) + " " + (tipus == 8 ? missatge(88) : paraula(t.paraula))));
    disposar(tipus);
    if (centre) {
        const QRect e = centre->frameGeometry();
        move(e.left() + (e.width() - frameGeometry().width()) / 2, e.top() + (e.height() - frameGeometry().height()) / 2);
        mantenir_a_la_pantalla(*this);
    }
}

void ACCIONS::disposar(int marc)
{
    QGroupBox* f = Frame1(marc);
    // The series row under the frame shows whole: a frame narrower than the row (the kind chooser) is widened
    // to it, with the row's left margin on the right too.
    int fila = Paraula()->geometry().right() + 1;
    for (int k = 1; k <= 9; ++k)
        fila = std::max(fila, ICO_SER(k)->geometry().right() + 1);
    if (f->width() < fila)
        f->resize(fila + ICO_SER(8)->x(), f->height());
    const int w = f->width(), h = f->height();
    QCheckBox* serie = teclat(10);
    serie->move(serie->x(), h + 5);
    const int dalt_icones = serie->y() + serie->height() + 5;
    for (int k = 1; k <= 9; ++k)
        ICO_SER(k)->move(ICO_SER(k)->x(), dalt_icones);
    QLineEdit* paraula = Paraula();
    paraula->move(paraula->x(), ICO_SER(1)->y() + ICO_SER(1)->height() + 10);
    const int dalt_botons = paraula->y() + paraula->height() + 10;
    Canc(0)->move(w / 3 - Canc(0)->width() / 2, dalt_botons);
    Canc(1)->move(w * 2 / 3 - Canc(1)->width() / 2, dalt_botons);
    // The page grows right and down from where the window is: it moves back just enough to show whole, with
    // "Acceptar" and "Cancel·lar" on the screen.
    fixar_mida_a_la_pantalla(*this, QSize(w, Canc(1)->y() + Canc(0)->height() + 10));
}

void ACCIONS::Canc_Click(int index)
{
    if (index == 0) {
        item_ = *copia_;
        descarregar(QDialog::Rejected);
        return;
    }
    if (index == 1) {
        // What the open pages still hold in their boxes goes into the item first.
        if (Frame1(9)->isVisibleTo(this))
            rfid_->tancar_biblioteca();
        if (llista_tecles()->isVisibleTo(this) && !llista_tecles()->text().isEmpty())
            teclat_->confirmar_text();
        if (!claus_equilibrades(b(llista_tecles()->text()))) {
            caixes_.mostrar(missatge(49), Caixes::Botons::ok, Caixes::Icona::cap);
            return;
        }
        if (!claus_equilibrades(b(Paraula()->text()))) {
            caixes_.mostrar(missatge(50), Caixes::Botons::ok, Caixes::Icona::cap);
            return;
        }
        // The item's edits are the exercise's once accepted ("Cancel·lar" puts the copy back).
        if (!(item_ == *copia_))
            m_.modificat = -1;
        descarregar(QDialog::Accepted);
        return;
    }
    if (index < 2 || index > 8)
        return;
    const BotoTipus& t = botons_tipus[index - 2];
    setWindowTitle(q(missatge(33) + " " + (index == 8 ? missatge(88) : paraula(t.paraula))));
    for (int i = 0; i <= 8; ++i)
        Frame1(i)->setVisible(i == t.marc);
    if (t.marc == 1)
        llista_tecles()->setFocus();
    disposar(t.marc);
}

void ACCIONS::reject()
{
    // Esc and the window manager's close act as "Cancel·lar".
    if (tancant_) {
        QDialog::reject();
        return;
    }
    Canc_Click(0);
}

void ACCIONS::descarregar(int resultat)
{
    if (tancant_)
        return;
    tancant_ = true;
    rfid_->aturar_lectura = 1; // a card wait under way ends
    sons_->desar_decimes();
    RegistreFinestres::actual().descarregar(this);
    QDialog::done(resultat);
}

void ACCIONS::Form_Activate()
{
    if (Frame1(1)->isVisibleTo(this))
        llista_tecles()->setFocus();
    if (mode_ == ModeAccions::crear_zones)
        dibuixar_zones();
}


void ACCIONS::CREAR_ZONES_Click(int)
{
    if (!editor_zones_)
        editor_zones_ = new EditorZones(m_, finestra_, serveis_, mci_, *this);
    editor_zones_->CREAR_ZONES_Click();
}

void ACCIONS::dibuixar_zones()
{
    if (editor_zones_ && editor_zones_->estat_zones != 0)
        editor_zones_->dibuixar_zones();
}

void ACCIONS::fons_Click()
{
    if (fons_) {
        fons_->triar_fons_zones();
        return;
    }
    m_.fitxer_fons = triar_fitxer(m_, serveis_, mci_, m_.fitxer_fons, this, missatge(34));
}

int16_t ACCIONS::punter_nansa(int nansa) const
{
    return nansa >= 0 && nansa < static_cast<int>(punters_nansa_.size()) ? punters_nansa_[static_cast<size_t>(nansa)]
                                                                          : 1;
}

void ACCIONS::amagar_per_zones()
{
    for (int marc : marcs_zones)
        if (Frame1(marc)->isVisibleTo(this))
            marc_zones_ = marc;
    for (int i : {0, 1})
        Canc(i)->hide();
    for (int i : {3, 10})
        teclat(i)->hide();
    Paraula()->hide();
    llista_tecles()->hide();
    for (int marc : marcs_zones)
        Frame1(marc)->hide();
    INFORMACIO()->hide();
    for (int i = 1; i <= 9; ++i)
        ICO_SER(i)->hide();
}

void ACCIONS::tornar_de_zones()
{
    for (int i : {0, 1})
        Canc(i)->show();
    teclat(10)->show();
    llista_tecles()->show();
    if (marc_zones_ >= 0) {
        Frame1(marc_zones_)->show();
        disposar(marc_zones_);
    }
    for (int i = 1; i <= 7; ++i)
        ICO_SER(i)->show();
    tria_zones_omplir();
    visors_zones_omplir(0);
}


int16_t ACCIONS::calcula_zones_ultim()
{
    static const LiniesItem cap;
    return ::calcula_zones_ultim(m_, item_, linies_ ? *linies_ : cap);
}

void ACCIONS::canviar_marc(int de, int a)
{
    Frame1(de)->hide();
    Frame1(a)->show();
    disposar(a);
}
