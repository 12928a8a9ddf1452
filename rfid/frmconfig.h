#pragma once
// The reader parameter window: the reader's 30 configuration bytes (read all, write one, factory settings,
// apply), its security level, its outputs and relays, and the custom module kept in its FLASH-2 (programmed
// from an S19 file and verified, and its reference read back). It owns no link: every command goes out through
// the reader window, whose receiver hands the answers to the program's reader protocol.
//
// The security password and the security key byte are secrets: both boxes are masked and neither reaches the
// log. An S19 file is read and checked whole before anything is sent to the reader.
#include "rfid/s19.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class Caixes;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Tooltip;
class LectorObert;
class ObridorsFinestres;

class frmConfig : public QDialog {
    Q_OBJECT
public:
    static constexpr int n_bytes_cfg = 30;
    static constexpr const char* filtre_s19 = "Ficheros s19 (*.s19)|*.s19|Todos los ficheros (*.*)|*.*";

    // Builds the window over the reader window `lector`, its owner, whose link, protocol, message boxes, file
    // dialogs and [RFID] settings it uses. Nothing is sent before Form_Load.
    explicit frmConfig(LectorObert& lector);
    ~frmConfig() override;

    // Centred, texts and tooltips, then every configuration byte read.
    void Form_Load();

    // 0 sent, 1 no link open, 2 too many data bytes, 255 the link refused them (the reader window's).
    uint8_t EnviaTrama(uint8_t op, std::string_view dades);

    // ---- Configuration, security, outputs ----
    void cmdCFG_ReadAll_Click();
    void cmdEnviaCfg_Click(int k);
    void cmdCFG_Factory_Click();
    void cmdCFG_Apply_Click();
    void cSetSecurityLevel_Click();
    void cmdActivateDigOut_Click();
    void cmdSwitchDigOutOn_Click();
    void cmdSwitchDigOutOff_Click();
    void cmdActivateRelay_Click();
    void cmdSwitchRelayOn_Click();
    void cmdSwitchRelayOff_Click();

    // ---- The custom module in FLASH-2: 0 done, 1 failed ----
    void cProgramar_Click();
    void cLeer_Click();
    void Command1_Click();
    uint8_t Flash2Erase();
    std::string Flash2Read(const std::string& adreca);
    uint8_t Flash2Write(const std::string& adreca, const std::string& dades);
    uint8_t Flash2Verify(const std::string& adreca, const std::string& dades);
    uint8_t BorrarFlash2();
    uint8_t GrabarFlash2(const rfid::ModulS19& modul);
    uint8_t VerificarFlash2(const rfid::ModulS19& modul);
    uint8_t GrabarCabecera();
    uint8_t VerificarCabecera();
    uint8_t LeerReferencia();
    void MostrarEstado(const std::string& pregunta, const std::string& resposta, int error);
    void MostrarReferencia(const std::string& text);
    void HabilitarBotones(bool actius);

    Tooltip& tooltips() { return *tips_; }
    std::string fitxer_s19;
    std::string capcalera_s19;

    // Controls, under their object names (tests read and press them).
    QTabWidget* SSTab1 = nullptr;
    std::array<QGroupBox*, 5> cFrame{};
    std::array<QLabel*, 9> cLabel{};
    std::array<QLabel*, n_bytes_cfg> lParCfg{};
    std::array<QLineEdit*, n_bytes_cfg> eParCfg{};
    std::array<QPushButton*, n_bytes_cfg> cmdEnviaCfg{};
    QLineEdit *eSecLevel = nullptr, *eSecPass = nullptr, *txtOutNum = nullptr, *txtOutTime = nullptr;
    QLineEdit *txtRelNum = nullptr, *txtRelTime = nullptr, *txtStatus1 = nullptr, *txtStatus2 = nullptr;
    QPushButton *cmdCFG_ReadAll = nullptr, *cmdCFG_Factory = nullptr, *cmdCFG_Apply = nullptr;
    QPushButton *cSetSecurityLevel = nullptr, *cmdActivateDigOut = nullptr, *cmdSwitchDigOutOn = nullptr;
    QPushButton *cmdSwitchDigOutOff = nullptr, *cmdActivateRelay = nullptr, *cmdSwitchRelayOn = nullptr;
    QPushButton *cmdSwitchRelayOff = nullptr, *cProgramar = nullptr, *cLeer = nullptr, *Command1 = nullptr;
    QLabel* txtInfoRef = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void construir();
    void AplicaTextos();
    void log(const std::string& linia);
    void refusat(const std::string& linia); // a command not sent: its line, and why
    void error_lectura();
    // Waits (dispatching) `ticks` × 100 ms or until `fet` holds or the window closes; true when `fet` held.
    bool esperar(const std::function<bool()>& fet, int ticks);
    // Sends `op` with the bytes of two boxes; nothing when one is not a byte.
    void ordre_dues_caixes(const char* nom, uint8_t op, const QLineEdit* a, const QLineEdit* b);
    void ordre_caixa_i(const char* nom, uint8_t op, const QLineEdit* a, uint8_t valor);
    uint8_t pas_flash2(const std::string& cos, const char* missatge_error);
    uint8_t passada_flash2(const rfid::ModulS19& modul, bool verificar);

    LectorObert& lector_;
    Caixes& caixes_;
    std::unique_ptr<Tooltip> tips_;
    bool tancant_ = false;
};

// Registers "frmConfig" with the window opener: a new window each time, modal over the reader window that
// opens it (the opener's owner).
void registrar_frmConfig(ObridorsFinestres& obridors);
