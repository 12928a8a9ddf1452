// Sequence answers: each right step reveals more of the first entry of a good line (or plays its next part);
// a wrong step shows a bad line as far as the good one had come.
#include "player/escenari.h"
#include "player/pantalla.h"

#include "core/llistes.h"
#include "core/rellotge.h"
#include "core/textos/textos.h"
#include "platform/camins.h"
#include "platform/durada_media.h"
#include "platform/espera.h"
#include "platform/imatges.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <cmath>

std::optional<std::string> part_serie(const std::string& linia, int passos)
{
    if (passos < 1)
        return std::nullopt;
    std::vector<size_t> pos;
    for (size_t i = 0; i < linia.size() && pos.size() < static_cast<size_t>(passos) + 1; ++i)
        if (linia[i] == separador_serie)
            pos.push_back(i + 1); // 1-based
    if (pos.size() < static_cast<size_t>(passos) + 1)
        return std::nullopt;
    const auto a = static_cast<int64_t>(pos[static_cast<size_t>(passos) - 1]);
    const auto b = static_cast<int64_t>(pos[static_cast<size_t>(passos)]);
    return vb::mid(linia, a + 2, std::max<int64_t>(0, b - a - 3));
}

namespace {

bool linia_acceptable(const std::string& l)
{
    const std::string t = vb::trim(l);
    if (t.find(separador_element) != std::string::npos)
        return true;
    const std::string ext = vb::ucase(vb::right(t, 4));
    return ext != ".SCR" && ext != ".QBL" && ext != ".WAV";
}

// The index kept in a reaction key of this item; nullopt for a key of another item or past the list.
std::optional<int> index_clau(const std::string& clau, int item, int n)
{
    const std::string prefix = std::to_string(item) + "R";
    if (clau.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const double v = vb::val(clau.substr(prefix.size()));
    if (v < 0 || v >= n)
        return std::nullopt;
    return static_cast<int>(v);
}

} // namespace

void ReaccionsEscena::engegar_serie_be(int item)
{
    if (item < 0 || item > m_.n_items())
        return;
    t_.informe_detall += "\r\n" + hora_registre() + " SERIE BE ";
    const QRect creu = pantalla_.lloc_creu();
    p_.situar_punter(arrodonir(creu.x() + creu.width() / 2.0), arrodonir(creu.y() + creu.height() / 2.0));
    const ItemExercici& it = m_.items[static_cast<size_t>(item)];
    if (t_.execucio.item_actual == 0) {
        t_.execucio.item_actual = static_cast<int16_t>(item);
        t_.temps_estimul[1] = t_.execucio.velocitat * it.temps_accio;
        t_.temps_estimul[2] = static_cast<float>(std::nearbyint(p_.ara()));
    }
    if (t_.serie_restant.empty()) {
        int16_t n = 0;
        const std::vector<std::string> l = p_.linies(it.reaccions_be, n);
        t_.n_linies_be = n;
        const int index = triar_index_reaccio(n, item, t_.execucio.darrera_reaccio_be);
        t_.execucio.darrera_reaccio_be = clau_reaccio(item, index);
        std::string triada;
        bool trobada = n == 0;
        for (int k = 0; k < n; ++k) {
            const int j = (index + k) % n;
            if (linia_acceptable(l[static_cast<size_t>(j) + 1])) {
                triada = vb::trim(l[static_cast<size_t>(j) + 1]);
                trobada = true;
                break;
            }
        }
        if (!trobada)
            return;
        t_.serie_restant = triada;
    }
    std::string resta = t_.serie_restant;
    const std::string entrada = treure_entrada(resta);
    mostrar_pas(entrada, t_.serie_restant);
}

void ReaccionsEscena::engegar_serie_mal(int item)
{
    if (item < 0 || item > m_.n_items())
        return;
    int16_t n = 0;
    const std::vector<std::string> l = p_.linies(m_.items[static_cast<size_t>(item)].reaccions_mal, n);
    auto varies = [&](int i) { return l[static_cast<size_t>(i) + 1].find(separador_element) != std::string::npos; };
    if (t_.execucio.darrera_reaccio_mal.empty()) {
        if (n >= 2) {
            for (int intent = 0; intent < 101; ++intent) {
                const int i = triar_index_reaccio(n, item, t_.execucio.darrera_reaccio_mal);
                if (varies(i)) {
                    t_.execucio.darrera_reaccio_mal = clau_reaccio(item, i);
                    break;
                }
            }
        } else if (n == 1 && varies(0)) {
            t_.execucio.darrera_reaccio_mal = clau_reaccio(item, 0);
        }
    }
    if (n == 0)
        return;
    std::optional<int> index;
    if (!t_.execucio.darrera_reaccio_mal.empty())
        index = index_clau(t_.execucio.darrera_reaccio_mal, item, n);
    if (!index)
        index = Atzar::actual().posicio(n);
    const std::string linia = vb::trim(l[static_cast<size_t>(*index) + 1]);
    std::string resta = linia;
    const std::string entrada = treure_entrada(resta);
    mostrar_pas(entrada, linia);
}

void ReaccionsEscena::mostrar_pas(const std::string& entrada, const std::string& linia)
{
    const std::string& serie = t_.execucio.item_en_curs.serie;
    const double fraccio = serie.empty() ? 0.0 : static_cast<double>(t_.codis_serie.size()) / serie.size();
    const int passos = static_cast<int>(t_.codis_serie.size() / 3);

    if (tipus_entrada(entrada, true) == TipusEntrada::imatge) {
        const QImage im = imatges::carregar(part_fitxer(entrada, 0));
        pantalla_.mostrar_pas_imatge(im, opcio_mida(entrada), fraccio, t_.codis_serie.size() == 3);
        p_.repintar();
        return;
    }

    if (entrada.find('_') == std::string::npos && !entrada.empty() && entrada[0] == separador_serie) {
        const std::optional<std::string> part = part_serie(linia, passos);
        if (part) {
            executar_reaccio(*part, 0);
        } else {
            // Too few separators for this step: the whole rest of the line is played.
            std::string resta = linia;
            treure_entrada(resta);
            executar_reaccio(resta, 0);
        }
        return;
    }

    if (entrada.find('_') != std::string::npos) {
        const Ordre o = partir_ordre(entrada);
        if (o.paraula == cp1252::majuscules(missatge(10))) {
            p_.label_autosize = false;
            pantalla_.cobrir_finestra(color_windows(vb::clng_sat(vb::val(o.argument))), fraccio);
            p_.repintar();
            return;
        }
        const auto n = static_cast<int64_t>(o.argument.size());
        o_.executar_ordre(o.paraula + "_" + vb::left(o.argument, arrodonir(static_cast<double>(n) * fraccio)));
        p_.repintar();
        return;
    }

    // An entry of no kind of its own: the rest of the line, cut to the part revealed, as a header text.
    std::string resta = linia;
    treure_entrada(resta);
    const auto n = static_cast<int64_t>(resta.size());
    o_.executar_ordre("_" + vb::left(resta, arrodonir(static_cast<double>(n) * fraccio)));
    p_.repintar();
}

void ReaccionsEscena::reproduir_i_esperar(const std::string& fitxer)
{
    engegar_serie_mal(t_.execucio.item_actual);
    p_.repintar();
    s_.media.reproduir_fitxer(fitxer);
    const auto ms = durada_media::durada_ms(camins::resoldre(part_fitxer(fitxer, 0)));
    const int segons = ms ? static_cast<int>(std::nearbyint(static_cast<double>(*ms) / 1000.0)) : 0;
    espera::esperar_sense_despatxar(segons * 1000);
    t_.temps_estimul[2] += static_cast<float>(segons);
}
