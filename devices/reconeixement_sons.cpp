/*
 * Turns sound lists, engine messages and names into plain values without acting on them. The
 * functions share no state; the index that encaminar_missatge reports uses the same 1-based
 * numbering that dividir_llista_sons fills.
 */
#include "devices/reconeixement_sons.h"

#include "platform/teclat.h"

SonsDividits dividir_llista_sons(std::string_view llista)
{
    SonsDividits r;
    std::string_view resta = llista;
    int k = 0;
    // At most 31 commas are cut, which leaves element 32 for the rest. "a,b,c" gives three names;
    // an empty list gives one empty name and no comma.
    for (size_t coma; k < 31 && (coma = resta.find(',')) != std::string_view::npos;) {
        r.llista[size_t(++k)] = std::string(resta.substr(0, coma));
        resta.remove_prefix(coma + 1);
        r.amb_coma = true;
    }
    r.llista[size_t(++k)] = std::string(resta);
    r.nombre = k;
    return r;
}

int16_t corregir_decimes(int16_t decimes)
{
    if (decimes < 1)
        return 2;
    if (decimes > 14)
        return 14;
    return decimes;
}

AccioMissatge encaminar_missatge(GanxoMotor ganxo, int16_t patrons_preparats, int32_t w, int32_t l)
{
    AccioMissatge a;
    if (ganxo == GanxoMotor::nivell) {
        a.tipus = AccioMissatge::nivell;
        // Only the low 16 bits count, read as signed: 0xFFFF becomes -1.
        a.valor = int16_t(uint16_t(uint32_t(l) & 0xFFFFu));
    } else if (ganxo == GanxoMotor::sons) {
        if (w >= 1 && w <= 32) {
            a.tipus = AccioMissatge::teclejar;
            a.paraula = w;
        } else if (w == -1 && patrons_preparats == 0) {
            a.tipus = AccioMissatge::entrenament_acabat;
        }
    }
    return a;
}

std::vector<TeclaNom> tecles_del_nom(std::string_view nom)
{
    std::vector<TeclaNom> r;
    for (char c : nom) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            continue; // Enter, Tab, Esc...: a name never acts as a command
        const std::string oem = teclat::char_to_oem(std::string_view(&c, 1));
        // A '?' in the answer stands for a character the OEM set lacks, unless '?' itself was
        // asked for.
        if (oem.size() != 1 || (oem[0] == '?' && c != '?'))
            continue;
        const uint32_t s = teclat::oem_key_scan(static_cast<unsigned char>(oem[0]));
        if (s == 0xFFFFFFFFu)
            continue;
        // The low byte is the scan code; bit 0x10000 marks Shift.
        const uint32_t vk = teclat::map_virtual_key(s & 0xFFu, 1);
        if (vk == 0)
            continue;
        r.push_back({int(vk), (s & 0x10000u) ? 1 : 0});
    }
    return r;
}
