#pragma once
// List texts built for tests: an entry line (entries separated by byte 187) and a list text, the count, 187 and
// the lines separated by "|".
#include <string>
#include <vector>

inline std::string linia(const std::vector<std::string>& entrades)
{
    std::string r;
    for (size_t i = 0; i < entrades.size(); ++i)
        r += (i ? "\xBB" : "") + entrades[i];
    return r;
}

// A line of n picture entries e<des_de>.bmp, e<des_de + 1>.bmp ...
inline std::string entrades(int n, int des_de = 1)
{
    std::vector<std::string> e;
    for (int i = des_de; i < des_de + n; ++i)
        e.push_back("e" + std::to_string(i) + ".bmp");
    return linia(e);
}

// The list text of the lines; no lines give the empty text, as an item without the list holds it.
inline std::string llista(const std::vector<std::string>& linies)
{
    if (linies.empty())
        return {};
    std::string r = std::to_string(linies.size()) + "\xBB";
    for (size_t i = 0; i < linies.size(); ++i)
        r += (i ? "|" : "") + linies[i];
    return r;
}
