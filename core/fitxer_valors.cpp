/*
 * Writes and reads the plain list of values that the exercise and card files are made of, and
 * loads and stores their bytes. The writer puts one value on each line, texts in quotes and
 * numbers bare. The reader holds the whole file and a position that moves one value per call, so
 * fields must be read in exactly the order they were written. Number reads first try a short path
 * for bare whole numbers, then fall back to the general one that knows quotes, comments and
 * decimals. Only an unreadable count marks the reader as damaged; other bad numbers leave their
 * field as it was.
 */
#include "core/fitxer_valors.h"

#include "platform/camins.h"
#include "platform/desament.h"
#include "text/vbtext.h"

#include <QFile>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

void EscriptorValors::text(std::string_view t)
{
    // Nothing is escaped: a quote inside the text would end the value early when read back, so
    // callers must replace or refuse quotes first.
    dades_ += '"';
    dades_ += t;
    dades_ += "\"\r\n";
}

void EscriptorValors::enter(int64_t v)
{
    // The longest 64-bit value, with its sign, takes 20 characters.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    dades_.append(buf, r.ptr);
    dades_ += "\r\n";
}

void EscriptorValors::senzill(float v)
{
    dades_ += format_senzill(v);
    dades_ += "\r\n";
}

std::string format_senzill(float v)
{
    // Also turns -0 into "0", and keeps infinities and NaN out of the file, since valor_numeric
    // would refuse them.
    if (v == 0 || !std::isfinite(v))
        return "0";
    // to_chars never looks at the locale. The shortest form that reads back to the same Single: the classic
    // runtime's 7 digits for every value a teacher types, and never a value that comes back different.
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general);
    return vb::forma_classica(std::string(buf, r.ptr));
}

// Takes the next value and the one delimiter after it. The view points into the reader's own
// buffer, so it must not outlive the reader. A quoted text may hold commas and line ends, and
// without a closing quote it runs to the end of the file.
std::optional<LectorValors::Vista> LectorValors::seguent_vista()
{
    const std::size_t n = dades_.size();
    const char* d = dades_.data();
    while (pos_ < n && (d[pos_] == ' ' || d[pos_] == '\t'))
        ++pos_;
    if (pos_ >= n)
        return std::nullopt;
    Vista v;
    if (d[pos_] == '"') {
        v.entre_cometes = true;
        const void* cometa = std::memchr(d + pos_ + 1, '"', n - pos_ - 1);
        const std::size_t fi = cometa ? static_cast<std::size_t>(static_cast<const char*>(cometa) - d) : n;
        v.text = std::string_view(d + pos_ + 1, fi - pos_ - 1);
        pos_ = fi < n ? fi + 1 : n;
        // Whatever stands between the closing quote and the delimiter is not part of the value.
        while (pos_ < n && d[pos_] != ',' && d[pos_] != '\r' && d[pos_] != '\n')
            ++pos_;
    } else {
        std::size_t fi = pos_;
        while (fi < n && d[fi] != ',' && d[fi] != '\r' && d[fi] != '\n')
            ++fi;
        std::size_t final_text = fi;
        while (final_text > pos_ && d[final_text - 1] == ' ')
            --final_text;
        v.text = std::string_view(d + pos_, final_text - pos_);
        pos_ = fi;
    }
    // Only one delimiter goes, with CR LF counted as one: "1,,2" gives 1, an empty value and 2. A
    // delimiter at the very end of the file does not add an empty value.
    if (pos_ < n) {
        if (d[pos_] == ',')
            ++pos_;
        else if (d[pos_] == '\r') {
            ++pos_;
            if (pos_ < n && d[pos_] == '\n')
                ++pos_;
        } else if (d[pos_] == '\n')
            ++pos_;
    }
    return v;
}

// Reads a bare whole number without building a view. The position moves only on success, so after
// nullopt the caller can read the same value again the general way. Nine digits at most always fit
// 32 bits; a tenth digit, the point of "1.5" or an opening quote makes it give up.
std::optional<int32_t> LectorValors::seguent_enter_curt()
{
    const std::size_t n = dades_.size();
    const char* d = dades_.data();
    std::size_t p = pos_;
    while (p < n && (d[p] == ' ' || d[p] == '\t'))
        ++p;
    bool negatiu = false;
    if (p < n && (d[p] == '-' || d[p] == '+')) {
        negatiu = d[p] == '-';
        ++p;
    }
    const std::size_t inici = p;
    int32_t v = 0;
    while (p < n && d[p] >= '0' && d[p] <= '9' && p - inici < 9)
        v = v * 10 + (d[p++] - '0');
    const std::size_t digits = p - inici;
    while (p < n && (d[p] == ' ' || d[p] == '\t'))
        ++p;
    // "-0" is left to the general path, because an integer would lose the sign.
    if (digits == 0 || (negatiu && v == 0) || (p < n && d[p] != ',' && d[p] != '\r' && d[p] != '\n'))
        return std::nullopt;
    if (p < n) {
        if (d[p] == '\r' && p + 1 < n && d[p + 1] == '\n')
            ++p;
        ++p;
    }
    pos_ = p;
    return negatiu ? -v : v;
}

namespace {

std::string_view sense_blancs(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    return t;
}

// A whole number of up to nine digits with an optional sign, as nearly every number of a file is: its value
// without the round trip through a double (the same value that round trip gives). nullopt for anything else,
// "-0" included (a Single keeps its sign).
std::optional<int32_t> enter_curt(std::string_view t)
{
    t = sense_blancs(t);
    bool negatiu = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negatiu = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty() || t.size() > 9)
        return std::nullopt;
    int32_t v = 0;
    for (const char c : t) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (negatiu && v == 0)
        return std::nullopt;
    return negatiu ? -v : v;
}

} // namespace

// The whole text must be one finite number: "12abc" gives nullopt, while an empty or blank text
// counts as 0. "1D3" is read as 1e3, that is 1000.
std::optional<double> valor_numeric(std::string_view t)
{
    t = sense_blancs(t);
    if (t.empty())
        return 0.0;
    bool negatiu = false;
    if (t.front() == '+' || t.front() == '-') {
        negatiu = t.front() == '-';
        t.remove_prefix(1);
    }
    // from_chars takes a minus sign itself, so without this check "+-5" would pass as -5.
    if (t.empty() || t.front() == '+' || t.front() == '-')
        return std::nullopt;
    // The classic runtime also writes "D" for a double exponent.
    std::string copia;
    if (t.find_first_of("Dd") != std::string_view::npos) {
        copia.assign(t);
        for (char& c : copia)
            if (c == 'D' || c == 'd')
                c = 'e';
        t = copia;
    }
    double v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return negatiu ? -v : v;
}

namespace {

// The next value that is not a comment; nullopt past the end.
std::optional<LectorValors::Vista> seguent_valor(LectorValors& f, bool comentaris)
{
    for (;;) {
        auto v = f.seguent_vista();
        // Only a quoted value can be a comment; a bare one that starts with "#" is returned as a
        // value.
        if (!v || !comentaris || !v->entre_cometes || v->text.empty() || v->text[0] != '#')
            return v;
    }
}

template <typename T> std::optional<T> dins_del_tipus(int32_t e)
{
    if constexpr (std::is_same_v<T, float>) {
        return static_cast<float>(e);
    } else {
        // For a 16-bit field 40000 gives nullopt rather than a wrapped number.
        if (e < std::numeric_limits<T>::min() || e > std::numeric_limits<T>::max())
            return std::nullopt;
        return static_cast<T>(e);
    }
}

template <typename T> std::optional<T> convertir(double d)
{
    if constexpr (std::is_same_v<T, int16_t>) {
        return vb::cint(d);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return vb::clng(d);
    } else {
        // The limit is the largest finite Single; beyond it the conversion has no defined result.
        if (std::fabs(d) > 3.4028234663852886e38)
            return std::nullopt;
        return static_cast<float>(d);
    }
}

// The number a value holds converted to T: nullopt when it is no number or does not fit.
template <typename T> std::optional<T> numero(std::string_view text)
{
    if (const auto e = enter_curt(text))
        return dins_del_tipus<T>(*e);
    const auto n = valor_numeric(text);
    return n ? convertir<T>(*n) : std::nullopt;
}

template <typename T> void llegir_numero(LectorValors& f, T& desti, bool comentaris)
{
    // A bare number is never a comment, so this path needs no look at comentaris. A number too big
    // for the field is still consumed, which keeps the following fields in step, and the field
    // keeps its old value.
    if (const auto e = f.seguent_enter_curt()) {
        if (const auto r = dins_del_tipus<T>(*e))
            desti = *r;
        return;
    }
    const auto v = seguent_valor(f, comentaris);
    // Past the end of the file a number becomes 0, unlike an unreadable value, which changes
    // nothing.
    if (!v) {
        desti = 0;
        return;
    }
    if (const auto r = numero<T>(v->text))
        desti = *r;
}

} // namespace

void llegir_valor(LectorValors& f, std::string& desti, bool comentaris)
{
    const auto v = seguent_valor(f, comentaris);
    if (v)
        desti.assign(v->text);
    else
        desti.clear();
}

void llegir_valor(LectorValors& f, int16_t& desti, bool comentaris) { llegir_numero(f, desti, comentaris); }
void llegir_valor(LectorValors& f, int32_t& desti, bool comentaris) { llegir_numero(f, desti, comentaris); }
void llegir_valor(LectorValors& f, float& desti, bool comentaris) { llegir_numero(f, desti, comentaris); }

// A count decides how many values follow, so a wrong one would shift all later fields. Text that
// is no number, a negative or anything that does not fit 16 bits therefore marks the reader as
// damaged and leaves 0; the caller must check malmes(). A file that ends before the count gives 0
// without the mark.
void llegir_compte(LectorValors& f, int16_t& desti, bool comentaris)
{
    desti = 0;
    const auto v = seguent_valor(f, comentaris);
    if (!v)
        return;
    const auto r = numero<int16_t>(v->text);
    if (!r || *r < 0) {
        f.marcar_malmes();
        return;
    }
    desti = *r;
}

std::optional<std::string> llegir_bytes(const std::string& cami)
{
    if (cami.empty())
        return std::nullopt;
    QFile f(camins::resoldre(cami));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Straight into the string (a file whose size is not known ahead is read as it comes).
    std::string dades;
    const qint64 mida = f.isSequential() ? 0 : f.size();
    if (mida > 0) {
        dades.resize(static_cast<std::size_t>(mida));
        const qint64 llegit = f.read(dades.data(), mida);
        if (llegit < 0)
            return std::nullopt;
        dades.resize(static_cast<std::size_t>(llegit));
    }
    // Picks up what the sized read did not cover: all of a file whose size was reported as 0, or
    // bytes added meanwhile.
    const QByteArray resta = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    dades.append(resta.constData(), static_cast<std::size_t>(resta.size()));
    return dades;
}

bool desar_bytes(const std::string& cami, const std::string& dades)
{
    if (cami.empty())
        return false;
    return desament::desar_atomic(camins::resoldre(cami), dades.data(), static_cast<qint64>(dades.size()));
}

// The number at the start of the text, written without the zero before the point: "0.5" gives ".5"
// and "-0.25" gives "-.25".
std::string forma_decimal(std::string_view text)
{
    const double v = vb::val(text);
    // Whole numbers go through an integer because to_chars picks the shortest form and would write
    // 100000 as "1e+05". The limit keeps the cast within range.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
        return std::string(buf, r.ptr);
    }
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    if (s.rfind("0.", 0) == 0)
        s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0)
        s.erase(1, 1);
    return s;
}
