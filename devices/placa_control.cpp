/*
 * Reads the control board's settings from an ini section and runs four serial slots that open,
 * write and close. Settings go partly into the shared EstatDispositius (the output count) and
 * partly into AjustosPlacaControl. A slot is usable only after CommOpen has stored a link in it;
 * CommWrite and CommClose check that through obert. Failures pass through one remembered error,
 * which a later success does not clear, so the return value has to be looked at first.
 */
#include "devices/placa_control.h"

#include "core/ajustos.h"
#include "core/model.h"
#include "devices/serveis_dispositius.h"
#include "text/vbtext.h"
#include "platform/espera.h"
#include "platform/ini.h"
#include "platform/registre.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <cstring>

namespace {

constexpr int16_t max_sortides = 13; // the tables hold entries 0..13
constexpr int temps_per_byte_ms = 1000;
constexpr int despatxos_despres_escriure = 10;

// An empty value counts as no value, so a key written as "num_p=" leaves the caller's setting as
// it was.
std::optional<std::string> valor(const std::string& fitxer, const std::string& clau)
{
    std::string v = ini::llegir(fitxer, "PlacaControl", clau);
    if (v.empty())
        return std::nullopt;
    return v;
}

} // namespace

void llegir_placa_control(const std::string& fitxer, EstatDispositius& d, AjustosPlacaControl& placa)
{
    // The count must be read before the tables, since it bounds their loop. The clamp keeps the
    // index inside the 14 entries: 20 becomes 13 and -4 becomes 0.
    if (auto v = valor(fitxer, "num_p"))
        if (auto n = vb::cint(vb::val(*v)))
            d.placa_num_p = std::clamp<int16_t>(*n, 0, max_sortides);
    if (auto v = valor(fitxer, "configuracio"))
        placa.placa_configuracio = *v;
    // When num_p gave nothing, the loop runs to the count already held in d. For n = 2 the keys
    // are "2a", stored in table 0, and "2p", stored in table 1, both at entry 2.
    for (int n = 1; n <= d.placa_num_p; ++n)
        for (int taula = 0; taula < 2; ++taula)
            if (auto v = valor(fitxer, std::to_string(n) + (taula == 0 ? "a" : "p")))
                placa.placa_ordres[static_cast<std::size_t>(taula)][static_cast<std::size_t>(n)] =
                    vb::trim(vb::str(vb::val(*v)));
}

std::string SystemErrorText(int32_t numero)
{
    // strerror's text, as the system's message table gives it, trimmed and held to 255 characters.
    std::string text = std::strerror(numero);
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    return vb::trim(text.substr(0, 255));
}

PortsComm::PortsComm(serie::FabricaEnllac fabrica, std::string fitxer_ajustos, serie::EnllacSerie::Receptor receptor)
    : fabrica_(std::move(fabrica)), fitxer_ajustos_(std::move(fitxer_ajustos)), receptor_(std::move(receptor))
{
}

bool PortsComm::obert(int slot) const
{
    // Slots are numbered from 1 and the array from 0; the range is tested first, so the array is
    // never indexed with a bad slot.
    return slot >= 1 && slot <= n_ports && ports_comm_[static_cast<std::size_t>(slot - 1)] != nullptr;
}

int32_t PortsComm::RecordCommError(const std::string& origen, int32_t numero)
{
    darrer_error_ = {numero, origen, SystemErrorText(numero)};
    return numero;
}

int32_t PortsComm::RecordCommErrorFlags(const std::string& origen, int32_t numero)
{
    // RecordCommError replaces the whole record, so the flags text can only be appended after it.
    RecordCommError(origen, numero);
    darrer_error_.descripcio += "  COMM Error Flags = " + vb::hex(0);
    return numero;
}

int32_t PortsComm::CommOpen(int slot, const std::string& dispositiu, const std::string& ajustos)
{
    if (slot < 1 || slot > n_ports)
        return RecordCommError("CommOpen", EINVAL);
    auto& port = ports_comm_[static_cast<std::size_t>(slot - 1)];
    if (port) {
        // The system has no error number for this case, so the record is filled by hand and not
        // through RecordCommError.
        darrer_error_ = {-1, "CommOpen", "Port in use."};
        return -1;
    }

    QString cami;
    // Only COM followed by nothing but digits is a port number, in either case: "com3" asks for
    // the path of port 3. "COM" alone or "COM1x" is taken as a device path.
    const std::string majuscules = vb::ucase(dispositiu);
    if (majuscules.rfind("COM", 0) == 0 && majuscules.size() > 3 &&
        majuscules.find_first_not_of("0123456789", 3) == std::string::npos)
        cami = registre::cami_port(static_cast<int>(vb::val(dispositiu.substr(3))), fitxer_ajustos_);
    else
        cami = QString::fromLocal8Bit(dispositiu.c_str());

    auto enllac = fabrica_ ? fabrica_() : nullptr;
    if (!enllac)
        return RecordCommError("CommOpen", ENODEV);
    // An empty path is refused before obrir is tried, and is reported as ENOENT because the link
    // then has no error of its own.
    if (cami.isEmpty() || !enllac->obrir(cami))
        return RecordCommError("CommOpen (CreateFile)", cami.isEmpty() ? ENOENT : enllac->error().numero);

    // Every later failure closes the port again: a slot left open would answer "Port in use." to every retry.
    auto falla = [&](const char* origen, int32_t numero) {
        // The caller has already read numero from the link, so closing it here cannot change the
        // error that is recorded.
        enllac->tancar();
        return RecordCommError(origen, numero);
    };
    if (!enllac->purgar())
        return falla("CommOpen (PurgeComm)", enllac->error().numero);
    const auto linia = serie::ajustos_de_dcb(ajustos, enllac->ajustos());
    if (!linia)
        return falla("CommOpen (BuildCommDCB)", EINVAL);
    if (!enllac->configurar(*linia))
        return falla("CommOpen (SetCommState)", enllac->error().numero);
    enllac->posar_receptor(receptor_);
    // The slot takes the link only now, after every step has succeeded; on any earlier return the
    // local pointer destroys it and the slot stays empty.
    port = std::move(enllac);
    return 0;
}

int32_t PortsComm::CommClose(int slot)
{
    // A slot out of range or never opened also answers 0, so closing twice is harmless.
    if (!obert(slot))
        return 0;
    auto& port = ports_comm_[static_cast<std::size_t>(slot - 1)];
    port->tancar();
    port.reset();
    return 0;
}

int32_t PortsComm::CommWrite(int slot, const std::string& text)
{
    if (!obert(slot)) {
        RecordCommError("CommWrite", EBADF);
        return -1;
    }
    auto& port = ports_comm_[static_cast<std::size_t>(slot - 1)];
    // One second is allowed per byte, so 5 bytes get 5000 ms. The product is made in 64 bits and
    // capped, as it would pass INT_MAX from 2,147,484 bytes on.
    const auto temps_ms =
        static_cast<int>(std::min<int64_t>(static_cast<int64_t>(text.size()) * temps_per_byte_ms, INT_MAX));
    const int64_t escrits = port->escriure(text, temps_ms);
    if (escrits < 0) {
        RecordCommErrorFlags("CommWrite (WriteFile)", port->error().numero);
        return -1;
    }
    for (int k = 0; k < despatxos_despres_escriure; ++k)
        espera::despatxar();
    return static_cast<int32_t>(escrits);
}

// The receiver keeps a reference to serveis and asks it for receptor() at each arrival, so serveis
// must outlive the ports.
PlacaControlSerie::PlacaControlSerie(ServeisDispositius& serveis, EstatDispositius& dispositius,
                                     serie::FabricaEnllac fabrica)
    : dispositius_(dispositius),
      ports_(std::move(fabrica), fitxer_ajustos(),
             [&serveis](const std::string& bytes) { serveis.receptor().bytes_placa_control(bytes); })
{
}

// The leading :: selects the free function; without it the name would find this member, which
// takes no arguments.
void PlacaControlSerie::llegir_placa_control() { ::llegir_placa_control(fitxer_ajustos(), dispositius_, ajustos_); }
