/*
 * Answers registry queries from REGEDIT4 text and from the serial ttys in sysfs. A query enters
 * RegistreCompost, which asks its parts in order; the store part parses its file into upper-case
 * entries and compares them with the query, and the serial part builds its answers from the
 * directory as it is at that moment. Stored and queried keys both pass through clau_completa, so
 * they must keep being normalised alike. The functions at the end map COM numbers to ttys and
 * back.
 */
#include "platform/registre.h"

#include "platform/camins.h"
#include "platform/ini.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace registre {

namespace {

// Gives the form in which keys are compared: upper case, no outer backslashes on clau, one between
// root and key. "HKEY_LOCAL_MACHINE" with "\Software\X\" gives "HKEY_LOCAL_MACHINE\SOFTWARE\X". An
// empty root leaves a leading backslash, which RegistreSerie removes.
std::string clau_completa(std::string_view arrel, std::string_view clau)
{
    std::string c = cp1252::majuscules(arrel);
    std::string resta = cp1252::majuscules(clau);
    while (!resta.empty() && resta.front() == '\\')
        resta.erase(0, 1);
    while (!resta.empty() && resta.back() == '\\')
        resta.pop_back();
    if (!resta.empty())
        c += "\\" + resta;
    return c;
}

// A quoted REGEDIT4 string starting at s[i] == '"'; i moves past the closing quote.
std::optional<std::string> cita(std::string_view s, std::size_t& i)
{
    std::string r;
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            r += s[++i];
        } else if (s[i] == '"') {
            ++i;
            return r;
        } else {
            r += s[i];
        }
    }
    // The text ran out before a closing quote; callers drop the value.
    return std::nullopt;
}

// Turns "0c,00" into the bytes 0C 00. One digit is enough for a byte, empty fields are skipped and
// an empty text gives an empty value; three digits in a row or any other character reject the
// whole list.
std::optional<std::string> bytes_hex(std::string_view s)
{
    std::string r;
    std::string xifres;
    for (char c : s) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            xifres += c;
        else if (c == ',' || c == ' ' || c == '\t') {
            if (xifres.empty())
                continue;
            if (xifres.size() > 2)
                return std::nullopt;
            r += static_cast<char>(std::stoi(xifres, nullptr, 16));
            xifres.clear();
        } else {
            return std::nullopt;
        }
    }
    if (!xifres.empty()) {
        if (xifres.size() > 2)
            return std::nullopt;
        r += static_cast<char>(std::stoi(xifres, nullptr, 16));
    }
    return r;
}

std::optional<Valor> valor_text(std::string_view s)
{
    // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, leaving an
    // empty view.
    s = std::string_view(s).substr(0, s.find_last_not_of(" \t\r") + 1);
    if (!s.empty() && s[0] == '"') {
        std::size_t i = 0;
        auto t = cita(s, i);
        if (!t)
            return std::nullopt;
        return Valor{reg_sz, *t};
    }
    // Lower-casing comes after the quoted case, so a text value keeps its letters while "DWORD:"
    // and "HEX:" are still recognised.
    const std::string m = cp1252::minuscules(s);
    if (m.rfind("dword:", 0) == 0) {
        const std::string x = m.substr(6);
        // The checks keep std::stoul from throwing: at least one digit, hexadecimal only, and no
        // more than eight, which fit 32 bits.
        if (x.empty() || x.size() > 8 || !std::all_of(x.begin(), x.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            return std::nullopt;
        const auto v = static_cast<uint32_t>(std::stoul(x, nullptr, 16));
        std::string d;
        // Least significant byte first, whatever the machine's own order: dword:0000000c is stored
        // as 0C 00 00 00.
        for (int k = 0; k < 4; ++k)
            d += static_cast<char>((v >> (8 * k)) & 0xFF);
        return Valor{reg_dword, d};
    }
    if (m.rfind("hex", 0) == 0) {
        uint32_t tipus = reg_binary;
        std::size_t p = 3;
        if (p < m.size() && m[p] == '(') {
            const std::size_t tanca = m.find(')', p);
            if (tanca == std::string::npos)
                return std::nullopt;
            // The type in brackets is hexadecimal too: hex(7): gives type 7, hex(10): type 16.
            tipus = static_cast<uint32_t>(std::strtoul(m.substr(p + 1, tanca - p - 1).c_str(), nullptr, 16));
            p = tanca + 1;
        }
        if (p >= m.size() || m[p] != ':')
            return std::nullopt;
        auto b = bytes_hex(std::string_view(m).substr(p + 1));
        if (!b)
            return std::nullopt;
        return Valor{tipus, *b};
    }
    return std::nullopt;
}

// Skips the common prefix up to the first digit and compares what is left as numbers. When either
// remainder is not wholly a number, plain string order decides.
bool nom_natural_menor(const QString& a, const QString& b)
{
    // ttyUSB2 before ttyUSB10
    int i = 0;
    while (i < a.size() && i < b.size() && !a[i].isDigit() && a[i] == b[i])
        ++i;
    bool oka = false, okb = false;
    const int na = a.mid(i).toInt(&oka), nb = b.mid(i).toInt(&okb);
    if (oka && okb && a.left(i) == b.left(i))
        return na < nb;
    return a < b;
}

// A tty belongs to a driver when the last component of its device/driver link matches. controlador
// must come in upper case; ttys without that link are left out.
QStringList ttys_del_controlador(const QString& sys, const std::string& controlador)
{
    QStringList r;
    const QDir dir(sys + QStringLiteral("/class/tty"));
    for (const QString& tty : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QFileInfo driver(dir.filePath(tty) + QStringLiteral("/device/driver"));
        const QString desti = driver.symLinkTarget();
        if (desti.isEmpty())
            continue;
        if (cp1252::majuscules(cp1252::de_qstring(QFileInfo(desti).fileName())) == controlador)
            r << tty;
    }
    // The position in this list is the number under which consultar offers the tty, so the order
    // has to be the same for the same set of ttys.
    std::sort(r.begin(), r.end(), nom_natural_menor);
    return r;
}

} // namespace

std::unique_ptr<Registre> registre_programa()
{
    auto c = std::make_unique<RegistreCompost>();
    // The file goes first so that an entry in it takes precedence over what the serial ports would
    // answer.
    c->afegir(std::make_unique<RegistreFitxer>(camins::carpeta_programa() + "/quibolet.reg"));
    c->afegir(std::make_unique<RegistreSerie>());
    return c;
}

RegistreText::RegistreText(std::string text)
{
    // Join the lines that a trailing "\" continues, then read key headers and values.
    std::vector<std::string> linies;
    std::string actual;
    std::size_t i = 0;
    // With <=, a text ending in a newline yields one more empty line, which flushes a value whose
    // last line still ended in a backslash.
    while (i <= text.size()) {
        const std::size_t fi = std::min(text.find('\n', i), text.size());
        std::string l = text.substr(i, fi - i);
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        i = fi + 1;
        const std::string t = vb::trim(l);
        // Only binary values run over several lines.
        if (!t.empty() && t.back() == '\\' && (!actual.empty() || cp1252::minuscules(t).find("=hex") != std::string::npos)) {
            actual += t.substr(0, t.size() - 1);
            continue;
        }
        if (!actual.empty()) {
            actual += t;
            linies.push_back(actual);
            actual.clear();
        } else {
            linies.push_back(t);
        }
    }
    std::string clau;
    for (const std::string& l : linies) {
        if (l.empty() || l[0] == ';')
            continue;
        if (l[0] == '[') {
            const std::size_t tanca = l.rfind(']');
            // The header already holds root and path, so it goes in whole as the root. Without a
            // closing bracket the key becomes empty, and the values below are skipped until the
            // next header.
            clau = tanca == std::string::npos ? std::string() : clau_completa(l.substr(1, tanca - 1), "");
            continue;
        }
        // Also passes over what precedes the first header, such as the REGEDIT4 line itself.
        if (clau.empty())
            continue;
        std::string nom;
        std::size_t p = 0;
        // The default value leaves nom empty, which is how a query asks for it.
        if (l[0] == '@') {
            p = 1;
        } else if (l[0] == '"') {
            auto n = cita(l, p);
            if (!n)
                continue;
            nom = cp1252::majuscules(*n);
        } else {
            continue;
        }
        while (p < l.size() && l[p] == ' ')
            ++p;
        if (p >= l.size() || l[p] != '=')
            continue;
        auto v = valor_text(vb::trim(std::string_view(l).substr(p + 1)));
        // A value that cannot be read is left out alone; the rest of the text still counts.
        if (v)
            entrades_.push_back({clau, nom, *v});
    }
}

std::optional<Valor> RegistreText::consultar(std::string_view arrel, std::string_view clau, std::string_view nom)
{
    const std::string c = clau_completa(arrel, clau);
    const std::string n = cp1252::majuscules(nom);
    // The first match answers, so of two entries with the same key and name the earlier one holds.
    for (const Entrada& e : entrades_)
        if (e.clau == c && e.nom == n)
            return e.valor;
    return std::nullopt;
}

std::optional<Valor> RegistreFitxer::consultar(std::string_view arrel, std::string_view clau, std::string_view nom)
{
    QFile f(camins::resoldre(fitxer_));
    // Opened and parsed anew for each query, so an edit shows at the next one. A file that does
    // not open, or is over 1 MiB, answers like an empty store.
    if (!f.open(QIODevice::ReadOnly) || f.size() > (1 << 20))
        return std::nullopt;
    const QByteArray b = f.readAll();
    return RegistreText(std::string(b.constData(), static_cast<std::size_t>(b.size()))).consultar(arrel, clau, nom);
}

std::optional<Valor> RegistreSerie::consultar(std::string_view arrel, std::string_view clau, std::string_view nom)
{
    if (cp1252::majuscules(arrel) != "HKEY_LOCAL_MACHINE")
        return std::nullopt;
    std::string c = clau_completa("", clau);
    if (!c.empty() && c[0] == '\\')
        c.erase(0, 1);
    const std::string serveis = "SYSTEM\\CURRENTCONTROLSET\\SERVICES\\";
    const std::string enumeracio = "SYSTEM\\CURRENTCONTROLSET\\ENUM\\TTY\\";
    const std::string n = cp1252::majuscules(nom);
    // The 5 is the length of "\ENUM". The size test leaves at least one character for the driver's
    // name and keeps the subtraction below from wrapping: ...\SERVICES\FTDI_SIO\ENUM gives
    // FTDI_SIO.
    if (c.rfind(serveis, 0) == 0 && c.size() > serveis.size() + 5 && c.substr(c.size() - 5) == "\\ENUM") {
        const std::string controlador = c.substr(serveis.size(), c.size() - 5 - serveis.size());
        // A backslash left in the name means a deeper key, not a driver's own.
        if (controlador.empty() || controlador.find('\\') != std::string::npos)
            return std::nullopt;
        const QStringList ttys = ttys_del_controlador(sys_, controlador);
        if (ttys.isEmpty())
            return std::nullopt;
        if (n == "COUNT") {
            const auto v = static_cast<uint32_t>(ttys.size());
            std::string d;
            for (int k = 0; k < 4; ++k)
                d += static_cast<char>((v >> (8 * k)) & 0xFF);
            return Valor{reg_dword, d};
        }
        bool ok = false;
        const int k = QString::fromStdString(n).toInt(&ok);
        // Comparing with to_string admits only the plain form of the index: with three ttys "0",
        // "1" and "2" answer, while "01" and "3" do not.
        if (!ok || k < 0 || k >= ttys.size() || n != std::to_string(k))
            return std::nullopt;
        return Valor{reg_sz, "TTY\\" + cp1252::de_qstring(ttys[k])};
    }
    const std::string cua = "\\DEVICE PARAMETERS";
    if (c.rfind(enumeracio, 0) == 0 && c.size() > enumeracio.size() + cua.size() &&
        c.substr(c.size() - cua.size()) == cua && n == "PORTNAME") {
        const std::string tty = c.substr(enumeracio.size(), c.size() - cua.size() - enumeracio.size());
        // The key is upper case; find the tty's own name.
        const QDir dir(sys_ + QStringLiteral("/class/tty"));
        for (const QString& nom_tty : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System))
            if (cp1252::majuscules(cp1252::de_qstring(nom_tty)) == tty) {
                // port_de_tty matches its prefixes by case, so it needs the directory's spelling
                // and not the upper-case one from the key.
                const int port = port_de_tty(cp1252::de_qstring(nom_tty));
                if (port <= 0)
                    return std::nullopt;
                return Valor{reg_sz, "COM" + std::to_string(port)};
            }
    }
    return std::nullopt;
}

std::optional<Valor> RegistreCompost::consultar(std::string_view arrel, std::string_view clau, std::string_view nom)
{
    // A part that lacks the value passes the query on, even if it knows other values of the same
    // key.
    for (auto& p : parts_)
        if (auto v = p->consultar(arrel, clau, nom))
            return v;
    return std::nullopt;
}

// Each family has 64 numbers, the ranges cami_port uses: ttyUSB6 is 7, ttyACM5 is 70, ttyS0 is
// 129. ttyUSB64 gives 0, since 65 already belongs to ttyACM0.
int port_de_tty(std::string_view nom)
{
    struct Familia { std::string_view prefix; int base; };
    for (const Familia& f : {Familia{"ttyUSB", 1}, Familia{"ttyACM", 65}, Familia{"ttyS", 129}}) {
        // At most two characters may follow the prefix, which also keeps std::stoi within range.
        if (nom.substr(0, f.prefix.size()) != f.prefix || nom.size() == f.prefix.size() || nom.size() > f.prefix.size() + 2)
            continue;
        const std::string_view x = nom.substr(f.prefix.size());
        if (!std::all_of(x.begin(), x.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int k = std::stoi(std::string(x));
        return k < 64 ? f.base + k : 0;
    }
    return 0;
}

QString cami_port(int n, const std::string& fitxer_ajustos)
{
    if (n <= 0)
        return {};
    // Asked before the ranges, so the settings can also name a device for a port above 192, which
    // otherwise gets an empty path.
    const std::string propi = ini::llegir(fitxer_ajustos, "ports", "COM" + std::to_string(n));
    if (!propi.empty())
        return cp1252::a_qstring(propi);
    if (n < 65)
        return QStringLiteral("/dev/ttyUSB%1").arg(n - 1);
    if (n < 129)
        return QStringLiteral("/dev/ttyACM%1").arg(n - 65);
    if (n < 193)
        return QStringLiteral("/dev/ttyS%1").arg(n - 129);
    return {};
}

} // namespace registre
