#pragma once
// The serial RFID reader's frames, as values: the hex helpers, the frame assembler's step, the frame check and
// the answer decoder. Nothing here touches a port, a timer or a window; the reader link (lector_rfid.h) and the
// reader windows build on these.
//
// Frame (both directions): STX 0x02, OP, LEN, LEN data bytes, CHK = (OP + LEN + the data) mod 256, ETX 0x03.
// An answer carries its command's OP + 0x80; 0xFE is the reader's frame-error answer. The second reader type
// ([RFID] rfid_tipus "14") sends text frames of 14 characters beginning with STX, characters 2..11 being the
// card code, without a checksum.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rfid {

constexpr char stx = 0x02;
constexpr char etx = 0x03;
// A frame carries fewer than 32 data bytes, in both directions: a length byte of 32 or more is noise.
constexpr int max_dades = 31;
constexpr std::size_t max_trama = max_dades + 5;
constexpr std::size_t llargada_text14 = 14;
constexpr uint8_t op_error_trama = 0xFE;

// ---- Hex helpers (two upper-case digits per byte) ----
// The sum of the bytes given by pairs of digits, modulo 256.
std::string SumaHex(std::string_view hex);
std::string TextoAHex(std::string_view text);
// One byte per pair of digits; a last lone digit is read alone; digits end at the first character that is not
// one (as the classic "&H" reading does).
std::string HexATexto(std::string_view hex);
// The byte of the first two characters read as hexadecimal.
uint8_t HexAByte(std::string_view text);
std::string ByteAHex(uint8_t byte);
std::string HexDeByte(uint8_t byte);

// A command frame: STX, OP, LEN, data, CHK, ETX. nullopt when the data are 32 bytes or more.
std::optional<std::string> trama_ordre(uint8_t op, std::string_view dades);

// ---- Frame assembly ----
struct EstatTrama {
    std::string trama_rebuda;    // the frame being received (or, while idle, what came outside a frame)
    int16_t compte_recepcio = 0; // 0 idle; 5 from an STX, counted down each 100 ms
    int16_t longitud_trama = 0;  // expected length less 2
};

// Feeds one received byte. Answers the complete frame when this byte completes one (a byte frame, or a text
// frame of the second type when text14). A length byte of 32 or more abandons the frame, and the bytes after its
// STX are fed again, so that the next STX starts a fresh frame. While idle, what waits is kept up to one frame.
std::optional<std::string> rebre_byte(EstatTrama& estat, char byte, bool text14);
// The 100 ms tick of an open reader link: counts the frame's time down; when it finds the count at 0 with bytes
// waiting, answers them (the caller logs them) and empties the frame.
std::optional<std::string> tic_trama(EstatTrama& estat);

// The card code of a text frame of the second type: its characters 2..11.
std::string codi_text14(std::string_view trama);

// ---- Frame check ----
// 0 good; 1 shorter than 5 bytes; 2 a wrong length, checksum or end byte, or a UID answer with its reader
// mark (data 1 at 0xA0 or above) missing.
uint8_t comprovar_trama(std::string_view trama);

// ---- Answers ----
// The answer store. Flags are -1 once their answer came; the reader windows clear a flag before sending the
// command that sets it. Arrays are 1-based (element 0 unused).
struct RespostesLector {
    int16_t rebut_test_link = 0, rebut_startup = 0;
    int16_t rebut_uid = 0, rebut_atqa = 0, tipus_uid = 0;
    std::array<uint8_t, 12> uid{};
    std::array<uint8_t, 3> atqa{};
    int16_t rebut_select = 0;
    uint8_t estat_select = 0;
    int16_t rebut_halt = 0, rebut_write_key = 0, rebut_login = 0;
    int16_t rebut_read = 0;
    std::array<uint8_t, 17> dades_bloc{};
    int16_t rebut_write = 0;
    int16_t rebut_increment = 0, rebut_decrement = 0, rebut_backup = 0;
    uint8_t estat_increment = 0, estat_decrement = 0;
    int16_t rebut_write_read = 0, rebut_backup_read = 0, rebut_restore = 0;
    uint8_t estat_write_read = 0, estat_backup_read = 0, estat_restore = 0;
    uint8_t index_cfg_resposta = 0, valor_cfg_resposta = 0;
};

// Decodes one checked answer: fills the store and gives the lines to log (in order). Every field read lies inside
// `dades`; an answer too short for its fields logs and stores nothing. 0 a known answer, 4 an unknown OP.
// `codi_targeta` is the card code the UID answer logs as its last line.
uint8_t DecodificaRespuesta(uint8_t op, std::string_view dades, RespostesLector& respostes,
                            const std::string& codi_targeta, std::vector<std::string>& linies);

// The configuration byte whose value is a secret key: its value never appears in a log line.
constexpr uint8_t index_cfg_clau = 0x11;

} // namespace rfid
