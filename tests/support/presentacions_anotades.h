#pragma once
// Slide shows and films handed on to another player, each film call noted with the program's clock as it stands
// then (a test's RellotgeLectures time, read without moving it): how long the stage waited between two calls is
// the program's own count.
#include "player/escenari.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class PresentacionsAnotades : public Presentacions {
public:
    PresentacionsAnotades(Presentacions& p, const double& ara) : p_(p), ara_(ara) {}

    void pps_executa(const std::string& f) override { p_.pps_executa(f); }
    void pps_atura() override { p_.pps_atura(); }
    bool pps_mostrada() override { return p_.pps_mostrada(); }
    void flash_obrir(const std::string& e) override
    {
        anotar("flash " + e);
        p_.flash_obrir(e);
    }
    void flash_obrir_negra(const std::string& e) override
    {
        anotar("flash_negra " + e);
        p_.flash_obrir_negra(e);
    }
    void flash_tancar() override
    {
        anotar("flash_tancar");
        p_.flash_tancar();
    }
    void flash_preparar(const std::string& f) override
    {
        anotar("flash_preparar " + f);
        p_.flash_preparar(f);
    }
    bool flash_llesta() override { return p_.flash_llesta(); }
    bool flash_mostrat() override { return p_.flash_mostrat(); }

    struct Crida {
        std::string crida;
        double ara;
    };
    std::vector<Crida> crides;

private:
    void anotar(std::string crida) { crides.push_back({std::move(crida), ara_}); }

    Presentacions& p_;
    const double& ara_;
};

// The film calls of an item whose film `film` (its entry) was given up on: prepared, its window shown black once the
// player's wait was over, and closed once the film's own time (`durada_s`) was over, each within a second more.
inline ::testing::AssertionResult film_donat_per_perdut(const std::vector<PresentacionsAnotades::Crida>& c,
                                                        const std::string& film, double durada_s)
{
    std::string crides;
    for (const auto& [crida, ara] : c)
        crides += crida + " at " + std::to_string(ara - c.front().ara) + " s; ";
    if (c.size() != 3 || c[0].crida != "flash_preparar " + film || c[1].crida != "flash_negra " + film ||
        c[2].crida != "flash_tancar")
        return ::testing::AssertionFailure() << "the calls: " << crides;
    const double espera_s = espera_maxima_film_ms / 1000.0, espera = c[1].ara - c[0].ara, negra = c[2].ara - c[1].ara;
    if (espera < espera_s || espera >= espera_s + 1)
        return ::testing::AssertionFailure() << "the player was waited for " << espera << " s: " << crides;
    if (negra < durada_s || negra >= durada_s + 1)
        return ::testing::AssertionFailure() << "the black window stayed " << negra << " s, the film's time "
                                             << durada_s << " s: " << crides;
    return ::testing::AssertionSuccess();
}
