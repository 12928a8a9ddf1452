/*
 * Turns reader commands into hex frames and writes them to the one link that is open, serial or
 * TCP. The shared state estat_lector_rfid decides which link writes and whose received bytes are
 * accepted. Answers reach the protocol through rebre while a wait dispatches events. tancar_tot
 * sets the flag that ends those waits; it leaves the link itself as it was.
 */
#include "rfid/enllac_lector.h"

#include "core/ajustos.h"
#include "devices/lector_rfid.h"
#include "devices/trames_rfid.h"
#include "platform/espera.h"
#include "rfid/entorn_lector.h"

namespace {

constexpr int ticks_resposta = 20;
// 40 ticks of tic_ms (100 ms) give a connection attempt 4 s.
constexpr int ticks_tcp = 40;
constexpr uint8_t temps_pols = 0x64;

} // namespace

EnllacLector::EnllacLector(EntornLector& entorn) : e_(entorn)
{
    com_ = e_.fabrica_serie();
    com_->posar_receptor([this](const std::string& b) { rebre(b, 1); });
}

EnllacLector::~EnllacLector() = default;

int16_t EnllacLector::estat() const { return e_.estat_lector_rfid; }

uint8_t EnllacLector::obrir_com(std::optional<int16_t> port, const std::string& ajustos)
{
    return port ? e_.protocol.obrir_lector_rfid(*com_, *port, ajustos) : uint8_t{255};
}

uint8_t EnllacLector::obrir_tcp(const QString& adreca)
{
    if (e_.estat_lector_rfid != 0)
        return 1;
    tcp_connectat = 0;
    xarxa_ = e_.fabrica_tcp();
    xarxa_->posar_receptor([this](const std::string& b) { rebre(b, 2); });
    const int32_t port = e_.ajustos.rfid_port_tcp;
    // The range is checked before the cast to 16 bits: 65537 would otherwise wrap to port 1.
    if (port <= 0 || port > 65535 || !xarxa_->connectar(adreca, static_cast<uint16_t>(port)))
        return 255;
    using Estat = tcp::EnllacTcp::Estat;
    // A refused or unreachable peer looks like silence: the wait runs its course.
    esperar([this] {
        const Estat s = xarxa_->estat();
        return s == Estat::connectat || s == Estat::error_host;
    }, ticks_tcp);
    if (xarxa_->estat() == Estat::connectat)
        tcp_connectat = -1;
    if (xarxa_->estat() == Estat::error_host) {
        xarxa_->tancar();
        return 255;
    }
    // The window can close during the wait, as events are dispatched; a connection made by then is
    // closed again and the state stays 0.
    if (tcp_connectat == -1 && !tancant_) {
        e_.estat_lector_rfid = 2;
        e_.protocol.vigilar();
        return 0;
    }
    xarxa_->tancar();
    return 2;
}

uint8_t EnllacLector::tancar()
{
    if (e_.estat_lector_rfid == 1) {
        e_.protocol.tancar_lector_rfid(*com_);
        return 0;
    }
    if (e_.estat_lector_rfid == 2) {
        if (xarxa_)
            xarxa_->tancar();
        e_.estat_lector_rfid = 0;
        return 0;
    }
    return 1;
}

void EnllacLector::rebre(const std::string& bytes, int16_t estat)
{
    // Receivers stay installed on their links, so bytes that come from a link other than the open
    // one are dropped here.
    if (e_.estat_lector_rfid != estat)
        return;
    // One byte at a time, with the card code emptied before each, as the port's one-character events came:
    // the UID line then shows the card just read.
    for (char c : bytes) {
        e_.codi_targeta.clear();
        e_.protocol.rebre_rfid(std::string_view(&c, 1));
    }
}

uint8_t EnllacLector::EnviaTramaHex(const std::string& cos)
{
    // The body goes between 02 and 03, with its checksum just before the 03. Op 0x3A with the one
    // data byte 05 has the body 3A0105.
    const std::string bytes = rfid::HexATexto("02" + cos + rfid::SumaHex(cos) + "03");
    if (e_.estat_lector_rfid == 1 && com_->obert())
        return com_->escriure(bytes, 1000) == static_cast<int64_t>(bytes.size()) ? 0 : 255;
    if (e_.estat_lector_rfid == 2 && xarxa_)
        return xarxa_->escriure(bytes) == static_cast<int64_t>(bytes.size()) ? 0 : 255;
    return 1;
}

uint8_t EnllacLector::EnviaTrama(uint8_t op, std::string_view dades)
{
    if (dades.size() > static_cast<std::size_t>(rfid::max_dades))
        return 2;
    std::string cos(1, static_cast<char>(op));
    cos += static_cast<char>(dades.size());
    cos += dades;
    return EnviaTramaHex(rfid::TextoAHex(cos));
}

uint8_t EnllacLector::pols(uint8_t sortida)
{
    return EnviaTrama(0x06, std::string{static_cast<char>(sortida), static_cast<char>(temps_pols)});
}

std::string EnllacLector::SendTrama_EspResp(const std::string& cos)
{
    // The first two hex digits are the op handed to the protocol below; a shorter body has none.
    if (tancant_ || cos.size() < 2)
        return {};
    esperant_resposta_ = true;
    const std::string r = e_.protocol.enviar_esperant_resposta([&] { return EnviaTramaHex(cos); },
                                                               rfid::HexAByte(cos), ticks_resposta);
    esperant_resposta_ = false;
    return r;
}

bool EnllacLector::esperar(const std::function<bool()>& fet, int ticks, const int16_t* atura)
{
    if (tancant_)
        return fet();
    espera::esperar_despatxant_fins([&] { return tancant_ || fet() || (atura && *atura == -1); },
                                    ticks < 0 ? -1 : ticks * tic_ms);
    // Asked again after the wait, so a condition met just as the time ran out or the window closed
    // still counts.
    return fet();
}

void EnllacLector::tancar_tot()
{
    tancant_ = true;
    // Only a wait begun by SendTrama_EspResp of this object is ended, as the protocol is shared;
    // -1 marks an answer still pending.
    if (esperant_resposta_ && e_.protocol.espera_resposta == -1)
        e_.protocol.espera_resposta = 0;
}
