/*
 * Turns one received datagram into what the station should do: an event for the game, lines for
 * the chat log, or a request to answer the sender. The datagram is cut into a tag and a payload,
 * the tag picks a branch, and the payload is cut further at each "|". The station list carries
 * state from one datagram to the next: USER and CONC fill it, QUIT and DISC shrink it, and the
 * sender checks of later messages read it, so a station must announce itself before its "BE"
 * counts.
 */
#include "devices/missatges_xarxa.h"

#include "text/cp1252.h"
#include "text/vbtext.h"

#include <algorithm>

namespace xarxa {

namespace {

// Splits at the first "|": what is before and what is after it; without "|", nothing before and everything after.
std::pair<std::string, std::string> partir(std::string_view s)
{
    const std::size_t p = s.find('|');
    if (p == std::string_view::npos)
        return {std::string(), std::string(s)};
    return {std::string(s.substr(0, p)), std::string(s.substr(p + 1))};
}

// Splits at the first "|" into before and after; without "|" everything is before.
std::pair<std::string, std::string> partir_davant(std::string_view s)
{
    const std::size_t p = s.find('|');
    if (p == std::string_view::npos)
        return {std::string(s), std::string()};
    return {std::string(s.substr(0, p)), std::string(s.substr(p + 1))};
}

} // namespace

// Only the tag is upper-cased; the payload keeps its case, so "SERVIDOR", "BE" and "Estimul" must
// match exactly. "MensANNA|BE" gives "MENS" and "ANNA|BE". Four characters or fewer leave the
// payload empty.
Missatge llegir_missatge(std::string_view d)
{
    Missatge m;
    m.etiqueta = cp1252::majuscules(d.substr(0, std::min<std::size_t>(4, d.size())));
    if (d.size() > 4)
        m.carrega = std::string(d.substr(4));
    return m;
}

std::optional<int16_t> numero_xarxa(std::string_view text)
{
    const double v = vb::val(text);
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(v >= -32768.5 && v <= 32767.5))
        return std::nullopt;
    return vb::cint(v);
}

bool Estacions::anunciar(const std::string& nom, const std::string& adreca)
{
    // The known entry is looked up before the limit, so a station already listed still gets true
    // when the list is full.
    if (anunciat(nom, adreca))
        return true;
    if (usuaris.size() >= maxim)
        return false;
    usuaris.emplace_back(nom, adreca);
    return true;
}

bool Estacions::anunciada(const std::string& adreca) const
{
    return std::any_of(usuaris.begin(), usuaris.end(), [&](const auto& u) { return u.second == adreca; });
}

bool Estacions::anunciat(const std::string& nom, const std::string& adreca) const
{
    return std::any_of(usuaris.begin(), usuaris.end(),
                       [&](const auto& u) { return u.first == nom && u.second == adreca; });
}

void Estacions::buidar()
{
    // servidor_configurat stays, since it is a setting and not something heard.
    usuaris.clear();
    servidor_fixat.clear();
}

void Estacions::treure_usuari_xarxa(const std::string& nom)
{
    const std::size_t n = usuaris.size();
    // The second bound is needed because n keeps the old count while each erase shortens the
    // vector.
    for (std::size_t i = 0; i < n && i < usuaris.size(); ++i)
        if (usuaris[i].first == nom)
            usuaris.erase(usuaris.begin() + static_cast<std::ptrdiff_t>(i));
}

namespace {

// A configured address decides alone, then a pinned one; only when both are empty does the first
// announced sender get pinned here, as a side effect of the check.
bool del_servidor(Estacions& e, const std::string& adreca)
{
    if (!e.servidor_configurat.empty())
        return adreca == e.servidor_configurat;
    if (!e.servidor_fixat.empty())
        return adreca == e.servidor_fixat;
    if (!e.anunciada(adreca))
        return false;
    e.servidor_fixat = adreca;
    return true;
}

} // namespace

Rebut rebre_xarxa(Estacions& e, std::string_view datagrama, const Origen& origen, bool servidor,
                  const std::string& hora, const ValidarEstimul& valid)
{
    Rebut r;
    const Missatge m = llegir_missatge(datagrama);
    if (m.etiqueta == "MENS") {
        // "SERVIDOR|Estimul|3|2" yields the sender SERVIDOR, then the type Estimul, then item 3
        // and variant 2. Without a "|" the sender is empty and the text is plain chat.
        const auto [emissor, resta] = partir(m.carrega);
        if (emissor != "SERVIDOR") {
            if (resta == "BE" && servidor) {
                // Returning a fresh Rebut, not r, drops the message before its chat line is added.
                if (!e.anunciat(emissor, origen.adreca))
                    return {};
                r.esdeveniment.dispositiu = emissor;
                r.esdeveniment.resultat = be_xarxa;
            }
        } else if (!servidor) {
            const auto [tipus, dades] = partir_davant(resta);
            if (tipus == "Estimul" || tipus == "Load") {
                if (!del_servidor(e, origen.adreca))
                    return {};
            }
            if (tipus == "Estimul") {
                const auto [item, variant] = partir_davant(dades);
                const auto i = numero_xarxa(item), v = numero_xarxa(variant);
                // An empty valid is tested first, as calling it would throw; without a validator
                // every stimulus is dropped.
                if (!i || !v || !valid || !valid(*i, *v))
                    return {};
                r.esdeveniment.item = *i;
                r.esdeveniment.variant = *v;
                r.esdeveniment.resultat = estimul_servidor;
            }
        }
        r.xat.push_back(hora + " " + m.carrega);
    } else if (m.etiqueta == "USER") {
        r.xat.push_back("Se ha conectado " + m.carrega);
        // A repeated USER is answered again, but never one from this station itself.
        r.respondre_conc = e.anunciar(m.carrega, origen.adreca) && !origen.propia;
    } else if (m.etiqueta == "CONC") {
        // CONC is the answer to USER and gets none itself, or two stations would answer each other
        // without end.
        e.anunciar(m.carrega, origen.adreca);
    } else if (m.etiqueta == "QUIT" || m.etiqueta == "DISC") {
        static const std::string tancada = " ha cerrado la aplicación."_cp;
        r.xat.push_back(m.carrega + (m.etiqueta == "QUIT" ? tancada : std::string(" ha desconectado.")));
        e.treure_usuari_xarxa(m.carrega);
    }
    return r;
}

} // namespace xarxa
