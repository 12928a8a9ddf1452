#include "platform/final.h"

#include <cstdio>
#include <cstdlib>

namespace {
std::function<void(int)>& final_instal_lat()
{
    static std::function<void(int)> f;
    return f;
}
} // namespace

void acabar_programa(int codi)
{
    if (final_instal_lat()) {
        final_instal_lat()(codi);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(codi);
}

void instal_lar_final(std::function<void(int)> f) { final_instal_lat() = std::move(f); }
