#include "devices/trames_rfid.h"

namespace rfid {

namespace {

int digit_hex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The value of up to two digits, ending at the first character that is not one.
uint8_t valor_parell(std::string_view s)
{
    int v = 0;
    for (std::size_t i = 0; i < s.size() && i < 2; ++i) {
        const int d = digit_hex(s[i]);
        if (d < 0)
            break;
        v = v * 16 + d;
    }
    return static_cast<uint8_t>(v);
}

uint8_t byte_a(std::string_view s, std::size_t i) { return static_cast<uint8_t>(s[i]); }

// " 0x" and two digits for each byte.
std::string llista_bytes(std::string_view dades)
{
    std::string r;
    for (char c : dades)
        r += " 0x" + HexDeByte(static_cast<uint8_t>(c));
    return r;
}

void abandonar_trama(EstatTrama& e)
{
    // The bytes after the STX are fed again: one of them may be the STX of the next frame.
    const std::string resta = e.trama_rebuda.substr(1);
    e.trama_rebuda.clear();
    e.compte_recepcio = 0;
    e.longitud_trama = 0;
    for (char c : resta)
        rebre_byte(e, c, false);
}

} // namespace

std::string SumaHex(std::string_view hex)
{
    unsigned suma = 0;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        suma = (suma + valor_parell(hex.substr(i, 2))) % 256;
    return ByteAHex(static_cast<uint8_t>(suma));
}

std::string TextoAHex(std::string_view text)
{
    std::string r;
    r.reserve(text.size() * 2);
    for (char c : text)
        r += ByteAHex(static_cast<uint8_t>(c));
    return r;
}

std::string HexATexto(std::string_view hex)
{
    std::string r;
    r.reserve(hex.size() / 2 + 1);
    for (std::size_t i = 0; i < hex.size(); i += 2)
        r += static_cast<char>(valor_parell(hex.substr(i, 2)));
    return r;
}

uint8_t HexAByte(std::string_view text) { return valor_parell(text.substr(0, 2)); }

std::string ByteAHex(uint8_t byte)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 0x0F]};
}

std::string HexDeByte(uint8_t byte) { return ByteAHex(byte); }

std::optional<std::string> trama_ordre(uint8_t op, std::string_view dades)
{
    if (dades.size() > static_cast<std::size_t>(max_dades))
        return std::nullopt;
    std::string cos;
    cos += static_cast<char>(op);
    cos += static_cast<char>(dades.size());
    cos += dades;
    const std::string hex = TextoAHex(cos);
    return HexATexto("02" + hex + SumaHex(hex) + "03");
}

std::optional<std::string> rebre_byte(EstatTrama& e, char byte, bool text14)
{
    if (e.compte_recepcio == 0 && byte == stx) {
        e.trama_rebuda.assign(1, byte);
        e.longitud_trama = text14 ? static_cast<int16_t>(llargada_text14) : 4;
        e.compte_recepcio = 5;
    } else if (e.compte_recepcio == 0) {
        // Outside a frame: kept (for the time-out's log line) up to one frame's length.
        if (e.trama_rebuda.size() < max_trama)
            e.trama_rebuda += byte;
        return std::nullopt;
    } else {
        e.trama_rebuda += byte;
    }

    if (text14) {
        if (e.trama_rebuda.size() < llargada_text14)
            return std::nullopt;
    } else {
        if (e.trama_rebuda.size() == 3) {
            const int len = static_cast<uint8_t>(byte);
            if (len > max_dades) {
                abandonar_trama(e);
                return std::nullopt;
            }
            e.longitud_trama = static_cast<int16_t>(len + 3);
        }
        if (e.trama_rebuda.size() < static_cast<std::size_t>(e.longitud_trama) + 2)
            return std::nullopt;
    }
    std::string trama;
    trama.swap(e.trama_rebuda);
    e.compte_recepcio = 0;
    return trama;
}

std::optional<std::string> tic_trama(EstatTrama& e)
{
    if (e.compte_recepcio != 0)
        --e.compte_recepcio;
    if (e.compte_recepcio != 0 || e.trama_rebuda.empty())
        return std::nullopt;
    std::string resta;
    resta.swap(e.trama_rebuda);
    return resta;
}

std::string codi_text14(std::string_view trama)
{
    return std::string(trama.substr(1, 10));
}

uint8_t comprovar_trama(std::string_view t)
{
    if (t.size() < 5)
        return 1;
    const std::size_t len = byte_a(t, 2);
    if (t.size() != len + 5 || t.front() != stx || t.back() != etx)
        return 2;
    unsigned suma = 0;
    for (std::size_t i = 1; i < t.size() - 2; ++i)
        suma += byte_a(t, i);
    if (suma % 256 != byte_a(t, t.size() - 2))
        return 2;
    // A UID answer with its ATQA carries the first UID byte plus 0xA0.
    if (byte_a(t, 1) == 0x90 && (len == 7 || len == 10 || len == 13) && byte_a(t, 3) < 0xA0)
        return 2;
    return 0;
}

uint8_t DecodificaRespuesta(uint8_t op, std::string_view d, RespostesLector& r, const std::string& codi_targeta,
                            std::vector<std::string>& linies)
{
    const std::size_t len = d.size();
    auto b = [&](std::size_t i) { return static_cast<uint8_t>(d[i - 1]); }; // data i, 1-based, i <= len
    auto x = [&](std::size_t i) { return HexDeByte(b(i)); };
    auto linia = [&](std::string s) { linies.push_back(std::move(s)); };
    // "label" and the data bytes, or just the label when there are none.
    auto amb_dades = [&](const char* etiqueta) {
        linia(len ? std::string(etiqueta) + ": " + llista_bytes(d) : std::string(etiqueta));
    };

    switch (op) {
    case 0x80:
        linia(">>> AnsTestLink");
        r.rebut_test_link = -1;
        return 0;
    case 0x81:
        linia(">>> AnsStartUp");
        r.rebut_startup = -1;
        return 0;
    case 0x82:
        if (len >= 2)
            linia(">>> FW Version: 0x" + x(1) + " 0x" + x(2));
        return 0;
    case 0x83:
        if (len >= 6)
            linia(">>> AnsReadCFG: 0x" + x(1) + " 0x" + x(2) + "0x" + x(3) + "0x" + x(4) + "0x" + x(5) + "0x" + x(6));
        return 0;
    case 0x84: linia(">>> AnsWriteCfg"); return 0;
    case 0x85: linia(">>> AnsShutDown"); return 0;
    case 0x86:
    case 0xBC: linia(">>> AnsDOutTemp"); return 0;
    case 0x87:
    case 0xBD: linia(">>> AnsDOutPerm"); return 0;
    case 0x88:
    case 0xB8: linia(">>> AnsFactoryCfg"); return 0;
    case 0x89: linia(">>> AnsReadAutoCFG: " + llista_bytes(d)); return 0;
    case 0x8A: linia(">>> AnsWriteAutoCFG: " + llista_bytes(d)); return 0;
    case 0x8F:
        if (len >= 1) {
            linia(">>> AnsSecureAutoCFG: " + x(1));
            r.index_cfg_resposta = 254;
        }
        return 0;
    case 0xB9: linia(">>> AnsApply"); return 0;
    case 0xBA:
        if (len >= 2) {
            std::string bytes = llista_bytes(d);
            if (b(1) == index_cfg_clau)
                bytes = " 0x" + x(1) + " 0x**" + llista_bytes(d.substr(2));
            linia(">>> AnsReadCFGByte: " + bytes);
            r.index_cfg_resposta = b(1);
            r.valor_cfg_resposta = b(2);
        }
        return 0;
    case 0xBB: linia(">>> AnsWriteCFGByte: " + llista_bytes(d)); return 0;
    case 0xBE: linia(">>> AnsReleTemp"); return 0;
    case 0xBF: linia(">>> AnsRelePerm"); return 0;
    case 0x90: {
        r.rebut_atqa = 0;
        auto copiar_uid = [&](std::size_t primer_uid, std::size_t de, std::size_t fins) {
            for (std::size_t i = de; i <= fins; ++i)
                r.uid[primer_uid + i - de] = b(i);
        };
        auto amb_atqa = [&](int16_t tipus, std::size_t fins) {
            r.tipus_uid = tipus;
            r.atqa[1] = b(2);
            r.atqa[2] = b(3);
            r.rebut_atqa = -1;
            r.uid[1] = static_cast<uint8_t>(b(1) - 0xA0); // modulo 256
            copiar_uid(2, 4, fins);
        };
        switch (len) {
        case 2: r.tipus_uid = 0; copiar_uid(1, 1, 2); break;
        case 5: r.tipus_uid = 1; copiar_uid(1, 1, 5); break;
        case 7: amb_atqa(1, 7); break;
        case 8: r.tipus_uid = 2; copiar_uid(1, 1, 8); break;
        case 10: amb_atqa(2, 10); break;
        case 11: r.tipus_uid = 3; copiar_uid(1, 1, 11); break;
        case 13: amb_atqa(3, 13); break;
        default: linia(">>> AnsGetUID: Corrupt UID"); break;
        }
        if (len == 2 || len == 5 || len == 7 || len == 8 || len == 10 || len == 11 || len == 13)
            r.rebut_uid = -1;
        linia(">>> AnsGetUID: " + llista_bytes(d));
        linia(codi_targeta);
        return 0;
    }
    case 0x91:
    case 0x92:
    case 0xA0:
    case 0xA1:
    case 0xA3:
    case 0xA4:
    case 0xA5:
    case 0xA6:
    case 0xA8:
    case 0xA9:
    case 0xAA: {
        // Status answers: exactly one data byte, or nothing is logged or stored.
        if (len != 1)
            return 0;
        const uint8_t s = b(1);
        const bool fet = s == 0;
        switch (op) {
        case 0x91: linia(">>> AnsSelect: 0x" + x(1)); r.rebut_select = -1; r.estat_select = s; break;
        case 0x92: linia(">>> AnsHalt: 0x" + x(1)); if (fet) r.rebut_halt = -1; break;
        case 0xA0: linia(">>> AnsWriteKeyE2P: 0x" + x(1)); if (fet) r.rebut_write_key = -1; break;
        case 0xA1: linia(">>> AnsLogin: 0x" + x(1)); if (fet) r.rebut_login = -1; break;
        case 0xA3: linia(">>> AnsWrite: 0x" + x(1)); if (fet) r.rebut_write = -1; break;
        case 0xA4: linia(">>> AnsIncrement: 0x" + x(1)); r.rebut_increment = -1; r.estat_increment = s; break;
        case 0xA5: linia(">>> AnsDecrement: 0x" + x(1)); r.rebut_decrement = -1; r.estat_decrement = s; break;
        case 0xA6: linia(">>> AnsBackup: 0x" + x(1)); if (fet) r.rebut_backup = -1; break;
        case 0xA8: linia(">>> AnsWriteRead: 0x" + x(1)); r.rebut_write_read = -1; r.estat_write_read = s; break;
        case 0xA9: linia(">>> AnsBackupRead: 0x" + x(1)); r.rebut_backup_read = -1; r.estat_backup_read = s; break;
        default: linia(">>> AnsRestore: 0x" + x(1)); r.rebut_restore = -1; r.estat_restore = s; break;
        }
        return 0;
    }
    case 0x93: amb_dades(">>> AnsWakeUp"); return 0;
    case 0x95: amb_dades(">>> AnsGetATQA"); return 0;
    case 0xA2:
        // A read answer goes by its length: a whole block is 16 bytes, one byte is the reader's status.
        amb_dades(">>> AnsRead");
        if (len == 16) {
            r.rebut_read = -1;
            for (std::size_t i = 1; i <= 16; ++i)
                r.dades_bloc[i] = b(i);
        }
        return 0;
    case op_error_trama:
        linia(">>> FrameError");
        r.index_cfg_resposta = 254;
        return 0;
    default:
        return 4;
    }
}

} // namespace rfid
