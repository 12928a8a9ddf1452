// Good and bad reactions to an answer, and the playback of one reaction line.
#include "player/escenari.h"
#include "player/pantalla.h"
#include "player/rellotges_partida.h"

#include "core/llistes.h"
#include "core/rellotge.h"
#include "platform/espera.h"
#include "platform/imatges.h"
#include "platform/mci.h"
#include "platform/punter.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cmath>

// The \"R\" keeps the two numbers apart: item 1 with index 12 gives \"1R12\", item 11 with index 2
// gives \"11R2\".
std::string clau_reaccio(int item, int index) { return std::to_string(item) + "R" + std::to_string(index); }

int triar_index_reaccio(int n, int item, const std::string& clau_anterior)
{
    // Draws again while the result is the reaction played last, at most 101 times; after that the
    // repeat is accepted. With fewer than two lines the first draw stands, as there is nothing
    // else to choose.
    int index = 0;
    for (int intent = 0; intent < 101; ++intent) {
        const float u = static_cast<float>(Atzar::actual().treure());
        index = static_cast<int>(std::floor(static_cast<float>(n) * u));
        // A draw just under 1 can round up to 1.0f and give n itself, so it is brought back to n -
        // 1. With n = 0 the result is 0, which is no valid line: callers must compare it with n.
        if (index >= n)
            index = n > 0 ? n - 1 : 0;
        if (n < 2 || clau_reaccio(item, index) != clau_anterior)
            break;
    }
    return index;
}

std::string part_final_serie(const std::string& linia)
{
    // Only the last part of a series is kept; a line without the separator comes back whole, and
    // one that ends with it gives an empty text.
    const auto p = linia.rfind(separador_serie);
    if (p == std::string::npos)
        return linia;
    return p + 2 <= linia.size() ? linia.substr(p + 2) : std::string();
}

std::string imatge_guanyador(const AjustosXarxa& x, const std::string& dispositiu)
{
    // Names are compared in capitals. The device words are tried before the players, so a player
    // named like a device gets the device's picture; an unknown name gives an empty path.
    const std::string d = cp1252::majuscules(dispositiu);
    if (d == "TECLAT")
        return x.teclat;
    if (d == "RATOLI")
        return x.mouse;
    if (d == "MICRO")
        return x.micro;
    if (d == "WEBCAM")
        return x.webcam;
    // The joystick word comes with or without the blank before its number.
    for (int j = 1; j <= 4; ++j)
        if (d == "JOYSTIC " + std::to_string(j) || d == "JOYSTIC" + std::to_string(j))
            return x.joystic[static_cast<size_t>(j - 1)];
    for (const auto& [nom, fitxer] : x.jugadors)
        if (cp1252::majuscules(nom) == d)
            return fitxer;
    return {};
}

ReaccionsEscena::ReaccionsEscena(PantallaEscena& p, OrdresEscena& o, EstimulsEscena& e, mci::Mci& mci)
    : p_(p), o_(o), e_(e), mci_(mci), m_(p.m_), t_(p.t_), pantalla_(p.pantalla_), s_(p.s_)
{
}

void ReaccionsEscena::engegar_reforc(int item)
{
    p_.tancar_respostes();
    p_.registre("| BE ");
    const bool servidor = t_.xarxa.servidor_xarxa != 0;
    if (!t_.xarxa.nom_xarxa.empty() && !servidor)
        s_.xarxa.enviar_xarxa(t_.xarxa.nom_xarxa + "|BE");
    int16_t n = 0;
    // Item 0 and item n_items() both count as valid. Any other number ends with n = 0, and so with
    // an empty line and no time limit.
    const bool valid = item >= 0 && item <= m_.n_items();
    const std::vector<std::string> l = valid ? p_.linies(m_.items[static_cast<size_t>(item)].reaccions_be, n)
                                             : std::vector<std::string>{1};
    if (!valid)
        n = 0;
    t_.n_linies_be = n;
    p_.amagar_punter();
    p_.pantalla_prepara();
    const int index = triar_index_reaccio(n, item, t_.execucio.darrera_reaccio_be);
    t_.execucio.darrera_reaccio_be = clau_reaccio(item, index);
    // The lines are read from position 1 of the list: index 0 takes l[1]. The test against n
    // covers an item without reactions.
    std::string linia = index < n ? vb::trim(l[static_cast<size_t>(index) + 1]) : std::string();
    t_.informe_detall += linia;
    if (servidor) {
        const std::string f = imatge_guanyador(t_.xarxa, t_.informe.dispositiu);
        if (f.empty())
            pantalla_.buidar_guanyador();
        pantalla_.mostrar_guanyador(f.empty() ? QImage() : imatges::carregar(f));
    }
    // Cut only after the whole line has gone into the report.
    linia = part_final_serie(linia);
    executar_reaccio(linia, valid ? m_.items[static_cast<size_t>(item)].temps_be : 0.0f);
    // Pending events are handled before item_actual is read, so a change they make to it counts.
    espera::despatxar();
    if (t_.execucio.item_actual == 0 && m_.consigna_estimul == 1)
        e_.engegar_consigna();
}

void ReaccionsEscena::engegar_reaccio_mal(int item)
{
    p_.tancar_respostes();
    p_.registre("| mal ");
    int16_t n = 0;
    const bool valid = item >= 0 && item <= m_.n_items();
    const std::vector<std::string> l = valid ? p_.linies(m_.items[static_cast<size_t>(item)].reaccions_mal, n)
                                             : std::vector<std::string>{1};
    if (!valid)
        n = 0;
    p_.amagar_punter();
    p_.pantalla_prepara();
    std::string linia;
    // Without reactions the last key stays as it was, and executar_reaccio still runs with an
    // empty line, so the item's time limit is kept.
    if (n != 0) {
        const int index = triar_index_reaccio(n, item, t_.execucio.darrera_reaccio_mal);
        t_.execucio.darrera_reaccio_mal = clau_reaccio(item, index);
        linia = vb::trim(l[static_cast<size_t>(index) + 1]);
    }
    t_.informe_detall += linia;
    executar_reaccio(linia, valid ? m_.items[static_cast<size_t>(item)].temps_mal : 0.0f);
    // A pending jump does not wait for the timer's next tick: the next stimulus is looked for at
    // once.
    if (!t_.salt_pendent.empty()) {
        encendre(s_.t_estimular);
        t_.flag_estimular = 0;
        e_.buscar_estimul();
    }
}

void ReaccionsEscena::executar_reaccio(const std::string& linia, float limit)
{
    // passat reads inici by reference, so setting inici again restarts the limit.
    double inici = p_.ara();
    auto passat = [&] { return temps_passat(p_.ara(), inici, limit); };

    auto final_limit = [&] {
        pantalla_.mostrar_creu(true);
        if (t_.execucio.item_en_curs.opcions_ratoli[0] == 1) {
            const QRect creu = pantalla_.lloc_creu();
            p_.situar_punter(creu.x() + 2, creu.y() + 2);
        }
    };

    if (es_estalvi_pantalla(linia)) {
        pantalla_.mostrar_creu(true);
        int64_t finestra = s_.programes.executar_programa(linia, 1);
        // The limit counts from here, so the time spent starting the program is not taken from it.
        // With limit 0 the program is left running and the method returns at once.
        inici = p_.ara();
        if (limit != 0) {
            // Started again only while starts succeed: a file that cannot start here is tried once.
            espera::esperar_despatxant_fins(
                [&] {
                    if (passat())
                        return true;
                    // A window that has gone before the limit is opened again. A start that
                    // returned 0 is not repeated.
                    if (finestra != 0 && !s_.programes.finestra_existeix(finestra))
                        finestra = s_.programes.executar_programa(linia, 1);
                    return passat();
                },
                -1);
            final_limit();
        }
        p_.punter_.mostrar_del_tot();
        return;
    }

    std::string resta = linia;
    bool queda = true;
    for (;;) {
        const std::string entrada = treure_entrada(resta, &queda);
        // An exercise entry hands the turn to another exercise: nothing more of this line.
        if (reproduir_entrada(p_, o_, mci_, entrada, manera_entrada(entrada, true, resta), inici, limit))
            return;
        // Without a limit the entries follow one another until none is left, and the method ends
        // without restoring the background or showing the cross.
        if (limit == 0) {
            if (!queda) {
                p_.punter_.mostrar_del_tot();
                return;
            }
            continue;
        }
        // Checked after each entry: with a limit of 5 seconds, a first entry that ends at 6 drops
        // the rest of the line.
        if (passat())
            break;
        if (!queda) {
            // The rest of the limit passes without handling events; what was shown is painted first.
            p_.repintar();
            while (!passat()) {
                const double falta = limit - (p_.ara() - inici);
                // Sleeps in steps of 1 to 10 ms: 2 seconds left ask for 2001 and get 10, 0.0045
                // seconds left give 5. The added 1 keeps the last fraction from becoming a wait of
                // 0.
                espera::esperar_sense_despatxar(std::clamp(static_cast<int>(falta * 1000) + 1, 1, 10));
            }
            break;
        }
    }
    p_.repintar_pendent(); // a picture whose sound the time left no room for

    e_.final_visualitzacio();
    if (!m_.fitxer_fons.empty())
        pantalla_.mostrar_fons(true);
    final_limit();
    p_.punter_.mostrar_del_tot();
}
