#pragma once
// What an edit of the general menu asked of the menus, written down: each page restart, and each file choice
// (answered in turn from `respostes`; nothing is chosen once they run out).
#include "core/menu_general.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace prova {

class EngegadorMenuGravat : public EngegadorMenu {
public:
    void menu_engegar(int desplacament) override { pagines.push_back(desplacament); }
    std::vector<int> pagines;
};

class TriadorMenuGravat : public TriadorMenu {
public:
    std::string triar(std::string_view entrada, std::string_view caption) override
    {
        entrades.emplace_back(entrada);
        captions.emplace_back(caption);
        if (respostes.empty())
            return {};
        std::string r = respostes.front();
        respostes.pop_front();
        return r;
    }
    std::deque<std::string> respostes;
    std::vector<std::string> entrades;
    std::vector<std::string> captions;
};

} // namespace prova
