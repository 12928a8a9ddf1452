/*
 * Lays one page of the menu into the loaded menu exercise and edits the entries behind it. An
 * entry is three keys in the settings file, its number followed by "aud", "graf" or "qbl"; "num"
 * holds the count. Laying a page reads those keys straight into zones and items. An edit reads the
 * entries into menu_general, changes them there, writes back the part that moved and restarts the
 * page, while slot 0 carries a copied entry from one edit to the next. Both sides work out an
 * entry's number from pagina_menu and must agree on it.
 */
#include "core/menu_general.h"

#include "core/ajustos.h"
#include "core/fitxer_avisos.h"
#include "core/llistes.h"
#include "core/serveis.h"
#include "core/textos/textos.h"
#include "platform/camins.h"
#include "platform/desament.h"
#include "platform/imatges.h"
#include "platform/ini.h"
#include "text/cp1252.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int zones_pagina = 11;
const char* const seccio = "menu";

std::string clau(int k, const char* camp) { return std::to_string(k) + camp; }

std::string llegir(int k, const char* camp) { return ini::llegir(fitxer_ajustos(), seccio, clau(k, camp)); }

// Each call stands before `&& ok`, so one failed write does not keep the later keys from being
// tried. An empty entry blanks the three keys, which is how editar_menu clears entries past the
// new end.
bool escriure_entrada(int k, const EntradaMenu& e)
{
    const std::string f = fitxer_ajustos();
    bool ok = ini::escriure(f, seccio, clau(k, "aud"), e.aud);
    ok = ini::escriure(f, seccio, clau(k, "graf"), camins_relatius(e.graf)) && ok;
    ok = ini::escriure(f, seccio, clau(k, "qbl"), camins_relatius(e.qbl)) && ok;
    return ok;
}

} // namespace

bool crear_imatges_menu(const std::string& carpeta)
{
    // Arrows of our own: a white field, a blue arrow pointing back or on.
    const int costat = 1440;
    // Both arrows come from one outline: the forward one is mirrored, so the tip at x 200 lands on
    // 1240.
    auto fletxa = [&](bool enrere) {
        QVector<QPointF> p = {{200, 720}, {720, 200}, {720, 500}, {1240, 500}, {1240, 940}, {720, 940}, {720, 1240}};
        if (!enrere)
            for (auto& q : p)
                q.setX(costat - q.x());
        return imatges::escriure_wmf(costat, costat, 0xFFFFFFu, {{p, 0xA05020u}});
    };
    bool ok = true;
    for (bool enrere : {true, false}) {
        const QString cami = cp1252::a_qstring(carpeta + (enrere ? "/menu_ant.wmf" : "/menu_seg.wmf"));
        if (!QFileInfo::exists(cami))
            ok = desament::desar_atomic(cami, fletxa(enrere)) && ok;
    }
    return ok;
}

void carregar_menu(Model& m, const EstatMenu& e)
{
    const std::string programa = camins::carpeta_programa();
    crear_imatges_menu(programa);
    // Offsets after the first page are one above the base: 11 gives base 10. Zone 1 then stands
    // for entry 11, already shown in zone 11 of the first page, and zones 2 to 11 show entries 12
    // to 21.
    const int base = e.pagina_menu != 0 ? e.pagina_menu - 1 : 0;
    // A later page shows as many entries as are left after the base (the arrow covers the first slot).
    const int espais = std::clamp(e.n_menu - base, 0, zones_pagina);
    auto zona = [&](int i) -> Zona* { return i <= m.n_zones() ? &m.zones[static_cast<size_t>(i)] : nullptr; };
    auto item = [&](int i) -> ItemExercici* { return i <= m.n_items() ? &m.items[static_cast<size_t>(i)] : nullptr; };
    for (int i = 1; i <= espais; ++i) {
        const int k = base + i;
        // An empty key leaves what the menu exercise itself holds there, and a zone or item it
        // lacks is passed over.
        if (const std::string aud = llegir(k, "aud"); !aud.empty())
            if (Zona* z = zona(i))
                z->so = completar_camins(aud);
        if (const std::string graf = llegir(k, "graf"); !graf.empty())
            if (Zona* z = zona(i))
                z->imatge = completar_camins(graf);
        if (const std::string qbl = llegir(k, "qbl"); !qbl.empty())
            if (ItemExercici* it = item(i))
                it->reaccions_be = completar_camins("1\xBB" + qbl);
    }
    // Done after the loop, because the arrow has to replace the entry just laid in slot 1.
    if (base > 9) {
        if (Zona* z = zona(1)) {
            z->imatge = programa + "/menu_ant.wmf";
            z->so.clear(); // the arrow is not the entry it covers
        }
        if (ItemExercici* it = item(1))
            it->reaccions_be = "1\xBBMENU-ANT_";
    }
    // The next-page arrow only when entries are left for the next page.
    if (e.n_menu > base + zones_pagina) {
        if (Zona* z = zona(12))
            z->imatge = programa + "/menu_seg.wmf";
        if (ItemExercici* it = item(12))
            it->reaccions_be = "1\xBBMENU-SEG_";
    }
}

// A position past the end raises n_menu before the chooser opens, and a cancelled choice does not
// lower it again: with 5 entries, position 9 becomes 6 and entry 6 stays.
void triar_fitxer_menu(Model& /*m*/, EstatMenu& e, TriadorMenu& triador, int16_t& posicio, int mode)
{
    const std::string caption = missatge(89);
    if (posicio > e.n_menu) {
        ++e.n_menu;
        posicio = e.n_menu;
    }
    if (e.menu_general.size() < static_cast<size_t>(std::max<int>(posicio, e.n_menu)) + 1)
        e.menu_general.resize(static_cast<size_t>(std::max<int>(posicio, e.n_menu)) + 1);
    if (posicio < 1)
        return;
    auto triar = [&](const std::string& entrada) { return triador.triar(entrada, caption); };
    // The reference is taken after the resize, which may move the entries in memory.
    EntradaMenu& entrada = e.menu_general[static_cast<size_t>(posicio)];
    if (mode == 0) {
        if (std::string r = triar(entrada.graf); !r.empty())
            entrada.graf = r;
    } else if (mode == 1) {
        const std::string inici = entrada.qbl.empty() ? std::string("*.qbl") : completar_camins(entrada.qbl);
        if (std::string r = triar(inici); !r.empty())
            entrada.qbl = r;
    }
}

bool editar_menu(Model& m, const Serveis& serveis, EstatMenu& e, EngegadorMenu& engegador, TriadorMenu& triador,
                 int operacio)
{
    if (operacio < 1 || operacio > 6)
        return true;
    // Gives the number carregar_menu used for that zone: offset 11 and zone 2 make 11 + 2 - 1 =
    // 12.
    int16_t p = static_cast<int16_t>(e.pagina_menu + e.zona_menu_clicada - (e.pagina_menu > 0 ? 1 : 0));
    // Kept from before the edit: triar_fitxer_menu may raise e.n_menu itself, and the comparison
    // further down would then miss the change.
    const int16_t n_abans = e.n_menu;
    const int c = e.n_menu != 0 ? e.n_menu : 12;
    if (p < 1)
        return true;
    // Fresh from the settings file: nothing of an earlier edit is written back.
    e.menu_general.resize(static_cast<size_t>(c) + 1);
    for (int i = 1; i <= c; ++i) {
        EntradaMenu& x = e.menu_general[static_cast<size_t>(i)];
        // The loop starts at 1, so the copied entry in slot 0 outlives the reload.
        x = {};
        if (auto v = llegir(i, "aud"); !v.empty())
            x.aud = v;
        if (auto v = llegir(i, "graf"); !v.empty())
            x.graf = v;
        if (auto v = llegir(i, "qbl"); !v.empty())
            x.qbl = v;
    }
    auto& g = e.menu_general;
    int nou = c;
    int des_de = p, fins = p;
    switch (operacio) {
    case 1:
    case 6: {
        // Inserting past the end puts the entry right after the last one.
        p = static_cast<int16_t>(std::min(p, static_cast<int16_t>(c + 1)));
        // p is at most c + 1, the end of the vector. The conditional yields a copy of g[0], so
        // shifting the elements cannot disturb the value being inserted.
        g.insert(g.begin() + p, operacio == 6 ? g[0] : EntradaMenu{});
        if (operacio == 6)
            g[0] = {};
        nou = c + 1;
        // The entries from p on have moved up by one: an insert at 3 among 5 rewrites 3 to 6.
        des_de = p;
        fins = nou;
        break;
    }
    case 2:
        if (p > c)
            return true; // no entry there
        // Deleting 3 of 5 rewrites 3 and 4; the old fifth entry is blanked below, where the count
        // is seen to have shrunk.
        g.erase(g.begin() + p);
        nou = c - 1;
        des_de = p;
        fins = nou;
        break;
    case 3:
    case 4:
        // p goes in by reference and comes back as the appended entry's number when the click was
        // past the end, so the right entry is written.
        triar_fitxer_menu(m, e, triador, p, operacio - 3);
        nou = e.n_menu;
        des_de = fins = p;
        break;
    case 5:
        // A copy changes no key, so it leaves before the writing and the restart.
        if (p <= c)
            g[0] = g[static_cast<size_t>(p)];
        return true;
    }
    bool ok = true;
    for (int k = des_de; k <= fins; ++k)
        if (static_cast<size_t>(k) < g.size())
            ok = escriure_entrada(k, g[static_cast<size_t>(k)]) && ok;
    if (nou != n_abans) {
        for (int k = nou + 1; k <= n_abans; ++k)
            ok = escriure_entrada(k, {}) && ok;
        e.n_menu = static_cast<int16_t>(nou);
        ok = ini::escriure(fitxer_ajustos(), seccio, "num", std::to_string(nou)) && ok;
    }
    // A menu edit the settings file did not take would be gone at the next start: say so.
    if (!ok)
        serveis.critic(avis_no_desat(fitxer_ajustos()));
    engegador.menu_engegar(e.pagina_menu);
    return ok;
}
