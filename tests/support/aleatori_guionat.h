#pragma once
// The experiment's prompted words as the test scripts them: while `guionat`, each draw takes the next number of
// `guio` (1 once it is used up, never above n) and is counted; otherwise the process's generator draws.
#include "engine/font_aleatoria.h"

#include <algorithm>
#include <vector>

class AleatoriGuionat : public sorvin::FontAleatoria {
public:
    int32_t triar(int32_t n) override
    {
        if (!guionat)
            return sorvin::aleatori_global().triar(n);
        ++sorteigs;
        const int32_t r = guio.empty() ? 1 : guio.front();
        if (!guio.empty())
            guio.erase(guio.begin());
        return std::min(r, n);
    }

    bool guionat = false;
    std::vector<int32_t> guio;
    int sorteigs = 0;
};
