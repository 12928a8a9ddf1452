#pragma once
// For code whose test shows no box, dialog or outside program: no services. A critical message goes to the
// standard error stream (as it does in the program before its window exists), the dialogs are Qt's own and no
// outside program starts.
#include "core/serveis.h"

namespace prova {
inline const Serveis& cap_servei()
{
    static const Serveis s;
    return s;
}
} // namespace prova
