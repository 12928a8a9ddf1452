#include "dialogs/accions_rfid.h"

#include "core/ajustos.h"
#include "core/fitxer_rfid.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "devices/lector_rfid.h"
#include "devices/serveis_dispositius.h"
#include "dialogs/accions_decisions.h"
#include "dialogs/dialegs_comuns.h"
#include "dialogs/triar_fitxer.h"
#include "platform/caixes.h"
#include "platform/camins.h"
#include "platform/espera.h"
#include "platform/formularis.h"
#include "platform/punter.h"
#include "platform/serie.h"
#include "platform/teclat.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

using namespace accions_comu;

PaginaRfid::PaginaRfid(ItemExercici& item, Model& model, ServeisDispositius& dispositius, const Serveis& serveis,
                       Caixes& caixes, Punter& punter, const OpcionsSerie& opcions_serie,
                       formularis::RegistreFormulari& registre, Twips twips, QGroupBox* targetes, QGroupBox* biblioteca,
                       QWidget* finestra)
    : item_(item), m_(model), d_(dispositius), serveis_(serveis), caixes_(caixes), punter_(punter),
      opcions_serie_(opcions_serie), registre_(registre), twips_(twips), targetes_(targetes), biblioteca_(biblioteca),
      finestra_(finestra)
{
}

PaginaRfid::~PaginaRfid()
{
    if (ctlCom1_ && ctlCom1_->obert())
        protocol_rfid().tancar_lector_rfid(*ctlCom1_);
}

void PaginaRfid::construir()
{
    QGroupBox* f8 = targetes_;
    Escollir_RFID_ = new QComboBox(f8);
    Escollir_RFID_->setObjectName(QStringLiteral("Escollir_RFID"));
    Escollir_RFID_->setGeometry(twips_.rect(240, 360, 2400, 330));
    connect(Escollir_RFID_, &QComboBox::activated, this, [this](int) { Escollir_RFID_Click(); });
    Llista_RFID_ = new QListWidget(f8);
    Llista_RFID_->setObjectName(QStringLiteral("Llista_RFID"));
    Llista_RFID_->setGeometry(twips_.rect(240, 840, 2400, 2400));
    Llista_RFID_->setSortingEnabled(true);
    Llista_RFID_->installEventFilter(this);
    Command3_ = new QPushButton(qu("Crear Fitxes RFID"), f8);
    Command3_->setObjectName(QStringLiteral("Command3"));
    Command3_->setGeometry(twips_.rect(3240, 840, 2400, 495));
    Command3_->setAutoDefault(false);
    registre_.afegir("Command3", Command3_);
    connect(Command3_, &QPushButton::clicked, this, [this] { Command3_Click(); });

    QGroupBox* f9 = biblioteca_;
    auto* etiqueta_fitxer = new QLabel(qu("Crear Fitxa RFID. FITXER:"), f9);
    etiqueta_fitxer->setObjectName(QStringLiteral("Label_rfid_fitxer"));
    etiqueta_fitxer->setGeometry(twips_.rect(240, 300, 3000, 300));
    registre_.afegir("Label_rfid_fitxer", etiqueta_fitxer);
    fitxer_rfid_ = new QLineEdit(f9);
    fitxer_rfid_->setObjectName(QStringLiteral("fitxer_rfid"));
    fitxer_rfid_->setGeometry(twips_.rect(240, 660, 5700, 330));
    connect(fitxer_rfid_, &QLineEdit::textChanged, this, [this] { fitxer_rfid_Change(); });
    // The teacher's typing names another card file for the exercise (the box is also filled at load).
    connect(fitxer_rfid_, &QLineEdit::textEdited, this, [this] { m_.modificat = -1; });
    Command4_ = new QPushButton(f9);
    Command4_->setObjectName(QStringLiteral("Command4"));
    Command4_->setGeometry(twips_.rect(6060, 600, 600, 450));
    Command4_->setIcon(finestra_->style()->standardIcon(QStyle::SP_DirOpenIcon));
    Command4_->setAutoDefault(false);
    connect(Command4_, &QPushButton::clicked, this, [this] { Command4_Click(); });
    biblio_rfid_ = new QListWidget(f9);
    biblio_rfid_->setObjectName(QStringLiteral("biblio_rfid"));
    biblio_rfid_->setGeometry(twips_.rect(240, 1140, 3300, 3600));
    biblio_rfid_->installEventFilter(this);
    connect(biblio_rfid_, &QListWidget::itemDoubleClicked, this, [this] { biblio_rfid_DblClick(); });
    const struct {
        const char* caption;
        int dalt;
    } etiquetes[2] = {{"Codi RFID", 1140}, {"Valor RFID", 1860}};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(qu(etiquetes[i].caption), f9);
        l->setObjectName(QStringLiteral("Label_rfid_%1").arg(i));
        // One line high: the buttons just under "Valor RFID" begin where its box does.
        l->setGeometry(twips_.rect(3720, etiquetes[i].dalt, 2900, 240));
        registre_.afegir("Label_rfid", i, l);
    }
    rfid_1_ = new QLineEdit(f9);
    rfid_1_->setObjectName(QStringLiteral("rfid_1"));
    rfid_1_->setGeometry(twips_.rect(3720, 1440, 2940, 330));
    rfid_0_ = new QLineEdit(f9);
    rfid_0_->setObjectName(QStringLiteral("rfid_0"));
    rfid_0_->setGeometry(twips_.rect(3720, 2160, 1200, 330));
    rfid_0_->installEventFilter(this);
    static const char* const botons[5] = {"Associar", "Netejar", "Aturar", "Buscar Codi  RFID", "Tancar"};
    const QRect llocs[5] = {twips_.rect(5040, 2100, 1620, 420), twips_.rect(3720, 2700, 1380, 420),
                            twips_.rect(5160, 2700, 1500, 420), twips_.rect(3720, 3240, 2940, 420),
                            twips_.rect(3720, 4320, 2940, 420)};
    for (int i = 0; i < 5; ++i) {
        auto* boto = RFID_acceptar_.afegir(i, new QPushButton(qu(botons[i]), f9));
        boto->setGeometry(llocs[i]);
        boto->setAutoDefault(false);
        registre_.afegir("RFID_acceptar", i, boto);
        connect(boto, &QPushButton::clicked, this, [this, i] { RFID_acceptar_Click(i); });
    }
}

bool PaginaRfid::eventFilter(QObject* objecte, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = teclat::de_qt(*static_cast<QKeyEvent*>(event)).vk;
        if (objecte == Llista_RFID_)
            Llista_RFID_KeyDown(tecla);
        else if (objecte == biblio_rfid_)
            biblio_rfid_KeyDown(tecla);
    } else if (event->type() == QEvent::FocusOut && objecte == rfid_0_) {
        rfid_0_LostFocus();
    }
    return QObject::eventFilter(objecte, event);
}

void PaginaRfid::preparar()
{
    // A reader that types its codes fills the code box as typed text: nothing to read or stop here.
    if (vb::ucase(ajustos_rfid().rfid_lector) == "KEYBOARDUSB") {
        RFID_acceptar(2)->setEnabled(false);
        RFID_acceptar(3)->setEnabled(false);
    }
}

void PaginaRfid::carregar()
{
    for (int n : numeros_grups(item_.targetes))
        Llista_RFID_->addItem(q(entrada_numerada(missatge(88), n)));
}

rfid::ProtocolRfid& PaginaRfid::protocol_rfid()
{
    if (rfid::ProtocolRfid* p = d_.lector_rfid().protocol())
        return *p;
    if (!protocol_propi_)
        protocol_propi_ = std::make_unique<rfid::ProtocolRfid>(d_.estat().estat_lector_rfid,
                                                               d_.dispositius().codi_targeta, ajustos_rfid());
    return *protocol_propi_;
}

void PaginaRfid::Command3_Click() { emit canvi_marc(8, 9); }

void PaginaRfid::rfid_actualitza()
{
    // Choosing a card file replaces the library: both lists start empty.
    Escollir_RFID_->clear();
    biblio_rfid_->clear();
    Escollir_RFID_->addItem(q(missatge(88)));
    Escollir_RFID_->setCurrentIndex(0);
    for (int i = 1; i <= m_.n_targetes; ++i) {
        const std::string e = targeta_rfid(m_, i);
        if (const int n = numero_targeta(e))
            Escollir_RFID_->addItem(q(entrada_numerada(missatge(88), n)));
        biblio_rfid_->addItem(q(e));
        fitxer_rfid_->setText(q(camins_relatius(m_.fitxer_targetes)));
    }
}

void PaginaRfid::Escollir_RFID_Click()
{
    if (Escollir_RFID_->currentIndex() <= 0)
        return;
    const int n = numero_entrada(b(Escollir_RFID_->currentText()), missatge(88));
    if (n < 1 || n > 255)
        return;
    if (opcions_serie_.serie) {
        emit inserir_a_la_serie("{" + entrada_numerada(missatge(88), n) + "}");
        return;
    }
    const std::string grup = grup_zona('I', n);
    if (item_.targetes.find(grup) != std::string::npos)
        return;
    Llista_RFID_->addItem(Escollir_RFID_->currentText());
    item_.targetes += grup;
    Llista_RFID_->setCurrentRow(0);
}

void PaginaRfid::Llista_RFID_KeyDown(int tecla)
{
    if (!es_esborrar(tecla))
        return;
    QListWidgetItem* triat = Llista_RFID_->currentItem();
    if (!triat)
        return;
    const int n = numero_entrada(b(triat->text()), missatge(88));
    item_.targetes = treure_grup(item_.targetes, grup_zona('I', n));
    delete Llista_RFID_->takeItem(Llista_RFID_->row(triat));
    m_.modificat = -1;
}

void PaginaRfid::Command4_Click()
{
    const std::string fitxer_abans = m_.fitxer_targetes, taula_abans = m_.targetes_rfid;
    const std::string f =
        obrir_fitxer_dialeg(serveis_, finestra_, m_.carpeta_actual, filtre_dialeg("RFID|*.RFI"), "si");
    if (f.empty()) {
        fitxer_rfid_->setText(QString());
    } else {
        fitxer_rfid_->setText(q(camins_relatius(f)));
        llegir_rfid(m_, serveis_, f);
        const QString pare = QFileInfo(q(f)).absolutePath();
        if (b(pare) != carpeta_treball())
            copiar_a_carpeta(f);
    }
    rfid_actualitza();
    if (m_.fitxer_targetes != fitxer_abans || m_.targetes_rfid != taula_abans)
        m_.modificat = -1;
}

void PaginaRfid::fitxer_rfid_Change()
{
    const std::string t = b(fitxer_rfid_->text());
    // No name, no card file: "Tancar" then gives the exercise's own name.
    const std::string complet = t.empty() ? std::string() : completar_camins(nom_fitxer_rfi(t));
    if (complet == m_.fitxer_targetes)
        return;
    m_.fitxer_targetes = complet;
    m_.targetes_modificades = -1;
}

void PaginaRfid::biblio_rfid_DblClick()
{
    QListWidgetItem* triat = biblio_rfid_->currentItem();
    if (!triat)
        return;
    const std::string e = b(triat->text());
    const std::size_t igual = e.find('=');
    rfid_1_->setText(q(vb::trim(e.substr(0, igual))));
    rfid_0_->setText(igual == std::string::npos ? QString() : q(vb::trim(e.substr(igual + 1))));
}

void PaginaRfid::biblio_rfid_KeyDown(int tecla)
{
    if (tecla != teclat::VK_DELETE)
        return;
    QListWidgetItem* triat = biblio_rfid_->currentItem();
    if (!triat)
        return;
    delete biblio_rfid_->takeItem(biblio_rfid_->row(triat));
    m_.targetes_modificades = -1;
}

void PaginaRfid::rfid_0_LostFocus()
{
    // It only informs: the text stays.
    if (!valor_rfid_valid(b(rfid_0_->text())))
        caixes_.mostrar(missatge(93), Caixes::Botons::ok, Caixes::Icona::cap);
}

void PaginaRfid::rebre_rfid(const std::string& bytes)
{
    rfid::ProtocolRfid& p = protocol_rfid();
    int16_t& estat = d_.estat().estat_lector_rfid;
    std::string& codi = d_.dispositius().codi_targeta;
    // One byte at a time with the card code emptied before each, as the port's one-character events came; the
    // code is taken the moment a frame completes it, so the next bytes cannot wipe it before the wait looks.
    for (char c : bytes) {
        codi.clear();
        if (estat != 1)
            continue;
        p.rebre_rfid(std::string_view(&c, 1));
        if (llegint_targeta_ && codi_llegit_.empty() && !codi.empty())
            codi_llegit_ = codi;
    }
}

void PaginaRfid::tancar_biblioteca()
{
    if (!rfid_0_->text().isEmpty() && !rfid_1_->text().isEmpty())
        RFID_acceptar_Click(0);
    RFID_acceptar_Click(4);
}

void PaginaRfid::RFID_acceptar_Click(int index)
{
    switch (index) {
    case 0: {
        const std::string codi = b(rfid_1_->text()), numero = b(rfid_0_->text());
        if (!codi.empty() && !numero.empty()) {
            // What the table cannot keep is refused, and stays in the boxes to be mended.
            if (!codi_targeta_valid(codi) || !codi_targeta_valid(numero)) {
                caixes_.mostrar(cp1252::de_utf8("El codi RFID no es pot desar: ") + codi + "=" + numero,
                                Caixes::Botons::ok, Caixes::Icona::exclamacio);
                return;
            }
            biblio_rfid_->addItem(q(codi + "=" + numero));
            biblio_rfid_->setCurrentRow(biblio_rfid_->count() - 1);
            m_.targetes_modificades = -1;
        }
        rfid_1_->clear();
        rfid_0_->clear();
        break;
    }
    case 1:
        rfid_1_->clear();
        rfid_0_->clear();
        aturar_lectura = 0;
        break;
    case 2:
        // Asks a wait under way to stop; with none it does nothing.
        aturar_lectura = 1;
        return;
    case 3: {
        if (llegint_targeta_)
            return;
        if (!ctlCom1_) {
            ctlCom1_ = serie::enllac_real();
            ctlCom1_->posar_receptor([this](const std::string& bytes) { rebre_rfid(bytes); });
        }
        if (protocol_rfid().obrir_lector_rfid(*ctlCom1_, ajustos_rfid().rfid_port, "9600,n,8,1") != 0)
            return;
        d_.dispositius().codi_targeta.clear();
        rfid_1_->clear();
        codi_llegit_.clear();
        llegint_targeta_ = true;
        punter_.forma(Punter::Forma::ocupat);
        espera::esperar_despatxant_fins([this] { return !codi_llegit_.empty() || aturar_lectura == 1; }, -1);
        llegint_targeta_ = false;
        rfid_1_->setText(q(codi_llegit_));
        protocol_rfid().tancar_lector_rfid(*ctlCom1_);
        break;
    }
    case 4: {
        emit canvi_marc(9, 8);
        const std::string fitxer_abans = m_.fitxer_targetes;
        if (m_.fitxer_targetes.empty() && m_.us_rfid == -1 && m_.fitxer_actual.size() >= 3)
            m_.fitxer_targetes = m_.fitxer_actual.substr(0, m_.fitxer_actual.size() - 3) + "rfi";
        std::vector<std::string> entrades;
        for (int i = 0; i < biblio_rfid_->count(); ++i)
            entrades.push_back(b(biblio_rfid_->item(i)->text()));
        const TaulaRfid t = taula_rfid(entrades);
        // The library opened and closed as it was changes nothing to ask about.
        if (t.n != m_.n_targetes || t.text != m_.targetes_rfid || m_.fitxer_targetes != fitxer_abans)
            m_.modificat = -1;
        m_.n_targetes = t.n;
        m_.targetes_rfid = t.text;
        break;
    }
    default: return;
    }
    aturar_lectura = 0;
    punter_.forma(Punter::Forma::defecte);
}
