// Lookup of the numbered messages and the keyed texts, and the swap of order keywords in list texts.
#include "core/textos/textos.h"

#include "versio.h"
#include "core/textos/missatges_taula.h"
#include "core/textos/textos_taula.h"
#include "text/cp1252.h"

#include <array>
#include <string>
#include <unordered_map>

const std::string idioma_espanyol = "espa\xF1ol";

std::string& idioma()
{
    static std::string valor = "catala";
    return valor;
}

namespace {

using namespace textos_detall;

enum Llengua { catala = 0, espanyol = 1, galego = 2, cap = -1 };

// Compared byte for byte: "Catala" or a UTF-8 "español" select nothing. Kept local so that no other file's
// static initialisation depends on the order of ours.
Llengua llengua(std::string_view valor)
{
    if (valor == "catala")
        return catala;
    if (valor == "espa\xF1ol")
        return espanyol;
    if (valor == "galego")
        return galego;
    return cap;
}

constexpr int darrer_missatge = 94;

// The contact line of the about text (message 14).
const char* const linia_contacte[3] = {
    "Per a consultes i suggeriments, vegeu la documentació del programa.",
    "Para consultas y sugerencias, vea la documentación del programa.",
    "Para consultas e suxestións, vexa a documentación do programa.",
};

using TaulaMissatges = std::array<std::array<std::string, 3>, darrer_missatge + 1>;

const TaulaMissatges& missatges()
{
    static const TaulaMissatges taula = [] {
        TaulaMissatges t;
        for (std::size_t i = 0; i < mida_taula_missatges; ++i) {
            const FilaMissatge& f = taula_missatges[i];
            t[f.n] = {cp1252::de_utf8(f.ca), cp1252::de_utf8(f.es), cp1252::de_utf8(f.gl)};
        }
        for (int l = 0; l < 3; ++l) {
            const std::string segona = cp1252::de_utf8(missatge49_50_segona[l]);
            t[49][l] = cp1252::de_utf8(missatge49_primera[l]) + '\r' + segona;
            t[50][l] = cp1252::de_utf8(missatge50_primera[l]) + '\r' + segona;
        }
        return t;
    }();
    return taula;
}

// Built at each call from the running program's version.
std::string missatge14(Llengua l)
{
    return cp1252::de_utf8(missatge14_prefix) + std::to_string(QUIBOLET_VERSIO_MAJOR) + '.' +
           std::to_string(QUIBOLET_VERSIO_MINOR) + '.' + std::to_string(QUIBOLET_VERSIO_REVISIO) +
           cp1252::de_utf8(missatge14_data[l]) + '\r' + cp1252::de_utf8(linia_contacte[l]) + '\r';
}

std::string missatge_en(Llengua l, int n)
{
    if (l == cap || n < 0 || n > darrer_missatge)
        return {};
    if (n == 14)
        return missatge14(l);
    return missatges()[n][l];
}

struct TextsClau {
    std::array<std::string, 3> text;
};

// Every fragment's rows, keyed by their Windows-1252 key. A key repeated in two fragments keeps its first row.
const std::unordered_map<std::string, TextsClau>& textos_claus()
{
    static const std::unordered_map<std::string, TextsClau> mapa = [] {
        std::unordered_map<std::string, TextsClau> m;
        for (auto fragment : {textos_general, textos_form1, textos_planificar, textos_accions, textos_finestra2,
                              textos_mdll_calib, textos_rec_graf, textos_inici, textos_paraules,
                              textos_avisos}) {
            for (const FilaText& f : fragment())
                m.try_emplace(cp1252::de_utf8(f.clau),
                              TextsClau{{cp1252::de_utf8(f.ca), cp1252::de_utf8(f.es), cp1252::de_utf8(f.gl)}});
        }
        return m;
    }();
    return mapa;
}

std::string text_en(Llengua l, std::string_view clau)
{
    const auto& m = textos_claus();
    auto it = m.find(std::string(clau));
    if (it == m.end())
        return {};
    return it->second.text[l];
}

// The numbers whose keywords differ between the languages, in the order they are swapped.
constexpr int numeros_ordres[] = {5, 6, 7, 8, 10, 62, 63, 64, 65, 66, 69, 76, 79};

// Replaces `de` by `a` where it begins an entry: at the start, or right after "»" or "|".
std::string substituir_a_inici(std::string text, const std::string& de, const std::string& a)
{
    if (de.empty() || de == a)
        return text;
    std::size_t pos = text.find(de);
    while (pos != std::string::npos) {
        if (pos == 0 || text[pos - 1] == '\xBB' || text[pos - 1] == '|') {
            text.replace(pos, de.size(), a);
            pos = text.find(de, pos + a.size());
        } else {
            pos = text.find(de, pos + 1);
        }
    }
    return text;
}

std::string traduir_ordres_en(Llengua l, std::string_view text, int mode)
{
    // Catalan needs no swap; an unknown language has no keywords of its own, and stripping them would
    // corrupt the lists at the next save.
    if (l == catala || l == cap || (mode != 0 && mode != 1))
        return std::string(text);
    std::string resultat(text);
    for (int n : numeros_ordres) {
        const std::string clau_catala = cp1252::majuscules(missatge_en(catala, n)) + '_';
        const std::string clau_usuari = cp1252::majuscules(missatge_en(l, n)) + '_';
        resultat = mode == 0 ? substituir_a_inici(std::move(resultat), clau_usuari, clau_catala)
                             : substituir_a_inici(std::move(resultat), clau_catala, clau_usuari);
    }
    return resultat;
}

} // namespace

bool idioma_conegut(std::string_view valor) { return llengua(valor) != cap; }

std::string missatge(int n) { return missatge_en(llengua(idioma()), n); }
std::string missatges_catala(int n) { return missatge_en(catala, n); }
std::string missatges_espanyol(int n) { return missatge_en(espanyol, n); }
std::string missatges_galego(int n) { return missatge_en(galego, n); }

std::string traduir(std::string_view clau)
{
    const Llengua l = llengua(idioma());
    if (l == cap)
        return std::string(clau);
    return text_en(l, clau);
}

std::string textos_catala(std::string_view clau) { return text_en(catala, clau); }
std::string textos_espanyol(std::string_view clau) { return text_en(espanyol, clau); }
std::string textos_galego(std::string_view clau) { return text_en(galego, clau); }

std::string clau_control(std::string_view finestra, std::string_view control, int index)
{
    std::string clau;
    clau.reserve(finestra.size() + control.size() + 12);
    clau.append(finestra).append("|").append(control).append(" |");
    if (index >= 0)
        clau.append(" ").append(std::to_string(index));
    clau.append("|c|");
    return clau;
}

std::string traduir_ordres(std::string_view text, int mode) { return traduir_ordres_en(llengua(idioma()), text, mode); }

std::string canviar_idioma_text(std::string_view text, const std::string& antic, const std::string& nou)
{
    return traduir_ordres_en(llengua(nou), traduir_ordres_en(llengua(antic), text, 0), 1);
}
