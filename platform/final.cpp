#include "platform/final.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {
std::function<void(int)>& final_instal_lat()
{
    static std::function<void(int)> f;
    return f;
}

std::map<int, std::function<void()>>& passos_finals()
{
    static std::map<int, std::function<void()>> p;
    return p;
}
} // namespace

void acabar_programa(int codi)
{
    // Taken out first: a step may end in a nested wait that asks to end again.
    auto passos = std::move(passos_finals());
    passos_finals().clear();
    for (auto& [numero, pas] : passos)
        if (pas)
            pas();
    if (final_instal_lat()) {
        final_instal_lat()(codi);
        return;
    }
    std::fflush(nullptr);
    std::_Exit(codi);
}

void instal_lar_final(std::function<void(int)> f) { final_instal_lat() = std::move(f); }

int afegir_pas_final(std::function<void()> pas)
{
    static int seguent = 0;
    passos_finals()[++seguent] = std::move(pas);
    return seguent;
}

void treure_pas_final(int numero) { passos_finals().erase(numero); }
