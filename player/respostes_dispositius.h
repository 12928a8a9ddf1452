#pragma once
// The answers that reach the player as device events rather than polls: the serial card reader's bytes and the
// network partner's play events. Decisions over the run state, carried out by the run; no window.
#include "devices/dispositius.h"
#include "player/avaluadors.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rfid {
class ProtocolRfid;
}

// The serial reader's bytes on their way to the card dispatch. A card's judgement may wait and hear more bytes
// meanwhile: those are queued here and fed after the bytes before them, in order.
struct EntradaRfid {
    std::string pendents;
    bool dins = false;
};

// Feeds `bytes` to the reader's assembler one at a time, as the classic one-byte receive events did:
// codi_targeta is emptied before each byte, and `avaluar` runs whenever a byte completes a card. Nothing is fed
// unless the link is in state 1 (serial).
void rebre_bytes_rfid(EntradaRfid& entrada, rfid::ProtocolRfid& protocol, const int16_t& estat_lector_rfid,
                      std::string& codi_targeta, std::string_view bytes, const std::function<void()>& avaluar);

// "Estimul_servidor" on a client: the server's item made the current one and the log's new-stimulus line
// written; true when the caller is to close the open medium and present the item (false on the server).
bool estimul_servidor(ContextAvaluacio& c, int16_t item, int16_t variant);
// "Be_xarxa" on the server: another station's right answer, counted among the wrong ones (as always); the
// decision is its good reaction with that station's winner picture, then the next stimulus or the minimised wait.
// No reaction on a client.
Resposta be_xarxa(ContextAvaluacio& c, const std::string& dispositiu);
