// Arbitrary datagrams at one station, from a few senders, as server or client. The first input byte chooses the
// role, the sender and the list bound; the rest is split into datagrams at each 0xFF byte. Checked: the user list
// stays within its bound, an event is only what the checks allow (an item and variant inside the exercise from
// the pinned server on a client, a right answer from an announced name on the server).
#include "devices/missatges_xarxa.h"

#include <cstdlib>
#include <string_view>

using namespace xarxa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dades, std::size_t mida)
{
    if (mida == 0)
        return 0;
    const bool servidor = dades[0] & 1;
    Estacions e;
    e.maxim = 1 + ((dades[0] >> 1) & 7);
    const ValidarEstimul valid = [](int16_t item, int16_t variant) {
        return item >= 1 && item <= 9 && variant >= 0 && variant <= 3;
    };
    const std::string_view resta(reinterpret_cast<const char*>(dades) + 1, mida - 1);
    std::size_t inici = 0;
    unsigned n = 0;
    while (inici <= resta.size()) {
        std::size_t fi = resta.find('\xFF', inici);
        if (fi == std::string_view::npos)
            fi = resta.size();
        const std::string_view d = resta.substr(inici, fi - inici);
        const Origen o{"127.0.10." + std::to_string(n++ % 3), n % 5 == 0};
        const std::string fixat = e.servidor_fixat;
        const Rebut r = rebre_xarxa(e, d, o, servidor, "00:00:00", valid);
        if (e.usuaris.size() > e.maxim)
            std::abort();
        const EsdevenimentXarxa& x = r.esdeveniment;
        if (x.resultat == estimul_servidor &&
            (servidor || !valid(x.item, x.variant) || e.servidor_fixat != o.adreca ||
             (!fixat.empty() && fixat != o.adreca)))
            std::abort();
        if (x.resultat == be_xarxa && (!servidor || !e.anunciat(x.dispositiu, o.adreca)))
            std::abort();
        if (!x.resultat.empty() && x.resultat != estimul_servidor && x.resultat != be_xarxa)
            std::abort();
        inici = fi + 1;
    }
    return 0;
}
