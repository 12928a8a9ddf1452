#pragma once
// S19 lines made by the tests: a record of any type with its count and checksum made right, and hex runs.
#include <cstdio>
#include <string>

namespace s19_prova {

inline std::string hex2(int b)
{
    char s[3];
    std::snprintf(s, sizeof s, "%02X", b & 0xFF);
    return s;
}

// A record of type `t` at `adreca` holding `dades` (hex digits).
inline std::string registre(char t, int adreca, const std::string& dades)
{
    const int compte = static_cast<int>(dades.size() / 2) + 3;
    int suma = compte + (adreca >> 8) + (adreca & 0xFF);
    for (std::size_t i = 0; i < dades.size(); i += 2)
        suma += std::stoi(dades.substr(i, 2), nullptr, 16);
    return std::string("S") + t + hex2(compte) + hex2(adreca >> 8) + hex2(adreca) + dades + hex2(~suma);
}
inline std::string s1(int adreca, const std::string& dades) { return registre('1', adreca, dades); }

// n bytes counting up from `primer`, as hex.
inline std::string bytes_hex(int n, int primer)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += hex2(primer + i);
    return s;
}

} // namespace s19_prova
