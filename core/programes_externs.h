#pragma once
// The outside programs and documents that lists name: started, then closed when their time is over, through the
// program's way of starting programs (platform/programes.h).
#include <cstdint>
#include <optional>
#include <string_view>

namespace programes {
class Programes;
}

// Starts a program or opens a document; returns the handle of the started process (0 when the start failed or
// the file is a Windows program, which cannot start here). nullopt when the file does not exist: nothing starts
// and the caller keeps the handle it held. show_mode (1 normal, 3 maximised) is left to the started program.
std::optional<int32_t> executar_programa(programes::Programes& programes, std::string_view nom, int16_t show_mode);
// Ends what executar_programa started; 0 does nothing.
void tancar_finestra(programes::Programes& programes, int32_t finestra);
// Whether what the handle stands for is still there.
bool finestra_viva(programes::Programes& programes, int32_t finestra);
