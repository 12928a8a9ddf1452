/*
 * Reads, rounds and prints numbers and cuts up strings by the rules of the classic runtime. Number
 * output runs through one path: format prints with a given precision, forma_classica reshapes the
 * text, and the str functions add the leading blank. The string functions take 1-based positions,
 * turn them into 0-based offsets after checking the range, and return an empty text or 0 instead
 * of failing. Case changes are left to the cp1252 tables, and no state is shared between calls.
 */
#include "text/vbtext.h"

#include "text/cp1252.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace vb {

double val(std::string_view t)
{
    size_t i = 0;
    auto blank = [&](size_t k) { return k < t.size() && (t[k] == ' ' || t[k] == '\t' || t[k] == '\n'); };
    while (blank(i))
        ++i;
    if (i + 1 < t.size() && t[i] == '&') {
        // Setting bit 0x20 turns a capital letter into a small one, so &H and &h are alike.
        char p = static_cast<char>(t[i + 1] | 0x20);
        int base = p == 'h' ? 16 : (p == 'o' ? 8 : 0);
        if (base) {
            int64_t v = 0;
            size_t k = i + 2, digits = 0;
            for (; k < t.size() && digits < 16; ++k, ++digits) {
                char c = static_cast<char>(t[k] | 0x20);
                int d = (c >= '0' && c <= '9') ? c - '0' : (base == 16 && c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
                // This ends the number at the first foreign digit: "&O18" gives 1, because 8 is
                // not octal.
                if (d < 0 || d >= base)
                    break;
                v = v * base + d;
            }
            // &H with four digits or fewer is an Integer, so &HFFFF is -1, as the classic runtime gives.
            if (base == 16 && digits <= 4 && v > 0x7FFF)
                v -= 0x10000;
            else if (base == 16 && digits <= 8 && v > 0x7FFFFFFF)
                v -= 0x100000000LL;
            return static_cast<double>(v);
        }
    }
    // The accepted characters are collected in a separate string, so strtod never sees forms it
    // would take by itself, such as "inf" or "0x10", and an exponent written with D reaches it as
    // "e".
    std::string num;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        num.push_back(t[i++]);
    bool digits = false, dot = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            num.push_back(c);
            digits = true;
        } else if (c == '.' && !dot) {
            num.push_back(c);
            dot = true;
        } else
            break;
    }
    if (!digits)
        return 0.0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        size_t k = i + 1;
        std::string ex = "e";
        if (k < t.size() && (t[k] == '+' || t[k] == '-'))
            ex.push_back(t[k++]);
        size_t start = k;
        while (k < t.size() && t[k] >= '0' && t[k] <= '9')
            ex.push_back(t[k++]);
        // An exponent without digits is dropped: "5E+" gives 5, while "1.5D3" gives 1500.
        if (k > start)
            num += ex;
    }
    double v = std::strtod(num.c_str(), nullptr);
    // A number too large for a double, such as "1E999", comes out of strtod as infinity and is
    // returned as 0.
    return std::isfinite(v) ? v : 0.0;
}

namespace {
template <typename T> std::optional<T> convert(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    // Rounding comes before the range check: for 16 bits, 32767.4 becomes 32767 and passes, but
    // 32767.5 becomes 32768 and gives nullopt.
    double r = std::nearbyint(v); // the default rounding mode sends halves to even
    if (r < static_cast<double>(std::numeric_limits<T>::min()) || r > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(r);
}
template <typename T> T saturate(double v)
{
    // NaN must be caught first: it compares false with both limits and would reach the cast, which
    // is undefined for it. Infinities are clamped by the comparisons.
    if (std::isnan(v))
        return 0;
    double r = std::nearbyint(v);
    if (r < static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (r > static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(r);
}

std::string format(double v, int digits)
{
    // This also catches negative zero, which printf would write as "-0".
    if (v == 0)
        return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", digits, v);
    return forma_classica(buf);
}
} // namespace

std::string forma_classica(std::string s)
{
    // "1.5E+20" as the classic runtime writes it; plain numbers lose the leading zero of a fraction.
    auto e = s.find_first_of("eE");
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e), ex = s.substr(e + 1);
        // The exponent must start with its sign, as printf writes it. Zeros are then removed down
        // to two digits: "1.5e+020" becomes "1.5E+20" and "1E+05" stays.
        char sign = ex[0];
        ex.erase(0, 1);
        while (ex.size() > 2 && ex[0] == '0')
            ex.erase(0, 1);
        return mant + "E" + sign + ex;
    }
    // rfind with position 0 tests the start of the text alone, so "0.5" becomes ".5" while "10.5"
    // is untouched.
    if (s.rfind("0.", 0) == 0)
        s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0)
        s.erase(1, 1);
    return s;
}

std::optional<int16_t> cint(double v) { return convert<int16_t>(v); }
std::optional<int32_t> clng(double v) { return convert<int32_t>(v); }
int16_t cint_sat(double v) { return saturate<int16_t>(v); }
int32_t clng_sat(double v) { return saturate<int32_t>(v); }

std::string num(double v) { return format(v, 15); }
// Widening 0.1f to a double exposes digits beyond its precision; seven digits round them away and
// give ".1".
std::string num_single(float v) { return format(static_cast<double>(v), 7); }
namespace {
std::string amb_signe(bool no_negatiu, std::string digits)
{
    if (no_negatiu)
        digits.insert(digits.begin(), ' ');
    return digits;
}
} // namespace

std::string str(double v) { return amb_signe(v >= 0, num(v)); }
std::string str_single(float v) { return amb_signe(v >= 0, num_single(v)); }

std::string hex2(int64_t n)
{
    char buf[4];
    // The mask keeps the result at two digits, which fit the buffer: 300 is 0x12C and gives "2C",
    // -1 gives "FF".
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(n & 0xFF));
    return buf;
}

std::string hex(int64_t n)
{
    char buf[24];
    // The upper 32 bits are cut off, so -1 gives "FFFFFFFF".
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(static_cast<uint32_t>(n)));
    return buf;
}

std::string mid(std::string_view s, int64_t start, int64_t length)
{
    if (start < 1 || start > static_cast<int64_t>(s.size()))
        return {};
    auto from = static_cast<size_t>(start - 1);
    // A negative length, the default, means the rest of the text: mid("abc", 2) gives "bc". A
    // length past the end is cut by substr.
    if (length < 0)
        return std::string(s.substr(from));
    return std::string(s.substr(from, static_cast<size_t>(length)));
}

std::string left(std::string_view s, int64_t n)
{
    if (n <= 0)
        return {};
    return std::string(s.substr(0, static_cast<size_t>(n)));
}

std::string right(std::string_view s, int64_t n)
{
    if (n <= 0)
        return {};
    // This test must precede the subtraction below, which would wrap around for a larger n.
    if (static_cast<size_t>(n) >= s.size())
        return std::string(s);
    return std::string(s.substr(s.size() - static_cast<size_t>(n)));
}

int64_t instr(int64_t start, std::string_view s, std::string_view find)
{
    if (start < 1)
        start = 1;
    // One past the end is still allowed, so that an empty find can return it; a real find simply
    // fails there.
    if (start > static_cast<int64_t>(s.size()) + 1)
        return 0;
    if (find.empty())
        return start;
    auto p = s.find(find, static_cast<size_t>(start - 1));
    return p == std::string_view::npos ? 0 : static_cast<int64_t>(p) + 1;
}

int64_t instrrev(std::string_view s, std::string_view find, int64_t start)
{
    if (start < 0)
        start = static_cast<int64_t>(s.size());
    if (start > static_cast<int64_t>(s.size()) || start == 0)
        return 0;
    if (find.empty())
        return start;
    if (static_cast<int64_t>(find.size()) > start)
        return 0;
    // The whole match must lie within the first start characters: in "abcabc", searching "bc" from
    // 5 gives 2, because the later match ends at 6. The length check above keeps this subtraction
    // from wrapping.
    auto p = s.rfind(find, static_cast<size_t>(start) - find.size());
    return p == std::string_view::npos ? 0 : static_cast<int64_t>(p) + 1;
}

std::string ltrim(std::string_view s)
{
    size_t a = 0;
    while (a < s.size() && s[a] == ' ')
        ++a;
    return std::string(s.substr(a));
}

std::string rtrim(std::string_view s)
{
    size_t b = s.size();
    while (b > 0 && s[b - 1] == ' ')
        --b;
    return std::string(s.substr(0, b));
}

std::string trim(std::string_view s) { return rtrim(ltrim(s)); }

std::string ucase(std::string_view s) { return cp1252::majuscules(s); }
std::string lcase(std::string_view s) { return cp1252::minuscules(s); }

std::string replace(std::string_view s, std::string_view find, std::string_view with)
{
    // An empty find would match without moving forward, and the loop would never end.
    if (find.empty())
        return std::string(s);
    std::string out;
    size_t pos = 0;
    while (true) {
        auto p = s.find(find, pos);
        if (p == std::string_view::npos)
            break;
        out.append(s.substr(pos, p - pos));
        out.append(with);
        // The search goes on in the source behind the match, so inserted text is not searched
        // again: replacing "aa" by "a" in "aaa" gives "aa".
        pos = p + find.size();
    }
    out.append(s.substr(pos));
    return out;
}

} // namespace vb
