#pragma once
// The main window's procedures the start window hands over to, written down in the order they were called, one
// line each: "mn_engegar_Click", "menu_engegar N", "mn_idioma_Click I", "planificar" (followed by the exercise
// the editor would open when a model is given).
#include "core/model.h"
#include "player/procediments_inici.h"

#include <string>
#include <vector>

namespace prova {

class ProcedimentsIniciGravats : public ProcedimentsInici {
public:
    explicit ProcedimentsIniciGravats(const Model* model = nullptr) : model_(model) {}

    void mn_engegar_Click() override { crides.push_back("mn_engegar_Click"); }
    void menu_engegar(int n) override { crides.push_back("menu_engegar " + std::to_string(n)); }
    void mn_idioma_Click(int index) override { crides.push_back("mn_idioma_Click " + std::to_string(index)); }
    void planificar() override { crides.push_back(model_ ? "planificar " + model_->fitxer_actual : "planificar"); }

    std::vector<std::string> crides;

private:
    const Model* model_;
};

} // namespace prova
