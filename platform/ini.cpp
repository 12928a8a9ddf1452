#include "platform/ini.h"

#include "platform/camins.h"
#include "platform/desament.h"
#include "text/cp1252.h"

#include <QFile>

#include <vector>

namespace ini {

namespace {

// The classic profile buffer holds 512 characters, the terminating zero included.
constexpr std::size_t mida_valor = 511;

bool iguals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (cp1252::majuscula(a[i]) != cp1252::majuscula(b[i]))
            return false;
    return true;
}

// Blanks and tabs around names and values do not count.
std::string_view retallar(std::string_view s)
{
    auto buit = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && buit(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && buit(s.back()))
        s.remove_suffix(1);
    return s;
}

struct Linia {
    std::string_view text; // without its line end
    std::size_t inici = 0;  // offset of the line in the file
    std::size_t final = 0;  // offset just after its line end
};

std::vector<Linia> linies(std::string_view dades)
{
    std::vector<Linia> r;
    std::size_t i = 0;
    while (i < dades.size()) {
        std::size_t fi = dades.find('\n', i);
        std::size_t seguent = fi == std::string_view::npos ? dades.size() : fi + 1;
        std::size_t fi_text = fi == std::string_view::npos ? dades.size() : fi;
        if (fi_text > i && dades[fi_text - 1] == '\r')
            --fi_text;
        r.push_back({dades.substr(i, fi_text - i), i, seguent});
        i = seguent;
    }
    return r;
}

// "[name]" → name; false for any other line.
bool es_seccio(std::string_view linia, std::string_view& nom)
{
    std::string_view t = retallar(linia);
    if (t.size() < 2 || t.front() != '[')
        return false;
    auto fi = t.find(']');
    if (fi == std::string_view::npos)
        return false;
    nom = retallar(t.substr(1, fi - 1));
    return true;
}

// "key=value" → key and value; comment lines (";") and lines without "=" are no entries.
bool es_entrada(std::string_view linia, std::string_view& clau, std::string_view& valor)
{
    std::string_view t = retallar(linia);
    if (t.empty() || t.front() == ';')
        return false;
    auto igual = t.find('=');
    if (igual == std::string_view::npos)
        return false;
    clau = retallar(t.substr(0, igual));
    valor = retallar(t.substr(igual + 1));
    return true;
}

bool llegir_fitxer(const QString& nom, std::string& dades)
{
    QFile f(nom);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = f.readAll();
    dades.assign(b.constData(), static_cast<std::size_t>(b.size()));
    return true;
}

} // namespace

std::string llegir(const std::string& fitxer, std::string_view seccio, std::string_view clau,
                   std::string_view defecte)
{
    std::string dades;
    if (fitxer.empty() || !llegir_fitxer(camins::resoldre(fitxer), dades))
        return std::string(defecte.substr(0, std::min(defecte.size(), mida_valor)));
    const std::string_view s = retallar(seccio), k = retallar(clau);
    bool dins = false;
    for (const Linia& l : linies(dades)) {
        std::string_view nom, c, v;
        if (es_seccio(l.text, nom)) {
            dins = iguals(nom, s);
            continue;
        }
        if (!dins || !es_entrada(l.text, c, v) || !iguals(c, k))
            continue;
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return std::string(v.substr(0, std::min(v.size(), mida_valor)));
    }
    return std::string(defecte.substr(0, std::min(defecte.size(), mida_valor)));
}

bool escriure(const std::string& fitxer, std::string_view seccio, std::string_view clau, std::string_view valor)
{
    if (fitxer.empty())
        return false;
    const std::string_view s = retallar(seccio), k = retallar(clau);
    if (s.empty() || k.empty())
        return false;
    const QString nom = camins::resoldre(fitxer);
    std::string dades;
    if (QFile::exists(nom) && !llegir_fitxer(nom, dades))
        return false; // unreadable: never replace it with a file that lost the rest

    // The file's own line end is kept; a new file gets CR LF.
    const std::string fl = (dades.find('\n') != std::string::npos && dades.find("\r\n") == std::string::npos) ? "\n" : "\r\n";
    const std::string entrada = std::string(k) + "=" + std::string(valor) + fl;

    std::string resultat;
    bool dins = false, fet = false, seccio_trobada = false;
    std::size_t punt_insercio = std::string::npos; // after the section's last non-blank line
    const auto ls = linies(dades);
    for (const Linia& l : ls) {
        std::string_view nom_s, c, v;
        if (es_seccio(l.text, nom_s)) {
            dins = !seccio_trobada && iguals(nom_s, s);
            if (dins) {
                seccio_trobada = true;
                punt_insercio = l.final;
            }
            continue;
        }
        if (!dins)
            continue;
        if (es_entrada(l.text, c, v) && iguals(c, k)) {
            resultat = dades.substr(0, l.inici) + entrada + dades.substr(l.final);
            fet = true;
            break;
        }
        if (!retallar(l.text).empty())
            punt_insercio = l.final;
    }
    if (!fet) {
        if (seccio_trobada) {
            std::string abans = dades.substr(0, punt_insercio);
            if (!abans.empty() && abans.back() != '\n')
                abans += fl;
            resultat = abans + entrada + dades.substr(punt_insercio);
        } else {
            resultat = dades;
            if (!resultat.empty() && resultat.back() != '\n')
                resultat += fl;
            resultat += "[" + std::string(s) + "]" + fl + entrada;
        }
    }

    return desament::desar_atomic(nom, resultat.data(), static_cast<qint64>(resultat.size()));
}

} // namespace ini
