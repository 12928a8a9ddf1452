#pragma once
// The serial RFID reader's protocol: the program's one frame assembler, answer store and answer wait, shared by
// every window that uses the reader (the player, the expected-action dialog and the reader windows), each of
// which holds its own serial link. Frames are checked at this one entry before anything uses them: a frame
// becomes a card code, an answer or a log line only after its length, checksum and end byte are right.
#include "devices/dispositius.h"
#include "devices/trames_rfid.h"
#include "platform/serie.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct AjustosRfid;
class ServeisDispositius;

namespace rfid {

// The reader window (the log list's owner) and its list.
inline constexpr const char* nom_finestra_lector = "frmKRD13Mv2";
inline constexpr const char* nom_llista_info = "listInfo";

// Adds a line to the reader window's log list when the reader window is the second window loaded; nothing
// otherwise.
void MuestraInfo(const std::string& linia);

class ProtocolRfid {
public:
    // estat_lector_rfid: the program's link state (0 closed, 1 serial link, 2 network link); codi_targeta: the
    // model's card code; ajustos: the [RFID] settings (rfid_tipus "14": text frames).
    ProtocolRfid(int16_t& estat_lector_rfid, std::string& codi_targeta, const AjustosRfid& ajustos);

    // Opens `enllac` on COM port `port` (through registre::cami_port and the settings file's [ports]) with the
    // line settings "9600,n,8,1": 0 opened, 1 a link was already open (nothing done), 255 failed (the state is
    // left as it was).
    uint8_t obrir_lector_rfid(serie::EnllacSerie& enllac, int16_t port, const std::string& ajustos);
    // Closes `enllac` and marks the link closed.
    void tancar_lector_rfid(serie::EnllacSerie& enllac);

    // Received bytes, in order. A complete text frame sets codi_targeta to its card code; a complete byte frame
    // goes to ProcesaTrama.
    void rebre_rfid(std::string_view bytes);
    // A complete byte frame: 1 too short, 2 a bad frame (logged and dropped); otherwise the frame's hex becomes
    // codi_targeta when that is empty and, unless the player alone is loaded, the answer is decoded (the
    // decoder's result) and handed to a sender waiting for it.
    uint8_t ProcesaTrama(const std::string& trama);
    // The 100 ms tick, run by a timer while a link is open: a frame not completed within half a second of its
    // STX (and anything received outside a frame) is logged and dropped.
    void tic();
    // Starts the tick (the reader window calls it when it opens its network link).
    void vigilar();

    // Sends a command frame on `enllac`: 2 with 32 data bytes or more, 1 when the serial link is not open or the
    // write failed, 0 sent.
    uint8_t EnviaTrama(serie::EnllacSerie& enllac, uint8_t op, std::string_view dades);
    // Sends a command and waits (dispatching) up to ticks × 100 ms for its own answer (op + 0x80): that answer's
    // RespostaLector (hex of OP, LEN and data), or "" on time-out or when the command could not be sent. Card
    // reports and late answers to other commands that arrive meanwhile are handled as what they are.
    std::string enviar_esperant_resposta(serie::EnllacSerie& enllac, uint8_t op, std::string_view dades,
                                         int ticks = 20);
    // The same wait over any link: `enviar` sends the command (0 sent) once the wait is armed. A caller ends
    // the wait early by setting espera_resposta to 0 (a window that closes).
    std::string enviar_esperant_resposta(const std::function<uint8_t()>& enviar, uint8_t op, int ticks = 20);

    EstatTrama trama;
    RespostesLector respostes;
    int16_t espera_resposta = 0; // -1 while a sender waits
    std::string resposta_lector;

private:
    int16_t& estat_;
    std::string& codi_targeta_;
    const AjustosRfid& ajustos_;
    uint8_t op_esperat_ = 0;
    QTimer temps_trama_;
};

} // namespace rfid

// The program's reader, opened by the run start on the player's behalf: its own serial link, the shared protocol,
// and the bytes received handed to the player through the device service's receiver.
class LectorRfidSerie : public LectorRfid {
public:
    // codi_targeta: the model's card code; ajustos: the [RFID] settings.
    LectorRfidSerie(ServeisDispositius& serveis, std::string& codi_targeta, const AjustosRfid& ajustos,
                    serie::FabricaEnllac fabrica = serie::enllac_real);

    // port: the decimal COM number; ajustos: "9600,n,8,1". 0 opened, 1 a link already open, 255 failed.
    int16_t obrir_lector_rfid(const std::string& port, const std::string& ajustos) override;
    void tancar_lector_rfid() override;
    rfid::ProtocolRfid* protocol() override { return &protocol_; }

private:
    ServeisDispositius& serveis_;
    rfid::ProtocolRfid protocol_;
    std::unique_ptr<serie::EnllacSerie> enllac_;
};
