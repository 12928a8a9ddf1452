#pragma once
// The main window as the planning window sees it, noting what it was asked: the pointer picture's centre (given
// as `centre`), each closing with the good-line count it left, and each call for help.
#include "editor/planificar.h"

#include <cstdint>
#include <optional>
#include <vector>

#include <QPoint>

namespace prova {

class PrincipalPlanificarGravat : public PrincipalPlanificar {
public:
    std::optional<QPoint> centre_punter() const override
    {
        ++centres;
        return centre;
    }
    void planificar_tancat(int16_t n_linies_be) override { tancaments.push_back(n_linies_be); }
    void ajuda() override { ++ajudes; }

    std::optional<QPoint> centre = QPoint(40, 30);
    mutable int centres = 0;
    std::vector<int16_t> tancaments;
    int ajudes = 0;
};

} // namespace prova
