/*
 * Converts between Windows-1252 bytes and Qt's UTF-16 strings, and changes the case of such bytes.
 * One 32-entry table serves both directions: decoding indexes it by the byte and encoding searches
 * it for the code point, so an edit to an entry changes both together. The UTF-8 conversions pass
 * through a QString. The case functions work on the bytes directly, without that table, and
 * nothing here keeps state between calls.
 */
#include "text/cp1252.h"

#include <cstdio>

namespace cp1252 {
namespace {

// 0x80..0x9F; the undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their own number.
constexpr char32_t alt[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Gives -1 when no byte fits. U+20AC is entry 0 and gives 0x80; U+0081 finds itself in the table,
// but U+0080 is not there and gives -1.
int byte_de(char32_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<int>(u);
    for (int i = 0; i < 32; ++i)
        if (alt[i] == u)
            return 0x80 + i;
    return -1;
}

} // namespace

char32_t a_unicode(unsigned char b) { return (b >= 0x80 && b < 0xA0) ? alt[b - 0x80] : char32_t(b); }

QString a_qstring(std::string_view bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    // The unsigned type matters: a negative char would miss the table range.
    for (unsigned char b : bytes)
        out.append(QChar(static_cast<char16_t>(a_unicode(b))));
    return out;
}

std::string de_qstring(const QString& text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t u = text.at(i).unicode();
        // A surrogate pair is one character, so it becomes one '?'. A lone surrogate falls through
        // to byte_de, which also ends in '?'.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            out.push_back('?');
            continue;
        }
        int b = byte_de(u);
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

std::optional<char32_t> primer_no_representable(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Pairs must be recognised just as in de_qstring, or the two would disagree on what is
        // lost.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            return QChar::surrogateToUcs4(c, text.at(i + 1));
        if (byte_de(c.unicode()) < 0)
            return c.unicode();
    }
    return std::nullopt;
}

std::string nom_caracter(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

std::string de_utf8(std::string_view utf8)
{
    // Malformed UTF-8 decodes to U+FFFD, which then becomes '?'.
    return de_qstring(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string a_utf8(std::string_view bytes) { return a_qstring(bytes).toUtf8().toStdString(); }

char majuscula(char c)
{
    auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z')
        return static_cast<char>(b - 0x20);
    // 0xF7 is the division sign and has no capital. 0xFF is handled below because its capital is
    // 0x9F, not 0xDF.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7)
        return static_cast<char>(b - 0x20);
    switch (b) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return c;
    }
}

char minuscula(char c)
{
    auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z')
        return static_cast<char>(b + 0x20);
    // 0xD7 is the multiplication sign, the counterpart of 0xF7.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7)
        return static_cast<char>(b + 0x20);
    switch (b) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
    }
}

std::string majuscules(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = majuscula(c);
    return r;
}

std::string minuscules(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = minuscula(c);
    return r;
}

} // namespace cp1252
