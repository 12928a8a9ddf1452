#include "dialogs/accions_decisions.h"

#include "core/llistes.h"
#include "core/textos/textos.h"
#include "text/vbtext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// ---- Decisions ----

std::string grup_zona(char lletra, int n)
{
    char t[8];
    std::snprintf(t, sizeof t, "%c%02X", lletra, static_cast<unsigned>(n) & 0xFFu);
    return t;
}

std::string entrada_numerada(std::string_view missatge, int n)
{
    char t[16];
    std::snprintf(t, sizeof t, "%03d", n);
    return std::string(missatge) + t;
}

int numero_entrada(std::string_view entrada, std::string_view missatge)
{
    if (missatge.empty())
        return 0;
    const size_t p = entrada.find(missatge);
    if (p == std::string_view::npos)
        return 0;
    return vb::cint_sat(vb::val(entrada.substr(p + missatge.size())));
}

std::vector<int> numeros_grups(std::string_view grups)
{
    std::vector<int> v;
    for (size_t p = 0; p + 3 <= grups.size(); p += 3)
        v.push_back(static_cast<int>(vb::val("&H" + std::string(grups.substr(p + 1, 2)))));
    return v;
}

std::string treure_grup(std::string_view grups, std::string_view grup)
{
    std::string r(grups);
    if (const size_t p = r.find(grup); !grup.empty() && p != std::string::npos)
        r.erase(p, grup.size());
    return r;
}

InsercioSerie inserir_token(std::string_view text, int cursor, int longitud_seleccio, std::string_view token)
{
    const int n = static_cast<int>(text.size());
    int inici = std::clamp(cursor, 0, n);
    int longitud = std::clamp(longitud_seleccio, 0, n - inici);
    if (inici == 0) {
        inici = n;
        longitud = 0;
    }
    InsercioSerie r;
    r.text = std::string(text.substr(0, static_cast<size_t>(inici))) + std::string(token) +
             std::string(text.substr(static_cast<size_t>(inici + longitud)));
    r.cursor = inici + static_cast<int>(token.size());
    return r;
}

std::string escriure_element(std::string_view element)
{
    if (!element.empty() && element.front() == separador_text) {
        std::string_view run = element.substr(1);
        if (!run.empty() && run.back() == separador_text)
            run.remove_suffix(1);
        return std::string(run);
    }
    return "{" + std::string(element) + "}";
}

std::vector<std::string> elements_serie(std::string_view serie_interna)
{
    std::vector<std::string> v;
    if (serie_interna.empty())
        return v;
    size_t inici = 0;
    while (inici < serie_interna.size()) {
        const size_t p = serie_interna.find(separador_element, inici);
        if (p == std::string_view::npos) {
            v.emplace_back(serie_interna.substr(inici));
            break;
        }
        v.emplace_back(serie_interna.substr(inici, p - inici));
        inici = p + 1;
    }
    return v;
}

std::string escriure_serie(const std::vector<std::string>& elements)
{
    std::string r;
    for (const auto& e : elements)
        r += escriure_element(e);
    return r;
}

std::vector<int> finals_elements(std::string_view serie)
{
    std::vector<int> fins;
    size_t p = 0;
    while (p < serie.size()) {
        if (serie[p] == '{') {
            const size_t tanca = serie.find('}', p + 1);
            p = tanca == std::string_view::npos ? serie.size() : tanca + 1;
        } else {
            const size_t obre = serie.find('{', p);
            const size_t tanca = serie.find('}', p);
            p = std::min({obre, tanca + 1, serie.size()});
            if (tanca != std::string_view::npos && tanca < obre)
                p = tanca + 1;
        }
        fins.push_back(static_cast<int>(p));
    }
    return fins;
}

int16_t decimes_de_text(std::string_view text)
{
    const double v = std::nearbyint(vb::val(text));
    return vb::cint_sat(v);
}

std::string limitar_nivell(std::string_view text)
{
    const double v = vb::val(text);
    if (v < 1)
        return "0";
    if (v > 128)
        return "128";
    return std::string(text);
}

std::string token_nivell(std::string_view baix, std::string_view alt)
{
    return "{" + traduir("Soroll entre ") + std::string(baix) + " " + std::string(alt) + " }";
}

bool serie_amb_nivell_so(std::string_view serie)
{
    // The word as the action text writes it (the Catalan one when the language has none).
    const std::string paraula = traduir("Soroll entre ");
    return serie.find("{" + (paraula.empty() ? std::string("Soroll entre ") : paraula)) != std::string_view::npos;
}

std::string nom_fitxer_rfi(std::string_view nom)
{
    if (nom.empty())
        return {};
    std::string t(nom);
    const std::size_t barra = t.find_last_of("/\\");
    const std::size_t inici = barra == std::string::npos ? 0 : barra + 1;
    const std::size_t punt = t.rfind('.');
    if (punt == std::string::npos || punt < inici)
        return t + ".RFI";
    if (vb::ucase(t.substr(punt + 1)) == "RFI")
        return t;
    return t.substr(0, punt + 1) + "RFI";
}

TaulaRfid taula_rfid(const std::vector<std::string>& entrades)
{
    TaulaRfid t{"#", 0};
    for (const std::string& e : entrades)
        if (!e.empty() && t.text.find("#" + e + "#") == std::string::npos) {
            t.text += e + "#";
            ++t.n;
        }
    return t;
}

bool valor_rfid_valid(std::string_view text)
{
    const double v = vb::val(text);
    if (v < 0 || v > 256)
        return false;
    return !(v == 0 && !text.empty() && text != "0");
}

int numero_targeta(std::string_view entrada)
{
    const std::size_t igual = entrada.find('=');
    if (igual == std::string_view::npos)
        return 0;
    const double v = vb::val(vb::trim(entrada.substr(igual + 1)));
    // Two hex digits name a card in an item: 256 would read as card 0.
    if (v < 1 || v > 255 || v != std::floor(v))
        return 0;
    return static_cast<int>(v);
}

EfecteOpcio efecte_opcio(bool serie, bool llista)
{
    if (serie)
        return EfecteOpcio::inserir_a_la_serie;
    return llista ? EfecteOpcio::cap : EfecteOpcio::commutar;
}

std::string serie_amb_token(std::string_view serie_interna, int posicio, std::string_view token)
{
    const auto elements = elements_serie(serie_interna);
    std::string text;
    for (int k = 1; k < posicio && k <= static_cast<int>(elements.size()); ++k)
        text += escriure_element(elements[static_cast<size_t>(k - 1)]);
    text += token;
    for (int k = std::max(posicio, 1); k <= static_cast<int>(elements.size()); ++k)
        text += escriure_element(elements[static_cast<size_t>(k - 1)]);
    return text;
}

std::string serie_amb_element_mogut(std::string_view serie_interna, int origen, int desti)
{
    const auto elements = elements_serie(serie_interna);
    const auto element = [&](int k) {
        return k >= 1 && k <= static_cast<int>(elements.size()) ? elements[static_cast<size_t>(k - 1)] : std::string();
    };
    const std::string mogut = element(origen);
    std::vector<std::string> nous;
    bool posat = false;
    for (int k = 1; k <= static_cast<int>(elements.size()); ++k) {
        if (k == origen)
            continue;
        if (k == desti && !posat) {
            nous.push_back(mogut);
            posat = true;
        }
        nous.push_back(element(k));
    }
    if (!posat)
        nous.push_back(mogut);
    return escriure_serie(nous);
}

std::string serie_sense_element(std::string_view serie_interna, int k)
{
    const auto elements = elements_serie(serie_interna);
    std::vector<std::string> resta;
    for (int i = 1; i <= static_cast<int>(elements.size()); ++i)
        if (i != k)
            resta.push_back(elements[static_cast<size_t>(i - 1)]);
    return escriure_serie(resta);
}
