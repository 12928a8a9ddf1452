/*
 * Turns card reader bytes and network play events into changes of the run state. Bytes pass
 * through a queue to the assembler, and a completed card is judged before the next byte is fed.
 * The two network functions split by role: one acts only on the server, the other only elsewhere.
 */
#include "player/respostes_dispositius.h"

#include "core/reproduir.h"
#include "devices/lector_rfid.h"
#include "player/escenari.h"

void rebre_bytes_rfid(EntradaRfid& e, rfid::ProtocolRfid& protocol, const int16_t& estat, std::string& codi,
                      std::string_view bytes, const std::function<void()>& avaluar)
{
    e.pendents.append(bytes);
    // A call made while a card is being judged only queues its bytes; the outer loop, which reads
    // the size anew each turn, feeds them.
    if (e.dins)
        return;
    e.dins = true;
    std::size_t i = 0;
    while (i < e.pendents.size()) {
        // Copied, because an append during avaluar may move the string's storage.
        const char b = e.pendents[i++];
        codi.clear();
        if (estat != 1)
            continue;
        protocol.rebre_rfid(std::string_view(&b, 1));
        if (!codi.empty() && avaluar)
            avaluar();
    }
    e.pendents.clear();
    e.dins = false;
}

bool estimul_servidor(ContextAvaluacio& c, int16_t item, int16_t variant)
{
    if (c.t.xarxa.servidor_xarxa == -1)
        return false;
    c.m.execucio.item_actual = item;
    c.t.variant_actual = variant;
    c.t.informe_detall += "\r\n" + hora_registre() + "|************ NOU ESTIMUL ************";
    return true;
}

Resposta be_xarxa(ContextAvaluacio& c, const std::string& dispositiu)
{
    if (c.t.xarxa.servidor_xarxa != -1)
        return {};
    c.t.informe.dispositiu = dispositiu;
    c.t.flag_estimular = 0;
    sumar(c.t.informe.n_mal);
    Resposta r;
    r.reaccio = Reaccio::encert;
    r.item = c.m.execucio.item_actual;
    r.so = c.m.so_be;
    r.seguir = true;
    return r;
}
