#pragma once
// The reader window's automatic sequence: the reader checked (test link, start-up, configuration), then for each
// card that comes the steps ticked in the window (select, the outputs, the key, login, read, write, write-read,
// backup, backup-read, increment or decrement, restore) and a halt, with a green or red pulse after each card.
// It reads the window's boxes and ticks as each step comes, and logs every step and every answer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class EnllacLector;
class LectorObert;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
namespace rfid {
struct RespostesLector;
}

// The reader window's ticks and boxes the sequence reads (and the key tick it clears), made by the window.
struct ControlsSequencia {
    QCheckBox *chkWriteKeyE2P, *chkLedGreen, *chkLedRed, *chkBeeper, *chkLogin, *chkReadBlock, *chkWriteBlock;
    QCheckBox *chkWriteReadBlock, *chkBackup, *chkBackupRead, *chkIncDec, *chkRestore;
    QRadioButton* optKeyA;
    QComboBox* selIncDec;
    QLineEdit *eNumKey, *eValKey, *txtNumKey, *txtNumBlockLogin, *txtNumBlockRead, *txtNumBlockWrite, *txtDataWrite;
    QLineEdit *txtNumBlockBackupOrigen, *txtNumBlockBackupDesti, *txtBlocOri, *txtBlocDes, *txtIncrValue;
    QLineEdit *txtRestoreOri, *txtRestoreDes;
};

class SequenciaLector {
public:
    // The log's line while no link is open.
    static constexpr const char* pista_inici =
        "Para empezar, seleccione Puerto COM, Velocidad de comunicacion, instrucciones a realizar y pulse Inicio.";

    // lector: the reader window (its boxes of messages and its protocol).
    SequenciaLector(LectorObert& lector, const ControlsSequencia& controls, EnllacLector& enllac);

    // Runs until a stop, a failed start, or the window closing. One sequence at a time: a second call while one
    // runs does nothing.
    void executar();
    // Stops it at its next wait.
    void aturar() { atura_sequencia = -1; }
    bool en_marxa() const { return en_marxa_; }

    // The steps: 0 done, 1 failed or no answer, 2 bad input (nothing sent), 255 stop.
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

private:
    void SecuenciaAutomatica();
    rfid::RespostesLector& respostes();
    void log(const std::string& linia);
    // Clears `rebut`, sends, and waits for it: the step's result as the steps give it.
    uint8_t ordre_i_espera(int16_t& rebut, uint8_t op, std::string_view dades, int ticks, bool atura);
    std::optional<uint8_t> caixa_byte(const QLineEdit* caixa, std::string_view pas);
    std::optional<std::string> bloc_a_escriure();
    std::string text(const QLineEdit* caixa) const;
    void pausa(int ticks);
    uint8_t pas_valor(bool increment);
    // A command on an origin and a destination block, logged as nom[origen-->desti]; on a stop "Salir", without
    // an answer `error`. The step's result.
    uint8_t ordre_dos_blocs(const std::string& nom, const QLineEdit* origen, const QLineEdit* desti, int16_t& rebut,
                            uint8_t op, const std::string& error);

    LectorObert& lector_;
    ControlsSequencia c_;
    EnllacLector& enllac_;
    int16_t atura_sequencia = 0;
    bool en_marxa_ = false;
};
