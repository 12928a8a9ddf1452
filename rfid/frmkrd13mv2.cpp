/*
 * Builds the RFID reader window in code, wires its buttons and registers it with the window
 * opener. A click goes either to the link object, for opening, closing and single commands, or to
 * the sequence object, which reads its options straight from the controls. Results of opening and
 * closing pass through one method that logs them and then sets the buttons from the shared link
 * state, where 0 means closed. The controls must exist before the sequence is made, and the
 * messages must be loaded before captions are applied. Closing first ends running waits and then
 * closes the port.
 */
#include "rfid/frmkrd13mv2.h"

#include "core/ajustos.h"
#include "devices/lector_rfid.h"
#include "devices/serveis_dispositius.h"
#include "platform/caixes.h"
#include "platform/camins.h"
#include "platform/dialegs_qt.h"
#include "platform/encabir_textos.h"
#include "platform/finestres.h"
#include "platform/mesura_pantalla.h"
#include "platform/obridors.h"
#include "platform/programes.h"
#include "rfid/enllac_lector.h"
#include "rfid/frmconfig.h"
#include "rfid/ordres_lector.h"
#include "rfid/sequencia_lector.h"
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
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

using namespace rfid;

namespace {

// Both ends are included in the scan, so ports 1 to 64 are tried in turn.
constexpr int primer_port = 1;
constexpr int darrer_port = 64;
// Capacity handed to the tooltip object before the first caption pass. AplicaTextos creates 51
// tips per run (16 + 1 + 16 + 2 + 14 + 2), so tips added there count against this figure.
constexpr int max_tips = 120;

// Classic twips to pixels at 96 dpi.
int px(int twips) { return twips / 15; }
// There are 1440 twips to an inch, so 96 dpi gives 15 twips per pixel. The four values are divided
// separately: 120, 120, 5055, 1695 becomes 8, 8, 337, 113. A value that is not a multiple of 15
// loses its fraction.
QRect rect_twips(int x, int y, int w, int h) { return {px(x), px(y), px(w), px(h)}; }

// Returns the same pointer with its own type, so a control can be created, named and stored in one
// expression. The names matter at run time: ActualizaBotones decides a button's state from its
// object name.
template <typename T>
T* amb_nom(T* w, const char* nom)
{
    w->setObjectName(QLatin1String(nom));
    return w;
}

} // namespace

// The steps depend on each other: construir creates the controls, the sequence receives pointers
// to them together with the link, and the captions need both the loaded messages and the tooltip
// object.
frmKRD13Mv2::frmKRD13Mv2(EntornLector entorn, const QString& carpeta_missatges, QWidget* propietari)
    : QDialog(propietari), e_(std::move(entorn)), carpeta_missatges_(carpeta_missatges), registre_(this)
{
    setObjectName(QLatin1String(nom_finestra_lector));
    // Loaded from here on: the log lines of the load itself already depend on the window's place.
    RegistreFinestres::actual().registrar(this);
    construir();
    enllac_ = std::make_unique<EnllacLector>(e_);
    // The values are matched by position, so their order has to follow the fields of
    // ControlsSequencia. The pointers are copied here, which is why construir must already have
    // run.
    const ControlsSequencia controls{chkWriteKeyE2P, chkLedGreen, chkLedRed, chkBeeper, chkLogin, chkReadBlock,
                                     chkWriteBlock, chkWriteReadBlock, chkBackup, chkBackupRead, chkIncDec,
                                     chkRestore, optKeyA, selIncDec, eNumKey, eValKey, txtNumKey, txtNumBlockLogin,
                                     txtNumBlockRead, txtNumBlockWrite, txtDataWrite, txtNumBlockBackupOrigen,
                                     txtNumBlockBackupDesti, txtBlocOri, txtBlocDes, txtIncrValue, txtRestoreOri,
                                     txtRestoreDes};
    sequencia_ = std::make_unique<SequenciaLector>(*this, controls, *enllac_);

    // Load: link closed, the answer store's arrays empty.
    auto& r = e_.protocol.respostes;
    r.atqa.fill(0);
    r.uid.fill(0);
    r.dades_bloc.fill(0);
    e_.estat_lector_rfid = 0;
    selIncDec->setCurrentIndex(0);
    e_.protocol.trama.compte_recepcio = 0;
    tips_ = std::make_unique<Tooltip>();
    tips_->IniMaxTip(max_tips);
    // Must come before AplicaTextos, which takes its captions and tips from mis_.
    mis_.CargaMensajes(carpeta_missatges_);
    AplicaTextos();
    // Centred on the screen, as far as the screen lets it be.
    posar_a_la_pantalla(true);
    log(SequenciaLector::pista_inici);
}

// Members are destroyed before the base class deletes the child controls, so the sequence goes
// while the controls it points to still exist. The tips are released explicitly, ahead of the
// other members.
frmKRD13Mv2::~frmKRD13Mv2()
{
    // The balloons go with their controls; the sequence and the links with their owner.
    tips_.reset();
}

// Creates the controls with their starting values but without most of their captions, which
// AplicaTextos supplies. Creation order also sets the tab order unless it is changed elsewhere, so
// moving a block can change how the keyboard walks through the window.
void frmKRD13Mv2::construir()
{
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // The layout is taller than a 1024x768 screen: the controls lie on a surface that scrolls when the screen
    // cannot show it whole, so that every one of them stays within reach.
    auto* vista = amb_nom(new QScrollArea(this), "desplacament");
    vista->setFrameShape(QFrame::NoFrame);
    auto* disposicio = new QVBoxLayout(this);
    disposicio->setContentsMargins(0, 0, 0, 0);
    disposicio->addWidget(vista);
    contingut_ = amb_nom(new QWidget, "contingut");
    // 784 by 808 pixels. posar_a_la_pantalla measures the window against this surface, not against
    // the scroll area.
    contingut_->setFixedSize(px(11760), px(12120));
    // The scroll area takes ownership of the surface. It is not told to resize its widget, so the
    // surface keeps its own size and scrolls when the view is smaller.
    vista->setWidget(contingut_);
    desplacament_ = vista;
    QWidget* const superficie = contingut_;
    auto boto = [this](QWidget* pare, const char* nom) { return amb_nom(new QPushButton(pare), nom); };
    // The default limit of 4 fits values such as &H08. A limit of 0 leaves Qt's own maximum in
    // place, as the port, address and increment boxes need. The limit is set after the initial
    // text, so a longer initial text would be cut.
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
    // The frames start on the scrolling surface; the fifth is moved inside the fourth further
    // down, when the operations are laid out.
    for (int j = 0; j < 5; ++j) {
        cFrame[static_cast<size_t>(j)] = new QGroupBox(superficie);
        cFrame[static_cast<size_t>(j)]->setObjectName(QStringLiteral("cFrame_%1").arg(j));
    }
    // The labels also start on the surface. They get their place only when a row of the operations
    // grid takes them, so a label added here must be put in a row too.
    for (int j = 0; j < 18; ++j) {
        cLabel[static_cast<size_t>(j)] = new QLabel(superficie);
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
    // Fills the grid down the columns, four to each. Index 5, cLedRed, lands in row 5 % 4 = 1 and
    // column 5 / 4 = 1, beside cStartUp.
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
    // Lays one grid row and moves on to the next. A null entry leaves its column empty but still
    // counts: {chkWriteKeyE2P, nullptr, cWriteKey} uses columns 0 and 2. Widgets made elsewhere,
    // such as the labels, are moved into the frame. Rows with a spanning widget bypass this helper
    // and must advance fila themselves.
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
    // The key comes from the settings as cp1252 text. The box holds 12 characters, so a longer
    // setting is cut when it is shown, and the sequence works from what the box holds.
    eValKey->setText(cp1252::a_qstring(e_.ajustos.rfid_clau_targeta));
    eValKey->setAlignment(Qt::AlignCenter);
    // The key is readable only while it is being typed; at other times the box shows mask
    // characters.
    eValKey->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    fila_de({chkWriteKeyE2P, nullptr, cWriteKey});
    fila_de({cLabel[0], eNumKey});
    fila_de({cLabel[1], eValKey});
    chkSelect = casella(f3, "chkSelect", true);
    // Ticked and disabled, like chkHalt below: it shows a step the user cannot switch off. Neither
    // box is among the controls given to the sequence.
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
    // The group spans the three columns, and the post-increment does the row step that fila_de
    // would otherwise do.
    g3->addWidget(f4, fila++, 0, 1, 3);
    chkLogin = casella(f3, "chkLogin", true);
    txtNumBlockLogin = caixa(f3, "txtNumBlockLogin", "&H08");
    txtNumKey = caixa(f3, "txtNumKey", "&H00");
    // Two radio buttons with the same parent exclude each other, so the sequence is given optKeyA
    // alone and its state implies that of optKeyB. Moving one of them to another parent would
    // break this.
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
    // The 32 characters are the hexadecimal form of 16 bytes and fill the box exactly.
    txtDataWrite = caixa(f3, "txtDataWrite", "000102030405060708090A0B0C0D0E0F", 32);
    fila_de({chkWriteBlock, chkWriteReadBlock});
    fila_de({cLabel[4], txtNumBlockWrite});
    // Placed by hand because the data box needs columns 1 and 2; fila_de gives one column per
    // widget.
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
    // fila is now the first unused row. Giving it the stretch sends spare height there, so the
    // real rows stay packed at the top.
    g3->setRowStretch(fila, 1);

    // The log.
    listInfo = amb_nom(new QListWidget(superficie), nom_llista_info);
    listInfo->setGeometry(rect_twips(120, 4920, 6375, 6690));
    QPalette pal = listInfo->palette();
    pal.setColor(QPalette::Base, QColor(255, 255, 192));
    listInfo->setPalette(pal);

    // The vendor's panel and the language labels.
    auto* Picture3 = amb_nom(new QWidget(superficie), "Picture3");
    Picture3->setGeometry(rect_twips(5280, 240, 6375, 1575));
    // A plain QWidget does not paint its palette's background unless this is set; without it the
    // white colour below would not show.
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
    // A QLabel has no clicked signal, so presses on this label and on the language labels reach
    // their handlers through eventFilter.
    cKimaldi->installEventFilter(this);
    p3->addWidget(model);
    p3->addWidget(cKimaldi);
    for (int k = 0; k < 5; ++k) {
        auto* l = new QLabel(QStringLiteral("--------"), superficie);
        l->setObjectName(QStringLiteral("cIdioma_%1").arg(k));
        // The labels start 64 pixels apart: k = 0 is at 6840 / 15 = 456 and k = 2 at 8760 / 15 =
        // 584.
        l->setGeometry(px(6840 + 960 * k), 0, px(975), px(225));
        QFont fi = l->font();
        fi.setBold(true);
        l->setFont(fi);
        l->setStyleSheet(QStringLiteral("color: blue"));
        l->installEventFilter(this);
        cIdioma[static_cast<size_t>(k)] = l;
    }
    Label50 = amb_nom(new QLabel(QStringLiteral("KRD13Mv2 - Quibolet"), superficie), "Label50");
    Label50->setGeometry(px(7080), px(11640), px(4560), px(255));

    // Captions through the window's registry.
    for (int j = 0; j < 5; ++j)
        registre_.afegir("cFrame", j, cFrame[static_cast<size_t>(j)]);
    for (int j = 0; j < 18; ++j)
        registre_.afegir("cLabel", j, cLabel[static_cast<size_t>(j)]);
    for (int k = 0; k < 5; ++k)
        registre_.afegir("cIdioma", k, cIdioma[static_cast<size_t>(k)]);

    // The window is the context object of these connections, so they end with it. The lambdas drop
    // the checked flag that clicked carries, which the handlers do not take.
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
    // This method runs again at each language change and creates the full set of tips each time,
    // so the tooltip object is reset before new ones are made.
    tips_->IniTip();
    // Languages count from 1 in the messages and from 0 in the array. The label shows message 1 of
    // its language, and cIdioma_Click ignores a label whose text came out empty.
    for (int k = 0; k < 5; ++k)
        cIdioma[static_cast<size_t>(k)]->setText(cp1252::a_qstring(mis_.text(k + 1, 1)));
    auto m = [this](int n) { return cp1252::a_qstring(mis_.GetMis(n)); };
    setWindowTitle(m(2));
    // Messages 5 to 22, in label order; the frames below take 30 to 34. The index alone ties a
    // label to its message.
    for (int j = 0; j < 18; ++j)
        cLabel[static_cast<size_t>(j)]->setText(m(j + 5));
    for (int j = 0; j < 5; ++j)
        cFrame[static_cast<size_t>(j)]->setTitle(m(j + 30));
    // The order of this array is the numbering of the messages. chkLogin is at index 5, so its
    // caption is message 45 and its tip, set further down, is message 140. Inserting a box in the
    // middle would shift those after it.
    const std::array<QCheckBox*, 14> caselles = {chkWriteKeyE2P, chkSelect,      chkLedGreen,   chkLedRed, chkBeeper,
                                                 chkLogin,       chkReadBlock,   chkWriteBlock, chkWriteReadBlock,
                                                 chkBackup,      chkBackupRead,  chkIncDec,     chkRestore, chkHalt};
    for (int j = 0; j < 14; ++j)
        caselles[static_cast<size_t>(j)]->setText(m(40 + j));
    optKeyA->setText(m(55));
    optKeyB->setText(m(56));
    // Message files written before the operation's words existed lack them: the box keeps the Spanish ones.
    for (int j = 0; j < 2; ++j)
        if (const QString t = m(132 + j); !t.isEmpty())
            selIncDec->setItemText(j, t);
    // Captions run from message 60 to 76 in this order, and the tips of the first 16 buttons from
    // 85 to 100. cWriteKey stays last because its tip lies outside that run.
    const std::array<QPushButton*, 17> botons = {cmdOpenCom, cmdOpenTCP, cmdClose,  cmdScanCom, cTestLink, cStartUp,
                                                 cGetFWVersion, cShutDown, cLedGreen, cLedRed, cBeeper, cConfig,
                                                 cmdStart,   cmdStop,    cWakeUp,   cmdClear,   cWriteKey};
    for (int j = 0; j < 17; ++j)
        botons[static_cast<size_t>(j)]->setText(m(60 + j));

    auto tip = [this](QWidget* w, int n) { tips_->CreateTip(w, cp1252::a_qstring(mis_.GetMis(n)), QString()); };
    for (int j = 0; j < 16; ++j)
        tip(botons[static_cast<size_t>(j)], 85 + j);
    // Message 76 is also this button's caption (60 + 16), so the tip repeats the caption.
    tip(cWriteKey, 76);
    // Tips 110 to 125 in array order, which is not screen order: txtNumKey comes at the end and
    // takes 125.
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
    // The window is fitted again once the captions are in, but keeps its position, so a language
    // change does not send it back to the centre.
    posar_a_la_pantalla(false);
}

// Sizes the window to the surface or to what the screen's available area can hold, then places it
// so that its frame fits too. With centrar false it starts from the current position and moves
// only as far as the area requires.
void frmKRD13Mv2::posar_a_la_pantalla(bool centrar)
{
    // With no screen at all, the surface's own size stands in for the available area.
    const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect r = pantalla ? pantalla->availableGeometry() : QRect(0, 0, contingut_->width(), contingut_->height());
    // The window manager's frame is known once the window is shown; before that, room for a title bar and borders.
    QMargins vores = windowHandle() && isVisible() ? windowHandle()->frameMargins() : QMargins();
    // Null margins mean the window is not shown yet or its frame is still unknown. The title bar
    // is then estimated from the font height.
    if (vores.isNull())
        vores = QMargins(4, 2 * fontMetrics().height() + 4, 4, 4);
    const QSize vora(vores.left() + vores.right(), vores.top() + vores.bottom());
    // Keeps at least one pixel each way when the margins are larger than the available area.
    const QSize maxim = (r.size() - vora).expandedTo(QSize(1, 1));
    // The whole surface when the screen has room for it; otherwise what fits, with a scroll bar for the rest.
    QSize mida = contingut_->size().boundedTo(maxim);
    // A scroll bar takes room from the view, so cutting one dimension calls for more of the other.
    // If the height limit is 734 for a surface of 784 by 808 and the bar is 16 wide, the width
    // becomes 800, if the screen allows, and no horizontal bar is needed. The height is tested
    // first because it can widen the window.
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, desplacament_);
    if (mida.height() < contingut_->height())
        mida.setWidth(std::min(maxim.width(), mida.width() + barra));
    if (mida.width() < contingut_->width())
        mida.setHeight(std::min(maxim.height(), mida.height() + barra));
    // A fixed size means the user cannot resize the window; its size changes only when this method
    // runs again.
    setFixedSize(mida);
    const QSize fora = mida + vora;
    QPoint lloc = centrar ? QPoint(r.x() + (r.width() - fora.width()) / 2, r.y() + (r.height() - fora.height()) / 2)
                          : pos();
    // pos() and move() refer to the corner of the outer frame, while the area check is given the
    // inner rectangle with its margins. The offset is therefore added before the check and taken
    // off after it. With a left margin of 4, a frame at x = 108 is checked as 112 and, if it fits,
    // moved to 108.
    const QPoint dalt_esquerra(vores.left(), vores.top());
    move(dins_area_disponible(QRect(lloc + dalt_esquerra, mida), vores, r).topLeft() - dalt_esquerra);
}

// Accepts k from 0 to 4 and stores language k + 1. Only captions and tips are redone; what the
// user has typed, ticked or selected stays.
void frmKRD13Mv2::cIdioma_Click(int k)
{
    if (k < 0 || k > 4 || cIdioma[static_cast<size_t>(k)]->text().isEmpty())
        return;
    mis_.idioma_finestra = static_cast<int16_t>(k + 1);
    AplicaTextos();
}

// Handles presses on the labels, with whichever mouse button, and then hands the event to the base
// class, so the label still receives it unless the base filter stops it.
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

// The link call is made while the arguments are evaluated, so the state is already the new one
// when the buttons are updated here. An opening or closing that skipped this method would leave
// the buttons showing the old state.
void frmKRD13Mv2::MuestraResultado(const std::string& etiqueta, uint8_t resultat)
{
    log(linia_resultat(etiqueta, resultat));
    ActualizaBotones();
}

// Searches nested frames as well. A button whose name yields no value keeps its current state, so
// a new button that depends on the link needs an entry in boto_actiu under its exact object name.
void frmKRD13Mv2::ActualizaBotones()
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (const auto actiu = boto_actiu(b->objectName().toStdString(), e_.estat_lector_rfid))
            b->setEnabled(*actiu);
    }
}

std::string frmKRD13Mv2::ajustos_linia() const { return ajustos_port(cp1252::de_qstring(cCombo1->currentText())); }

void frmKRD13Mv2::cmdOpenCom_Click()
{
    MuestraResultado("OpenPortCOM:",
                     enllac_->obrir_com(port_de_caixa(cp1252::de_qstring(cEditCfg1->text())), ajustos_linia()));
}

void frmKRD13Mv2::cmdOpenTCP_Click() { MuestraResultado("OpenPortTCP", enllac_->obrir_tcp(cEditCfg3->text())); }

void frmKRD13Mv2::cmdClose_Click() { MuestraResultado("ClosePort:", enllac_->tancar()); }

// Runs only with the link closed, since it opens and closes ports itself. A port counts as
// available when it opens with result 0. If 3 and 7 open, the list reads "3 7 "; ports that fail
// add nothing to it.
void frmKRD13Mv2::cmdScanCom_Click()
{
    if (e_.estat_lector_rfid != 0)
        return;
    std::string trobats;
    MuestraResultado("ClosePort:", enllac_->tancar());
    // Read once, so the whole scan uses the same line settings even if the combo changes
    // meanwhile.
    const std::string ajustos = ajustos_linia();
    // Testing tancant() before each port lets a closing window end the scan without trying the
    // rest.
    for (int port = primer_port; port <= darrer_port && !enllac_->tancant(); ++port) {
        if (enllac_->obrir_com(static_cast<int16_t>(port), ajustos) == 0) {
            trobats += std::to_string(port) + " ";
            // The port is closed before the next attempt, because one link object serves the whole
            // scan.
            MuestraResultado("ClosePort:", enllac_->tancar());
        }
    }
    // The message appears even when no port opened; the list is then empty.
    e_.caixes.mostrar("Puertos disponibles: " + trobats, Caixes::Botons::ok, Caixes::Icona::informacio,
                      "Puertos COM o Virtual COM Disponibles");
}

void frmKRD13Mv2::cKimaldi_Click() { e_.programes.obrir_document(QLatin1String(adreca_venedor)); }

// The order matters: the sequence is stopped before the link it uses, and the port is closed while
// the log list still exists to take the result. With delete-on-close set, the deletion comes after
// this handler returns, so the last line can still use the window.
void frmKRD13Mv2::closeEvent(QCloseEvent* event)
{
    // Every wait ends at once: the sequence's, the answer's, the connection's.
    sequencia_->aturar();
    enllac_->tancar_tot();
    MuestraResultado("ClosePort:", enllac_->tancar());
    tips_->IniTip();
    QDialog::closeEvent(event);
    RegistreFinestres::actual().descarregar(this);
}

// ---------------------------------------------------------------- commands

void frmKRD13Mv2::cTestLink_Click() { enllac_->EnviaTrama(0x00, {}); }
// Like its neighbours, this handler sends an opcode with no data bytes. It does not go through
// MuestraResultado, so it neither logs a result itself nor updates the buttons.
void frmKRD13Mv2::cStartUp_Click() { enllac_->EnviaTrama(0x01, {}); }
void frmKRD13Mv2::cGetFWVersion_Click() { enllac_->EnviaTrama(0x02, {}); }
void frmKRD13Mv2::cShutDown_Click() { enllac_->EnviaTrama(0x05, {}); }
void frmKRD13Mv2::cLedGreen_Click() { enllac_->pols(EnllacLector::sortida_verd); }
void frmKRD13Mv2::cLedRed_Click() { enllac_->pols(EnllacLector::sortida_vermell); }
void frmKRD13Mv2::cBeeper_Click() { enllac_->pols(EnllacLector::sortida_brunzidor); }
void frmKRD13Mv2::cWakeUp_Click() { enllac_->EnviaTrama(0x13, {}); }

// Uses the dialogs supplied in the environment if there are any. Otherwise the windows share one
// Qt object, made on the first call and kept until the program ends, so the returned reference
// outlives the window in that case.
Dialegs& frmKRD13Mv2::dialegs()
{
    static DialegsQt qt;
    return e_.dialegs ? *e_.dialegs : qt;
}

// The name must match the one registrar_frmConfig registers. This window is passed as owner, and
// the last argument asks for a modal window.
void frmKRD13Mv2::cConfig_Click() { e_.obridors.obrir("frmConfig", this, true); }
void frmKRD13Mv2::cmdClear_Click() { listInfo->clear(); }
void frmKRD13Mv2::cmdStop_Click() { sequencia_->aturar(); }
void frmKRD13Mv2::cWriteKey_Click() { sequencia_->EscribeKey(); }

bool frmKRD13Mv2::sequencia_en_marxa() const { return sequencia_->en_marxa(); }

// executar returns when the run is over, while clicks are still handled meanwhile; that is how
// Stop and a second Start can arrive during a run.
void frmKRD13Mv2::cmdStart_Click()
{
    // One sequence at a time: Start pressed while one runs is ignored.
    if (sequencia_->en_marxa() || enllac_->tancant())
        return;
    cmdStart->setEnabled(false);
    sequencia_->executar();
    // The state is read again because the link may have been closed during the run; Start then
    // stays disabled. A closing window's button is left alone.
    if (!enllac_->tancant())
        cmdStart->setEnabled(e_.estat_lector_rfid != 0);
}

// ---------------------------------------------------------------- registration

void registrar_frmKRD13Mv2(ObridorsFinestres& obridors, std::function<EntornLector()> entorn)
{
    // The configuration window is registered here as well, because cConfig_Click opens it by name
    // through the same opener.
    registrar_frmConfig(obridors);
    // Copies of the opener function share this one pointer, and QPointer turns null by itself when
    // the window is destroyed. Together they keep a single window without a dangling pointer.
    auto unica = std::make_shared<QPointer<frmKRD13Mv2>>();
    obridors.registrar(nom_finestra_lector, [unica, entorn](QWidget* propietari, bool) {
        // A visible window is brought to the front and nothing new is built; the owner passed in
        // this call is then ignored.
        if (*unica && !(*unica)->isHidden()) {
            (*unica)->raise();
            (*unica)->activateWindow();
            return;
        }
        // A window that exists but is hidden is not reused: it is queued for deletion and a fresh
        // one takes its place.
        if (*unica)
            (*unica)->deleteLater();
        // Comes before the constructor, which loads its messages from the program folder.
        rfid::instal_lar_missatges();
        // entorn() is called for each new window, so the settings and the protocol are looked up
        // at opening time, not at registration.
        auto* w = new frmKRD13Mv2(entorn(), cp1252::a_qstring(camins::carpeta_programa()), propietari);
        w->setAttribute(Qt::WA_DeleteOnClose);
        *unica = w;
        RegistreFinestres::actual().registrar(w);
        w->show();
        w->raise();
    });
}

// The opener keeps references to the arguments, so these objects must outlive the registration,
// not just this call.
void registrar_frmKRD13Mv2(ObridorsFinestres& obridors, ServeisDispositius& dispositius, std::string& codi_targeta,
                           Caixes& caixes, programes::Programes& programes)
{
    registrar_frmKRD13Mv2(obridors, [&obridors, &dispositius, &codi_targeta, &caixes, &programes] {
        int16_t& estat = dispositius.estat().estat_lector_rfid;
        // Without the program's reader service the window still needs a protocol of its own.
        static rfid::ProtocolRfid propi(estat, codi_targeta, ajustos_rfid());
        // Asked at each opening, so a reader service that has gained a protocol since the last one
        // is used from then on. The fallback is built once, on the first opening, and keeps the
        // settings read at that moment.
        rfid::ProtocolRfid* p = dispositius.lector_rfid().protocol();
        return EntornLector{estat, codi_targeta, p ? *p : propi, ajustos_rfid(), obridors, caixes, programes};
    });
}
