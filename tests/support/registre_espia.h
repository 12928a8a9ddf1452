#pragma once
// A registry that counts every query and answers nothing.
#include "platform/registre.h"

#include <optional>
#include <string_view>

class RegistreEspia : public registre::Registre {
public:
    std::optional<registre::Valor> consultar(std::string_view, std::string_view, std::string_view) override
    {
        ++consultes;
        return std::nullopt;
    }
    int consultes = 0;
};
