/*
 * Checks S19 text line by line, collects the records meant for the module, and builds and
 * interprets the requests that erase, write, verify and read its memory. llegir_s19 stops at the
 * first line it refuses and then returns no module at all. The records it accepts still include
 * the header and blank ones, so a write or verify pass has to ask s19_saltat about each record.
 * The header's data are kept apart in capcalera for a separate write.
 */
#include "rfid/s19.h"

#include "devices/trames_rfid.h"

#include <algorithm>

namespace rfid {

namespace {

bool es_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The caller must have checked the character with es_hex, because whatever is not a digit or a
// lower-case letter is treated as upper case.
int valor_hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

int byte_a(std::string_view s, std::size_t i) { return valor_hex(s[i]) * 16 + valor_hex(s[i + 1]); }

std::string majuscules(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// Records other than the header are written only when they lie in 1901..8DFE: the write ends one byte below
// the memory's last address.
bool dins_zona_escrita(const RegistreS19& r)
{
    // The sum is one past the record's last byte. At 8DF0, 15 bytes give 8DFF and pass, their last
    // byte being at 8DFE; 16 bytes give 8E00 and are left out. The strict comparison on the left
    // keeps the header out.
    return r.valor > adreca_capcalera_s19 && r.valor + r.n() <= adreca_final_s19;
}

bool tot_ff(std::string_view dades)
{
    // True for empty data too, so a record without data bytes is skipped like erased memory.
    return std::all_of(dades.begin(), dades.end(), [](char c) { return c == 'F'; });
}

LecturaS19 refusar(int linia, std::string motiu) { return {std::nullopt, {linia, std::move(motiu)}}; }

std::string cos_dades(std::string_view op, std::string_view adreca, std::string_view dades)
{
    // The length byte counts the two address bytes, the count byte and the data: 16 data bytes
    // give 13 for the length and 10 for the count, both in hex.
    const auto n = static_cast<uint8_t>(dades.size() / 2);
    return std::string(op) + HexDeByte(static_cast<uint8_t>(n + 3)) + std::string(adreca) + HexDeByte(n) +
           std::string(dades);
}

} // namespace

LecturaS19 llegir_s19(std::string_view text)
{
    if (text.size() > max_bytes_s19)
        return refusar(0, "El fichero es demasiado grande");
    ModulS19 m;
    bool te_dades = false;
    int linia = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t fi = text.find('\n', pos);
        if (fi == std::string_view::npos)
            fi = text.size();
        std::string_view l = text.substr(pos, fi - pos);
        pos = fi + 1;
        ++linia;
        if (!l.empty() && l.back() == '\r')
            l.remove_suffix(1);
        if (l.empty())
            continue;
        if (l.size() < 2 || l[0] != 'S' || (l[1] != '0' && l[1] != '1' && l[1] != '5' && l[1] != '9'))
            return refusar(linia, "Tipo de registro no admitido");
        const std::string_view cos = l.substr(2);
        // Checked before any digit is converted, since byte_a relies on it.
        if (!std::all_of(cos.begin(), cos.end(), es_hex))
            return refusar(linia, "Cifra hexadecimal incorrecta");
        if (cos.size() < 2)
            return refusar(linia, "Registro demasiado corto");
        const int compte = byte_a(cos, 0);
        // The count covers two address bytes, the data and the checksum byte, so 3 is a record
        // without data.
        if (compte < 3)
            return refusar(linia, "Registro demasiado corto");
        if (cos.size() != 2 + 2 * static_cast<std::size_t>(compte))
            return refusar(linia, "La longitud no coincide con la del registro");
        int suma = 0;
        for (std::size_t i = 0; i + 2 < cos.size(); i += 2)
            suma += byte_a(cos, i);
        // The checksum is the complement of the low byte of the sum over count, address and data.
        // For S9030000FC the sum is 03 and its complement FC.
        if (((~suma) & 0xFF) != byte_a(cos, cos.size() - 2))
            return refusar(linia, "Suma de control incorrecta");
        if (l[1] != '1')
            continue;
        const int n = compte - 3;
        if (n > max_dades_s19)
            return refusar(linia, "Registro demasiado largo");
        RegistreS19 r;
        r.adreca = majuscules(cos.substr(2, 4));
        r.valor = static_cast<uint16_t>(byte_a(cos, 2) * 256 + byte_a(cos, 4));
        r.dades = majuscules(cos.substr(6, 2 * static_cast<std::size_t>(n)));
        r.linia = linia;
        // Exactly what the write pass leaves out, so that every record not written is counted.
        if (r.valor != adreca_capcalera_s19 && !dins_zona_escrita(r)) {
            ++m.fora_memoria;
            continue;
        }
        te_dades = true;
        // A header of nothing but FF leaves capcalera as it was. When several header records carry
        // data, the last one counts.
        if (r.valor == adreca_capcalera_s19 && !tot_ff(r.dades))
            m.capcalera = r.dades;
        m.registres.push_back(std::move(r));
    }
    // Tells a file whose data all lie elsewhere in memory from a file with no data records.
    if (!te_dades && m.fora_memoria > 0)
        return refusar(0, "Ningún registro está en la memoria del módulo (1900..8DFE)");
    if (!te_dades)
        return refusar(0, "El fichero no contiene datos");
    return {std::move(m), {}};
}

bool s19_saltat(const RegistreS19& r)
{
    // This also covers the header, which lies just below the zone.
    if (!dins_zona_escrita(r))
        return true;
    return tot_ff(r.dades);
}

std::string cos_esborrar_flash2() { return "40021900"; }
std::string cos_escriure_flash2(std::string_view adreca, std::string_view dades) { return cos_dades("41", adreca, dades); }
std::string cos_verificar_flash2(std::string_view adreca, std::string_view dades) { return cos_dades("42", adreca, dades); }
std::string cos_llegir_flash2(std::string_view adreca) { return "4302" + std::string(adreca); }

// Four digits of operation and length come before the first data byte, so that byte is at digits 4
// and 5.
bool resposta_flash2_bona(std::string_view resposta) { return resposta.size() >= 6 && resposta.substr(4, 2) == "F0"; }

std::string dades_lectura_flash2(std::string_view resposta)
{
    // 36 digits are the operation C3, the length 10 (16 bytes) and 32 digits of data.
    if (resposta.size() != 36 || resposta.substr(0, 4) != "C310")
        return {};
    return std::string(resposta.substr(4));
}

std::string referencia_modul(std::string_view hex)
{
    // Bytes 1 to 3 are the version's characters and the name starts at byte 9, ending before the
    // first FF or after byte 29. Version bytes 31 32 33 give "v1.2.3". Eight bytes or fewer hold
    // no name at all, hence the dashes. Bytes past the end of the text, or not in hex, count as
    // zero.
    if (hex.size() <= 16)
        return "-----";
    auto byte = [&](std::size_t k) -> std::optional<int> {
        if (2 * k + 2 > hex.size())
            return std::nullopt;
        if (!es_hex(hex[2 * k]) || !es_hex(hex[2 * k + 1]))
            return 0;
        return byte_a(hex, 2 * k);
    };
    std::string nom;
    for (std::size_t k = 9; k <= 29; ++k) {
        const auto b = byte(k);
        if (b && *b == 0xFF)
            break;
        nom += static_cast<char>(b.value_or(0));
    }
    if (nom.empty())
        return "-----";
    return nom + " v" + static_cast<char>(byte(1).value_or(0)) + "." + static_cast<char>(byte(2).value_or(0)) + "." +
           static_cast<char>(byte(3).value_or(0));
}

std::string estat_pregunta(std::string_view pregunta) { return "[" + std::string(pregunta) + "]"; }

std::string estat_resposta(std::string_view resposta, int error)
{
    std::string s = "[" + std::string(resposta) + "]";
    if (error == 0)
        return s + " OK";
    return s + " ERROR( " + std::to_string(error) + ")";
}

} // namespace rfid
