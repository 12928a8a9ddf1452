/*
 * Runs the dialog that reads and writes the reader's configuration bytes, drives its outputs and
 * relays, and programs its custom module from an S19 file. Clicks become frames sent through the
 * reader window's EnllacLector: the configuration read sends with EnviaTrama and watches the
 * protocol's respostes, while the FLASH-2 steps use SendTrama_EspResp and judge the answer it
 * returns. Waits dispatch events, so a close can arrive in the middle of one; closeEvent sets
 * tancant_, which the longer operations test to stop. Form_Load must follow construction, as it
 * sets the captions and does the first read.
 */
#include "rfid/frmconfig.h"

#include "core/ajustos.h"
#include "devices/lector_rfid.h"
#include "platform/caixes.h"
#include "platform/dialegs.h"
#include "platform/espera.h"
#include "platform/finestres.h"
#include "platform/mesura_pantalla.h"
#include "platform/obridors.h"
#include "rfid/enllac_lector.h"
#include "rfid/entorn_lector.h"
#include "rfid/ordres_lector.h"
#include "rfid/tooltip.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QCloseEvent>
#include <algorithm>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace rfid;

namespace {

// 10 ticks of 100 ms: a configuration byte gets up to 1 s to answer.
constexpr int ticks_byte = 10;
// 200 ms between setting the security level and reading the configuration back.
constexpr int ticks_seguretat = 2;
constexpr int max_tips = 100;
constexpr uint8_t op_arrencada = 0x01;
// The data byte sent with op_arrencada: B1 before the module is erased, B0 once everything has
// been written and verified.
constexpr char programacio = '\xB1', funcionament = '\xB0';
constexpr int missatge_titol_s19 = 203;

const char* const error_lectura_cfg = "Error en la lectura de la configuración";

template <typename T>
T* amb_nom(T* w, const QString& nom)
{
    w->setObjectName(nom);
    return w;
}

// Built from a list of two chars, so the length is 2 even when a byte is 0, as it is when an
// output is switched off.
std::string dos_bytes(uint8_t a, uint8_t b) { return std::string{static_cast<char>(a), static_cast<char>(b)}; }

} // namespace

frmConfig::frmConfig(LectorObert& lector)
    : QDialog(lector.finestra_lector()), lector_(lector), caixes_(lector.entorn().caixes)
{
    setObjectName(QStringLiteral("frmConfig"));
    construir();
    // The key from the settings only prefills the box, which is masked; the user can change it
    // before sending.
    eSecPass->setText(cp1252::a_qstring(lector.entorn().ajustos.rfid_clau_seguretat));
    tips_ = std::make_unique<Tooltip>();
    tips_->IniMaxTip(max_tips);
}

// The tips go here, while the widgets they were made for still exist: the dialog's children are
// deleted later, by the base destructor.
frmConfig::~frmConfig() { tips_.reset(); }

// Creates the widgets and connects them, nearly all without captions: those come from
// AplicaTextos, which uses the pointers set here. In the arrays the object name carries the index,
// such as eParCfg_4.
void frmConfig::construir()
{
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    auto boto = [](QWidget* pare, const char* nom) { return amb_nom(new QPushButton(pare), QLatin1String(nom)); };
    auto caixa = [](QWidget* pare, const char* nom, const QString& text) {
        auto* c = amb_nom(new QLineEdit(text, pare), QLatin1String(nom));
        c->setMaximumWidth(60);
        return c;
    };
    for (std::size_t j = 0; j < cFrame.size(); ++j)
        cFrame[j] = amb_nom(new QGroupBox(this), QStringLiteral("cFrame_%1").arg(j));
    for (std::size_t j = 0; j < cLabel.size(); ++j)
        cLabel[j] = amb_nom(new QLabel(this), QStringLiteral("cLabel_%1").arg(j));

    setMinimumWidth(560);
    auto* arrel = new QVBoxLayout(this);
    SSTab1 = amb_nom(new QTabWidget(this), QStringLiteral("SSTab1"));
    arrel->addWidget(SSTab1);

    // Tab 0: the configuration bytes, the security level and the three buttons.
    auto* tab0 = new QWidget;
    auto* v0 = new QVBoxLayout(tab0);
    auto* g0 = new QGridLayout(cFrame[0]);
    g0->setVerticalSpacing(1);
    for (int k = 0; k < n_bytes_cfg; ++k) {
        const auto i = static_cast<std::size_t>(k);
        lParCfg[i] = amb_nom(new QLabel(cFrame[0]), QStringLiteral("lParCfg_%1").arg(k));
        eParCfg[i] = amb_nom(new QLineEdit(cFrame[0]), QStringLiteral("eParCfg_%1").arg(k));
        eParCfg[i]->setFixedWidth(62);
        cmdEnviaCfg[i] = amb_nom(new QPushButton(cFrame[0]), QStringLiteral("cmdEnviaCfg_%1").arg(k));
        cmdEnviaCfg[i]->setMaximumWidth(30);
        // Fifteen bytes to a column, each taking three cells (label, box, button): k = 17 gives
        // row 2 and grid columns 3, 4 and 5.
        const int fila = k % 15, col = (k / 15) * 3;
        g0->addWidget(lParCfg[i], fila, col);
        g0->addWidget(eParCfg[i], fila, col + 1);
        g0->addWidget(cmdEnviaCfg[i], fila, col + 2);
        connect(cmdEnviaCfg[i], &QPushButton::clicked, this, [this, k] { cmdEnviaCfg_Click(k); });
    }
    // Indices here count from 0, while the frames count bytes from 1: 2 stands for configuration
    // byte 3.
    for (int k : {2, 3, 14, 22, 23, 24, 25, 26, 27, 28, 29}) // reserved bytes
        lParCfg[static_cast<std::size_t>(k)]->setEnabled(false);
    // The security level and key are set by the security command alone; the key is a secret.
    cmdEnviaCfg[15]->setEnabled(false);
    cmdEnviaCfg[16]->setEnabled(false);
    eParCfg[16]->setEchoMode(QLineEdit::Password);
    v0->addWidget(cFrame[0]);

    auto* fila0 = new QHBoxLayout;
    auto* g1 = new QGridLayout(cFrame[1]);
    eSecLevel = caixa(cFrame[1], "eSecLevel", QStringLiteral("0"));
    eSecPass = caixa(cFrame[1], "eSecPass", QString());
    eSecPass->setEchoMode(QLineEdit::Password);
    cSetSecurityLevel = boto(cFrame[1], "cSetSecurityLevel");
    cLabel[0]->setParent(cFrame[1]);
    cLabel[1]->setParent(cFrame[1]);
    g1->addWidget(cLabel[0], 0, 0);
    g1->addWidget(eSecLevel, 0, 1);
    g1->addWidget(cLabel[1], 1, 0);
    g1->addWidget(eSecPass, 1, 1);
    g1->addWidget(cSetSecurityLevel, 0, 2, 2, 1);
    fila0->addWidget(cFrame[1]);
    auto* botons0 = new QVBoxLayout;
    cmdCFG_ReadAll = boto(tab0, "cmdCFG_ReadAll");
    cmdCFG_Factory = boto(tab0, "cmdCFG_Factory");
    cmdCFG_Apply = boto(tab0, "cmdCFG_Apply");
    for (QPushButton* b : {cmdCFG_ReadAll, cmdCFG_Factory, cmdCFG_Apply})
        botons0->addWidget(b);
    fila0->addLayout(botons0);
    v0->addLayout(fila0);
    SSTab1->addTab(tab0, QString());

    // Tab 1: outputs and relays.
    auto* tab1 = new QWidget;
    auto* v1 = new QVBoxLayout(tab1);
    // Fills one frame with a number box, a time box and three buttons. The boxes come by reference
    // and the buttons as pointers to pointers because the lambda sets the members themselves, and
    // the connects below need them set.
    auto grup = [&](QGroupBox* f, QLabel* l_num, QLineEdit*& num, const char* nom_num, QLabel* l_temps,
                    QLineEdit*& temps, const char* nom_temps, std::array<QPushButton**, 3> botons,
                    std::array<const char*, 3> noms) {
        auto* g = new QGridLayout(f);
        num = caixa(f, nom_num, QStringLiteral("0"));
        // Hexadecimal in VB notation, 16 in decimal; the configuration boxes show their values in
        // the same form.
        temps = caixa(f, nom_temps, QStringLiteral("&H10"));
        l_num->setParent(f);
        l_temps->setParent(f);
        g->addWidget(l_num, 0, 0);
        g->addWidget(num, 0, 1);
        g->addWidget(l_temps, 1, 0);
        g->addWidget(temps, 1, 1);
        for (std::size_t i = 0; i < 3; ++i) {
            *botons[i] = boto(f, noms[i]);
            g->addWidget(*botons[i], static_cast<int>(i), 2);
        }
        v1->addWidget(f);
    };
    grup(cFrame[2], cLabel[2], txtOutNum, "txtOutNum", cLabel[3], txtOutTime, "txtOutTime",
         {&cmdActivateDigOut, &cmdSwitchDigOutOn, &cmdSwitchDigOutOff},
         {"cmdActivateDigOut", "cmdSwitchDigOutOn", "cmdSwitchDigOutOff"});
    grup(cFrame[3], cLabel[4], txtRelNum, "txtRelNum", cLabel[5], txtRelTime, "txtRelTime",
         {&cmdActivateRelay, &cmdSwitchRelayOn, &cmdSwitchRelayOff},
         {"cmdActivateRelay", "cmdSwitchRelayOn", "cmdSwitchRelayOff"});
    v1->addStretch(1);
    SSTab1->addTab(tab1, QString());

    // Tab 2: the custom module.
    auto* tab2 = new QWidget;
    auto* v2 = new QVBoxLayout(tab2);
    auto* g4 = new QGridLayout(cFrame[4]);
    cProgramar = boto(cFrame[4], "cProgramar");
    cLeer = boto(cFrame[4], "cLeer");
    Command1 = boto(cFrame[4], "Command1");
    Command1->setText(QStringLiteral("Borrar"));
    Command1->setVisible(false);
    txtStatus1 = caixa(cFrame[4], "txtStatus1", QString());
    txtStatus2 = caixa(cFrame[4], "txtStatus2", QString());
    for (QLineEdit* c : {txtStatus1, txtStatus2}) {
        // Lifts the 60-pixel limit that caixa sets, as the status lines fill the column that
        // stretches.
        c->setMaximumWidth(QWIDGETSIZE_MAX);
        c->setReadOnly(true);
    }
    txtInfoRef = amb_nom(new QLabel(cFrame[4]), QStringLiteral("txtInfoRef"));
    for (int j : {6, 7, 8})
        cLabel[static_cast<std::size_t>(j)]->setParent(cFrame[4]);
    g4->addWidget(cProgramar, 0, 0, 1, 2);
    g4->addWidget(cLeer, 1, 0, 1, 2);
    g4->addWidget(cLabel[6], 2, 0);
    g4->addWidget(txtStatus1, 2, 1);
    g4->addWidget(cLabel[7], 3, 0);
    g4->addWidget(txtStatus2, 3, 1);
    g4->addWidget(cLabel[8], 4, 0);
    g4->addWidget(txtInfoRef, 4, 1);
    g4->setColumnStretch(1, 1);
    v2->addWidget(cFrame[4]);
    v2->addStretch(1);
    SSTab1->addTab(tab2, QString());

    connect(cmdCFG_ReadAll, &QPushButton::clicked, this, [this] { cmdCFG_ReadAll_Click(); });
    connect(cmdCFG_Factory, &QPushButton::clicked, this, [this] { cmdCFG_Factory_Click(); });
    connect(cmdCFG_Apply, &QPushButton::clicked, this, [this] { cmdCFG_Apply_Click(); });
    connect(cSetSecurityLevel, &QPushButton::clicked, this, [this] { cSetSecurityLevel_Click(); });
    connect(cmdActivateDigOut, &QPushButton::clicked, this, [this] { cmdActivateDigOut_Click(); });
    connect(cmdSwitchDigOutOn, &QPushButton::clicked, this, [this] { cmdSwitchDigOutOn_Click(); });
    connect(cmdSwitchDigOutOff, &QPushButton::clicked, this, [this] { cmdSwitchDigOutOff_Click(); });
    connect(cmdActivateRelay, &QPushButton::clicked, this, [this] { cmdActivateRelay_Click(); });
    connect(cmdSwitchRelayOn, &QPushButton::clicked, this, [this] { cmdSwitchRelayOn_Click(); });
    connect(cmdSwitchRelayOff, &QPushButton::clicked, this, [this] { cmdSwitchRelayOff_Click(); });
    connect(cProgramar, &QPushButton::clicked, this, [this] { cProgramar_Click(); });
    connect(cLeer, &QPushButton::clicked, this, [this] { cLeer_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmConfig::Form_Load()
{
    // Centres the window in the usable area: with 1920 pixels and a width of 600, the left edge
    // lands 660 from where that area starts. With no screen the position is left alone.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        adjustSize();
        const QRect r = pantalla->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    AplicaTextos();
    // The captions may have widened it past the screen's edge.
    mantenir_a_la_pantalla(*this);
    espera::despatxar();
    // Form_Load is called before exec(), so this read has finished or given up when the modal loop
    // starts.
    cmdCFG_ReadAll_Click();
    MostrarReferencia({});
}

// Captions and tips come from blocks of consecutive message numbers, so the order of the arrays
// below is tied to the numbering in the message files.
void frmConfig::AplicaTextos()
{
    auto m = [this](int n) { return cp1252::a_qstring(lector_.GetMis(n)); };
    tips_->IniTip();
    auto tip = [this](QWidget* w, int n) { tips_->CreateTip(w, cp1252::a_qstring(lector_.GetMis(n)), QString()); };
    setWindowTitle(m(155));
    for (std::size_t j = 0; j < cLabel.size(); ++j)
        cLabel[j]->setText(m(160 + static_cast<int>(j)));
    for (std::size_t j = 0; j < cFrame.size(); ++j)
        cFrame[j]->setTitle(m(175 + static_cast<int>(j)));
    for (int j = 0; j < 3; ++j)
        SSTab1->setTabText(j, m(185 + j));
    // A button's place fixes its messages: cmdActivateRelay, at index 7, gets caption 197 and tip
    // 217. Reordering the list shifts the texts, and a thirteenth entry would take caption 202,
    // the one of the send buttons.
    const std::array<QPushButton*, 12> botons = {cmdCFG_ReadAll,    cmdCFG_Factory,    cmdCFG_Apply,
                                                 cSetSecurityLevel, cmdActivateDigOut, cmdSwitchDigOutOn,
                                                 cmdSwitchDigOutOff, cmdActivateRelay, cmdSwitchRelayOn,
                                                 cmdSwitchRelayOff, cProgramar,        cLeer};
    for (std::size_t j = 0; j < botons.size(); ++j) {
        botons[j]->setText(m(190 + static_cast<int>(j)));
        tip(botons[j], 210 + static_cast<int>(j));
    }
    for (QPushButton* b : cmdEnviaCfg) {
        b->setText(m(202));
        tip(b, 222);
    }
    // The order counts here too: txtOutNum, at index 2, gets tip 232.
    const std::array<QWidget*, 8> caixes = {eSecLevel, eSecPass, txtOutNum, txtOutTime,
                                            txtRelNum, txtRelTime, txtStatus1, txtStatus2};
    for (std::size_t j = 0; j < caixes.size(); ++j)
        tip(caixes[j], 230 + static_cast<int>(j));
    // Labels and tips stand in blocks 35 apart: k = 0 takes message 240 for its label and 275 for
    // its tip.
    for (int k = 0; k < n_bytes_cfg; ++k) {
        lParCfg[static_cast<std::size_t>(k)]->setText(m(240 + k));
        tip(eParCfg[static_cast<std::size_t>(k)], 275 + k);
    }
}

void frmConfig::log(const std::string& linia) { MuestraInfo(linia); }

uint8_t frmConfig::EnviaTrama(uint8_t op, std::string_view dades) { return lector_.enllac().EnviaTrama(op, dades); }

// Tests this window's own tancant_, which EnllacLector::esperar does not know, so closing the
// dialog ends the wait while the reader window stays open. fet is called repeatedly and once more
// at the end, so it must only look and change nothing.
bool frmConfig::esperar(const std::function<bool()>& fet, int ticks)
{
    if (tancant_)
        return fet();
    espera::esperar_despatxant_fins([&] { return tancant_ || fet(); }, ticks * EnllacLector::tic_ms);
    return fet();
}

// Closing does not delete the window: registrar_frmConfig does so after exec() returns, so code
// still inside a wait can read tancant_ on its way out.
void frmConfig::closeEvent(QCloseEvent* event)
{
    // A read or a pause under way ends at once.
    tancant_ = true;
    tips_->IniTip();
    QDialog::closeEvent(event);
}

// ---------------------------------------------------------------- configuration

void frmConfig::error_lectura()
{
    caixes_.mostrar(cp1252::de_utf8(error_lectura_cfg), Caixes::Botons::ok, Caixes::Icona::cap);
}

// Asks for the bytes one at a time, from 1 to n_bytes_cfg, with op 0x3A and the index as data. The
// protocol leaves the answer in respostes while esperar dispatches. A refused send, a timeout or
// an answer for another byte stops the read, and the boxes not yet reached stay empty.
void frmConfig::cmdCFG_ReadAll_Click()
{
    for (QLineEdit* c : eParCfg)
        c->clear();
    auto& r = lector_.protocol().respostes;
    for (int i = 1; i <= n_bytes_cfg && !tancant_; ++i) {
        // 0 marks that no answer has come. It is reset before the send: the index left by the
        // previous byte would end the wait at once and be taken for a wrong answer.
        r.index_cfg_resposta = 0;
        const uint8_t res = EnviaTrama(0x3A, std::string(1, static_cast<char>(i)));
        log("ReadCFG[" + vb::str(i) + "]: " + std::to_string(res));
        if (res != 0) {
            error_lectura();
            return;
        }
        esperar([&r] { return r.index_cfg_resposta != 0; }, ticks_byte);
        QLineEdit* caixa = eParCfg[static_cast<std::size_t>(i - 1)];
        // An answer for byte 5 with the value 0x1F puts &H1F in box 4. Index 254 shows --- instead
        // and the read goes on with the next byte. An index still at 0 means that the time ran out
        // or the window closed.
        if (r.index_cfg_resposta == i) {
            caixa->setText(QStringLiteral("&H") + cp1252::a_qstring(vb::hex2(r.valor_cfg_resposta)));
        } else if (r.index_cfg_resposta == 254) {
            caixa->setText(QStringLiteral("---"));
        } else {
            // Closing the window also ends the wait without an answer; that is not a read error,
            // so no box opens.
            if (!tancant_)
                error_lectura();
            return;
        }
    }
}

void frmConfig::cmdEnviaCfg_Click(int k)
{
    // Tested before the box is read: the button of box 16, which holds the key, is disabled, so
    // its text does not reach the log from here.
    if (k < 0 || k >= n_bytes_cfg || !cmdEnviaCfg[static_cast<std::size_t>(k)]->isEnabled())
        return;
    const std::string text = cp1252::de_qstring(eParCfg[static_cast<std::size_t>(k)]->text());
    const auto valor = byte_de_caixa(text);
    // A box that holds no byte sends nothing: the line shows what was tried and says so; the box stays for
    // correction.
    const std::string linia = "WriteCFG[" + std::to_string(k + 1) + ", " + (valor ? std::to_string(*valor) : text) + "]";
    if (!valor) {
        refusat(linia);
        return;
    }
    log(linia);
    EnviaTrama(0x3B, dos_bytes(static_cast<uint8_t>(k + 1), *valor));
}

// The boxes keep what they showed; a new read is needed to see the reader's values afterwards.
void frmConfig::cmdCFG_Factory_Click()
{
    EnviaTrama(0x08, {});
    log("FactoryCFG");
}

void frmConfig::cmdCFG_Apply_Click()
{
    EnviaTrama(0x39, {});
    log("ApplyCFG");
}

// Both boxes must hold a byte before anything is sent. The configuration is read again afterwards
// because the security level and key are among the bytes shown.
void frmConfig::cSetSecurityLevel_Click()
{
    const std::string nivell_text = cp1252::de_qstring(eSecLevel->text());
    const auto nivell = byte_de_caixa(nivell_text);
    const auto clau = byte_de_caixa(cp1252::de_qstring(eSecPass->text()));
    // The password never reaches the log.
    const std::string linia = "SetSecurityLevel[" + (nivell ? std::to_string(*nivell) : nivell_text) + ", **]";
    if (!nivell || !clau) {
        refusat(linia);
        return;
    }
    log(linia);
    EnviaTrama(0x0F, dos_bytes(*nivell, *clau));
    // A condition that never holds makes this a plain pause of 200 ms that still dispatches
    // events, so the window may close during it.
    esperar([] { return false; }, ticks_seguretat);
    if (!tancant_)
        cmdCFG_ReadAll_Click();
}

void frmConfig::refusat(const std::string& linia)
{
    log(linia + ": valor fuera de 0..255, no se envía"_cp);
}

// Sends the two boxes as one command of two data bytes. x and y are optionals, so the test is
// whether each box holds a byte, not whether it is nonzero: output 0 is sent. If either is refused
// nothing goes out, and both texts are logged as typed.
void frmConfig::ordre_dues_caixes(const char* nom, uint8_t op, const QLineEdit* a, const QLineEdit* b)
{
    const std::string ta = cp1252::de_qstring(a->text()), tb = cp1252::de_qstring(b->text());
    const auto x = byte_de_caixa(ta);
    const auto y = byte_de_caixa(tb);
    if (x && y)
        EnviaTrama(op, dos_bytes(*x, *y));
    else
        refusat(nom + ("[" + ta + ", " + tb + "]"));
}

// Takes one byte from the box and the other from the caller. On and Off share an op and differ
// only in that second byte: SwitchRelayOff with 2 in the box sends op 0x3F with 02 00.
void frmConfig::ordre_caixa_i(const char* nom, uint8_t op, const QLineEdit* a, uint8_t valor)
{
    const std::string ta = cp1252::de_qstring(a->text());
    if (const auto x = byte_de_caixa(ta))
        EnviaTrama(op, dos_bytes(*x, valor));
    else
        refusat(nom + ("[" + ta + "]"));
}

void frmConfig::cmdActivateDigOut_Click() { ordre_dues_caixes("ActivateDigOut", 0x3C, txtOutNum, txtOutTime); }
void frmConfig::cmdSwitchDigOutOn_Click() { ordre_caixa_i("SwitchDigOutOn", 0x3D, txtOutNum, 1); }
void frmConfig::cmdSwitchDigOutOff_Click() { ordre_caixa_i("SwitchDigOutOff", 0x3D, txtOutNum, 0); }
void frmConfig::cmdActivateRelay_Click() { ordre_dues_caixes("ActivateRelay", 0x3E, txtRelNum, txtRelTime); }
void frmConfig::cmdSwitchRelayOn_Click() { ordre_caixa_i("SwitchRelayOn", 0x3F, txtRelNum, 1); }
void frmConfig::cmdSwitchRelayOff_Click() { ordre_caixa_i("SwitchRelayOff", 0x3F, txtRelNum, 0); }

// ---------------------------------------------------------------- the custom module

void frmConfig::MostrarEstado(const std::string& pregunta, const std::string& resposta, int error)
{
    // The lines are overwritten at each step, so they show the last one only: what was asked, then
    // what came back, with error 0 for good and 1 for failed.
    txtStatus1->setText(cp1252::a_qstring(estat_pregunta(pregunta)));
    txtStatus2->setText(cp1252::a_qstring(estat_resposta(resposta, error)));
}

void frmConfig::MostrarReferencia(const std::string& text) { txtInfoRef->setText(cp1252::a_qstring(referencia_modul(text))); }

void frmConfig::HabilitarBotones(bool actius)
{
    cProgramar->setEnabled(actius);
    cLeer->setEnabled(actius);
}

// One FLASH-2 step: sends the body, waits for the answer, shows both, and returns 0 when the
// answer is good or 1 when it is not. Once the window is closing nothing is sent and no box opens.
// With a null missatge_error a failure shows only in the status lines and the result.
uint8_t frmConfig::pas_flash2(const std::string& cos, const char* missatge_error)
{
    const std::string r = tancant_ ? std::string() : lector_.enllac().SendTrama_EspResp(cos);
    const uint8_t error = resposta_flash2_bona(r) ? 0 : 1;
    MostrarEstado(cos, r, error);
    if (error != 0 && missatge_error && !tancant_)
        caixes_.mostrar(cp1252::de_utf8(missatge_error), Caixes::Botons::ok, Caixes::Icona::cap);
    return error;
}

// Sends the same command as BorrarFlash2, but opens no message box on failure.
uint8_t frmConfig::Flash2Erase() { return pas_flash2(cos_esborrar_flash2(), nullptr); }

uint8_t frmConfig::Flash2Write(const std::string& adreca, const std::string& dades)
{
    return pas_flash2(cos_escriure_flash2(adreca, dades), nullptr);
}

uint8_t frmConfig::Flash2Verify(const std::string& adreca, const std::string& dades)
{
    return pas_flash2(cos_verificar_flash2(adreca, dades), nullptr);
}

// Returns the data as hex digits, or an empty string when the read failed; that emptiness is also
// what marks the error in the status line.
std::string frmConfig::Flash2Read(const std::string& adreca)
{
    const std::string cos = cos_llegir_flash2(adreca);
    const std::string r = tancant_ ? std::string() : lector_.enllac().SendTrama_EspResp(cos);
    const std::string dades = dades_lectura_flash2(r);
    MostrarEstado(cos, r, dades.empty() ? 1 : 0);
    return dades;
}

uint8_t frmConfig::BorrarFlash2()
{
    return pas_flash2(cos_esborrar_flash2(), "Error al borrar la FLASH-2");
}

// Takes the records in their stored order and returns 1 at the first step that fails, leaving the
// rest unsent. verificar chooses both the command and the error text.
uint8_t frmConfig::passada_flash2(const ModulS19& modul, bool verificar)
{
    // Both passes skip exactly the same records: what is written is what is verified.
    for (const RegistreS19& r : modul.registres) {
        // Stands before the skip test, so the header is shown even if its record is one of those
        // skipped. Only the writing pass does this.
        if (r.valor == adreca_capcalera_s19 && !verificar && !modul.capcalera.empty())
            MostrarReferencia(modul.capcalera);
        if (s19_saltat(r))
            continue;
        if (pas_flash2(verificar ? cos_verificar_flash2(r.adreca, r.dades) : cos_escriure_flash2(r.adreca, r.dades),
                       verificar ? "Error al verificar la FLASH-2" : "Error al grabar la FLASH-2") != 0)
            return 1;
    }
    return 0;
}

uint8_t frmConfig::GrabarFlash2(const ModulS19& modul)
{
    // Kept for GrabarCabecera and VerificarCabecera, which are given no module and so must run
    // after this.
    capcalera_s19 = modul.capcalera;
    return passada_flash2(modul, false);
}

uint8_t frmConfig::VerificarFlash2(const ModulS19& modul) { return passada_flash2(modul, true); }

uint8_t frmConfig::GrabarCabecera()
{
    // A module without a header counts as success with nothing sent, so the chain in
    // cProgramar_Click goes on.
    if (capcalera_s19.empty())
        return 0;
    // The address goes as high byte, then low byte, two hex digits each: 0x1900, for example,
    // would give 1900, the same form that Flash2Read is given.
    return pas_flash2(cos_escriure_flash2(vb::hex2(adreca_capcalera_s19 >> 8) + vb::hex2(adreca_capcalera_s19 & 0xFF),
                                          capcalera_s19),
                      "Error al grabar cabecera de la FLASH-2");
}

uint8_t frmConfig::VerificarCabecera()
{
    if (capcalera_s19.empty())
        return 0;
    return pas_flash2(cos_verificar_flash2(vb::hex2(adreca_capcalera_s19 >> 8) + vb::hex2(adreca_capcalera_s19 & 0xFF),
                                           capcalera_s19),
                      "Error al verificar cabecera de la FLASH-2");
}

void frmConfig::cProgramar_Click()
{
    // The steps below dispatch events while they wait; with both buttons off, a second click
    // cannot start another run in the middle of this one. The early returns must switch them on
    // again.
    HabilitarBotones(false);
    // The file first, read and checked whole: a cancelled choice or a bad file sends nothing at all.
    std::string filtre = filtre_s19;
    // The separators become NUL characters inside the std::string, whose stored length still
    // covers the whole list.
    std::replace(filtre.begin(), filtre.end(), '|', '\0');
    // Message files written before this caption existed lack it: the dialog then says it in Spanish.
    std::string titol = lector_.GetMis(missatge_titol_s19);
    if (titol.empty())
        titol = cp1252::de_utf8("Elegir el fichero S19 del módulo");
    const QString triat = lector_.dialegs().obrir(this, titol, {}, filtre, true);
    if (triat.isEmpty()) {
        HabilitarBotones(true);
        return;
    }
    // Read by the name chosen, whatever its characters; the bytes only name it in messages.
    const std::string cami = cp1252::de_qstring(triat);
    fitxer_s19 = cami;
    LecturaS19 lectura;
    QFile f(triat);
    if (!f.open(QIODevice::ReadOnly)) {
        lectura.error = {0, "No se puede leer el fichero"};
    } else {
        // Reading one byte past the limit lets a file that is too long reach llegir_s19 as longer
        // than max_bytes_s19, without loading it whole.
        const QByteArray dades = f.read(static_cast<qint64>(max_bytes_s19) + 1);
        lectura = llegir_s19(std::string_view(dades.constData(), static_cast<std::size_t>(dades.size())));
    }
    if (!lectura.modul) {
        std::string motiu = lectura.error.motiu;
        if (lectura.error.linia > 0)
            motiu = "Línea " + std::to_string(lectura.error.linia) + ": " + motiu;
        caixes_.mostrar(cp1252::de_utf8("Error al grabar la FLASH-2") + "\r\n" + cami + "\r\n" +
                            cp1252::de_utf8(motiu),
                        Caixes::Botons::ok, Caixes::Icona::cap);
        HabilitarBotones(true);
        return;
    }
    // Records outside the module's memory are only reported in the log; the programming goes on.
    if (lectura.modul->fora_memoria > 0)
        log(cp1252::de_utf8("Fichero S19: " + std::to_string(lectura.modul->fora_memoria) +
                            " registros fuera de la memoria del módulo (1900..8DFE), no se graban"));
    EnviaTrama(op_arrencada, std::string(1, programacio));
    // The chain stops at the first step that fails. The header is written only after the records
    // have been verified, and B0 is sent only when all five steps have returned 0.
    if (BorrarFlash2() == 0 && GrabarFlash2(*lectura.modul) == 0 && VerificarFlash2(*lectura.modul) == 0 &&
        GrabarCabecera() == 0 && VerificarCabecera() == 0)
        EnviaTrama(op_arrencada, std::string(1, funcionament));
    if (!tancant_)
        HabilitarBotones(true);
}

uint8_t frmConfig::LeerReferencia()
{
    // A full read is 16 bytes, 32 hex digits, so the second starts 0x10 further on, at 1910. It is
    // asked for only if the first came whole, and the two together make the 64 digits shown as the
    // reference.
    const std::string r1 = Flash2Read("1900");
    const std::string r2 = r1.size() == 32 ? Flash2Read("1910") : std::string();
    if (r1.size() == 32 && r2.size() == 32) {
        MostrarReferencia(r1 + r2);
        return 0;
    }
    if (!tancant_)
        caixes_.mostrar("Error al leer la FLASH-2", Caixes::Botons::ok, Caixes::Icona::cap);
    return 1;
}

void frmConfig::cLeer_Click()
{
    HabilitarBotones(false);
    // Reset first, so that a failed read does not leave the previous module's reference showing.
    MostrarReferencia({});
    LeerReferencia();
    if (!tancant_)
        HabilitarBotones(true);
}

void frmConfig::Command1_Click()
{
    HabilitarBotones(false);
    BorrarFlash2();
    if (!tancant_)
        HabilitarBotones(true);
}

// ---------------------------------------------------------------- registration

void registrar_frmConfig(ObridorsFinestres& obridors)
{
    obridors.registrar("frmConfig", [](QWidget* propietari, bool) {
        // The owner must implement LectorObert; for another kind of window, or none, the cast
        // gives null and nothing opens.
        auto* lector = dynamic_cast<LectorObert*>(propietari);
        if (!lector)
            return;
        // A new window each time, modal over the reader window; it is deleted once its modal run ends.
        auto* w = new frmConfig(*lector);
        w->setWindowModality(Qt::WindowModal);
        RegistreFinestres::actual().registrar(w);
        w->Form_Load();
        w->exec();
        // Taken out of the register before the deletion, so that the register is not left with a
        // deleted window.
        RegistreFinestres::actual().descarregar(w);
        w->deleteLater();
    });
}
