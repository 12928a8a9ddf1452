#pragma once
// Translation of a whole window's captions from the keyed texts.
#include "platform/formularis.h"

// Sets each registered control's caption from the key "window|control | index|c|" in the current language.
// A control without a caption, with an empty caption, or whose key has no text keeps its caption; with a
// language outside the three nothing changes.
void traduir_formulari(const formularis::RegistreFormulari& registre);
