/*
 * Converts between the window's texts and the values the reader commands need, and words the log
 * lines. The functions keep no state, so they can be called in any order. Input that cannot be
 * used comes back as nullopt or false, and the caller decides what to tell the user.
 */
#include "rfid/ordres_lector.h"

#include "devices/trames_rfid.h"
#include "text/vbtext.h"

#include <array>
#include <cmath>

namespace rfid {

bool EsHexValido(std::string_view text, std::size_t llargada)
{
    if (text.size() != llargada)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

std::optional<uint8_t> byte_de_caixa(std::string_view text)
{
    const double v = vb::val(text);
    // Written as a negated range so that a NaN is refused as well. The bounds leave room for
    // rounding: 255.4 still gives 255, while 255.5 is turned away before it could round to 256.
    if (!(v >= -0.5 && v < 255.5))
        return std::nullopt;
    const auto n = vb::cint(v);
    if (!n || *n < 0 || *n > 255)
        return std::nullopt;
    return static_cast<uint8_t>(*n);
}

std::optional<int16_t> port_de_caixa(std::string_view text) { return vb::cint(vb::val(text)); }

std::string ajustos_port(std::string_view velocitat) { return vb::ltrim(velocitat) + ",n,8,1"; }

std::optional<std::string> dades_valor(uint8_t origen, std::string_view valor, uint8_t desti)
{
    if (!EsHexValido(valor, 8))
        return std::nullopt;
    std::string d(1, static_cast<char>(origen));
    // Pairs are taken from the end of the text: origin 4, value "00000001" and destination 5 give
    // 04 01 00 00 00 05. With destination 4 the last byte is left out.
    for (int parell = 3; parell >= 0; --parell)
        d += static_cast<char>(HexAByte(valor.substr(static_cast<std::size_t>(parell) * 2, 2)));
    if (desti != origen)
        d += static_cast<char>(desti);
    return d;
}

std::string linia_resultat(std::string_view etiqueta, uint8_t resultat)
{
    std::string l(etiqueta);
    return resultat == 0 ? l + " OK" : l + " ERROR(" + std::to_string(resultat) + ")";
}

std::string linia_bytes(std::string_view prefix, std::string_view bytes)
{
    std::string l(prefix);
    for (char c : bytes)
        l += " " + ByteAHex(static_cast<uint8_t>(c));
    return l;
}

std::optional<bool> boto_actiu(std::string_view nom, int16_t estat_lector)
{
    static constexpr std::array<std::string_view, 3> obrir = {"cmdOpenCom", "cmdOpenTCP", "cmdScanCom"};
    static constexpr std::array<std::string_view, 13> ordres = {
        "cmdClose", "cTestLink", "cStartUp", "cGetFWVersion", "cShutDown", "cLedGreen", "cLedRed",
        "cBeeper",  "cConfig",   "cmdStart", "cmdStop",       "cWakeUp",   "cWriteKey"};
    const bool obert = estat_lector != 0;
    for (std::string_view n : obrir)
        if (n == nom)
            return !obert;
    for (std::string_view n : ordres)
        if (n == nom)
            return obert;
    // Opening enables the clear button, but closing gives nullopt, so the log can still be cleared
    // afterwards.
    if (nom == "cmdClear" && obert)
        return true;
    return std::nullopt;
}

} // namespace rfid
