#pragma once
// A shortcut to an exercise file on the desktop or in the applications menu.
#include "core/textos/avisos.h"

#include <cstdint>
#include <string>

// What making a shortcut came to: the number crear_drecera returns, and when it failed, why and on which
// folder or file (as Windows-1252 bytes, for the message).
struct ResultatDrecera {
    int32_t codi = -1;
    CausaDrecera causa = CausaDrecera::no_escrit;
    std::string cami;
};

// A special folder ("Desktop", "Programs") that does not exist yet is made first: an account without a desktop
// folder gets the one the system names for it.
ResultatDrecera fer_drecera(const std::string& target, const std::string& name, const std::string& folder,
                            const std::string& arguments);
// -1 when saved; 52 for a missing target or folder; 76 when the shortcut's folder (a special folder that could
// not be made, or a sub-folder in the name that does not exist) is missing or the file cannot be written.
int32_t crear_drecera(const std::string& target, const std::string& name, const std::string& folder,
                      const std::string& arguments);
