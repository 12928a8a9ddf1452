/*
 * Runs the serial conversation with an RFID reader. Incoming bytes are gathered into frames by
 * rebre_rfid; ProcesaTrama checks each binary frame, keeps it as the card code if none is pending,
 * and decodes it into lines for the information window. Commands leave through EnviaTrama, and
 * enviar_esperant_resposta pairs a command with its answer through fields that ProcesaTrama fills
 * while events are dispatched. The shared state estat_ is 0 when closed and 1 when open, and the
 * port must be open before anything is sent.
 */
#include "devices/lector_rfid.h"

#include "core/ajustos.h"
#include "devices/serveis_dispositius.h"
#include "text/cp1252.h"
#include "text/vbtext.h"
#include "platform/espera.h"
#include "platform/finestres.h"
#include "platform/registre.h"
#include "platform/serie.h"

#include <QListWidget>
#include <QWidget>

namespace rfid {

namespace {
constexpr int tic_ms = 100;
constexpr int temps_escriptura_ms = 1000;
} // namespace

void MuestraInfo(const std::string& linia)
{
    // The line is shown when the reader window is the second loaded window; in other cases it is
    // dropped.
    const std::vector<QWidget*> finestres = RegistreFinestres::actual().carregades();
    if (finestres.size() < 2 || !finestres[1] ||
        finestres[1]->objectName() != QLatin1String(nom_finestra_lector))
        return;
    auto* llista = finestres[1]->findChild<QListWidget*>(QLatin1String(nom_llista_info));
    if (!llista)
        return;
    // The selection moves down one row per line: with nothing selected currentRow is -1, so the
    // first line selects row 0.
    const int fila = llista->currentRow();
    llista->addItem(cp1252::a_qstring(linia));
    llista->setCurrentRow(fila + 1);
}

ProtocolRfid::ProtocolRfid(int16_t& estat_lector_rfid, std::string& codi_targeta, const AjustosRfid& ajustos)
    : estat_(estat_lector_rfid), codi_targeta_(codi_targeta), ajustos_(ajustos)
{
    temps_trama_.setInterval(tic_ms);
    QObject::connect(&temps_trama_, &QTimer::timeout, [this] { tic(); });
}

uint8_t ProtocolRfid::obrir_lector_rfid(serie::EnllacSerie& enllac, int16_t port, const std::string& ajustos)
{
    // Returns 0 when opened, 1 when the state is already non-zero, and 255 when the port, its
    // settings or the opening fails.
    if (estat_ != 0)
        return 1;
    const QString cami = registre::cami_port(port, fitxer_ajustos());
    const auto linia = serie::ajustos_de_text(ajustos);
    if (cami.isEmpty() || !linia)
        return 255;
    if (!enllac.obrir(cami))
        return 255;
    if (!enllac.configurar(*linia)) {
        // The port is released again, since estat_ stays 0 and a later attempt must be able to
        // open it.
        enllac.tancar();
        return 255;
    }
    estat_ = 1;
    vigilar();
    return 0;
}

void ProtocolRfid::tancar_lector_rfid(serie::EnllacSerie& enllac)
{
    enllac.tancar();
    // The timer is left running; its next tick sees the 0 and stops it.
    estat_ = 0;
}

void ProtocolRfid::vigilar()
{
    // Starting a running QTimer would restart its interval, so repeated calls leave it alone.
    if (!temps_trama_.isActive())
        temps_trama_.start();
}

void ProtocolRfid::rebre_rfid(std::string_view bytes)
{
    const bool text14 = ajustos_.rfid_tipus == "14";
    for (char c : bytes) {
        // trama keeps the unfinished frame between calls, so a frame may be split over several
        // reads, and one read may hold several frames.
        const auto trama_completa = rebre_byte(trama, c, text14);
        if (!trama_completa)
            continue;
        // In this mode a new card replaces the stored code at once; ProcesaTrama stores one just
        // when the code is empty.
        if (text14)
            codi_targeta_ = codi_text14(*trama_completa);
        else
            ProcesaTrama(*trama_completa);
    }
}

uint8_t ProtocolRfid::ProcesaTrama(const std::string& t)
{
    const std::string hex = TextoAHex(t);
    const uint8_t comprovacio = comprovar_trama(t);
    if (comprovacio != 0) {
        qInfo("rfid: frame dropped (%s): %s", comprovacio == 1 ? "too short" : "bad length, checksum or end",
              hex.c_str());
        return comprovacio;
    }
    if (codi_targeta_.empty())
        codi_targeta_ = hex;
    // With the player alone, a frame is a card and nothing more.
    if (RegistreFinestres::actual().comptar() == 1)
        return 0;

    // Byte 1 is the operation, byte 2 the data length, and the data start at byte 3. The frame
    // check above must come first, as it turns away frames too short for these reads.
    const auto op = static_cast<uint8_t>(t[1]);
    const std::string_view dades = std::string_view(t).substr(3, static_cast<uint8_t>(t[2]));
    std::vector<std::string> linies;
    const uint8_t resultat = DecodificaRespuesta(op, dades, respostes, codi_targeta_, linies);
    for (const std::string& l : linies)
        MuestraInfo(l);
    if (espera_resposta == -1 && op == op_esperat_) {
        // Cuts the first byte and the last two, at two hex digits per byte: a 6-byte frame with
        // one data byte has 12 digits, of which 6 remain, for operation, length and data.
        resposta_lector = hex.substr(2, hex.size() - 6);
        espera_resposta = 0;
    }
    return resultat;
}

void ProtocolRfid::tic()
{
    if (estat_ == 0) {
        temps_trama_.stop();
        return;
    }
    if (const auto resta = tic_trama(trama))
        MuestraInfo(">>> " + *resta);
}

uint8_t ProtocolRfid::EnviaTrama(serie::EnllacSerie& enllac, uint8_t op, std::string_view dades)
{
    // Returns 2 if no frame can be built from the data, 1 if the port is not open or the write is
    // incomplete, and 0 when all bytes went out.
    const auto bytes = trama_ordre(op, dades);
    if (!bytes)
        return 2;
    if (estat_ != 1 || !enllac.obert())
        return 1;
    return enllac.escriure(*bytes, temps_escriptura_ms) == static_cast<int64_t>(bytes->size()) ? 0 : 1;
}

std::string ProtocolRfid::enviar_esperant_resposta(serie::EnllacSerie& enllac, uint8_t op, std::string_view dades,
                                                   int ticks)
{
    return enviar_esperant_resposta([&] { return EnviaTrama(enllac, op, dades); }, op, ticks);
}

// Returns the answer in hex, or an empty string if sending fails or time runs out. Events must be
// dispatched during the wait because the answer arrives through rebre_rfid. With one window loaded
// ProcesaTrama returns before matching answers.
std::string ProtocolRfid::enviar_esperant_resposta(const std::function<uint8_t()>& enviar, uint8_t op, int ticks)
{
    // The wait is set before the command leaves: the answer may come while the write still dispatches events.
    espera_resposta = -1;
    // An answer carries the command's code plus 0x80: command 0x20 is answered by 0xA0.
    op_esperat_ = static_cast<uint8_t>(op + 0x80);
    resposta_lector.clear();
    bool contestat = false;
    if (enviar() == 0)
        contestat = espera::esperar_despatxant_fins([this] { return espera_resposta != -1; }, ticks * tic_ms) &&
                    !resposta_lector.empty();
    // Ends the wait after a timeout too, so a late answer is not taken for a reply.
    espera_resposta = 0;
    return contestat ? resposta_lector : std::string();
}

} // namespace rfid

LectorRfidSerie::LectorRfidSerie(ServeisDispositius& serveis, std::string& codi_targeta, const AjustosRfid& ajustos,
                                 serie::FabricaEnllac fabrica)
    : serveis_(serveis), protocol_(serveis.estat().estat_lector_rfid, codi_targeta, ajustos),
      enllac_(fabrica())
{
    // Bytes go to the receiver that serveis_ holds when they arrive, not straight to protocol_.
    enllac_->posar_receptor([this](const std::string& bytes) { serveis_.receptor().bytes_lector_rfid(bytes); });
}

int16_t LectorRfidSerie::obrir_lector_rfid(const std::string& port, const std::string& ajustos)
{
    // Port text that yields no 16-bit number counts as port 0.
    const int16_t numero = vb::cint(vb::val(port)).value_or(0);
    return protocol_.obrir_lector_rfid(*enllac_, numero, ajustos);
}

void LectorRfidSerie::tancar_lector_rfid() { protocol_.tancar_lector_rfid(*enllac_); }
