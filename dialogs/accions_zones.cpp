/*
 * Runs one zone page for the frame that marc_ names; the rows of tipus_zona hold what differs
 * between mouse, webcam and scan. construir creates the widgets and has to come first, because the
 * other methods use them unchecked. A zone picked in the chooser or clicked in the viewer ends in
 * triar_zona, which either sends a token to the series or adds the zone's group to the item's
 * string together with a list entry; an erasing key in the list takes both out again. Chooser and
 * list entries carry the zone number in their text, and numero_entrada reads it back.
 */
#include "dialogs/accions_zones.h"

#include "core/llistes.h"
#include "core/model.h"
#include "core/serveis.h"
#include "core/textos/textos.h"
#include "dialogs/accions_decisions.h"
#include "platform/formularis.h"
#include "platform/imatges.h"
#include "platform/teclat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

using namespace accions_comu;

namespace {

// Each zone frame: the message of its entries, the letter of its groups, its controls' names and places.
struct TipusZona {
    int marc;
    int missatge;
    char lletra;
    const char* tria;
    const char* llista;
    int crea; // the index of its "Crea Zones"
};
constexpr TipusZona tipus_zona[3] = {{0, 35, 'H', "tria_zones_mouse", "Llista_zones_mouse", 0},
                                     {6, 71, 'W', "tria_zones_web", "Llista_zones_web", 1},
                                     {7, 87, 'N', "tria_zones_scan", "Llista_zones_scan", 2}};

// Any frame other than 0 and 6 falls to the scan's row, so a new frame number needs its own case
// here as well as in the table.
const TipusZona& tipus(int marc)
{
    return marc == 0 ? tipus_zona[0] : marc == 6 ? tipus_zona[1] : tipus_zona[2];
}

// The cast comes first so that the whole sum runs in 64 bits and large coordinates cannot overflow
// an int.
bool buida(const Zona& z) { return static_cast<int64_t>(z.esquerra) + z.dalt + z.dreta + z.baix == 0; }

} // namespace

// opcions_serie is kept by reference: a later change of "Sèrie" or "Llista" in the dialog is seen
// at the next click, and the dialog's object must outlive the page.
PaginaZones::PaginaZones(int marc, ItemExercici& item, Model& model, const FinestraExercici& finestra,
                         const OpcionsSerie& opcions_serie, formularis::RegistreFormulari& registre, Twips twips,
                         QGroupBox* caixa)
    : marc_(marc), item_(item), m_(model), finestra_(finestra), opcions_serie_(opcions_serie), registre_(registre),
      twips_(twips), caixa_(caixa), opcions_(marc == 0 ? "ratoli" : "web"), botons_(marc == 0 ? "mouse" : "B_web")
{
}

void PaginaZones::construir()
{
    construir_opcions();
    construir_zones();
}

void PaginaZones::construir_opcions()
{
    QGroupBox* f = caixa_;
    if (marc_ == 0) {
        static const char* const captions[3] = {"Moure el ratolí", "Clic esquerre", "Clic dret"};
        for (int i = 0; i < 3; ++i) {
            auto* caixa = opcions_.afegir(i, new QCheckBox(qu(captions[i]), f));
            caixa->setGeometry(twips_.rect(120, 360 + i * 450, 2400, 330));
            registre_.afegir("ratoli", i, caixa);
            connect(caixa, &QCheckBox::toggled, this,
                    [this, i](bool v) { item_.opcions_ratoli[static_cast<size_t>(i)] = v ? 1 : 0; });
            // Option 0 has a box but no button, which is why opcio_Click refuses index 0.
            if (i == 0)
                continue;
            // The option button lies over the check box's caption.
            auto* boto = botons_.afegir(i, new QPushButton(qu(captions[i]), f));
            boto->setGeometry(twips_.rect(420, 360 + i * 450, 2100, 330));
            boto->setAutoDefault(false);
            caixa_al_costat(caixa, boto);
            registre_.afegir("mouse", i, boto);
            connect(boto, &QPushButton::clicked, this, [this, i] { opcio_Click(i); });
        }
    } else if (marc_ == 6) {
        static const char* const captions[11] = {"Moure web cam", "Clic web cam", "Fora web cam", "Amunt Esquerra",
                                                 "Amunt", "Amunt Dreta", "Dreta", "Avall Dreta", "Avall",
                                                 "Avall Esquerra", "Esquerra"};
        for (int i = 0; i <= 10; ++i) {
            auto* caixa = opcions_.afegir(i, new QCheckBox(qu(captions[i]), f));
            // Boxes 3 to 10 share the fourth row: min(i, 3) gives 360 + 3 * 450 = 1710 twips for
            // each of them. They start hidden, as do their buttons.
            caixa->setGeometry(twips_.rect(120, 360 + std::min(i, 3) * 450, 2600, 330));
            registre_.afegir("web", i, caixa);
            connect(caixa, &QCheckBox::toggled, this,
                    [this, i](bool v) { item_.opcions_webcam[static_cast<size_t>(i)] = v ? 1 : 0; });
            if (i == 0) {
                caixa->setEnabled(false);
                continue;
            }
            if (i >= 3)
                caixa->hide();
            // Buttons 3 to 10 get no caption of their own; opcio_Click takes the option's text
            // from the box instead.
            auto* boto = botons_.afegir(i, new QPushButton(qu(i <= 2 ? captions[i] : ""), f));
            boto->setGeometry(twips_.rect(420, 360 + std::min(i, 3) * 450, 2300, 330));
            boto->setAutoDefault(false);
            if (i >= 3)
                boto->hide();
            else
                caixa_al_costat(caixa, boto);
            registre_.afegir("B_web", i, boto);
            connect(boto, &QPushButton::clicked, this, [this, i] { opcio_Click(i); });
        }
    }
}

void PaginaZones::construir_zones()
{
    const TipusZona& t = tipus(marc_);
    QGroupBox* f = caixa_;
    const int x = marc_ == 7 ? 120 : marc_ == 0 ? 2700 : 120;
    const int y = marc_ == 6 ? 1800 : 300;
    tria_ = new QComboBox(f);
    tria_->setObjectName(QString::fromLatin1(t.tria));
    tria_->setGeometry(twips_.rect(x, y, 2300, 330));
    // Qt emits activated for a user's choice only, so the setCurrentIndex calls in omplir_tria and
    // zona_Click do not add a zone through this handler.
    connect(tria_, &QComboBox::activated, this, [this](int) { tria_zones_Click(); });
    llista_ = new QListWidget(f);
    llista_->setObjectName(QString::fromLatin1(t.llista));
    llista_->setGeometry(twips_.rect(x, y + 420, 2300, 1900));
    // The list is sorted by text while the item's string grows in the order of choosing, so a row
    // number says nothing about a group's position in the string.
    llista_->setSortingEnabled(true);
    llista_->installEventFilter(this);

    const bool gran = marc_ == 6;
    const int vx = marc_ == 0 ? 5160 : marc_ == 6 ? 3900 : 2600;
    visor_ = new QFrame(f);
    visor_->setObjectName(QStringLiteral("visor_zones_%1").arg(marc_));
    visor_->setFrameStyle(QFrame::Box | QFrame::Plain);
    visor_->setGeometry(twips_.rect(vx, 300, gran ? 2800 : 2236, gran ? 2100 : 1677));
    pintar_fons(visor_, QColor(255, 255, 255));
    // The webcam's viewer has no picture label: fons_ stays null there and omplir_visor tests it
    // before use.
    if (marc_ != 6) {
        fons_ = new QLabel(visor_);
        fons_->setObjectName(QStringLiteral("i_fons_%1").arg(marc_ == 0 ? 0 : 1));
        fons_->setScaledContents(true);
        fons_->hide();
    }
    auto* crea = crear_.afegir(t.crea, new QPushButton(QStringLiteral("Crea Zones"), f));
    crea->setGeometry(twips_.rect(vx, gran ? 2550 : 2100, gran ? 2800 : 2236, 420));
    crea->setAutoDefault(false);
    registre_.afegir("CREAR_ZONES", t.crea, crea);
    connect(crea, &QPushButton::clicked, this, [this] { emit crear_zones(); });
}

QPushButton* PaginaZones::CREAR_ZONES() const { return crear_(tipus(marc_).crea); }

// Null when the zone has no label in the viewer, for instance because it is empty.
QLabel* PaginaZones::etiqueta_zona(int zona) const
{
    return visor_->findChild<QLabel*>(QStringLiteral("zona_%1").arg(zona), Qt::FindDirectChildrenOnly);
}

// The page is const but the item it refers to is not, so callers write through this reference:
// triar_zona appends to the string and Llista_zones_KeyDown replaces it.
std::string& PaginaZones::zones() const
{
    return marc_ == 0 ? item_.zones_ratoli : marc_ == 6 ? item_.zones_webcam : item_.zones_escaneig;
}

void PaginaZones::carregar()
{
    // Ticking a box fires its toggled handler, which writes the option back into the item; the
    // values are therefore read from a copy taken beforehand.
    const ItemExercici it = item_;
    if (marc_ == 0)
        for (int k = 0; k <= 2; ++k)
            opcio(k)->setChecked(it.opcions_ratoli[static_cast<size_t>(k)] == 1);
    if (marc_ == 6)
        for (int k = 0; k <= 10; ++k)
            opcio(k)->setChecked(it.opcions_webcam[static_cast<size_t>(k)] == 1);
    const TipusZona& t = tipus(marc_);
    // Entries are added without clearing the list, so a second call on a filled list would show
    // each zone twice.
    for (int n : numeros_grups(zones()))
        llista_->addItem(q(entrada_numerada(missatge(t.missatge), n)));
}

void PaginaZones::omplir_tria()
{
    const TipusZona& t = tipus(marc_);
    const QString text = tria_->count() > 0 ? tria_->currentText() : QString();
    tria_->clear();
    tria_->addItem(q(missatge(48)));
    // A code carries two hex digits: zones above 255 are drawn in the zone editor but never chosen here.
    const int ultima = std::min(m_.n_zones(), 255);
    for (int k = 1; k <= ultima; ++k)
        if (!buida(m_.zones[static_cast<size_t>(k)]))
            tria_->addItem(q(entrada_numerada(missatge(t.missatge), k)));
    // findText gives -1 when the remembered zone is gone or nothing was shown; max turns that into
    // 0, the "Tria" entry.
    tria_->setCurrentIndex(std::max(tria_->findText(text), 0));
}

void PaginaZones::revisar_opcio_zones()
{
    if (marc_ != 0)
        return;
    // Several zones force the option to 1 first; the range test then has the last word, so with no
    // zones in the model it ends at 0.
    if (llista_->count() > 1)
        item_.opcions_ratoli[3] = 1;
    if (item_.opcions_ratoli[3] < 0 || item_.opcions_ratoli[3] > m_.n_zones())
        item_.opcions_ratoli[3] = 0;
}

void PaginaZones::omplir_visor(bool amb_fons)
{
    int ample = 1024, alt = 768;
    // The desktop's size counts only when both sides are positive; otherwise 1024 x 768 stands in,
    // which also keeps the divisions below away from zero.
    if (const auto e = finestra_.escriptori(); e && e->dreta > e->esquerra && e->baix > e->dalt) {
        ample = e->dreta - e->esquerra;
        alt = e->baix - e->dalt;
    }
    // With a viewer 256 pixels wide and a desktop of 1024, sx is 0.25 and a zone starting at 400
    // is drawn at 100.
    const double sx = static_cast<double>(visor_->width()) / ample, sy = static_cast<double>(visor_->height()) / alt;
    if (fons_ && amb_fons) {
        QImage img = m_.fitxer_fons.empty() ? QImage() : imatges::carregar(part_fitxer(m_.fitxer_fons, 0));
        if (img.isNull()) {
            fons_->clear();
            fons_->hide();
        } else {
            fons_->setPixmap(QPixmap::fromImage(img));
            fons_->setGeometry(0, 0, visor_->width(), visor_->height());
            fons_->lower();
            fons_->show();
        }
    }
    // Old labels go before new ones are made, or etiqueta_zona could find two with one name. The
    // "zona" property tells them from fons_, which is a QLabel child too.
    for (QLabel* l : visor_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->property("zona").isValid())
            delete l;
    for (int k = 1; k <= m_.n_zones(); ++k) {
        const Zona& zona = m_.zones[static_cast<size_t>(k)];
        if (buida(zona))
            continue;
        auto* l = new QLabel(QString::number(k), visor_);
        l->setObjectName(QStringLiteral("zona_%1").arg(k));
        l->setProperty("zona", k);
        l->setProperty("marc", marc_);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setGeometry(static_cast<int>(std::lround(zona.esquerra * sx)), static_cast<int>(std::lround(zona.dalt * sy)),
                       static_cast<int>(std::lround((zona.dreta - zona.esquerra) * sx)),
                       static_cast<int>(std::lround((zona.baix - zona.dalt) * sy)));
        l->installEventFilter(this);
        l->raise();
        l->show();
    }
}

bool PaginaZones::eventFilter(QObject* objecte, QEvent* event)
{
    // The filter sits on the list and on each zone label; the label is recognised by its "zona"
    // property.
    if (event->type() == QEvent::KeyPress && objecte == llista_)
        Llista_zones_KeyDown(teclat::de_qt(*static_cast<QKeyEvent*>(event)).vk);
    else if (event->type() == QEvent::MouseButtonPress)
        if (const QVariant zona = objecte->property("zona"); zona.isValid())
            zona_Click(zona.toInt());
    return QObject::eventFilter(objecte, event);
}

void PaginaZones::tria_zones_Click()
{
    if (tria_->currentIndex() <= 0)
        return;
    triar_zona(numero_entrada(b(tria_->currentText()), missatge(tipus(marc_).missatge)), tria_->currentText());
}

void PaginaZones::zona_Click(int zona)
{
    // Index 0 is the "Tria" entry and -1 means not found, so clicking a zone above 255, which the
    // chooser lacks, does nothing.
    const int i = tria_->findText(q(entrada_numerada(missatge(tipus(marc_).missatge), zona)));
    if (i <= 0)
        return;
    tria_->setCurrentIndex(i);
    triar_zona(zona, tria_->itemText(i));
}

void PaginaZones::triar_zona(int n, const QString& entrada)
{
    const TipusZona& t = tipus(marc_);
    // With "Sèrie" ticked the zone becomes a token for the series, and the item's zones, flags and
    // list stay as they are.
    if (opcions_serie_.serie) {
        emit inserir_a_la_serie("{" + entrada_numerada(missatge(t.missatge), n) + "}");
        return;
    }
    const std::string grup = grup_zona(t.lletra, n);
    // Groups start every third character: a letter never is a hex digit, so a match is always a whole group.
    if (zones().find(grup) != std::string::npos)
        return;
    llista_->addItem(entrada);
    zones() += grup;
    // Slot 3 of the mouse and slot 11 of the webcam follow the option boxes' slots and mark that
    // zones are in use; the scan has no such flag.
    if (marc_ == 0)
        item_.opcions_ratoli[3] = 1;
    else if (marc_ == 6)
        item_.opcions_webcam[11] = 1;
    emit zona_afegida(n);
    llista_->setCurrentRow(0);
}

void PaginaZones::Llista_zones_KeyDown(int tecla)
{
    if (!es_esborrar(tecla))
        return;
    // A current item may be unselected, so both are required before anything is removed.
    QListWidgetItem* triat = llista_->currentItem();
    if (!triat || !triat->isSelected())
        return;
    const TipusZona& t = tipus(marc_);
    const int n = numero_entrada(b(triat->text()), missatge(t.missatge));
    zones() = treure_grup(zones(), grup_zona(t.lletra, n));
    if (marc_ == 0 && item_.zones_ratoli.empty())
        item_.opcions_ratoli[3] = 0;
    if (marc_ == 6 && item_.zones_webcam.empty())
        item_.opcions_webcam[11] = 0;
    // takeItem hands ownership to the caller, hence the delete. The number was read from the
    // entry's text above, while it still existed.
    delete llista_->takeItem(llista_->row(triat));
    emit zona_treta();
}

void PaginaZones::posar_opcio(int k, bool valor)
{
    if (marc_ == 0)
        item_.opcions_ratoli[static_cast<size_t>(k)] = valor ? 1 : 0;
    else
        item_.opcions_webcam[static_cast<size_t>(k)] = valor ? 1 : 0;
    // The item is already written, so the box's signals are blocked to keep the toggled handler
    // from writing it again.
    const QSignalBlocker bloqueig(opcio(k));
    opcio(k)->setChecked(valor);
}

void PaginaZones::opcio_Click(int index)
{
    // The scan has no options; letting it through would make posar_opcio write into the webcam's.
    if (marc_ == 7 || index < 1 || index > (marc_ == 0 ? 2 : 10))
        return;
    const std::string text = b(opcio(index)->text());
    const std::string token = marc_ == 0 ? "{" + text + "}" : "{" + paraula("Web") + " " + text + "}";
    switch (efecte_opcio(opcions_serie_.serie, opcions_serie_.llista)) {
    case EfecteOpcio::inserir_a_la_serie: emit inserir_a_la_serie(token); break;
    case EfecteOpcio::commutar: posar_opcio(index, !opcio(index)->isChecked()); break;
    case EfecteOpcio::cap: break;
    }
}
