/*
 * Moves the model's card table, one string such as "#a=1#b=2#", to and from a card file. Saving
 * cuts the string into entries and checks them before it writes; loading reads a header, a count
 * and that many entries, and joins them into a new string. Count, string and targetes_modificades
 * belong together: desar_qbl writes the exercise's card file only while that flag is -1, so a
 * successful load or save to a ".rfi" path sets it to 0.
 */
#include "core/fitxer_rfid.h"

#include "core/fitxer_avisos.h"
#include "core/fitxer_valors.h"
#include "core/model.h"
#include "core/serveis.h"
#include "core/textos/textos.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <vector>

namespace {

const std::string marca_rfid = "QUIBOLET_RFID";

// The entries of the table, or nullopt when it does not hold n_targetes of them.
std::optional<std::vector<std::string>> entrades(const Model& m)
{
    std::vector<std::string> r;
    if (m.n_targetes <= 0)
        return r;
    const std::string& t = m.targetes_rfid;
    std::size_t p = t.find('#');
    if (p == std::string::npos)
        return std::nullopt;
    ++p;
    // Each "#" closes one entry and opens the next: "#a=1#b=2#" with a count of 2 gives "a=1" and
    // "b=2". Entries beyond the count are ignored.
    for (int k = 0; k < m.n_targetes; ++k) {
        const std::size_t fi = t.find('#', p);
        if (fi == std::string::npos)
            return std::nullopt;
        r.push_back(t.substr(p, fi - p));
        p = fi + 1;
    }
    return r;
}

} // namespace

bool codi_targeta_valid(const std::string& codi)
{
    return !codi.empty() && codi.find_first_of("#=\"\r\n") == std::string::npos;
}

bool desar_rfid(Model& m, const Serveis& serveis, const std::string& cami)
{
    // Checked before anything is written: a table short of entries or with codes the file cannot keep
    // would leave a card file that reads back different.
    auto e = entrades(m);
    bool valida = e.has_value();
    if (valida)
        for (const std::string& entrada : *e) {
            // The code ends at the first "="; a second one in the number would make the split
            // ambiguous, so it fails the whole table.
            const auto igual = entrada.find('=');
            if (igual == std::string::npos || !codi_targeta_valid(entrada.substr(0, igual)) ||
                entrada.find_first_of("=\"\r\n", igual + 1) != std::string::npos)
                valida = false;
        }
    if (!valida) {
        serveis.critic(avis_targetes_invalides(cami));
        return false;
    }
    EscriptorValors w;
    w.text(marca_rfid + "8.2");
    w.enter(m.n_targetes > 0 ? m.n_targetes : 0);
    for (const std::string& entrada : *e)
        w.text(entrada);
    if (!desar_bytes(cami, w.dades())) {
        serveis.critic(avis_no_desat(cami));
        return false;
    }
    // The undo copy ends in "tmp" and must leave the flag alone, or the cards still waiting for
    // the exercise's own file would not be written.
    if (cp1252::majuscules(vb::right(cami, 3)) == "RFI")
        m.targetes_modificades = 0;
    return true;
}

bool llegir_rfid(Model& m, const Serveis& serveis, const std::string& cami)
{
    auto dades = llegir_bytes(cami);
    if (!dades)
        return false;
    LectorValors f(std::move(*dades));
    std::string capcalera;
    llegir_valor(f, capcalera, false);
    int num_missatge = 0;
    // The marker has 13 characters, so the version starts at the 14th: "QUIBOLET_RFID8.2" gives
    // 8.2.
    if (vb::instr(capcalera, marca_rfid) == 0)
        num_missatge = 45;
    else if (vb::val(vb::mid(capcalera, 14)) > 8.2)
        num_missatge = 46;
    int16_t n = 0;
    std::string taula;
    if (num_missatge == 0) {
        std::string compte;
        llegir_valor(f, compte, false);
        // A negative count is taken as 0; one that does not fit 16 bits is an error.
        if (auto c = vb::cint(vb::val(compte)))
            n = *c > 0 ? *c : 0;
        else
            num_missatge = 45;
        // The table is built apart: a file shorter than its count changes neither count nor table.
        for (int k = 0; k < n && num_missatge == 0; ++k) {
            auto v = f.seguent();
            // A "#" inside an entry would split it in two once joined into the table.
            if (!v || v->text.find('#') != std::string::npos)
                num_missatge = 45;
            else
                taula += "#" + v->text;
        }
        if (n > 0)
            taula += "#";
    }
    if (num_missatge != 0) {
        serveis.critic(missatge(num_missatge) + "\r" + cami);
        return false;
    }
    m.n_targetes = n;
    m.targetes_rfid = std::move(taula);
    m.targetes_modificades = 0;
    return true;
}

std::string targeta_rfid(const Model& m, int n)
{
    if (n < 1 || n > m.n_targetes)
        return {};
    const std::string& t = m.targetes_rfid;
    std::size_t p = t.find('#');
    // For n = 2 in "#a=1#b=2#", the first round spans positions 0 to 4 and the second 4 to 8,
    // which gives "b=2".
    for (int k = 1; p != std::string::npos; ++k) {
        const std::size_t fi = t.find('#', p + 1);
        if (fi == std::string::npos)
            break;
        if (k == n)
            return t.substr(p + 1, fi - p - 1);
        p = fi;
    }
    return {};
}
