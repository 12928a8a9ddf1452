#include "rfid/frmkrd13mv2.h"

#include "core/ajustos.h"
#include "devices/lector_rfid.h"
#include "devices/serveis_dispositius.h"
#include "devices/trames_rfid.h"
#include "platform/caixes.h"
#include "platform/camins.h"
#include "platform/dialegs_qt.h"
#include "platform/espera.h"
#include "platform/encabir_textos.h"
#include "platform/finestres.h"
#include "platform/obridors.h"
#include "platform/programes.h"
#include "rfid/frmconfig.h"
#include "rfid/ordres_lector.h"
#include "rfid/tooltip.h"
#include "text/cp1252.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace rfid;

namespace {

constexpr int ticks_resposta = 20;
constexpr int ticks_select = 40;
constexpr int ticks_tcp = 40;
constexpr int ticks_pausa = 2;
constexpr int primer_port = 1;
constexpr int darrer_port = 64;
constexpr int max_tips = 120;
constexpr uint8_t temps_pols = 0x64;
constexpr uint8_t sortida_verd = 0x00, sortida_vermell = 0x01, sortida_brunzidor = 0x03;

const char* const pista_inici =
    "Para empezar, seleccione Puerto COM, Velocidad de comunicacion, instrucciones a realizar y pulse Inicio.";
const std::string guions(61, '-');

// Classic twips to pixels at 96 dpi.
int px(int twips) { return twips / 15; }
QRect rect_twips(int x, int y, int w, int h) { return {px(x), px(y), px(w), px(h)}; }

template <typename T>
T* amb_nom(T* w, const char* nom)
{
    w->setObjectName(QLatin1String(nom));
    return w;
}

} // namespace

frmKRD13Mv2::frmKRD13Mv2(EntornLector entorn, const QString& carpeta_missatges, QWidget* propietari)
    : QDialog(propietari), e_(std::move(entorn)), carpeta_missatges_(carpeta_missatges), registre_(this)
{
    setObjectName(QLatin1String(nom_finestra_lector));
    // Loaded from here on: the log lines of the load itself already depend on the window's place.
    RegistreFinestres::actual().registrar(this);
    construir();
    com_ = e_.fabrica_serie();
    com_->posar_receptor([this](const std::string& b) { rebre(b, 1); });

    // Load: centred, link closed, the answer store's arrays empty.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    auto& r = e_.protocol.respostes;
    r.atqa.fill(0);
    r.uid.fill(0);
    r.dades_bloc.fill(0);
    e_.estat_lector_rfid = 0;
    selIncDec->setCurrentIndex(0);
    tcp_connectat = 0;
    e_.protocol.trama.compte_recepcio = 0;
    tips_ = std::make_unique<Tooltip>();
    tips_->IniMaxTip(max_tips);
    mis_.CargaMensajes(carpeta_missatges_);
    AplicaTextos();
    log(pista_inici);
}

frmKRD13Mv2::~frmKRD13Mv2()
{
    // The balloons go with their controls; the links with their owner.
    tips_.reset();
}

void frmKRD13Mv2::construir()
{
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(px(11760), px(12120));
    auto boto = [this](QWidget* pare, const char* nom) { return amb_nom(new QPushButton(pare), nom); };
    auto caixa = [](QWidget* pare, const char* nom, const char* text, int max = 4) {
        auto* c = amb_nom(new QLineEdit(QLatin1String(text), pare), nom);
        if (max > 0)
            c->setMaxLength(max);
        return c;
    };
    auto casella = [](QWidget* pare, const char* nom, bool marcada = false) {
        auto* c = amb_nom(new QCheckBox(pare), nom);
        c->setChecked(marcada);
        return c;
    };
    for (int j = 0; j < 5; ++j) {
        cFrame[static_cast<size_t>(j)] = new QGroupBox(this);
        cFrame[static_cast<size_t>(j)]->setObjectName(QStringLiteral("cFrame_%1").arg(j));
    }
    for (int j = 0; j < 18; ++j) {
        cLabel[static_cast<size_t>(j)] = new QLabel(this);
        cLabel[static_cast<size_t>(j)]->setObjectName(QStringLiteral("cLabel_%1").arg(j));
    }

    // The link.
    QGroupBox* f0 = cFrame[0];
    f0->setGeometry(rect_twips(120, 120, 5055, 1695));
    auto* g0 = new QGridLayout(f0);
    cEditCfg1 = caixa(f0, "cEditCfg1", "1", 0);
    cEditCfg1->setAlignment(Qt::AlignCenter);
    cCombo1 = amb_nom(new QComboBox(f0), "cCombo1");
    cCombo1->addItems({QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400")});
    cmdOpenCom = boto(f0, "cmdOpenCom");
    cEditCfg3 = caixa(f0, "cEditCfg3", "", 0); // no built-in network address
    cmdOpenTCP = boto(f0, "cmdOpenTCP");
    cmdClose = boto(f0, "cmdClose");
    cmdScanCom = boto(f0, "cmdScanCom");
    g0->addWidget(cEditCfg1, 0, 0);
    g0->addWidget(cCombo1, 0, 1);
    g0->addWidget(cmdOpenCom, 0, 2);
    g0->addWidget(cEditCfg3, 1, 0, 1, 2);
    g0->addWidget(cmdOpenTCP, 1, 2);
    g0->addWidget(cmdClose, 2, 0, 1, 2);
    g0->addWidget(cmdScanCom, 2, 2);

    // The reader's commands.
    QGroupBox* f1 = cFrame[1];
    f1->setGeometry(rect_twips(120, 1920, 3855, 2895));
    auto* g1 = new QGridLayout(f1);
    cTestLink = boto(f1, "cTestLink");
    cStartUp = boto(f1, "cStartUp");
    cGetFWVersion = boto(f1, "cGetFWVersion");
    cShutDown = boto(f1, "cShutDown");
    cLedGreen = boto(f1, "cLedGreen");
    cLedRed = boto(f1, "cLedRed");
    cBeeper = boto(f1, "cBeeper");
    cConfig = boto(f1, "cConfig");
    const std::array<QPushButton*, 8> ordres = {cTestLink, cStartUp, cGetFWVersion, cShutDown,
                                                cLedGreen, cLedRed,  cBeeper,       cConfig};
    for (int i = 0; i < 8; ++i)
        g1->addWidget(ordres[static_cast<size_t>(i)], i % 4, i / 4);

    // The automatic run.
    QGroupBox* f2 = cFrame[2];
    f2->setGeometry(rect_twips(4080, 1920, 2415, 2895));
    auto* g2 = new QVBoxLayout(f2);
    cmdStart = boto(f2, "cmdStart");
    cmdStop = boto(f2, "cmdStop");
    cWakeUp = boto(f2, "cWakeUp");
    cmdClear = boto(f2, "cmdClear");
    for (QPushButton* b : {cmdStart, cmdStop, cWakeUp, cmdClear})
        g2->addWidget(b);

    // The operations of the sequence.
    QGroupBox* f3 = cFrame[3];
    f3->setGeometry(rect_twips(6600, 1920, 5055, 9615));
    auto* g3 = new QGridLayout(f3);
    // Twenty-odd rows share the frame's fixed height: tight spacing leaves the leds' group room for its boxes.
    g3->setContentsMargins(6, 4, 6, 4);
    g3->setVerticalSpacing(1);
    int fila = 0;
    auto fila_de = [&](std::initializer_list<QWidget*> ws) {
        int col = 0;
        for (QWidget* w : ws) {
            if (w) {
                w->setParent(f3);
                g3->addWidget(w, fila, col);
            }
            ++col;
        }
        ++fila;
    };
    chkWriteKeyE2P = casella(f3, "chkWriteKeyE2P");
    cWriteKey = boto(f3, "cWriteKey");
    eNumKey = caixa(f3, "eNumKey", "&H00");
    eValKey = caixa(f3, "eValKey", "", 12);
    eValKey->setText(cp1252::a_qstring(e_.ajustos.rfid_clau_targeta));
    eValKey->setAlignment(Qt::AlignCenter);
    eValKey->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    fila_de({chkWriteKeyE2P, nullptr, cWriteKey});
    fila_de({cLabel[0], eNumKey});
    fila_de({cLabel[1], eValKey});
    chkSelect = casella(f3, "chkSelect", true);
    chkSelect->setEnabled(false);
    fila_de({chkSelect});
    QGroupBox* f4 = cFrame[4];
    f4->setParent(f3);
    auto* g4 = new QHBoxLayout(f4);
    g4->setContentsMargins(6, 0, 6, 0);
    chkLedGreen = casella(f4, "chkLedGreen");
    chkLedRed = casella(f4, "chkLedRed");
    chkBeeper = casella(f4, "chkBeeper", true);
    for (QCheckBox* c : {chkLedGreen, chkLedRed, chkBeeper})
        g4->addWidget(c);
    g3->addWidget(f4, fila++, 0, 1, 3);
    chkLogin = casella(f3, "chkLogin", true);
    txtNumBlockLogin = caixa(f3, "txtNumBlockLogin", "&H08");
    txtNumKey = caixa(f3, "txtNumKey", "&H00");
    optKeyA = amb_nom(new QRadioButton(f3), "optKeyA");
    optKeyB = amb_nom(new QRadioButton(f3), "optKeyB");
    optKeyA->setChecked(true);
    fila_de({chkLogin});
    fila_de({cLabel[2], txtNumBlockLogin});
    fila_de({cLabel[16], txtNumKey});
    fila_de({cLabel[17], optKeyA, optKeyB});
    chkReadBlock = casella(f3, "chkReadBlock", true);
    txtNumBlockRead = caixa(f3, "txtNumBlockRead", "&H09");
    fila_de({chkReadBlock});
    fila_de({cLabel[3], txtNumBlockRead});
    chkWriteBlock = casella(f3, "chkWriteBlock");
    chkWriteReadBlock = casella(f3, "chkWriteReadBlock");
    txtNumBlockWrite = caixa(f3, "txtNumBlockWrite", "&H09");
    txtDataWrite = caixa(f3, "txtDataWrite", "000102030405060708090A0B0C0D0E0F", 32);
    fila_de({chkWriteBlock, chkWriteReadBlock});
    fila_de({cLabel[4], txtNumBlockWrite});
    g3->addWidget(cLabel[5], fila, 0);
    cLabel[5]->setParent(f3);
    g3->addWidget(txtDataWrite, fila++, 1, 1, 2);
    chkBackup = casella(f3, "chkBackup");
    chkBackupRead = casella(f3, "chkBackupRead");
    txtNumBlockBackupOrigen = caixa(f3, "txtNumBlockBackupOrigen", "&H01");
    txtNumBlockBackupDesti = caixa(f3, "txtNumBlockBackupDesti", "&H01");
    fila_de({chkBackup, chkBackupRead});
    fila_de({cLabel[6], cLabel[7], cLabel[8]});
    fila_de({txtNumBlockBackupOrigen, nullptr, txtNumBlockBackupDesti});
    chkIncDec = casella(f3, "chkIncDec");
    selIncDec = amb_nom(new QComboBox(f3), "selIncDec");
    selIncDec->addItems({QStringLiteral("Incremento"), QStringLiteral("Decremento")});
    txtBlocOri = caixa(f3, "txtBlocOri", "&H08", 0);
    txtIncrValue = caixa(f3, "txtIncrValue", "00000001", 0);
    txtBlocDes = caixa(f3, "txtBlocDes", "&H08", 0);
    fila_de({chkIncDec});
    fila_de({cLabel[9], selIncDec});
    fila_de({cLabel[10], cLabel[11], cLabel[12]});
    fila_de({txtBlocOri, txtIncrValue, txtBlocDes});
    chkRestore = casella(f3, "chkRestore");
    txtRestoreOri = caixa(f3, "txtRestoreOri", "&H08");
    txtRestoreDes = caixa(f3, "txtRestoreDes", "&H08");
    fila_de({chkRestore});
    fila_de({cLabel[13], cLabel[14], cLabel[15]});
    fila_de({txtRestoreOri, nullptr, txtRestoreDes});
    chkHalt = casella(f3, "chkHalt", true);
    chkHalt->setEnabled(false);
    fila_de({chkHalt});
    g3->setRowStretch(fila, 1);

    // The log.
    listInfo = amb_nom(new QListWidget(this), nom_llista_info);
    listInfo->setGeometry(rect_twips(120, 4920, 6375, 6690));
    QPalette pal = listInfo->palette();
    pal.setColor(QPalette::Base, QColor(255, 255, 192));
    listInfo->setPalette(pal);

    // The vendor's panel and the language labels.
    auto* Picture3 = amb_nom(new QWidget(this), "Picture3");
    Picture3->setGeometry(rect_twips(5280, 240, 6375, 1575));
    Picture3->setAutoFillBackground(true);
    QPalette blanc = Picture3->palette();
    blanc.setColor(QPalette::Window, Qt::white);
    Picture3->setPalette(blanc);
    auto* p3 = new QVBoxLayout(Picture3);
    auto* model = amb_nom(new QLabel(QStringLiteral("KRD13Mv2"), Picture3), "Image1");
    QFont fm(QStringLiteral("Arial"), 18);
    fm.setBold(true);
    model->setFont(fm);
    model->setAlignment(Qt::AlignCenter);
    cKimaldi = amb_nom(new QLabel(QLatin1String(adreca_venedor), Picture3), "cKimaldi");
    QFont fk(QStringLiteral("Arial"), 10);
    fk.setBold(true);
    cKimaldi->setFont(fk);
    cKimaldi->setStyleSheet(QStringLiteral("color: blue"));
    cKimaldi->setCursor(Qt::PointingHandCursor);
    cKimaldi->setAlignment(Qt::AlignCenter);
    cKimaldi->installEventFilter(this);
    p3->addWidget(model);
    p3->addWidget(cKimaldi);
    for (int k = 0; k < 5; ++k) {
        auto* l = new QLabel(QStringLiteral("--------"), this);
        l->setObjectName(QStringLiteral("cIdioma_%1").arg(k));
        l->setGeometry(px(6840 + 960 * k), 0, px(975), px(225));
        QFont fi = l->font();
        fi.setBold(true);
        l->setFont(fi);
        l->setStyleSheet(QStringLiteral("color: blue"));
        l->installEventFilter(this);
        cIdioma[static_cast<size_t>(k)] = l;
    }
    Label50 = amb_nom(new QLabel(QStringLiteral("KRD13Mv2 - Quibolet"), this), "Label50");
    Label50->setGeometry(px(7080), px(11640), px(4560), px(255));

    // Captions through the window's registry.
    for (int j = 0; j < 5; ++j)
        registre_.afegir("cFrame", j, cFrame[static_cast<size_t>(j)]);
    for (int j = 0; j < 18; ++j)
        registre_.afegir("cLabel", j, cLabel[static_cast<size_t>(j)]);
    for (int k = 0; k < 5; ++k)
        registre_.afegir("cIdioma", k, cIdioma[static_cast<size_t>(k)]);

    connect(cmdOpenCom, &QPushButton::clicked, this, [this] { cmdOpenCom_Click(); });
    connect(cmdOpenTCP, &QPushButton::clicked, this, [this] { cmdOpenTCP_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdScanCom, &QPushButton::clicked, this, [this] { cmdScanCom_Click(); });
    connect(cTestLink, &QPushButton::clicked, this, [this] { cTestLink_Click(); });
    connect(cStartUp, &QPushButton::clicked, this, [this] { cStartUp_Click(); });
    connect(cGetFWVersion, &QPushButton::clicked, this, [this] { cGetFWVersion_Click(); });
    connect(cShutDown, &QPushButton::clicked, this, [this] { cShutDown_Click(); });
    connect(cLedGreen, &QPushButton::clicked, this, [this] { cLedGreen_Click(); });
    connect(cLedRed, &QPushButton::clicked, this, [this] { cLedRed_Click(); });
    connect(cBeeper, &QPushButton::clicked, this, [this] { cBeeper_Click(); });
    connect(cConfig, &QPushButton::clicked, this, [this] { cConfig_Click(); });
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });
    connect(cWakeUp, &QPushButton::clicked, this, [this] { cWakeUp_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cWriteKey, &QPushButton::clicked, this, [this] { cWriteKey_Click(); });
}

// ---------------------------------------------------------------- texts

void frmKRD13Mv2::AplicaTextos()
{
    tips_->IniTip();
    for (int k = 0; k < 5; ++k)
        cIdioma[static_cast<size_t>(k)]->setText(cp1252::a_qstring(mis_.text(k + 1, 1)));
    auto m = [this](int n) { return cp1252::a_qstring(mis_.GetMis(n)); };
    setWindowTitle(m(2));
    for (int j = 0; j < 18; ++j)
        cLabel[static_cast<size_t>(j)]->setText(m(j + 5));
    for (int j = 0; j < 5; ++j)
        cFrame[static_cast<size_t>(j)]->setTitle(m(j + 30));
    const std::array<QCheckBox*, 14> caselles = {chkWriteKeyE2P, chkSelect,      chkLedGreen,   chkLedRed, chkBeeper,
                                                 chkLogin,       chkReadBlock,   chkWriteBlock, chkWriteReadBlock,
                                                 chkBackup,      chkBackupRead,  chkIncDec,     chkRestore, chkHalt};
    for (int j = 0; j < 14; ++j)
        caselles[static_cast<size_t>(j)]->setText(m(40 + j));
    optKeyA->setText(m(55));
    optKeyB->setText(m(56));
    const std::array<QPushButton*, 17> botons = {cmdOpenCom, cmdOpenTCP, cmdClose,  cmdScanCom, cTestLink, cStartUp,
                                                 cGetFWVersion, cShutDown, cLedGreen, cLedRed, cBeeper, cConfig,
                                                 cmdStart,   cmdStop,    cWakeUp,   cmdClear,   cWriteKey};
    for (int j = 0; j < 17; ++j)
        botons[static_cast<size_t>(j)]->setText(m(60 + j));

    auto tip = [this](QWidget* w, int n) { tips_->CreateTip(w, cp1252::a_qstring(mis_.GetMis(n)), QString()); };
    for (int j = 0; j < 16; ++j)
        tip(botons[static_cast<size_t>(j)], 85 + j);
    tip(cWriteKey, 76);
    const std::array<QWidget*, 16> caixes = {cEditCfg1,        cEditCfg3,       eNumKey,          eValKey,
                                             txtNumBlockLogin, txtNumBlockRead, txtNumBlockWrite, txtDataWrite,
                                             txtNumBlockBackupOrigen, txtNumBlockBackupDesti, txtBlocOri,
                                             txtIncrValue,     txtBlocDes,      txtRestoreOri,    txtRestoreDes,
                                             txtNumKey};
    for (int j = 0; j < 16; ++j)
        tip(caixes[static_cast<size_t>(j)], 110 + j);
    tip(cCombo1, 130);
    tip(selIncDec, 131);
    for (int j = 0; j < 14; ++j)
        tip(caselles[static_cast<size_t>(j)], 135 + j);
    tip(optKeyA, 150);
    tip(optKeyB, 151);
    // The frames were drawn for one language's captions: each takes what its captions need in this one.
    encabir::eixamplar(this);
}

void frmKRD13Mv2::cIdioma_Click(int k)
{
    if (k < 0 || k > 4 || cIdioma[static_cast<size_t>(k)]->text().isEmpty())
        return;
    mis_.idioma_finestra = static_cast<int16_t>(k + 1);
    AplicaTextos();
}

bool frmKRD13Mv2::eventFilter(QObject* objecte, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (objecte == cKimaldi)
            cKimaldi_Click();
        for (int k = 0; k < 5; ++k)
            if (objecte == cIdioma[static_cast<size_t>(k)])
                cIdioma_Click(k);
    }
    return QDialog::eventFilter(objecte, event);
}

// ---------------------------------------------------------------- link

void frmKRD13Mv2::log(const std::string& linia) { MuestraInfo(linia); }

void frmKRD13Mv2::MuestraResultado(const std::string& etiqueta, uint8_t resultat)
{
    log(linia_resultat(etiqueta, resultat));
    ActualizaBotones();
}

void frmKRD13Mv2::ActualizaBotones()
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (const auto actiu = boto_actiu(b->objectName().toStdString(), e_.estat_lector_rfid))
            b->setEnabled(*actiu);
    }
}

void frmKRD13Mv2::cmdOpenCom_Click()
{
    const auto port = port_de_caixa(text(cEditCfg1));
    const std::string ajustos = ajustos_port(cp1252::de_qstring(cCombo1->currentText()));
    const uint8_t r = port ? e_.protocol.obrir_lector_rfid(*com_, *port, ajustos) : uint8_t{255};
    MuestraResultado("OpenPortCOM:", r);
}

void frmKRD13Mv2::cmdOpenTCP_Click()
{
    uint8_t r = 1;
    if (e_.estat_lector_rfid == 0) {
        tcp_connectat = 0;
        xarxa_ = e_.fabrica_tcp();
        xarxa_->posar_receptor([this](const std::string& b) { rebre(b, 2); });
        const int32_t port = e_.ajustos.rfid_port_tcp;
        r = 255;
        if (port > 0 && port <= 65535 && xarxa_->connectar(cEditCfg3->text(), static_cast<uint16_t>(port))) {
            using Estat = tcp::EnllacTcp::Estat;
            // A refused or unreachable peer looks like silence: the wait runs its course.
            esperar([this] {
                const Estat s = xarxa_->estat();
                return s == Estat::connectat || s == Estat::error_host;
            }, ticks_tcp, false);
            if (xarxa_->estat() == Estat::connectat)
                tcp_connectat = -1;
            if (xarxa_->estat() == Estat::error_host) {
                xarxa_->tancar();
            } else if (tcp_connectat == -1 && !tancant_) {
                e_.estat_lector_rfid = 2;
                e_.protocol.vigilar();
                r = 0;
            } else {
                xarxa_->tancar();
                r = 2;
            }
        }
    }
    MuestraResultado("OpenPortTCP", r);
}

void frmKRD13Mv2::cmdClose_Click()
{
    uint8_t r = 1;
    if (e_.estat_lector_rfid == 1) {
        e_.protocol.tancar_lector_rfid(*com_);
        r = 0;
    } else if (e_.estat_lector_rfid == 2) {
        if (xarxa_)
            xarxa_->tancar();
        e_.estat_lector_rfid = 0;
        r = 0;
    }
    MuestraResultado("ClosePort:", r);
}

void frmKRD13Mv2::cmdScanCom_Click()
{
    if (e_.estat_lector_rfid != 0)
        return;
    std::string trobats;
    cmdClose_Click();
    const std::string ajustos = ajustos_port(cp1252::de_qstring(cCombo1->currentText()));
    for (int port = primer_port; port <= darrer_port && !tancant_; ++port) {
        if (e_.protocol.obrir_lector_rfid(*com_, static_cast<int16_t>(port), ajustos) == 0) {
            trobats += std::to_string(port) + " ";
            cmdClose_Click();
        }
    }
    e_.caixes.mostrar("Puertos disponibles: " + trobats, Caixes::Botons::ok, Caixes::Icona::informacio,
                      "Puertos COM o Virtual COM Disponibles");
}

void frmKRD13Mv2::cKimaldi_Click() { e_.programes.obrir_document(QLatin1String(adreca_venedor)); }

void frmKRD13Mv2::rebre(const std::string& bytes, int16_t estat)
{
    if (e_.estat_lector_rfid != estat)
        return;
    // One byte at a time, with the card code emptied before each, as the port's one-character events came:
    // the UID line then shows the card just read.
    for (char c : bytes) {
        e_.codi_targeta.clear();
        e_.protocol.rebre_rfid(std::string_view(&c, 1));
    }
}

uint8_t frmKRD13Mv2::EnviaTramaHex(const std::string& cos)
{
    const std::string bytes = HexATexto("02" + cos + SumaHex(cos) + "03");
    if (e_.estat_lector_rfid == 1 && com_->obert())
        return com_->escriure(bytes, 1000) == static_cast<int64_t>(bytes.size()) ? 0 : 255;
    if (e_.estat_lector_rfid == 2 && xarxa_)
        return xarxa_->escriure(bytes) == static_cast<int64_t>(bytes.size()) ? 0 : 255;
    return 1;
}

uint8_t frmKRD13Mv2::EnviaTrama(uint8_t op, std::string_view dades)
{
    if (dades.size() > static_cast<std::size_t>(max_dades))
        return 2;
    std::string cos(1, static_cast<char>(op));
    cos += static_cast<char>(dades.size());
    cos += dades;
    return EnviaTramaHex(TextoAHex(cos));
}

std::string frmKRD13Mv2::SendTrama_EspResp(const std::string& cos)
{
    if (tancant_ || cos.size() < 2)
        return {};
    esperant_resposta_ = true;
    const std::string r =
        e_.protocol.enviar_esperant_resposta([&] { return EnviaTramaHex(cos); }, HexAByte(cos), ticks_resposta);
    esperant_resposta_ = false;
    return r;
}

bool frmKRD13Mv2::esperar(const std::function<bool()>& fet, int ticks, bool atura)
{
    if (tancant_)
        return fet();
    espera::esperar_despatxant_fins([&] { return tancant_ || fet() || (atura && atura_sequencia == -1); },
                                    ticks < 0 ? -1 : ticks * tic_ms);
    return fet();
}

void frmKRD13Mv2::closeEvent(QCloseEvent* event)
{
    // Every wait ends at once: the sequence's, the answer's, the connection's.
    atura_sequencia = -1;
    tancant_ = true;
    if (esperant_resposta_ && e_.protocol.espera_resposta == -1)
        e_.protocol.espera_resposta = 0;
    cmdClose_Click();
    tips_->IniTip();
    QDialog::closeEvent(event);
    RegistreFinestres::actual().descarregar(this);
}

// ---------------------------------------------------------------- commands

void frmKRD13Mv2::pols(uint8_t sortida) { EnviaTrama(0x06, std::string{static_cast<char>(sortida), static_cast<char>(temps_pols)}); }
void frmKRD13Mv2::cTestLink_Click() { EnviaTrama(0x00, {}); }
void frmKRD13Mv2::cStartUp_Click() { EnviaTrama(0x01, {}); }
void frmKRD13Mv2::cGetFWVersion_Click() { EnviaTrama(0x02, {}); }
void frmKRD13Mv2::cShutDown_Click() { EnviaTrama(0x05, {}); }
void frmKRD13Mv2::cLedGreen_Click() { pols(sortida_verd); }
void frmKRD13Mv2::cLedRed_Click() { pols(sortida_vermell); }
void frmKRD13Mv2::cBeeper_Click() { pols(sortida_brunzidor); }
void frmKRD13Mv2::cWakeUp_Click() { EnviaTrama(0x13, {}); }
Dialegs& frmKRD13Mv2::dialegs()
{
    static DialegsQt qt;
    return e_.dialegs ? *e_.dialegs : qt;
}

void frmKRD13Mv2::cConfig_Click() { e_.obridors.obrir("frmConfig", this, true); }
void frmKRD13Mv2::cmdClear_Click() { listInfo->clear(); }
void frmKRD13Mv2::cmdStop_Click() { atura_sequencia = -1; }
void frmKRD13Mv2::cWriteKey_Click() { EscribeKey(); }

void frmKRD13Mv2::cmdStart_Click()
{
    // One sequence at a time: Start pressed while one runs is ignored.
    if (en_marxa_ || tancant_)
        return;
    en_marxa_ = true;
    cmdStart->setEnabled(false);
    SecuenciaAutomatica();
    en_marxa_ = false;
    if (!tancant_)
        cmdStart->setEnabled(e_.estat_lector_rfid != 0);
}

std::string frmKRD13Mv2::text(const QLineEdit* caixa) const { return cp1252::de_qstring(caixa->text()); }

std::optional<uint8_t> frmKRD13Mv2::caixa_byte(const QLineEdit* caixa, std::string_view pas)
{
    // A box that holds no byte refuses its step: the line says which step and what the box holds.
    const auto valor = byte_de_caixa(text(caixa));
    if (!valor)
        log(std::string(pas) + ": número fuera de 0..255: "_cp + text(caixa));
    return valor;
}

void frmKRD13Mv2::pausa(int ticks) { esperar([] { return false; }, ticks, false); }

uint8_t frmKRD13Mv2::ordre_i_espera(int16_t& rebut, uint8_t op, std::string_view dades, int ticks, bool atura)
{
    rebut = 0;
    EnviaTrama(op, dades);
    esperar([&rebut] { return rebut != 0; }, ticks, atura);
    if (atura && atura_sequencia != 0)
        return 255;
    return rebut != 0 ? 0 : 1;
}

void frmKRD13Mv2::SecuenciaAutomatica()
{
    if (e_.estat_lector_rfid == 0) {
        log(pista_inici);
        return;
    }
    auto& r = e_.protocol.respostes;
    atura_sequencia = 0;
    std::string fallada;
    log("TestNodeLink");
    if (ordre_i_espera(r.rebut_test_link, 0x00, {}, ticks_resposta, false) != 0) {
        fallada = "Error de comunicaciones";
    } else {
        log("StartUp");
        if (ordre_i_espera(r.rebut_startup, 0x01, {}, ticks_resposta, false) != 0) {
            fallada = "Error de inicialización"_cp;
        } else {
            log("ReadCFG[&H07]");
            r.index_cfg_resposta = 0;
            EnviaTrama(0x3A, std::string(1, '\x07'));
            if (!esperar([&r] { return r.index_cfg_resposta == 7; }, ticks_resposta, false))
                fallada = "Error de lectura de la configuración."_cp;
        }
    }
    if (tancant_)
        return;
    if (fallada.empty() && r.valor_cfg_resposta != 0x00 && r.valor_cfg_resposta != 0x20) {
        log("Error de configuración: "_cp);
        log("   El lector debe estar en modo controlado por comandos (P07=0x00 ó 0x20)."_cp);
        log(guions);
        e_.caixes.mostrar("Revise los parámetros y pulse Inicio de nuevo"_cp, Caixes::Botons::ok,
                          Caixes::Icona::cap);
        return;
    }
    if (!fallada.empty()) {
        log(fallada);
        log(guions);
        e_.caixes.mostrar("Se ha producido un error de Inicialización. Para intentar de nuevo pulse Inicio"_cp,
                          Caixes::Botons::ok, Caixes::Icona::cap);
        return;
    }

    for (;;) {
        uint8_t res = EsperaTarjeta();
        if (res == 0) {
            res = SelectTarjeta();
            if (res == 0)
                res = ActivaSalidas();
        }
        const bool incrementa = selIncDec->currentIndex() == 0;
        const std::array<std::pair<QCheckBox*, std::function<uint8_t()>>, 9> passos = {{
            {chkWriteKeyE2P, [this] { return EscribeKey(); }},
            {chkLogin, [this] { return LoginBloque(); }},
            {chkReadBlock, [this] { return LeeBloque(); }},
            {chkWriteBlock, [this] { return EscribeBloque(); }},
            {chkWriteReadBlock, [this] { return EscribeLeeBloque(); }},
            {chkBackup, [this] { return BackupBloque(); }},
            {chkBackupRead, [this] { return BackupLeeBloque(); }},
            {chkIncDec, [this, incrementa] { return incrementa ? IncrementaBloque() : DecrementaBloque(); }},
            {chkRestore, [this] { return RestoreBloque(); }},
        }};
        for (const auto& [casella, pas] : passos)
            if (res == 0 && casella->isChecked())
                res = pas();
        if (res != 255) {
            HaltTarjeta();
            pausa(ticks_pausa);
        }
        if (res == 0) {
            pols(sortida_verd);
        } else if (res == 255) {
            pols(sortida_verd);
            pols(sortida_vermell);
        } else {
            pols(sortida_vermell);
        }
        pausa(ticks_pausa);
        if (res == 255 || tancant_) {
            log(guions);
            return;
        }
    }
}

uint8_t frmKRD13Mv2::EsperaTarjeta()
{
    auto& r = e_.protocol.respostes;
    r.rebut_uid = 0;
    log("--------------------- ESPERANDO TARJETA ---------------------");
    esperar([&r] { return r.rebut_uid != 0; }, -1, true);
    if (atura_sequencia == -1 || tancant_)
        return 255;
    if (r.rebut_atqa == -1)
        log(linia_bytes("ATQA: ", std::string{static_cast<char>(r.atqa[1]), static_cast<char>(r.atqa[2])}));
    int darrer = 0;
    switch (r.tipus_uid) {
    case 1: darrer = 5; break;
    case 2: darrer = 8; break;
    case 3: darrer = 11; break;
    default: break;
    }
    if (darrer == 0) {
        log("Error de GetUID");
    } else {
        std::string uid;
        for (int i = 2; i <= darrer; ++i)
            uid += static_cast<char>(r.uid[static_cast<size_t>(i)]);
        log(linia_bytes("UID: ", uid));
    }
    return 0;
}

uint8_t frmKRD13Mv2::SelectTarjeta()
{
    auto& r = e_.protocol.respostes;
    log("Select");
    const uint8_t res = ordre_i_espera(r.rebut_select, 0x11, {}, ticks_select, true);
    if (res == 1)
        log("Error de Select");
    if (res != 0)
        return res;
    switch (r.estat_select) {
    case 0: log("Error: Targeta compatible amb ISO14443-4, no es MIFARE"); return 1;
    case 1: log("Select OK"); break;
    case 2: log("Select Error: 2"); break;
    case 3: log("Select Error: 3"); break;
    default: break;
    }
    return 0;
}

uint8_t frmKRD13Mv2::ActivaSalidas()
{
    if (chkLedGreen->isChecked())
        pols(sortida_verd);
    if (chkLedRed->isChecked())
        pols(sortida_vermell);
    if (chkBeeper->isChecked())
        pols(sortida_brunzidor);
    return 0;
}

uint8_t frmKRD13Mv2::EscribeKey()
{
    const std::string clau = text(eValKey);
    const auto posicio = caixa_byte(eNumKey, "WriteKeyE2P");
    if (!EsHexValido(clau, 12)) {
        log("La Key0 especificada no es válida."_cp);
        return 2;
    }
    if (!posicio)
        return 2;
    // The key itself never reaches the log.
    log("WriteKeyE2P");
    auto& r = e_.protocol.respostes;
    if (ordre_i_espera(r.rebut_write_key, 0x20, std::string(1, static_cast<char>(*posicio)) + HexATexto(clau),
                       ticks_resposta, false) == 0) {
        chkWriteKeyE2P->setChecked(false);
        return 0;
    }
    log("Error de WriteKeyE2P");
    return 1;
}

uint8_t frmKRD13Mv2::LoginBloque()
{
    const auto bloc = caixa_byte(txtNumBlockLogin, "Login");
    const auto clau = caixa_byte(txtNumKey, "Login");
    if (!bloc || !clau)
        return 2;
    log("Login");
    const std::string d{static_cast<char>(*bloc), static_cast<char>(optKeyA->isChecked() ? 0 : 1),
                        static_cast<char>(*clau)};
    const uint8_t res = ordre_i_espera(e_.protocol.respostes.rebut_login, 0x21, d, ticks_resposta, true);
    if (res == 1)
        log("Error de Login");
    return res;
}

uint8_t frmKRD13Mv2::LeeBloque()
{
    const auto bloc = caixa_byte(txtNumBlockRead, "Read Block");
    if (!bloc)
        return 2;
    log("Read Block");
    auto& r = e_.protocol.respostes;
    const uint8_t res = ordre_i_espera(r.rebut_read, 0x22, std::string(1, static_cast<char>(*bloc)), ticks_resposta,
                                       true);
    if (res == 0) {
        std::string dades;
        for (int i = 1; i <= 16; ++i)
            dades += static_cast<char>(r.dades_bloc[static_cast<size_t>(i)]);
        log(linia_bytes("Datos leídos: "_cp, dades));
    } else if (res == 1) {
        log("Error de Read");
    }
    return res;
}

// The block number and the 16 bytes to write, as the write commands send them; nothing when a box is wrong.
std::optional<std::string> frmKRD13Mv2::bloc_a_escriure()
{
    const std::string dades = text(txtDataWrite);
    if (!EsHexValido(dades, 32)) {
        log("Datos para Write Incorrectos.");
        return std::nullopt;
    }
    const auto bloc = caixa_byte(txtNumBlockWrite, "Write Block");
    if (!bloc)
        return std::nullopt;
    return std::string(1, static_cast<char>(*bloc)) + HexATexto(dades);
}

uint8_t frmKRD13Mv2::EscribeBloque()
{
    const auto ordre = bloc_a_escriure();
    if (!ordre)
        return 2;
    log("Write Block[" + text(txtNumBlockWrite) + ",&H" + text(txtDataWrite) + "]");
    const uint8_t res = ordre_i_espera(e_.protocol.respostes.rebut_write, 0x23, *ordre, ticks_resposta, true);
    if (res == 0)
        log("AnsWrite");
    else if (res == 1)
        log("Error de Write");
    return res;
}

uint8_t frmKRD13Mv2::EscribeLeeBloque()
{
    const auto ordre = bloc_a_escriure();
    if (!ordre)
        return 2;
    log("Write-Read Block[" + text(txtNumBlockWrite) + ", &H" + text(txtDataWrite));
    auto& r = e_.protocol.respostes;
    const uint8_t res = ordre_i_espera(r.rebut_write_read, 0x28, *ordre, ticks_resposta, true);
    if (res == 255)
        return res;
    if (res == 1) {
        log("Timeout de Write-Read");
        return 1;
    }
    switch (r.estat_write_read) {
    case 0: log("AnsWriteRead: OK"); return 0;
    case 1: log("AnsWriteRead: WriteError"); return 1;
    case 2: log("AnsWriteRead: ReadError"); return 1;
    case 3: log("AnsWriteRead: Read-Write MismatchError"); return 1;
    default: return 0;
    }
}

uint8_t frmKRD13Mv2::BackupBloque()
{
    const auto origen = caixa_byte(txtNumBlockBackupOrigen, "BackUp");
    const auto desti = caixa_byte(txtNumBlockBackupDesti, "BackUp");
    if (!origen || !desti)
        return 2;
    log("BackUp[" + text(txtNumBlockBackupOrigen) + "-->" + text(txtNumBlockBackupDesti) + "]");
    const uint8_t res = ordre_i_espera(e_.protocol.respostes.rebut_backup, 0x26,
                                       std::string{static_cast<char>(*origen), static_cast<char>(*desti)},
                                       ticks_resposta, true);
    if (res == 0)
        log("BackUp Ok");
    else if (res == 1)
        log("Error de BackUp");
    return res;
}

uint8_t frmKRD13Mv2::ordre_dos_blocs(const std::string& nom, const QLineEdit* origen, const QLineEdit* desti,
                                     int16_t& rebut, uint8_t op, const std::string& error)
{
    const auto o = caixa_byte(origen, nom);
    const auto d = caixa_byte(desti, nom);
    if (!o || !d)
        return 2;
    log(nom + "[" + text(origen) + "-->" + text(desti) + "]");
    const uint8_t res = ordre_i_espera(rebut, op, std::string{static_cast<char>(*o), static_cast<char>(*d)},
                                       ticks_resposta, true);
    if (res == 255)
        log("Salir");
    else if (res == 1)
        log(error);
    return res;
}

uint8_t frmKRD13Mv2::BackupLeeBloque()
{
    auto& r = e_.protocol.respostes;
    const uint8_t res = ordre_dos_blocs("BackUp-Read", txtNumBlockBackupOrigen, txtNumBlockBackupDesti,
                                        r.rebut_backup_read, 0x29, "Timeout de BackUp-Read");
    if (res != 0)
        return res;
    switch (r.estat_backup_read) {
    case 0: log("AnsBackUpRead: OK"); return 0;
    case 1: log("AnsBackUpRead: WriteError"); return 1;
    case 2: log("AnsBackUpRead: ReadError"); return 1;
    case 3: log("AnsBackUpRead: Read-Write MismatchError"); return 1;
    default: return 0;
    }
}

uint8_t frmKRD13Mv2::pas_valor(bool increment)
{
    const std::string valor = text(txtIncrValue);
    if (!dades_valor(0, valor, 0)) {
        log("Datos para Incremento/Decremento Incorrectos.");
        return 2;
    }
    const char* nom_pas = increment ? "Increment" : "Decrement";
    const auto origen = caixa_byte(txtBlocOri, nom_pas);
    const auto desti = caixa_byte(txtBlocDes, nom_pas);
    if (!origen || !desti)
        return 2;
    const auto dades = dades_valor(*origen, valor, *desti);
    if (!dades)
        return 2;
    log((increment ? "Increment Block[" : "Decrement Block[") + text(txtBlocOri) + (increment ? " + " : " - ") +
        valor + "->" + text(txtBlocDes) + "]");
    auto& r = e_.protocol.respostes;
    int16_t& rebut = increment ? r.rebut_increment : r.rebut_decrement;
    const uint8_t res = ordre_i_espera(rebut, increment ? 0x24 : 0x25, *dades, ticks_resposta, true);
    const char* nom = increment ? "Increment" : "Decrement";
    if (res == 255)
        return res;
    if (res == 1) {
        log(std::string("Error de ") + nom);
        return 1;
    }
    switch (increment ? r.estat_increment : r.estat_decrement) {
    case 0: log(std::string(nom) + " OK"); return 0;
    case 1: log(std::string(nom) + " Error"); return 1;
    case 2: log(std::string("Comando ") + nom + " no admitido"); return 1;
    default: return 0;
    }
}

uint8_t frmKRD13Mv2::IncrementaBloque() { return pas_valor(true); }
uint8_t frmKRD13Mv2::DecrementaBloque() { return pas_valor(false); }

uint8_t frmKRD13Mv2::RestoreBloque()
{
    auto& r = e_.protocol.respostes;
    const uint8_t res =
        ordre_dos_blocs("Restore", txtRestoreOri, txtRestoreDes, r.rebut_restore, 0x2A, "Error de Restore");
    if (res != 0)
        return res;
    switch (r.estat_restore) {
    case 0: log("AnsRestore: OK"); return 0;
    case 1: log("AnsRestore: Error"); return 1;
    case 2: log("AnsRestore: No admite la instrucción"_cp); return 1;
    default: log("AnsRestore: ???"); return 1;
    }
}

uint8_t frmKRD13Mv2::HaltTarjeta()
{
    log("Halt");
    const uint8_t res = ordre_i_espera(e_.protocol.respostes.rebut_halt, 0x12, {}, ticks_resposta, true);
    if (res == 255)
        log("Salir");
    else if (res == 0)
        log("AnsHalt: OK");
    else
        log("Error en Halt");
    return res;
}

// ---------------------------------------------------------------- registration

void registrar_frmKRD13Mv2(ObridorsFinestres& obridors, std::function<EntornLector()> entorn)
{
    registrar_frmConfig(obridors);
    auto unica = std::make_shared<QPointer<frmKRD13Mv2>>();
    obridors.registrar(nom_finestra_lector, [unica, entorn](QWidget* propietari, bool) {
        if (*unica && !(*unica)->isHidden()) {
            (*unica)->raise();
            (*unica)->activateWindow();
            return;
        }
        if (*unica)
            (*unica)->deleteLater();
        rfid::instal_lar_missatges();
        auto* w = new frmKRD13Mv2(entorn(), cp1252::a_qstring(camins::carpeta_programa()), propietari);
        w->setAttribute(Qt::WA_DeleteOnClose);
        *unica = w;
        RegistreFinestres::actual().registrar(w);
        w->show();
        w->raise();
    });
}

void registrar_frmKRD13Mv2(ObridorsFinestres& obridors, Dispositius& dispositius, std::string& codi_targeta,
                           Caixes& caixes, programes::Programes& programes)
{
    registrar_frmKRD13Mv2(obridors, [&obridors, &dispositius, &codi_targeta, &caixes, &programes] {
        int16_t& estat = dispositius.estat().estat_lector_rfid;
        // Without the program's reader service the window still needs a protocol of its own.
        static rfid::ProtocolRfid propi(estat, codi_targeta, ajustos_rfid());
        rfid::ProtocolRfid* p = dispositius.lector_rfid().protocol();
        return EntornLector{estat, codi_targeta, p ? *p : propi, ajustos_rfid(), obridors, caixes, programes};
    });
}
