#pragma once
// The RFID reader window: opens the reader over a serial port or a TCP link, sends single commands, tests
// cards in an automatic sequence (select, login, read, write, value, backup, restore, halt) and logs every
// step and every answer in its list. Captions and tooltips come from the reader message files.
//
// The frames it receives go through the program's one reader protocol (assembly, check, decoding, the answer
// store and the answer wait); the window keeps its own two links (enllac_lector.h) and runs the sequence
// (sequencia_lector.h) over its boxes and ticks. Every wait ends when the window closes.
#include "platform/formularis.h"
#include "platform/serie.h"
#include "platform/tcp.h"
#include "rfid/entorn_lector.h"
#include "rfid/missatges_lector.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct AjustosRfid;
class Caixes;
class Dialegs;
class EnllacLector;
class ObridorsFinestres;
class SequenciaLector;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class Tooltip;
namespace programes {
class Programes;
}
namespace rfid {
class ProtocolRfid;
}

class frmKRD13Mv2 : public QDialog, public LectorObert {
    Q_OBJECT
public:
    // The vendor's address the link label shows and opens.
    static constexpr const char* adreca_venedor = "https://www.kimaldi.com";

    // Loads the window (link closed, texts from the message files of `carpeta_missatges`).
    frmKRD13Mv2(EntornLector entorn, const QString& carpeta_missatges, QWidget* propietari = nullptr);
    ~frmKRD13Mv2() override;

    // ---- Link ----
    void cmdOpenCom_Click();
    void cmdOpenTCP_Click();
    void cmdClose_Click();
    void cmdScanCom_Click();
    void cKimaldi_Click();
    // The links: frames sent, answers awaited (the parameter window sends through them too).
    EnllacLector& enllac() override { return *enllac_; }

    // ---- Commands ----
    void cTestLink_Click();
    void cStartUp_Click();
    void cGetFWVersion_Click();
    void cShutDown_Click();
    void cLedGreen_Click();
    void cLedRed_Click();
    void cBeeper_Click();
    void cWakeUp_Click();
    void cConfig_Click();
    void cmdClear_Click();
    void cmdStop_Click();
    void cWriteKey_Click();
    void cmdStart_Click();

    // ---- The automatic sequence and its steps ----
    SequenciaLector& sequencia() { return *sequencia_; }
    bool sequencia_en_marxa() const;

    // ---- Texts ----
    const std::string& GetMis(int n) const override { return mis_.GetMis(n); }
    // What the window works with (the parameter window uses it too).
    const EntornLector& entorn() const override { return e_; }
    rfid::ProtocolRfid& protocol() override { return e_.protocol; }
    Dialegs& dialegs() override;
    QWidget* finestra_lector() override { return this; }
    void cIdioma_Click(int k);
    int16_t idioma_finestra() const { return mis_.idioma_finestra; }
    Tooltip& tooltips() { return *tips_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    void construir();
    void AplicaTextos();
    // The window sized to its surface, or to the screen's room with the surface scrolling, and kept on the
    // screen (centred when asked).
    void posar_a_la_pantalla(bool centrar);
    void ActualizaBotones();
    void MuestraResultado(const std::string& etiqueta, uint8_t resultat);
    void log(const std::string& linia);
    // The line settings of the chosen speed.
    std::string ajustos_linia() const;

    EntornLector e_;
    QString carpeta_missatges_;
    rfid::MissatgesLector mis_;
    std::unique_ptr<Tooltip> tips_;
    formularis::RegistreFormulari registre_;
    std::unique_ptr<EnllacLector> enllac_;
    std::unique_ptr<SequenciaLector> sequencia_;
    // The surface every control lies on, and the view that scrolls it.
    QWidget* contingut_ = nullptr;
    QScrollArea* desplacament_ = nullptr;

public:
    // Controls, under their object names (tests read and press them).
    std::array<QGroupBox*, 5> cFrame{};
    std::array<QLabel*, 18> cLabel{};
    std::array<QLabel*, 5> cIdioma{};
    QLineEdit *cEditCfg1 = nullptr, *cEditCfg3 = nullptr;
    QComboBox *cCombo1 = nullptr, *selIncDec = nullptr;
    QPushButton *cmdOpenCom = nullptr, *cmdOpenTCP = nullptr, *cmdClose = nullptr, *cmdScanCom = nullptr;
    QPushButton *cTestLink = nullptr, *cStartUp = nullptr, *cGetFWVersion = nullptr, *cShutDown = nullptr;
    QPushButton *cLedGreen = nullptr, *cLedRed = nullptr, *cBeeper = nullptr, *cConfig = nullptr;
    QPushButton *cmdStart = nullptr, *cmdStop = nullptr, *cWakeUp = nullptr, *cmdClear = nullptr;
    QPushButton* cWriteKey = nullptr;
    QCheckBox *chkWriteKeyE2P = nullptr, *chkSelect = nullptr, *chkLedGreen = nullptr, *chkLedRed = nullptr;
    QCheckBox *chkBeeper = nullptr, *chkLogin = nullptr, *chkReadBlock = nullptr, *chkWriteBlock = nullptr;
    QCheckBox *chkWriteReadBlock = nullptr, *chkBackup = nullptr, *chkBackupRead = nullptr, *chkIncDec = nullptr;
    QCheckBox *chkRestore = nullptr, *chkHalt = nullptr;
    QRadioButton *optKeyA = nullptr, *optKeyB = nullptr;
    QLineEdit *eNumKey = nullptr, *eValKey = nullptr, *txtNumBlockLogin = nullptr, *txtNumBlockRead = nullptr;
    QLineEdit *txtNumBlockWrite = nullptr, *txtDataWrite = nullptr, *txtNumBlockBackupOrigen = nullptr;
    QLineEdit *txtNumBlockBackupDesti = nullptr, *txtBlocOri = nullptr, *txtIncrValue = nullptr;
    QLineEdit *txtBlocDes = nullptr, *txtRestoreOri = nullptr, *txtRestoreDes = nullptr, *txtNumKey = nullptr;
    QListWidget* listInfo = nullptr;
    QLabel *cKimaldi = nullptr, *Label50 = nullptr;
};

// Registers the reader window "frmKRD13Mv2" with the window opener: one instance, modeless; the shipped
// message files are written into the program folder first where missing.
void registrar_frmKRD13Mv2(ObridorsFinestres& obridors, std::function<EntornLector()> entorn);
// The same for the program: the device service's reader protocol, the model's card code, the [RFID] settings,
// the program's message boxes (caixes) and document opener (programes).
class ServeisDispositius;
void registrar_frmKRD13Mv2(ObridorsFinestres& obridors, ServeisDispositius& dispositius, std::string& codi_targeta,
                           Caixes& caixes, programes::Programes& programes);
