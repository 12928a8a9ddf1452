#pragma once
// A shortcut to an exercise file on the desktop or in the applications menu.
#include <cstdint>
#include <string>

// -1 when saved; 52 for a missing target or folder; 76 when the shortcut's folder (a sub-folder in the name)
// does not exist or the file cannot be written.
int32_t crear_drecera(const std::string& target, const std::string& name, const std::string& folder,
                      const std::string& arguments);
