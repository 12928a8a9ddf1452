#include "core/llistes.h"

#include "core/textos/textos.h"
#include "platform/camins.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

namespace {

char primer_caracter(std::string_view separador) { return separador.empty() ? ' ' : separador.front(); }

// Entries split as the counting rule reads them: each ends at the separator, a separator at the very end opens
// no further entry.
std::vector<std::string_view> trossejar(std::string_view t, char s)
{
    std::vector<std::string_view> trossos;
    while (!t.empty()) {
        auto p = t.find(s);
        if (p == std::string_view::npos) {
            trossos.push_back(t);
            break;
        }
        trossos.push_back(t.substr(0, p));
        t.remove_prefix(p + 1);
    }
    return trossos;
}

std::string carpeta_amb_barra(const std::string& carpeta)
{
    if (!carpeta.empty() && carpeta.back() == '/')
        return carpeta;
    return carpeta + '/';
}

bool comenca_per(std::string_view t, std::string_view prefix)
{
    return t.size() >= prefix.size() && t.substr(0, prefix.size()) == prefix;
}

bool absolut(std::string_view nom)
{
    auto p = nom.find_first_not_of(' ');
    return p != std::string_view::npos && nom[p] == '/';
}

// The order keywords that mark a segment as something other than a file name. Lists in memory carry the user's
// language; for a language that is none of the three they keep the Catalan keywords.
std::string paraula_ordre(int n)
{
    std::string text = missatge(n);
    if (text.empty())
        text = missatges_catala(n);
    return vb::ucase(text);
}

constexpr std::array<int, 13> ordres_sense_cami = {5, 6, 7, 8, 10, 62, 63, 64, 65, 66, 69, 76, 79};

// A picture order (GFONS_name, ZFONS_name) gets the folder in front of its file name.
std::string completar_ordre_imatge(const std::string& segment, const std::string& paraula, const std::string& carpeta)
{
    if (paraula.empty() || segment.find(':') != std::string::npos || segment.find(paraula) == std::string::npos)
        return segment;
    auto ratlla = segment.find('_');
    if (ratlla == std::string::npos)
        return segment;
    std::string_view nom = std::string_view(segment).substr(ratlla + 1);
    // A name without an extension has no end to find, and an absolute one needs nothing.
    if (nom.find('.') == std::string_view::npos || absolut(nom))
        return segment;
    return paraula + '_' + carpeta + std::string(nom);
}

} // namespace

int16_t separar_llista(std::string_view llista, std::vector<std::string>& linies)
{
    auto p = llista.find(separador_element);
    if (p == std::string_view::npos)
        return 0;
    auto n = vb::cint(vb::val(llista.substr(0, p + 1)));
    if (!n || *n <= 0)
        return 0;

    linies.assign(static_cast<size_t>(*n) + 1, std::string());
    std::string_view resta = llista.substr(p + 1);
    for (size_t j = 1; j <= static_cast<size_t>(*n); ++j) {
        auto barra = resta.find(separador_linia);
        if (barra == std::string_view::npos) {
            linies[j] = std::string(resta);
            break;
        }
        linies[j] = vb::trim(resta.substr(0, barra));
        resta.remove_prefix(barra + 1);
    }
    return *n;
}

void LiniesItem::separar(std::string_view text_estimuls, std::string_view text_be, std::string_view text_mal)
{
    n_be = separar_llista(text_be, be);
    n_mal = separar_llista(text_mal, mal);
    n_estimuls = separar_llista(text_estimuls, estimuls);
}

int comptar_elements(std::string_view text, std::string_view separador)
{
    std::string t = vb::trim(text);
    return static_cast<int>(trossejar(t, primer_caracter(separador)).size());
}

std::string element_llista(std::string_view text, int n, std::string_view separador)
{
    std::string t = camins_relatius(vb::trim(text));
    if (t.empty() || n < 1)
        return {};
    std::string serie = traduir("Sèrie"_cp);
    if (!serie.empty() && comenca_per(t, serie)) {
        auto blanc = t.find(' ');
        if (blanc != std::string::npos)
            t.erase(0, blanc + 1);
    }
    auto trossos = trossejar(t, primer_caracter(separador));
    if (static_cast<size_t>(n) > trossos.size())
        return {};
    return std::string(trossos[static_cast<size_t>(n) - 1]);
}

std::string part_fitxer(std::string_view entrada, int mode)
{
    if (mode != 0 && mode != 1)
        return {};
    // From the third character: "C:" is a drive, not the option colon.
    auto dos_punts = vb::instr(3, entrada, ":");
    if (mode == 0)
        return dos_punts > 0 ? vb::trim(entrada.substr(0, static_cast<size_t>(dos_punts) - 1)) : vb::trim(entrada);
    if (dos_punts == 0)
        return {};
    // The options follow the first colon after the extension's dot; a name without a dot falls back to the
    // colon found from the third character.
    auto punt = vb::instr(entrada, ".");
    auto opcions = vb::instr(punt > 0 ? punt : 3, entrada, ":");
    if (opcions == 0)
        return {};
    return vb::trim(entrada.substr(static_cast<size_t>(opcions)));
}

bool claus_equilibrades(std::string_view text)
{
    int obertes = 0;
    for (char c : text) {
        if (c == '{')
            ++obertes;
        else if (c == '}' && --obertes < 0)
            return false;
    }
    return obertes == 0;
}

std::string convertir_claus(std::string_view text, int mode)
{
    if (text.empty() || (mode != 0 && mode != 1))
        return std::string(text);
    const std::string element(1, separador_element);
    const std::string marca(1, separador_text);
    std::string t(text);
    if (mode == 0) {
        if (t.front() == '{')
            t.erase(0, 1);
        else
            t.insert(0, marca);
        if (!t.empty() && t.back() == '}')
            t.pop_back();
        else
            t += marca;
        t = vb::replace(t, "}{", element);
        t = vb::replace(t, "}", element + marca);
        t = vb::replace(t, "{", marca + element);
    } else {
        t = vb::replace(t, marca + element, "{");
        t = vb::replace(t, element + marca, "}");
        t = vb::replace(t, element, "}{");
        if (t.front() == separador_text)
            t.erase(0, 1);
        else
            t.insert(0, "{");
        if (!t.empty() && t.back() == separador_text)
            t.pop_back();
        else
            t += '}';
    }
    return t;
}

std::string moure_element_llista(int desti, int index, int desplacament, int nombre, std::string_view llista)
{
    const std::string_view separador(&separador_element, 1);
    const int s = index + desplacament;
    const int t = desti + desplacament;
    const std::string mogut = element_llista(llista, s, separador);
    std::string resultat;
    bool posat = false;
    for (int k = 1; k <= nombre; ++k) {
        if (k == s)
            continue;
        if (k == t && !posat) {
            resultat += '{' + mogut + '}';
            posat = true;
        }
        resultat += '{' + element_llista(llista, k, separador) + '}';
    }
    if (!posat)
        resultat += '{' + mogut + '}';
    return resultat;
}

std::string substituir_separadors(std::string_view text, int mode)
{
    static constexpr std::array<std::pair<char, char>, 4> canvis = {
        {{' ', separador_element}, {separador_element, ' '}, {',', '^'}, {'^', ','}}};
    std::string t(text);
    if (mode < 0 || mode >= static_cast<int>(canvis.size()))
        return t;
    auto [de, a] = canvis[static_cast<size_t>(mode)];
    for (char& c : t)
        if (c == de)
            c = a;
    return t;
}

std::string carpeta_treball() { return cp1252::de_qstring(QDir::currentPath()); }

std::string camins_relatius(std::string_view text) { return camins_relatius(text, carpeta_treball()); }

std::string camins_relatius(std::string_view text, std::string_view carpeta)
{
    std::string t(text);
    // An unknown folder (the current one was deleted) or the root takes nothing off: a name relative to the
    // root would lose the "/" that makes it absolute.
    if (carpeta.empty() || carpeta == "/")
        return t;
    const std::string cami = carpeta_amb_barra(std::string(carpeta));
    // Only a reference that starts a name is the folder's: with no "/" between it and the start of its entry,
    // and once per entry. "/home/u/ex/a.bmp" must survive a current folder "/ex", and "/a/usb/a/home/ex/a.bmp"
    // a folder "/a/home/ex".
    const std::string separadors{separador_element, separador_linia};
    size_t inici = 0;
    while (inici <= t.size()) {
        size_t fi = t.find_first_of(separadors, inici);
        if (fi == std::string::npos)
            fi = t.size();
        const size_t pos = t.find(cami, inici);
        if (pos != std::string::npos && pos + cami.size() <= fi) {
            const size_t barra = t.find('/', inici);
            if (barra >= pos) {
                t.erase(pos, cami.size());
                fi -= cami.size();
            }
        }
        inici = fi + 1;
    }
    return t;
}

// What completing a name needs besides the name: the current folder and the order keywords of the language.
struct ContextCamins {
    std::string carpeta;
    std::vector<std::string> paraules;
    std::string gfons, zfons;
    // Whether each name asked about is a file: a save into another folder asks of every entry with options, the
    // same ones again from item to item, and a name that is not there as written costs a listing of its folder.
    mutable std::unordered_map<std::string, bool> fitxers;

    ContextCamins() : carpeta(carpeta_amb_barra(carpeta_treball())), gfons(paraula_ordre(64)), zfons(paraula_ordre(76))
    {
        paraules.reserve(ordres_sense_cami.size());
        for (int n : ordres_sense_cami)
            paraules.push_back(paraula_ordre(n));
    }
};

namespace {

const ContextCamins*& context_fixat()
{
    static const ContextCamins* c = nullptr;
    return c;
}

// The context a CaminsFixats alive holds, else one fetched now into `propi`.
const ContextCamins& context_camins(std::optional<ContextCamins>& propi)
{
    return context_fixat() ? *context_fixat() : propi.emplace();
}

// True when `cami` names a file, found as a name from Windows is when it is opened (in any letter case, "\\" for
// "/").
bool es_fitxer(const std::string& cami, const ContextCamins& c)
{
    const auto [lloc, nou] = c.fitxers.try_emplace(cami, false);
    if (nou)
        lloc->second = QFileInfo(camins::resoldre(cami)).isFile();
    return lloc->second;
}

// True when the text holds an order keyword (inside a name too): the text is no file reference to complete.
bool te_paraula_ordre(std::string_view text, const ContextCamins& c)
{
    return std::any_of(c.paraules.begin(), c.paraules.end(), [&](const std::string& paraula) {
        return !paraula.empty() && text.find(paraula) != std::string_view::npos;
    });
}

} // namespace

CaminsFixats::CaminsFixats() : anterior_(context_fixat())
{
    context_fixat() = new ContextCamins;
}

CaminsFixats::~CaminsFixats()
{
    delete context_fixat();
    context_fixat() = anterior_;
}

std::string completar_camins(std::string_view text)
{
    if (text.find_first_not_of(' ') == std::string_view::npos)
        return {};
    std::optional<ContextCamins> propi;
    const ContextCamins& c = context_camins(propi);
    const std::string& carpeta = c.carpeta;
    const std::string& gfons = c.gfons;
    const std::string& zfons = c.zfons;

    std::string resultat;
    resultat.reserve(text.size() + 2 * carpeta.size());
    std::string_view resta = text;
    auto recompte = text.find(separador_element);
    if (recompte != std::string_view::npos) {
        resultat.append(text.substr(0, recompte + 1));
        resta.remove_prefix(recompte + 1);
    }
    const auto conte = [](std::string_view t, const std::string& paraula) {
        return !paraula.empty() && t.find(paraula) != std::string_view::npos;
    };
    while (!resta.empty()) {
        auto fi = resta.find_first_of(std::string_view("\xBB|"));
        size_t mida = fi == std::string_view::npos ? resta.size() : fi + 1;
        const std::string_view segment = resta.substr(0, mida);
        const std::string_view entrada = resta.substr(0, fi == std::string_view::npos ? resta.size() : fi);
        resta.remove_prefix(mida);

        const bool igual = segment.find(':') != std::string_view::npos ||
                           segment.find(separador_serie) != std::string_view::npos || te_paraula_ordre(segment, c);
        // The segment goes straight into the result; only one that names a picture order is made again.
        const std::size_t inici = resultat.size();
        if (!igual && !entrada.empty() && !absolut(entrada))
            resultat += carpeta;
        resultat += segment;
        const std::string_view fet = std::string_view(resultat).substr(inici);
        if (conte(fet, gfons) || conte(fet, zfons)) {
            std::string s(fet);
            resultat.resize(inici);
            s = completar_ordre_imatge(s, gfons, carpeta);
            s = completar_ordre_imatge(s, zfons, carpeta);
            resultat += s;
        }
    }
    return resultat;
}

std::string completar_camins_amb_opcions(std::string_view text, std::string_view carpeta)
{
    if (carpeta.empty() || text.find(':') == std::string_view::npos)
        return std::string(text);
    std::optional<ContextCamins> propi;
    const ContextCamins& c = context_camins(propi);
    const std::string prefix = carpeta_amb_barra(std::string(carpeta));
    std::string resultat;
    resultat.reserve(text.size() + 2 * prefix.size());
    size_t pos = 0;
    if (const auto recompte = text.find(separador_element); recompte != std::string_view::npos) {
        resultat.append(text.substr(0, recompte + 1));
        pos = recompte + 1;
    }
    while (pos < text.size()) {
        size_t fi = text.find_first_of(std::string_view("\xBB|"), pos);
        if (fi == std::string_view::npos)
            fi = text.size();
        const std::string_view entrada = text.substr(pos, fi - pos);
        // The file part as the player takes it: up to the option colon, trimmed.
        const std::string fitxer = part_fitxer(entrada, 0);
        const auto barra = fitxer.find_last_of("/\\");
        const bool te_extensio = fitxer.find('.', barra == std::string::npos ? 0 : barra + 1) != std::string::npos;
        // A text the pupil reads may hold a dot before a colon ("Molt bé. Ara: el sol"): only a file that is
        // there is one.
        if (te_extensio && fitxer != vb::trim(entrada) && !camins::es_absolut(fitxer) &&
            entrada.find(separador_serie) == std::string_view::npos && !te_paraula_ordre(entrada, c) &&
            es_fitxer(prefix + fitxer, c)) {
            // After the blanks the name starts with, which the player trims.
            const size_t inici = entrada.find_first_not_of(' ');
            resultat.append(entrada.substr(0, inici));
            resultat += prefix;
            resultat.append(entrada.substr(inici));
        } else {
            resultat.append(entrada);
        }
        if (fi < text.size())
            resultat += text[fi];
        pos = fi + 1;
    }
    return resultat;
}
