/*
 * Splits command text into words and turns file paths into blank-free tokens and back. nom_curt
 * looks the file up, takes its canonical path and has codificar_token escape it; desfer_nom_curt
 * reverses that escaping. Since analitzar cuts at blanks and knows no quotes, a path with blanks
 * stays one word only in its escaped form.
 */
#include "platform/mci.h"

#include "platform/camins.h"
#include "text/cp1252.h"

#include <QFileInfo>

namespace mci {

Ordre analitzar(std::string_view ordre)
{
    Ordre r;
    std::vector<std::string> paraules;
    std::size_t i = 0;
    while (i < ordre.size()) {
        while (i < ordre.size() && (ordre[i] == ' ' || ordre[i] == '\t'))
            ++i;
        std::size_t j = i;
        while (j < ordre.size() && ordre[j] != ' ' && ordre[j] != '\t')
            ++j;
        if (j > i)
            paraules.emplace_back(ordre.substr(i, j - i));
        i = j;
    }
    if (paraules.empty())
        return r;
    r.verb = cp1252::minuscules(paraules[0]);
    if (paraules.size() > 1)
        r.dispositiu = paraules[1];
    for (std::size_t k = 2; k < paraules.size(); ++k)
        r.resta.push_back(paraules[k]);
    return r;
}

std::string codificar_token(const QString& cami_absolut)
{
    static const char* xifres = "0123456789ABCDEF";
    const QByteArray b = cami_absolut.toUtf8();
    std::string r;
    r.reserve(static_cast<std::size_t>(b.size()));
    for (char c : b) {
        const auto u = static_cast<unsigned char>(c);
        // The escape sign is escaped too, which keeps decoding exact: "a b%" becomes "a%20b%25",
        // and é, two bytes in UTF-8, becomes "%C3%A9".
        if (u == '%' || u <= 0x20 || u >= 0x7F || u == '"') {
            r += '%';
            r += xifres[u >> 4];
            r += xifres[u & 15];
        } else {
            r += c;
        }
    }
    return r;
}

std::string nom_curt(std::string_view cami)
{
    if (cami.empty())
        return {};
    const QString nom = camins::resoldre(cami);
    QFileInfo fi(nom);
    if (!fi.exists() || !fi.isFile())
        return {};
    // canonicalFilePath is empty when the file has vanished since the check; the absolute path
    // then stands in.
    const QString canonic = fi.canonicalFilePath();
    return codificar_token(canonic.isEmpty() ? fi.absoluteFilePath() : canonic);
}

QString desfer_nom_curt(std::string_view token)
{
    QByteArray b;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] != '%') {
            b += token[i];
            continue;
        }
        auto xifra = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        // Both digits must be present: in "a%4" the sign is at 1, and 1 + 2 reaches the size 3, so
        // the whole token is refused.
        if (i + 2 >= token.size())
            return {};
        const int a = xifra(token[i + 1]), c = xifra(token[i + 2]);
        if (a < 0 || c < 0)
            return {};
        b += static_cast<char>(a * 16 + c);
        i += 2;
    }
    return QString::fromUtf8(b);
}

} // namespace mci
