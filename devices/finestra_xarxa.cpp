/*
 * Drives a chat dialog on top of its own network station. Widget signals turn into calls on
 * estacio_, and what the station receives comes back through rebre into the chat log and the user
 * list. connectat switches the widgets between the offline and online states, and mostrar_usuaris
 * redraws the user list from the station's table. Text crosses between Qt strings and the
 * station's byte strings through cp1252. The farewell on leaving goes out from closeEvent or from
 * the destructor, and descarregat_ keeps it from going out twice.
 */
#include "devices/finestra_xarxa.h"

#include "core/model.h"
#include "core/textos/formulari.h"
#include "devices/serveis_dispositius.h"
#include "platform/espera.h"
#include "platform/finestres.h"
#include "platform/formularis.h"
#include "platform/obridors.h"
#include "text/cp1252.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

// con is kept by reference and the stimulus lambda holds model by reference, so both must outlive
// the dialog.
FXARXA::FXARXA(EstatConnexions& con, const EstatDispositius& dispositius, const Model& model,
               const xarxa::Transport& transport, udp::FabricaUdp fabrica, QWidget* pare)
    : QDialog(pare), con_(con),
      estacio_(
          con.nom_xarxa, dispositius.servidor_xarxa,
          [&model](int16_t item, int16_t variant) { return xarxa::estimul_de_l_exercici(model, item, variant); },
          std::move(fabrica))
{
    setObjectName(QStringLiteral("FXARXA"));
    Label1 = new QLabel(QStringLiteral("NickName:"), this);
    TxtNick = new QLineEdit(this);
    BtnConectar = new QPushButton(QStringLiteral("&Conectar"), this);
    BtnDesconectar = new QPushButton(QStringLiteral("&Desconectar"), this);
    LstChat = new QListWidget(this);
    LstUser = new QListWidget(this);
    TxtChat = new QLineEdit(this);
    BtnEnviar = new QPushButton(QStringLiteral("&Enviar"), this);
    auto* g = new QGridLayout(this);
    g->addWidget(Label1, 0, 0);
    g->addWidget(TxtNick, 0, 1);
    g->addWidget(BtnConectar, 0, 2);
    g->addWidget(BtnDesconectar, 0, 3);
    g->addWidget(LstChat, 1, 0, 1, 3);
    g->addWidget(LstUser, 1, 3);
    g->addWidget(TxtChat, 2, 0, 1, 3);
    g->addWidget(BtnEnviar, 2, 3);
    g->setColumnStretch(1, 1);
    resize(520, 360);
    // Push buttons in a QDialog are auto-default, so Enter in a text field would click one of
    // them. TxtChat handles Enter itself through returnPressed, and this keeps the two from acting
    // together.
    for (QPushButton* b : {BtnConectar, BtnDesconectar, BtnEnviar})
        b->setAutoDefault(false);

    formularis::RegistreFormulari r(this);
    r.afegir("Label1", Label1);
    r.afegir("BtnConectar", BtnConectar);
    r.afegir("BtnDesconectar", BtnDesconectar);
    r.afegir("BtnEnviar", BtnEnviar);
    traduir_formulari(r);

    estacio_.posar_transport(transport);
    estacio_.posar_receptor([this](const xarxa::Rebut& rebut) { rebre(rebut); });
    connect(TxtNick, &QLineEdit::textChanged, this, [this] { TxtNick_Change(); });
    connect(BtnConectar, &QPushButton::clicked, this, [this] { BtnConectar_Click(); });
    connect(BtnDesconectar, &QPushButton::clicked, this, [this] { BtnDesconectar_Click(); });
    connect(BtnEnviar, &QPushButton::clicked, this, [this] { BtnEnviar_Click(); });
    connect(TxtChat, &QLineEdit::returnPressed, this, [this] { BtnEnviar_Click(); });
    TxtChat->installEventFilter(this);

    // Load: the caption is the comment; nothing is connected.
    setWindowTitle(comentari_);
    connectat(false);
    // connectat(false) has just enabled this button, but the nick is still empty, so it goes off
    // again until TxtNick_Change sees some text.
    BtnConectar->setEnabled(false);
}

FXARXA::~FXARXA()
{
    // The receiver writes into this dialog's widgets, so it is removed before the farewell below
    // and before the members are destroyed.
    estacio_.posar_receptor(nullptr);
    // Destroyed without closing (with the main window, at the program's end): the others are told all the same.
    if (!descarregat_)
        estacio_.sortir(cp1252::de_qstring(TxtNick->text()), false);
}

void FXARXA::connectat(bool si)
{
    // The nick is locked while connected because sending and closing read it from TxtNick again
    // and need the name used to connect.
    TxtNick->setEnabled(!si);
    BtnConectar->setEnabled(!si);
    BtnDesconectar->setEnabled(si);
    LstChat->setEnabled(si);
    LstUser->setEnabled(si);
    TxtChat->setEnabled(si);
    BtnEnviar->setEnabled(si);
}

void FXARXA::TxtNick_Change() { BtnConectar->setEnabled(!TxtNick->text().isEmpty()); }

void FXARXA::BtnConectar_Click()
{
    const QString nick = TxtNick->text();
    setWindowTitle(comentari_ + QStringLiteral(" [") + nick + QStringLiteral("]"));
    LstUser->clear();
    connectat(true);
    TxtChat->setFocus();
    espera::despatxar();
    // Stored before connecting, because the call below and the later disconnect both pass this
    // shared field, not the text box.
    con_.nom_xarxa = cp1252::de_qstring(nick);
    estacio_.connectar(con_.nom_xarxa);
    mostrar_usuaris();
}

void FXARXA::BtnDesconectar_Click()
{
    setWindowTitle(comentari_);
    estacio_.desconnectar(con_.nom_xarxa);
    connectat(false);
}

void FXARXA::BtnEnviar_Click()
{
    // Nick "nick1" and text "hola" go out as "nick1> hola". Nothing is added to LstChat here: the
    // log is filled in rebre.
    estacio_.enviar(cp1252::de_qstring(TxtNick->text()) + "> " + cp1252::de_qstring(TxtChat->text()));
    TxtChat->clear();
    TxtChat->setFocus();
}

void FXARXA::EliminarUsuario(const std::string& nom)
{
    // The name has to leave the station's table, since a row removed just from the widget would
    // return at the next redraw.
    estacio_.estacions().treure_usuari_xarxa(nom);
    mostrar_usuaris();
}

void FXARXA::rebre(const xarxa::Rebut& r)
{
    // One delivery may carry several chat lines or none; the users are redrawn either way.
    for (const std::string& linia : r.xat)
        LstChat->addItem(cp1252::a_qstring(linia));
    mostrar_usuaris();
}

void FXARXA::mostrar_usuaris()
{
    LstUser->clear();
    for (const auto& [nom, adreca] : estacio_.estacions().usuaris)
        LstUser->addItem(cp1252::a_qstring(nom));
}

void FXARXA::closeEvent(QCloseEvent* e)
{
    // Unload: the others are told, and the socket closes.
    if (!descarregat_) {
        // Set before sortir, so a second close arriving while it runs does not announce the
        // departure again.
        descarregat_ = true;
        estacio_.sortir(cp1252::de_qstring(TxtNick->text()));
        mostrar_usuaris();
    }
    QDialog::closeEvent(e);
}

bool FXARXA::eventFilter(QObject* objecte, QEvent* e)
{
    // The selection is queued to run after the current event: on a mouse click the press that
    // follows the focus change places the cursor and would undo an immediate selectAll.
    if (objecte == TxtChat && e->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(TxtChat, &QLineEdit::selectAll, Qt::QueuedConnection);
    return QDialog::eventFilter(objecte, e);
}

void registrar_fxarxa(ObridorsFinestres& obridors, ServeisDispositius& serveis, const Model& model,
                      std::function<xarxa::Transport()> transport)
{
    // The QPointer lives inside the stored lambda, hence mutable. It turns null when closing
    // deletes the dialog, so the next opening builds a new one and asks transport() again, or uses
    // a default Transport if no function was given.
    obridors.registrar("FXARXA", [&serveis, &model, transport = std::move(transport),
                                  finestra = QPointer<FXARXA>()](QWidget* propietari, bool) mutable {
        if (!finestra) {
            finestra = new FXARXA(serveis.estat(), serveis.dispositius(), model,
                                  transport ? transport() : xarxa::Transport{}, udp::enllac_real, propietari);
            finestra->setAttribute(Qt::WA_DeleteOnClose);
            RegistreFinestres::actual().registrar(finestra);
        }
        finestra->show();
        finestra->raise();
        finestra->activateWindow();
    });
}
