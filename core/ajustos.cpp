/*
 * Reads the [scan] and [RFID] sections of quibolet.ini into their settings records and, through
 * the registry, finds a card reader's COM port and starts an outside program. Keys pass through
 * clau, which turns a missing or empty one into no value so that the target is left alone.
 * llegir_ini_rfid fills the one shared AjustosRfid and asks port_rfid_registre for the port when
 * it stands at -1. Registry values come back as text from llegir_valor_registre, and strings end
 * in a NUL that the callers here remove before use.
 */
#include "core/ajustos.h"

#include "core/programes_externs.h"
#include "platform/camins.h"
#include "platform/ini.h"
#include "platform/registre.h"
#include "text/vbtext.h"

#include <cctype>
#include <optional>

namespace {

// A key read as the profile reader gives it: nullopt for a missing or empty key (the target keeps its value).
std::optional<std::string> clau(std::string_view seccio, std::string_view nom)
{
    std::string v = ini::llegir(fitxer_ajustos(), seccio, nom);
    if (v.empty())
        return std::nullopt;
    return v;
}

template <typename T> void numero(std::string_view seccio, std::string_view nom, T& desti)
{
    if (auto v = clau(seccio, nom)) {
        // The width of the target picks the conversion: a 16-bit field goes through cint, a wider
        // one through clng. When the conversion gives no value, desti keeps what it had.
        if constexpr (sizeof(T) == 2) {
            if (auto n = vb::cint(vb::val(*v)))
                desti = *n;
        } else {
            if (auto n = vb::clng(vb::val(*v)))
                desti = *n;
        }
    }
}

// A text that is a number as a whole (blanks around it allowed): anything else is not taken.
bool es_numero_sencer(std::string_view s)
{
    const std::string t = vb::trim(s);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    // Digits with at most one point among them: " 12.5 " and "-3" pass, while "12a", "1.2.3" and a
    // lone "+" do not.
    bool xifres = false, punt = false;
    for (; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i])))
            xifres = true;
        else if (t[i] == '.' && !punt)
            punt = true;
        else
            return false;
    }
    return xifres;
}

} // namespace

std::string fitxer_ajustos() { return camins::carpeta_programa() + "/quibolet.ini"; }

AjustosRfid& ajustos_rfid()
{
    // Made on the first call and shared by reference, so what llegir_ini_rfid stores is seen by
    // whoever asks for the settings later.
    static AjustosRfid a;
    return a;
}

void llegir_ini_scan(AjustosEscaneig& a)
{
    numero("scan", "color", a.color);
    numero("scan", "gruix", a.gruix);
    numero("scan", "interval", a.interval);
    numero("scan", "tipus", a.tipus);
}

void llegir_ini_rfid(registre::Registre& registre)
{
    AjustosRfid& a = ajustos_rfid();
    // Set back before reading, unlike the other fields: without the key the reader is "COMM" again
    // and not the value of an earlier read.
    a.rfid_lector = "COMM";
    if (auto v = clau("RFID", "rfid_lector"))
        a.rfid_lector = *v;
    // Key codes must be whole numbers: another text leaves the value as it was.
    for (auto [nom, desti] : {std::pair{"rfid_key_code_i", &a.rfid_key_code_i}, std::pair{"rfid_key_code_f", &a.rfid_key_code_f}})
        if (auto v = clau("RFID", nom); v && es_numero_sencer(*v))
            if (auto n = vb::cint(vb::val(*v)))
                *desti = *n;
    numero("RFID", "rfid_port", a.rfid_port);
    if (auto v = clau("RFID", "rfid_tipus"))
        a.rfid_tipus = vb::trim(vb::str(vb::val(*v)));
    if (auto v = clau("RFID", "rfid_clau_targeta"))
        a.rfid_clau_targeta = *v;
    if (auto v = clau("RFID", "rfid_clau_seguretat"))
        a.rfid_clau_seguretat = *v;
    numero("RFID", "rfid_port_tcp", a.rfid_port_tcp);
    // Has to come after rfid_port is read, since the file itself may hold the -1. A lookup that
    // finds no port leaves 0 here.
    if (a.rfid_port == -1)
        a.rfid_port = port_rfid_registre(registre);
}

std::string llegir_valor_registre(registre::Registre& registre, std::string_view arrel, std::string_view clau_,
                                  std::string_view nom)
{
    // The root is compared in capitals, so its case does not matter; a root outside these four
    // gives "" before the registry is consulted.
    const std::string a = vb::ucase(arrel);
    if (a != "HKEY_CURRENT_CONFIG" && a != "HKEY_CURRENT_USER" && a != "HKEY_LOCAL_MACHINE" && a != "HKEY_USERS")
        return {};
    const auto v = registre.consultar(a, clau_, nom);
    if (!v)
        return {};
    // An empty name is answered only for REG_SZ. The added NUL makes an empty string value one
    // character long, which lets a caller tell it from a missing value, whose text has no
    // characters.
    if (nom.empty() || v->tipus == registre::reg_sz)
        return nom.empty() && v->tipus != registre::reg_sz ? std::string() : v->dades + std::string(1, '\0');
    if (v->tipus == registre::reg_dword) {
        if (v->dades.size() != 4)
            return {};
        std::string r = "dword:";
        // The four bytes are stored lowest first, so they are written from the last to the first:
        // 0C 00 00 00 becomes "dword:0000000C".
        for (int k = 3; k >= 0; --k)
            r += vb::hex2(static_cast<unsigned char>(v->dades[static_cast<std::size_t>(k)]));
        return r;
    }
    if (v->tipus == registre::reg_binary) {
        std::string r = "hex:";
        for (char c : v->dades)
            r += vb::hex2(static_cast<unsigned char>(c)) + ",";
        r.pop_back(); // the last "," (or the ":" of an empty value)
        return r;
    }
    return {};
}

int16_t port_rfid_registre(registre::Registre& registre)
{
    const std::string servei = ini::llegir(fitxer_ajustos(), "RFID", "rfid_service");
    if (servei.empty())
        return 0;
    const std::string clau_servei = "SYSTEM\\CurrentControlSet\\Services\\" + servei + "\\Enum";
    const std::string compte = llegir_valor_registre(registre, "HKEY_LOCAL_MACHINE", clau_servei, "Count");
    const int64_t n = compte.rfind("dword:", 0) == 0 ? static_cast<int64_t>(vb::val("&H" + compte.substr(6))) : 0;
    if (n <= 0)
        return static_cast<int16_t>(n < INT16_MIN ? 0 : n);
    // The entries are numbered from 0, so the last of n has the name n - 1: a Count of
    // "dword:00000002" reads the value "1".
    std::string cami = llegir_valor_registre(registre, "HKEY_LOCAL_MACHINE", clau_servei, std::to_string(n - 1));
    if (cami.empty())
        return 0;
    cami.pop_back();
    std::string port = llegir_valor_registre(registre, "HKEY_LOCAL_MACHINE",
                                             "SYSTEM\\CurrentControlSet\\Enum\\" + cami + "\\Device Parameters",
                                             "PortName");
    if (port.empty())
        return 0;
    port.pop_back();
    // Skips the three letters before the number: "COM3" leaves "3" and gives 3. A number that does
    // not fit the 16-bit result gives 0.
    return vb::cint(vb::val(vb::mid(port, 4))).value_or(0);
}

int32_t engegar_morix(registre::Registre& registre, programes::Programes& programes)
{
    std::string carpeta = llegir_valor_registre(
        registre, "HKEY_LOCAL_MACHINE",
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + std::string(id_instal_lador_morix) + "_is1",
        "Inno Setup: App Path");
    // One character is the lone NUL of an empty value and none is a missing value; either way
    // there is no folder to start from.
    if (carpeta.size() <= 1)
        return 0;
    carpeta.pop_back();
    return executar_programa(programes, carpeta + "\\bin\\Morix.exe", 1).value_or(0);
}
