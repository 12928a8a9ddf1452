#pragma once
// S19 files of a custom reader module, read and checked whole before a single byte goes to the reader: a file
// that would be written only in part, or wrongly, is refused with the reason and its line.
//
// Only S1 records carry module data; S0, S5 and S9 lines are checked and passed over. Every record must be made
// of hex digits, say its own length, add up to its checksum and, for S1, fit into one reader request (at most 28
// data bytes). S1 records not wholly inside the part of the module's memory that is written (the header at
// 1900, then 1901..8DFE), such as a compiler's vectors, a loader, or a record reaching 8DFF, are passed over and
// counted. The request bodies the reader takes are built here as well, so that writing and
// verifying share one record list and one skip rule.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rfid {

inline constexpr uint16_t adreca_capcalera_s19 = 0x1900;
inline constexpr uint16_t adreca_final_s19 = 0x8DFF;
inline constexpr int max_dades_s19 = 28;                // LEN of a request = data + 3 <= 31
inline constexpr std::size_t max_bytes_s19 = 1u << 20; // far above the module's 29 KiB in S19 text

// One S1 record: its address as the file writes it (four upper-case hex digits), the address's value and the
// data as upper-case hex text.
struct RegistreS19 {
    std::string adreca;
    uint16_t valor = 0;
    std::string dades;
    int linia = 0;
    int n() const { return static_cast<int>(dades.size() / 2); }
    bool operator==(const RegistreS19&) const = default;
};

// A file that passed every check: the records to write, in file order, and the header record's data (the
// record at 1900, written last; empty when there is none).
struct ModulS19 {
    std::vector<RegistreS19> registres;
    std::string capcalera;
    int fora_memoria = 0; // S1 records passed over because some byte lies outside 1900..8DFE
};

// Why a file is refused: the line (from 1; 0 for the file as a whole) and a text for the user.
struct ErrorS19 {
    int linia = 0;
    std::string motiu;
};

struct LecturaS19 {
    std::optional<ModulS19> modul;
    ErrorS19 error;
};

// Reads a whole S19 text (CR LF or LF lines; blank lines are passed over).
LecturaS19 llegir_s19(std::string_view text);

// Whether a record is passed over by both the write and the verify pass: the header (written on its own), one
// outside 1901..8DFE, and one whose data are all FF (erased memory already holds them).
bool s19_saltat(const RegistreS19& r);

// Request bodies (hex text of OP, LEN and data) and the answers' meaning.
std::string cos_esborrar_flash2();                                       // "40021900"
std::string cos_escriure_flash2(std::string_view adreca, std::string_view dades); // "41" LL AAAA NN data
std::string cos_verificar_flash2(std::string_view adreca, std::string_view dades); // "42" LL AAAA NN data
std::string cos_llegir_flash2(std::string_view adreca);                 // "4302" AAAA
// The answer's first data byte is F0.
bool resposta_flash2_bona(std::string_view resposta);
// A read answer: the 16 bytes' 32 digits, or "" when the answer is not one.
std::string dades_lectura_flash2(std::string_view resposta);
// The module reference of the 32 bytes at 1900 (64 hex digits): "name vX.Y.Z", or "-----".
std::string referencia_modul(std::string_view hex);
// "[request]" and "[answer] OK" / "[answer] ERROR( n)".
std::string estat_pregunta(std::string_view pregunta);
std::string estat_resposta(std::string_view resposta, int error);

} // namespace rfid
