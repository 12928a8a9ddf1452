#include "dialogs/accions_sons.h"

#include "core/model.h"
#include "core/textos/textos.h"
#include "devices/motor_sons.h"
#include "devices/serveis_dispositius.h"
#include "dialogs/accions_decisions.h"
#include "dialogs/triar_fitxer.h"
#include "dialogs/us_sons_item.h"
#include "platform/camins.h"
#include "platform/formularis.h"
#include "platform/teclat.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstdio>

using namespace accions_comu;

namespace {

// The entry of recognised sound k ("Veu 05").
QString entrada_so(int k)
{
    char t[8];
    std::snprintf(t, sizeof t, "%02d", k);
    return q(missatge(32) + t);
}

} // namespace

PaginaSons::PaginaSons(ItemExercici& item, UsSonsItem& us, Model& model, ServeisDispositius& dispositius,
                       const Serveis& serveis, mci::Mci& mci, const OpcionsSerie& opcions_serie,
                       formularis::RegistreFormulari& registre, Twips twips, QGroupBox* caixa, QWidget* finestra)
    : item_(item), us_(us), m_(model), d_(dispositius), serveis_(serveis), mci_(mci), opcions_serie_(opcions_serie),
      registre_(registre), twips_(twips), caixa_(caixa), finestra_(finestra)
{
}

void PaginaSons::construir()
{
    QGroupBox* f = caixa_;
    niv_so_ = new QCheckBox(qu("Nivell de so (0-128)"), f);
    niv_so_->setObjectName(QStringLiteral("niv_so"));
    niv_so_->setGeometry(twips_.rect(120, 360, 2900, 330));
    registre_.afegir("niv_so", niv_so_);
    connect(niv_so_, &QCheckBox::toggled, this, [this](bool actiu) { posar_nivell(actiu); });
    Command2_ = new QPushButton(qu("Intensitat de so (0-128)"), f);
    Command2_->setObjectName(QStringLiteral("Command2"));
    Command2_->setGeometry(twips_.rect(420, 360, 2600, 330));
    Command2_->setAutoDefault(false);
    caixa_al_costat(niv_so_, Command2_);
    registre_.afegir("Command2", Command2_);
    connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    for (int i = 0; i < 2; ++i) {
        auto* caixa = new QLineEdit(i == 0 ? QStringLiteral("0") : QStringLiteral("128"), f);
        caixa->setObjectName(QStringLiteral("nivell_so_%1").arg(i));
        caixa->setGeometry(twips_.rect(3200 + i * 800, 360, 700, 330));
        caixa->installEventFilter(this);
        connect(caixa, &QLineEdit::textChanged, this, [this, i] { nivell_so_Change(i); });
        nivell_so_[static_cast<size_t>(i)] = caixa;
    }
    veu1_ = new QComboBox(f);
    veu1_->setObjectName(QStringLiteral("veu1"));
    veu1_->setGeometry(twips_.rect(120, 900, 2000, 330));
    connect(veu1_, &QComboBox::activated, this, [this](int) { veu1_Click(); });
    llista_veu_ = new QListWidget(f);
    llista_veu_->setObjectName(QStringLiteral("llista_veu"));
    llista_veu_->setGeometry(twips_.rect(120, 1320, 2000, 2800));
    llista_veu_->setSortingEnabled(true);
    llista_veu_->installEventFilter(this);
    sons_ = new QLabel(f);
    sons_->setObjectName(QStringLiteral("sons"));
    sons_->setGeometry(twips_.rect(2300, 900, 4400, 330));
    sons_->setFrameStyle(QFrame::Box | QFrame::Plain);
    pintar_fons(sons_, QColor(255, 255, 255));
    sons_->setEnabled(false);
    Label1_6_ = new QLabel(qu("Dècimes"), f);
    Label1_6_->setObjectName(QStringLiteral("Label1_6"));
    Label1_6_->setGeometry(twips_.rect(2300, 1320, 1100, 330));
    Label1_6_->setEnabled(false);
    registre_.afegir("Label1", 6, Label1_6_);
    decimes_ = new QLineEdit(f);
    decimes_->setObjectName(QStringLiteral("decimes"));
    decimes_->setGeometry(twips_.rect(3500, 1320, 700, 330));
    decimes_->setEnabled(false);
    fitxer_so_ = new QLineEdit(f);
    fitxer_so_->setObjectName(QStringLiteral("fitxer_so"));
    fitxer_so_->setGeometry(twips_.rect(2300, 1740, 4400, 330));
    fitxer_so_->setEnabled(false);
    static const struct {
        const char* nom;
        const char* caption;
        int x, y;
        void (PaginaSons::*accio)();
    } botons[] = {{"CommandEntrenament", "&Crear Patrons", 2300, 2220, &PaginaSons::CommandEntrenament_Click},
                  {"CommandObrir", "&Obrir...", 4550, 2220, &PaginaSons::CommandObrir_Click},
                  {"CommandGuardar", "&Guardar...", 2300, 2700, &PaginaSons::CommandGuardar_Click},
                  {"CommandVeureLesFuncions", " &Millorar Patrons", 4550, 2700,
                   &PaginaSons::CommandVeureLesFuncions_Click},
                  {"CommandControlDelVolum", "Control del &volum", 2300, 3180,
                   &PaginaSons::CommandControlDelVolum_Click}};
    for (const auto& d : botons) {
        auto* boto = new QPushButton(qu(d.caption), f);
        boto->setObjectName(QString::fromLatin1(d.nom));
        boto->setGeometry(twips_.rect(d.x, d.y, 2150, 420));
        boto->setAutoDefault(false);
        boto->setEnabled(false);
        registre_.afegir(d.nom, boto);
        auto accio = d.accio;
        connect(boto, &QPushButton::clicked, this, [this, accio] { (this->*accio)(); });
    }
}

QPushButton* PaginaSons::boto(const char* nom) const
{
    return caixa_->findChild<QPushButton*>(QString::fromLatin1(nom));
}

bool PaginaSons::eventFilter(QObject* objecte, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && objecte == llista_veu_)
        llista_veu_KeyDown(teclat::de_qt(*static_cast<QKeyEvent*>(event)).vk);
    else if (event->type() == QEvent::FocusOut)
        for (int i = 0; i < 2; ++i)
            if (objecte == nivell_so_[static_cast<size_t>(i)])
                nivell_so_LostFocus(i);
    return QObject::eventFilter(objecte, event);
}

void PaginaSons::preparar()
{
    veu1_->addItem(q(missatge(48)));
    veu1_->setCurrentIndex(0);
    for (int k = 1; k <= 15; ++k)
        veu1_->addItem(entrada_so(k));
    fitxer_so_->setText(q(m_.fitxer_patrons));
    const std::string motor = camins::carpeta_programa() + "/" + nom_biblioteca_motor;
    if (QFileInfo::exists(camins::resoldre(motor))) {
        for (const char* nom : {"CommandEntrenament", "CommandObrir"})
            boto(nom)->setEnabled(true);
        sons_->setEnabled(true);
        decimes_->setEnabled(true);
        Label1_6_->setEnabled(true);
    }
    if (d_.dispositius().patrons_preparats == -1)
        for (const char* nom : {"CommandGuardar", "CommandObrir", "CommandVeureLesFuncions", "CommandControlDelVolum"})
            boto(nom)->setEnabled(true);
}

void PaginaSons::carregar_sons()
{
    posar_sons(m_.llista_sons);
    decimes_->setText(QString::number(m_.decimes_reconeixement));
}

void PaginaSons::carregar()
{
    const ItemExercici it = item_;
    // Sounds 1..15, as the chooser sets them.
    for (int k = 1; k <= 15; ++k)
        if (it.veus[static_cast<size_t>(k)] == 1)
            llista_veu_->addItem(entrada_so(k));
    if (it.nivell_so[0] == 1) {
        nivell_so(0)->setText(q(vb::str(it.nivell_so[1])));
        nivell_so(1)->setText(q(vb::str(it.nivell_so[2])));
        niv_so_->setChecked(true);
    }
}

void PaginaSons::desar_decimes()
{
    // Exercise-wide, kept at every closing of the dialog: a new value is a change to the exercise.
    const int16_t decimes = decimes_de_text(b(decimes_->text()));
    if (decimes == m_.decimes_reconeixement)
        return;
    m_.decimes_reconeixement = decimes;
    m_.modificat = -1;
}

void PaginaSons::posar_sons(const std::string& text)
{
    sons_->setText(q(text));
    us_.veu_item = llista_veu_->count() >= 1 ? -1 : 0;
    controlveu_so();
}

void PaginaSons::controlveu_so()
{
    const bool nivell = us_.veu_item + us_.veu_altres_items == 0;
    niv_so_->setEnabled(nivell);
    nivell_so(0)->setEnabled(nivell);
    nivell_so(1)->setEnabled(nivell);
    Command2_->setEnabled(nivell);
    const bool patrons = us_.nivell_so_item + m_.estat_nivell_so == 0;
    boto("CommandEntrenament")->setEnabled(patrons);
    boto("CommandObrir")->setEnabled(patrons);
}

void PaginaSons::posar_nivell(bool actiu)
{
    if (actiu) {
        item_.nivell_so[0] = 1;
        item_.nivell_so[1] = decimes_de_text(b(nivell_so(0)->text()));
        item_.nivell_so[2] = decimes_de_text(b(nivell_so(1)->text()));
    } else {
        item_.nivell_so = {0, 0, 0};
    }
    us_.nivell_so_item = item_.nivell_so[0] == 1 ? -1 : 0;
    {
        const QSignalBlocker bloqueig(niv_so_);
        niv_so_->setChecked(actiu);
    }
    controlveu_so();
}

void PaginaSons::Command2_Click()
{
    switch (efecte_opcio(opcions_serie_.serie, opcions_serie_.llista)) {
    case EfecteOpcio::inserir_a_la_serie:
        emit inserir_a_la_serie(token_nivell(b(nivell_so(0)->text()), b(nivell_so(1)->text())));
        break;
    case EfecteOpcio::commutar: posar_nivell(!niv_so_->isChecked()); break;
    case EfecteOpcio::cap: break;
    }
}

void PaginaSons::nivell_so_Change(int index)
{
    QLineEdit* caixa = nivell_so(index);
    const std::string text = b(caixa->text());
    const std::string limitat = limitar_nivell(text);
    if (limitat != text) {
        const QSignalBlocker bloqueig(caixa);
        caixa->setText(q(limitat));
    }
    if (niv_so_->isChecked())
        item_.nivell_so[static_cast<size_t>(index + 1)] = decimes_de_text(limitat);
}

void PaginaSons::nivell_so_LostFocus(int)
{
    const std::string t0 = b(nivell_so(0)->text()), t1 = b(nivell_so(1)->text());
    if (vb::val(t1) < vb::val(t0)) {
        nivell_so(0)->setText(q(t1));
        nivell_so(1)->setText(q(t0));
    }
}

void PaginaSons::veu1_Click()
{
    const int k = veu1_->currentIndex();
    if (k <= 0 || k > 15)
        return;
    if (opcions_serie_.serie) {
        marcar_so_usat(m_, k, 1, us_.numero);
        const int n = numero_entrada(b(veu1_->currentText()), missatge(32));
        emit inserir_a_la_serie("{" + entrada_numerada(missatge(32), n) + "}");
        posar_sons(m_.llista_sons);
        return;
    }
    if (opcions_serie_.llista)
        return;
    const QString text = veu1_->currentText();
    if (!llista_veu_->findItems(text, Qt::MatchExactly).isEmpty())
        return;
    item_.veus[static_cast<size_t>(k)] = 1;
    llista_veu_->addItem(text);
    marcar_so_usat(m_, k, 1, us_.numero);
    posar_sons(m_.llista_sons);
    veu1_->setCurrentIndex(0);
}

void PaginaSons::llista_veu_KeyDown(int tecla)
{
    if (!es_esborrar(tecla))
        return;
    QListWidgetItem* triat = llista_veu_->currentItem();
    if (!triat || !triat->isSelected())
        return;
    const int k = numero_entrada(b(triat->text()), missatge(32));
    if (k >= 1 && k <= 15)
        item_.veus[static_cast<size_t>(k)] = 0;
    delete llista_veu_->takeItem(llista_veu_->row(triat));
    if (k >= 1 && k <= 15)
        marcar_so_usat(m_, k, 0, us_.numero);
    posar_sons(m_.llista_sons);
}

void PaginaSons::CommandEntrenament_Click()
{
    const std::string sons = b(sons_->text());
    const std::string llista = sons.empty() ? cp1252::de_utf8("A,AE,È,É,I,O,U") : sons;
    if (llista != m_.llista_sons) {
        m_.llista_sons = llista;
        m_.modificat = -1;
    }
    desar_decimes();
    EstatConnexions& con = d_.estat();
    if (con.estat_reconeixement == 0) {
        con.estat_reconeixement = d_.reconeixement().engegar_reconeixement_sons() ? -1 : 0;
        if (con.estat_reconeixement == 0) {
            finestra_->update();
            return;
        }
    }
    boto("CommandControlDelVolum")->setEnabled(true);
    d_.motor().IniciarEntrenament();
    d_.dispositius().patrons_preparats = 0;
    finestra_->update();
}

void PaginaSons::CommandObrir_Click()
{
    QWidget* propietari = finestra_->parentWidget() ? finestra_->parentWidget() : finestra_;
    std::string cami = triar_fitxer(m_, serveis_, mci_, "", propietari, missatge(9));
    fitxer_so_->setText(q(cami));
    if (cami.empty())
        return;
    if (!d_.reconeixement().obrir_patrons_carpeta(cami))
        return;
    d_.dispositius().patrons_preparats = -1;
    // The names come through the clipboard only when the engine put them there.
    if (d_.motor().CopiarSonsQueSeReconeixerALaCarpeta())
        posar_sons(b(QGuiApplication::clipboard()->text()));
    else
        posar_sons(m_.llista_sons);
    for (const char* nom : {"CommandVeureLesFuncions", "CommandGuardar", "CommandControlDelVolum"})
        boto(nom)->setEnabled(true);
}

void PaginaSons::CommandGuardar_Click() { d_.motor().GuardarFitxerReconeixementDeParaules(); }

void PaginaSons::CommandVeureLesFuncions_Click() { d_.motor().VeureFinestraGrafiques(); }

void PaginaSons::CommandControlDelVolum_Click() { d_.motor().VeureNivellDeSo(); }
