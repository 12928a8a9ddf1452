#pragma once
// The RFID reader window: opens the reader over a serial port or a TCP link, sends single commands, tests
// cards in an automatic sequence (select, login, read, write, value, backup, restore, halt) and logs every
// step and every answer in its list. Captions and tooltips come from the reader message files.
//
// The frames it receives go through the program's one reader protocol (assembly, check, decoding, the answer
// store and the answer wait); the window keeps its own two links. Every wait ends when the window closes.
#include "platform/formularis.h"
#include "platform/serie.h"
#include "platform/tcp.h"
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
class ObridorsFinestres;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class Tooltip;
namespace programes {
class Programes;
}
namespace rfid {
class ProtocolRfid;
}

// What the reader window works with.
struct EntornLector {
    int16_t& estat_lector_rfid;   // the program's reader link state: 0 closed, 1 serial, 2 network
    std::string& codi_targeta;     // the model's card code
    rfid::ProtocolRfid& protocol;  // the program's reader protocol (built on the two above)
    const AjustosRfid& ajustos;    // [RFID]: the card key, the network port
    ObridorsFinestres& obridors;   // the reader parameter window "frmConfig"
    Caixes& caixes;
    programes::Programes& programes;
    serie::FabricaEnllac fabrica_serie = serie::enllac_real;
    tcp::FabricaTcp fabrica_tcp = tcp::enllac_real;
    Dialegs* dialegs = nullptr;   // the parameter window's file dialog; Qt's own when none is given
};

class frmKRD13Mv2 : public QDialog {
    Q_OBJECT
public:
    // The vendor's address the link label shows and opens.
    static constexpr const char* adreca_venedor = "https://www.kimaldi.com";
    static constexpr int tic_ms = 100;

    // Loads the window (link closed, texts from the message files of `carpeta_missatges`).
    frmKRD13Mv2(EntornLector entorn, const QString& carpeta_missatges, QWidget* propietari = nullptr);
    ~frmKRD13Mv2() override;

    // ---- Link ----
    void cmdOpenCom_Click();
    void cmdOpenTCP_Click();
    void cmdClose_Click();
    void cmdScanCom_Click();
    void cKimaldi_Click();
    // 0 sent, 1 no link open, 2 32 data bytes or more (nothing sent), 255 the link refused the bytes.
    uint8_t EnviaTrama(uint8_t op, std::string_view dades);
    uint8_t EnviaTramaHex(const std::string& cos);
    // Sends a frame body (hex of OP, LEN and data) and waits up to 2 s for its answer: the answer's hex OP, LEN
    // and data, or "" when nothing was sent or nothing came.
    std::string SendTrama_EspResp(const std::string& cos);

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

    // ---- The automatic sequence and its steps: 0 done, 1 failed or no answer, 2 bad input, 255 stop ----
    void SecuenciaAutomatica();
    uint8_t EsperaTarjeta();
    uint8_t SelectTarjeta();
    uint8_t ActivaSalidas();
    uint8_t EscribeKey();
    uint8_t LoginBloque();
    uint8_t LeeBloque();
    uint8_t EscribeBloque();
    uint8_t EscribeLeeBloque();
    uint8_t BackupBloque();
    uint8_t BackupLeeBloque();
    uint8_t IncrementaBloque();
    uint8_t DecrementaBloque();
    uint8_t RestoreBloque();
    uint8_t HaltTarjeta();
    bool sequencia_en_marxa() const { return en_marxa_; }

    // ---- Texts ----
    const std::string& GetMis(int n) const { return mis_.GetMis(n); }
    // What the window works with (the parameter window uses it too).
    const EntornLector& entorn() const { return e_; }
    rfid::ProtocolRfid& protocol() { return e_.protocol; }
    Dialegs& dialegs();
    void cIdioma_Click(int k);
    int16_t idioma_finestra() const { return mis_.idioma_finestra; }
    Tooltip& tooltips() { return *tips_; }

    int16_t atura_sequencia = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    void construir();
    void AplicaTextos();
    void ActualizaBotones();
    void MuestraResultado(const std::string& etiqueta, uint8_t resultat);
    void log(const std::string& linia);
    void rebre(const std::string& bytes, int16_t estat);
    // Waits (dispatching) until `fet` holds, `ticks` × 100 ms have passed (ticks < 0: no limit), the window
    // closes, or, with `atura`, a stop is requested. True when `fet` held.
    bool esperar(const std::function<bool()>& fet, int ticks, bool atura);
    // Clears `rebut`, sends, and waits for it: the step's result as the sequence's steps give it.
    uint8_t ordre_i_espera(int16_t& rebut, uint8_t op, std::string_view dades, int ticks, bool atura);
    std::optional<uint8_t> caixa_byte(const QLineEdit* caixa, std::string_view pas);
    std::optional<std::string> bloc_a_escriure();
    std::string text(const QLineEdit* caixa) const;
    void pausa(int ticks);
    void pols(uint8_t sortida);
    uint8_t pas_valor(bool increment);
    // A command on an origin and a destination block, logged as nom[origen-->desti]; on a stop "Salir", without
    // an answer `error`. The step's result.
    uint8_t ordre_dos_blocs(const std::string& nom, const QLineEdit* origen, const QLineEdit* desti, int16_t& rebut,
                            uint8_t op, const std::string& error);

    EntornLector e_;
    QString carpeta_missatges_;
    rfid::MissatgesLector mis_;
    std::unique_ptr<Tooltip> tips_;
    formularis::RegistreFormulari registre_;
    std::unique_ptr<serie::EnllacSerie> com_;
    std::unique_ptr<tcp::EnllacTcp> xarxa_;
    int16_t tcp_connectat = 0;
    bool en_marxa_ = false;
    bool tancant_ = false;
    bool esperant_resposta_ = false;

public:
    // Controls, under their design names (tests read and press them).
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
class Dispositius;
void registrar_frmKRD13Mv2(ObridorsFinestres& obridors, Dispositius& dispositius, std::string& codi_targeta,
                           Caixes& caixes, programes::Programes& programes);
