/*
 * The verdict is worked out without touching the gate; admetre then acts on it, and only there is
 * pendent written.
 */
#include "player/porta_respostes.h"

Tracte tractar_arribada(const PortaRespostes& p, Arribada a, std::optional<uint32_t> segell_x)
{
    if (a != Arribada::resposta)
        return p.tancada ? Tracte::en_obrir : Tracte::ara;
    if (p.tancada)
        return Tracte::descartada;
    // Opened at 500, a press stamped 500 is dropped and 501 passes; with either time missing, it
    // passes.
    if (segell_x && p.oberta_x && no_posterior_x(*segell_x, *p.oberta_x))
        return Tracte::descartada;
    return Tracte::ara;
}

bool admetre(PortaRespostes& p, Arribada a, std::optional<uint32_t> segell_x)
{
    switch (tractar_arribada(p, a, segell_x)) {
    case Tracte::ara: return true;
    case Tracte::descartada: return false;
    case Tracte::en_obrir:
        // Here resposta means nothing kept yet, so a second Esc changes nothing.
        if (a == Arribada::sortida || p.pendent == Arribada::resposta)
            p.pendent = a;
        return false;
    }
    return false;
}
