#include "engine/platform/sortida_ona.h"

#include "engine/platform/espera_motor.h"
#include "platform/flux_so.h"

#include <algorithm>
#include <cstring>

namespace sorvin {

namespace {

// The samples the caller holds, served as the stream asks for them.
class FontMemoria : public flux_so::Font {
public:
    FontMemoria(const uint8_t* mostres, size_t n) : mostres_(mostres), n_(n) {}
    std::size_t llegir(void* dades, std::size_t maxim) override
    {
        const std::size_t k = std::min(maxim, n_ - fet_);
        std::memcpy(dades, mostres_ + fet_, k);
        fet_ += k;
        return k;
    }

private:
    const uint8_t* mostres_;
    size_t n_;
    size_t fet_ = 0;
};

// What the stream holds ahead of what sounds: the program's own sounds', with which they start promptly and are heard
// whole.
constexpr int64_t marge_us = 2'000'000;

} // namespace

bool reproduir_sincron(const uint8_t* mostres, size_t n)
{
    const int64_t durada_us = static_cast<int64_t>(n) * 1'000'000 / 11025;
    // The samples stay the caller's until the stream has ended, below.
    const std::unique_ptr<flux_so::Flux> flux =
        flux_so::Flux::engegar({11025, 1, flux_so::Mostra::u8}, std::make_unique<FontMemoria>(mostres, n), marge_us);
    if (!flux)
        return false;
    // Until all of it has sounded; a limit well past the sound's length, so a stuck server can never hang the caller.
    const int limit_ms = static_cast<int>(durada_us / 1000) + 3000;
    for (int esperat_ms = 0; esperat_ms < limit_ms; esperat_ms += 5) {
        if (flux->acabat() || flux->sonat_us() >= durada_us)
            return true;
        esperar_sense_despatxar(5);
    }
    return true;
}

} // namespace sorvin
