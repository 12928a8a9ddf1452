/*
 * Converts between Windows-1252 bytes, Qt strings and UTF-8, and handles strings whose first byte
 * is their length. Every byte has a character, so reading loses nothing; writing puts a question
 * mark for what the code page lacks.
 */
#include "engine/text8.h"

#include <algorithm>
#include <cstring>

namespace sorvin::text8 {

namespace {
// Code points of bytes 0x80..0x9F; the undefined five keep their own number.
const char16_t kAlts[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

QString a_qstring(std::string_view bytes)
{
    QString r;
    r.reserve(qsizetype(bytes.size()));
    for (unsigned char c : bytes)
        r.append(QChar(c >= 0x80 && c < 0xA0 ? kAlts[c - 0x80] : char16_t(c)));
    return r;
}

std::string de_qstring(const QString& text)
{
    std::string r;
    r.reserve(size_t(text.size()));
    // This walks UTF-16 units, so a character stored as a surrogate pair becomes two question
    // marks.
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            r.push_back(char(u));
            continue;
        }
        const auto* p = std::find(std::begin(kAlts), std::end(kAlts), u);
        // The table index gives the byte back: U+201C is at index 19, so it becomes 0x93.
        r.push_back(p != std::end(kAlts) ? char(0x80 + (p - kAlts)) : '?');
    }
    return r;
}

std::string de_utf8(std::string_view utf8)
{
    return de_qstring(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

std::string llegir_curt(const uint8_t* s)
{
    if (!s)
        return {};
    // The length byte alone sets the size, so zero bytes inside the text are kept.
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

void escriure_curt(uint8_t* desti, int capacitat, std::string_view text)
{
    if (!desti || capacitat < 0)
        return;
    // The length must fit in one byte: 300 characters with capacity 255 are cut to 255.
    const size_t n = std::min<size_t>(text.size(), size_t(std::min(capacitat, 255)));
    desti[0] = uint8_t(n);
    if (n)
        std::memcpy(desti + 1, text.data(), n);
}

} // namespace sorvin::text8
