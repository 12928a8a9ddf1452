#pragma once
// The zone editor's host and the background chooser, written down: a plain window with a subdivision frame that
// records each step the editor asks of its host, and a chooser that counts the background pictures asked for.
#include "dialogs/amfitrio_zones.h"
#include "dialogs/fons_zones.h"

#include <QDialog>
#include <QGroupBox>

#include <string>
#include <vector>

namespace prova {

class FonsGravat : public FonsZones {
public:
    void triar_fons_zones() override { ++demanats; }
    int demanats = 0;
};

class AmfitrioZonesGravat : public AmfitrioZones {
public:
    explicit AmfitrioZonesGravat(ModeAccions mode = ModeAccions::accions_item) : mode_(mode)
    {
        finestra.resize(640, 480);
        marc.setGeometry(0, 0, 235, 185);
        marc.hide();
    }

    QWidget& finestra_zones() override { return finestra; }
    QGroupBox& marc_subdivisio() override { return marc; }
    ModeAccions mode() const override { return mode_; }
    Marc& marc_zona() override { return marc_zona_; }
    int16_t ultima_zona_usada() const override { return ultima; }
    int16_t punter_nansa(int) const override { return 1; }
    void amagar_per_zones() override { passos.emplace_back("amagar_per_zones"); }
    void triar_fons() override { passos.emplace_back("triar_fons"); }
    void acceptar() override { passos.emplace_back("acceptar"); }
    void tornar_de_zones() override { passos.emplace_back("tornar_de_zones"); }

    QDialog finestra;
    QGroupBox marc{&finestra};
    int16_t ultima = 0;
    std::vector<std::string> passos;

private:
    ModeAccions mode_;
    Marc marc_zona_{64, 64, 217, 145};
};

} // namespace prova
