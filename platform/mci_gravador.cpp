/*
 * Records each command, then answers it from a table of lengths without playing anything. An open
 * under an alias links that alias to its token, a length query follows the link, and close drops
 * it. Other commands just succeed.
 */
#include "platform/mci_gravador.h"

#include <cctype>

namespace mci {

namespace {
std::string minuscules(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

int MciGravador::enviar(std::string_view text, std::string* resposta)
{
    ordres.emplace_back(text);
    if (en_ordre)
        en_ordre(ordres.back());
    const Ordre o = analitzar(text);
    if (o.verb == "open") {
        for (std::size_t i = 0; i + 1 < o.resta.size(); ++i)
            if (minuscules(o.resta[i]) == "alias") {
                // Of the aliases, only "animation" may open a token that has no length; a length
                // query on it then gives err_dispositiu_desconegut. An open without an alias is
                // not checked.
                if (!durades_ms.count(o.dispositiu) && minuscules(o.resta[i + 1]) != "animation")
                    return err_fitxer;
                alies_[minuscules(o.resta[i + 1])] = o.dispositiu;
            }
        return correcte;
    }
    if (o.verb == "close") {
        alies_.erase(minuscules(o.dispositiu));
        return correcte;
    }
    if (o.verb == "status" && o.resta.size() == 1 && minuscules(o.resta[0]) == "length") {
        auto a = alies_.find(minuscules(o.dispositiu));
        // Without a matching alias the name itself is taken as the token, with its case kept.
        const std::string token = a != alies_.end() ? a->second : o.dispositiu;
        auto d = durades_ms.find(token);
        if (d == durades_ms.end())
            return err_dispositiu_desconegut;
        if (resposta)
            *resposta = std::to_string(d->second);
        return correcte;
    }
    return correcte;
}

} // namespace mci
