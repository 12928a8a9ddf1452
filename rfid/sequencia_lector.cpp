/*
 * Runs the automatic card test: it checks the link and the reader's configuration, then handles
 * one card after another until it is stopped or the window closes. Each step reads its boxes,
 * sends a command through the link and waits for the matching field of the shared answer store to
 * change. Steps return 0 to go on, 255 for a stop or closing, and another value for a failure that
 * ends the work on this card. The start-up checks must succeed before the card loop begins.
 */
#include "rfid/sequencia_lector.h"

#include "devices/lector_rfid.h"
#include "devices/trames_rfid.h"
#include "platform/caixes.h"
#include "rfid/enllac_lector.h"
#include "rfid/entorn_lector.h"
#include "rfid/ordres_lector.h"
#include "text/cp1252.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <array>
#include <functional>
#include <utility>

using namespace rfid;

namespace {

constexpr int ticks_resposta = 20;
constexpr int ticks_select = 40;
constexpr int ticks_pausa = 2;
const std::string guions(61, '-');

} // namespace

// Keeps references to the reader window, the controls and the link, so all three must outlive this
// object.
SequenciaLector::SequenciaLector(LectorObert& lector, const ControlsSequencia& controls, EnllacLector& enllac)
    : lector_(lector), c_(controls), enllac_(enllac)
{
}

RespostesLector& SequenciaLector::respostes() { return lector_.protocol().respostes; }

void SequenciaLector::log(const std::string& linia) { MuestraInfo(linia); }

void SequenciaLector::executar()
{
    // A second call during a run returns at once; two runs would share the same answer fields and
    // stop flag.
    if (en_marxa_ || enllac_.tancant())
        return;
    en_marxa_ = true;
    SecuenciaAutomatica();
    en_marxa_ = false;
}

std::string SequenciaLector::text(const QLineEdit* caixa) const { return cp1252::de_qstring(caixa->text()); }

// Gives the box's value as a byte, or nullopt after logging the refusal, so callers need no
// message of their own. The `pas` text only labels that line.
std::optional<uint8_t> SequenciaLector::caixa_byte(const QLineEdit* caixa, std::string_view pas)
{
    // A box that holds no byte refuses its step: the line says which step and what the box holds.
    const auto valor = byte_de_caixa(text(caixa));
    if (!valor)
        log(std::string(pas) + ": número fuera de 0..255: "_cp + text(caixa));
    return valor;
}

// The condition is never true, so an answer cannot cut the pause short.
void SequenciaLector::pausa(int ticks) { enllac_.esperar([] { return false; }, ticks); }

// Sends one command and waits for its answer: 0 when `rebut` was set, 1 when the ticks ran out
// first, 255 when the run was stopped. `rebut` must be the answer store's field for this very
// command, otherwise the wait runs to its end. With `atura` false the stop flag is ignored and 255
// cannot come back.
uint8_t SequenciaLector::ordre_i_espera(int16_t& rebut, uint8_t op, std::string_view dades, int ticks, bool atura)
{
    // Cleared before sending: an answer left from an earlier command would end the wait at once,
    // and clearing after sending could wipe out a quick answer.
    rebut = 0;
    enllac_.EnviaTrama(op, dades);
    enllac_.esperar([&rebut] { return rebut != 0; }, ticks, atura ? &atura_sequencia : nullptr);
    // A stop outranks an answer that arrived during the same wait.
    if (atura && atura_sequencia != 0)
        return 255;
    return rebut != 0 ? 0 : 1;
}

void SequenciaLector::SecuenciaAutomatica()
{
    if (enllac_.estat() == 0) {
        log(pista_inici);
        return;
    }
    auto& r = respostes();
    // Left set by an earlier stop, this would end the new run at its first card.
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
            // The answer's index is what the wait looks at, so an older answer for parameter 7
            // must be forgotten first. An answer for another parameter does not end the wait.
            r.index_cfg_resposta = 0;
            enllac_.EnviaTrama(0x3A, std::string(1, '\x07'));
            if (!enllac_.esperar([&r] { return r.index_cfg_resposta == 7; }, ticks_resposta))
                fallada = "Error de lectura de la configuración."_cp;
        }
    }
    // Returns before any message box is shown for a window that is closing.
    if (enllac_.tancant())
        return;
    // The value is looked at only when all three exchanges succeeded; after a failure it could
    // date from an earlier reading.
    if (fallada.empty() && r.valor_cfg_resposta != 0x00 && r.valor_cfg_resposta != 0x20) {
        log("Error de configuración: "_cp);
        log("   El lector debe estar en modo controlado por comandos (P07=0x00 ó 0x20)."_cp);
        log(guions);
        lector_.entorn().caixes.mostrar("Revise los parámetros y pulse Inicio de nuevo"_cp, Caixes::Botons::ok,
                          Caixes::Icona::cap);
        return;
    }
    if (!fallada.empty()) {
        log(fallada);
        log(guions);
        lector_.entorn().caixes.mostrar(
            "Se ha producido un error de Inicialización. Para intentar de nuevo pulse Inicio"_cp, Caixes::Botons::ok,
            Caixes::Icona::cap);
        return;
    }

    // One pass handles one card. A failure on a card does not end the loop: the next pass waits
    // for another card.
    for (;;) {
        uint8_t res = EsperaTarjeta();
        if (res == 0) {
            res = SelectTarjeta();
            if (res == 0)
                res = ActivaSalidas();
        }
        // Read again on each pass, so a change of the list applies from the next card without
        // restarting.
        const bool incrementa = c_.selIncDec->currentIndex() == 0;
        // The order of this table is the order of execution, and login comes before the steps that
        // work on blocks. EscribeKey stands first, so a key it stores is in the reader before the
        // login that may use it.
        const std::array<std::pair<QCheckBox*, std::function<uint8_t()>>, 9> passos = {{
            {c_.chkWriteKeyE2P, [this] { return EscribeKey(); }},
            {c_.chkLogin, [this] { return LoginBloque(); }},
            {c_.chkReadBlock, [this] { return LeeBloque(); }},
            {c_.chkWriteBlock, [this] { return EscribeBloque(); }},
            {c_.chkWriteReadBlock, [this] { return EscribeLeeBloque(); }},
            {c_.chkBackup, [this] { return BackupBloque(); }},
            {c_.chkBackupRead, [this] { return BackupLeeBloque(); }},
            {c_.chkIncDec, [this, incrementa] { return incrementa ? IncrementaBloque() : DecrementaBloque(); }},
            {c_.chkRestore, [this] { return RestoreBloque(); }},
        }};
        // After the first result other than 0 the remaining steps are passed over. Ticks are read
        // when their turn comes, so one changed during an earlier step still takes effect.
        for (const auto& [casella, pas] : passos)
            if (res == 0 && casella->isChecked())
                res = pas();
        // The card is halted after a failed step as well as after a good one. The outcome of the
        // halt is dropped, so `res` still tells how the steps ended when the lights are chosen
        // below.
        if (res != 255) {
            HaltTarjeta();
            pausa(ticks_pausa);
        }
        // Green means all went well, red a failure, and both together that the sequence is ending.
        if (res == 0) {
            enllac_.pols(EnllacLector::sortida_verd);
        } else if (res == 255) {
            enllac_.pols(EnllacLector::sortida_verd);
            enllac_.pols(EnllacLector::sortida_vermell);
        } else {
            enllac_.pols(EnllacLector::sortida_vermell);
        }
        pausa(ticks_pausa);
        if (res == 255 || enllac_.tancant()) {
            log(guions);
            return;
        }
    }
}

// Waits for a card and logs its identification. It returns 0 when one was announced and 255 when
// the run is to end.
uint8_t SequenciaLector::EsperaTarjeta()
{
    auto& r = respostes();
    // Cleared just before the wait, so a card announced earlier, during the previous card's steps
    // for instance, does not count as a new one.
    r.rebut_uid = 0;
    log("--------------------- ESPERANDO TARJETA ---------------------");
    enllac_.esperar([&r] { return r.rebut_uid != 0; }, -1, &atura_sequencia);
    if (atura_sequencia == -1 || enllac_.tancant())
        return 255;
    if (r.rebut_atqa == -1)
        log(linia_bytes("ATQA: ", std::string{static_cast<char>(r.atqa[1]), static_cast<char>(r.atqa[2])}));
    // Index of the last UID byte in the answer; the UID starts at index 2. The types therefore
    // give 4, 7 and 10 bytes: for type 1, indexes 2 to 5. Zero marks an unknown type.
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

uint8_t SequenciaLector::SelectTarjeta()
{
    auto& r = respostes();
    log("Select");
    // Select is given twice the ticks of the other commands.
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

// Gives the pulses ticked in the window once the card has been selected. No answer is examined
// here, so the result is 0 in all cases.
uint8_t SequenciaLector::ActivaSalidas()
{
    if (c_.chkLedGreen->isChecked())
        enllac_.pols(EnllacLector::sortida_verd);
    if (c_.chkLedRed->isChecked())
        enllac_.pols(EnllacLector::sortida_vermell);
    if (c_.chkBeeper->isChecked())
        enllac_.pols(EnllacLector::sortida_brunzidor);
    return 0;
}

uint8_t SequenciaLector::EscribeKey()
{
    const std::string clau = text(c_.eValKey);
    // The position is read before the key is checked, so when both boxes are wrong both lines
    // reach the log.
    const auto posicio = caixa_byte(c_.eNumKey, "WriteKeyE2P");
    if (!EsHexValido(clau, 12)) {
        log("La Key0 especificada no es válida."_cp);
        return 2;
    }
    if (!posicio)
        return 2;
    // The key itself never reaches the log.
    log("WriteKeyE2P");
    auto& r = respostes();
    // The data are the position and the key's 6 bytes, 7 in all. The stop flag is not watched
    // here, so a key write under way is waited for and its result is 0 or 1.
    if (ordre_i_espera(r.rebut_write_key, 0x20, std::string(1, static_cast<char>(*posicio)) + HexATexto(clau),
                       ticks_resposta, false) == 0) {
        // The sequence goes on with further cards; without removing the tick, the same key would
        // be written to the reader again for each of them.
        c_.chkWriteKeyE2P->setChecked(false);
        return 0;
    }
    log("Error de WriteKeyE2P");
    return 1;
}

uint8_t SequenciaLector::LoginBloque()
{
    const auto bloc = caixa_byte(c_.txtNumBlockLogin, "Login");
    const auto clau = caixa_byte(c_.txtNumKey, "Login");
    // Tested after both boxes were read, so each wrong box gets its own line.
    if (!bloc || !clau)
        return 2;
    log("Login");
    // Block, key type (0 for A, 1 for B) and key position: block 4 with key B at position 2 sends
    // 04 01 02.
    const std::string d{static_cast<char>(*bloc), static_cast<char>(c_.optKeyA->isChecked() ? 0 : 1),
                        static_cast<char>(*clau)};
    const uint8_t res = ordre_i_espera(respostes().rebut_login, 0x21, d, ticks_resposta, true);
    if (res == 1)
        log("Error de Login");
    return res;
}

uint8_t SequenciaLector::LeeBloque()
{
    const auto bloc = caixa_byte(c_.txtNumBlockRead, "Read Block");
    if (!bloc)
        return 2;
    log("Read Block");
    auto& r = respostes();
    const uint8_t res = ordre_i_espera(r.rebut_read, 0x22, std::string(1, static_cast<char>(*bloc)), ticks_resposta,
                                       true);
    if (res == 0) {
        std::string dades;
        // The block's bytes are at indexes 1 to 16 of the answer; index 0 is not part of them.
        for (int i = 1; i <= 16; ++i)
            dades += static_cast<char>(r.dades_bloc[static_cast<size_t>(i)]);
        log(linia_bytes("Datos leídos: "_cp, dades));
    } else if (res == 1) {
        log("Error de Read");
    }
    return res;
}

// The block number and the 16 bytes to write, as the write commands send them; nothing when a box is wrong.
std::optional<std::string> SequenciaLector::bloc_a_escriure()
{
    const std::string dades = text(c_.txtDataWrite);
    // 32 digits are the 16 bytes of one block, so the finished data are 17 bytes with the block
    // number in front.
    if (!EsHexValido(dades, 32)) {
        log("Datos para Write Incorrectos.");
        return std::nullopt;
    }
    const auto bloc = caixa_byte(c_.txtNumBlockWrite, "Write Block");
    if (!bloc)
        return std::nullopt;
    return std::string(1, static_cast<char>(*bloc)) + HexATexto(dades);
}

uint8_t SequenciaLector::EscribeBloque()
{
    // Nothing is sent when a box is wrong; bloc_a_escriure has already logged why, so the step
    // just fails with 2.
    const auto ordre = bloc_a_escriure();
    if (!ordre)
        return 2;
    log("Write Block[" + text(c_.txtNumBlockWrite) + ",&H" + text(c_.txtDataWrite) + "]");
    const uint8_t res = ordre_i_espera(respostes().rebut_write, 0x23, *ordre, ticks_resposta, true);
    if (res == 0)
        log("AnsWrite");
    else if (res == 1)
        log("Error de Write");
    return res;
}

// Writes a block and has the reader read it back in one command. An answer alone does not mean
// success here: its status tells a failed write, a failed read and a mismatch between the two
// apart.
uint8_t SequenciaLector::EscribeLeeBloque()
{
    const auto ordre = bloc_a_escriure();
    if (!ordre)
        return 2;
    log("Write-Read Block[" + text(c_.txtNumBlockWrite) + ", &H" + text(c_.txtDataWrite));
    auto& r = respostes();
    const uint8_t res = ordre_i_espera(r.rebut_write_read, 0x28, *ordre, ticks_resposta, true);
    // After a stop the status field may still belong to an earlier card, so it must not be looked
    // at.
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

uint8_t SequenciaLector::BackupBloque()
{
    const auto origen = caixa_byte(c_.txtNumBlockBackupOrigen, "BackUp");
    const auto desti = caixa_byte(c_.txtNumBlockBackupDesti, "BackUp");
    if (!origen || !desti)
        return 2;
    log("BackUp[" + text(c_.txtNumBlockBackupOrigen) + "-->" + text(c_.txtNumBlockBackupDesti) + "]");
    // The origin goes first and the destination second; swapped, the copy would run the other way
    // and overwrite the origin block.
    const uint8_t res = ordre_i_espera(respostes().rebut_backup, 0x26,
                                       std::string{static_cast<char>(*origen), static_cast<char>(*desti)},
                                       ticks_resposta, true);
    if (res == 0)
        log("BackUp Ok");
    else if (res == 1)
        log("Error de BackUp");
    return res;
}

// The part shared by BackUp-Read and Restore: reads both boxes, sends origin and destination, and
// waits. `rebut` and `op` must belong together. The result 0 says that an answer came, not that
// the reader carried the command out; the caller has to look at the status next.
uint8_t SequenciaLector::ordre_dos_blocs(const std::string& nom, const QLineEdit* origen, const QLineEdit* desti,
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

uint8_t SequenciaLector::BackupLeeBloque()
{
    auto& r = respostes();
    const uint8_t res = ordre_dos_blocs("BackUp-Read", c_.txtNumBlockBackupOrigen, c_.txtNumBlockBackupDesti,
                                        r.rebut_backup_read, 0x29, "Timeout de BackUp-Read");
    // The status below is valid only after an answer to this command, which 0 guarantees.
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

// Does both increment and decrement, which differ in operation code, answer fields and wording.
// The value box is used as 8 hex digits, so "10" is refused and "00000010" means sixteen.
uint8_t SequenciaLector::pas_valor(bool increment)
{
    const std::string valor = text(c_.txtIncrValue);
    // A trial call with block 0 in both places, made only to check the value. A wrong value is
    // thus reported before the block boxes are read.
    if (!dades_valor(0, valor, 0)) {
        log("Datos para Incremento/Decremento Incorrectos.");
        return 2;
    }
    const char* nom_pas = increment ? "Increment" : "Decrement";
    const auto origen = caixa_byte(c_.txtBlocOri, nom_pas);
    const auto desti = caixa_byte(c_.txtBlocDes, nom_pas);
    if (!origen || !desti)
        return 2;
    // Now with the real blocks; the destination is sent only when it differs from the origin.
    const auto dades = dades_valor(*origen, valor, *desti);
    if (!dades)
        return 2;
    log((increment ? "Increment Block[" : "Decrement Block[") + text(c_.txtBlocOri) + (increment ? " + " : " - ") +
        valor + "->" + text(c_.txtBlocDes) + "]");
    auto& r = respostes();
    // A reference, not a copy: the wait has to see the store's own field change.
    int16_t& rebut = increment ? r.rebut_increment : r.rebut_decrement;
    const uint8_t res = ordre_i_espera(rebut, increment ? 0x24 : 0x25, *dades, ticks_resposta, true);
    const char* nom = increment ? "Increment" : "Decrement";
    if (res == 255)
        return res;
    if (res == 1) {
        log(std::string("Error de ") + nom);
        return 1;
    }
    // Reached only after an answer. Status 2 means that the command was not accepted, which the
    // log words differently from a failed operation, though both end this card's steps.
    switch (increment ? r.estat_increment : r.estat_decrement) {
    case 0: log(std::string(nom) + " OK"); return 0;
    case 1: log(std::string(nom) + " Error"); return 1;
    case 2: log(std::string("Comando ") + nom + " no admitido"); return 1;
    default: return 0;
    }
}

uint8_t SequenciaLector::IncrementaBloque() { return pas_valor(true); }
uint8_t SequenciaLector::DecrementaBloque() { return pas_valor(false); }

uint8_t SequenciaLector::RestoreBloque()
{
    auto& r = respostes();
    const uint8_t res =
        ordre_dos_blocs("Restore", c_.txtRestoreOri, c_.txtRestoreDes, r.rebut_restore, 0x2A, "Error de Restore");
    // A stop or a missing answer has been logged by ordre_dos_blocs, so it is passed on without
    // another line.
    if (res != 0)
        return res;
    switch (r.estat_restore) {
    case 0: log("AnsRestore: OK"); return 0;
    case 1: log("AnsRestore: Error"); return 1;
    case 2: log("AnsRestore: No admite la instrucción"_cp); return 1;
    // An unknown status counts as a failure here, so a restore is not taken as done without a
    // clear confirmation.
    default: log("AnsRestore: ???"); return 1;
    }
}

// Ends the exchange with the card. The sequence calls it for its effect and its log lines and does
// not use the result.
uint8_t SequenciaLector::HaltTarjeta()
{
    log("Halt");
    const uint8_t res = ordre_i_espera(respostes().rebut_halt, 0x12, {}, ticks_resposta, true);
    if (res == 255)
        log("Salir");
    else if (res == 0)
        log("AnsHalt: OK");
    else
        log("Error en Halt");
    return res;
}
