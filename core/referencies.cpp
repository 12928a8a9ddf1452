#include "core/referencies.h"

#include "core/llistes.h"
#include "core/model.h"

std::vector<ReferenciaFitxer> referencies_fitxers(Model& m)
{
    std::vector<ReferenciaFitxer> r;
    r.reserve(3 * m.items.size() + 2 * m.zones.size() + 8);
    for (int i = 1; i <= m.n_items(); ++i) {
        ItemExercici& it = m.items[static_cast<std::size_t>(i)];
        for (std::string* llista : {&it.estimuls, &it.reaccions_be, &it.reaccions_mal})
            r.push_back({llista, FormaReferencia::llista_o_nom});
    }
    r.push_back({&m.consigna, FormaReferencia::linia});
    for (std::string* nom : {&m.fitxer_patrons, &m.fitxer_fons, &m.so_fons, &m.exercici_seguent, &m.fitxer_targetes})
        r.push_back({nom, FormaReferencia::llista_o_nom});
    // Zone 0 holds the design screen's rectangle only.
    for (int z = 1; z <= m.n_zones(); ++z) {
        Zona& zona = m.zones[static_cast<std::size_t>(z)];
        r.push_back({&zona.imatge, FormaReferencia::llista_o_nom});
        r.push_back({&zona.so, FormaReferencia::llista_o_nom});
    }
    // A default sound is left out of the file, which a load then takes from the settings again.
    if (m.so_be != m.so_be_defecte)
        r.push_back({&m.so_be, FormaReferencia::llista_o_nom});
    if (m.so_mal != m.so_mal_defecte)
        r.push_back({&m.so_mal, FormaReferencia::llista_o_nom});
    return r;
}

void completar_referencies(Model& m, const std::string& origen)
{
    const CaminsFixats context; // the order keywords fetched, and each file looked for, once for every text
    const std::string recompte = "1" + std::string(1, separador_element);
    for (const ReferenciaFitxer& ref : referencies_fitxers(m)) {
        std::string& text = *ref.text;
        if (text.empty())
            continue;
        if (ref.forma == FormaReferencia::linia)
            // Completed as a list of one line, its count then taken off again.
            text = completar_camins_amb_opcions(recompte + text, origen).substr(recompte.size());
        else
            text = completar_camins_amb_opcions(text, origen);
    }
}
