#pragma once
// Where the experiment's prompted words come from.
#include <cstdint>

namespace sorvin {

class FontAleatoria {
public:
    virtual ~FontAleatoria() = default;
    // A number from 1 to n.
    virtual int32_t triar(int32_t n) = 0;
};

// The process's general generator.
FontAleatoria& aleatori_global();

} // namespace sorvin
