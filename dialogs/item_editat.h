#pragma once
// The item the planning window edits, as it hands it to the action dialog and the zone editor: the item and the
// sound-usage flags (-1/0) the action dialog keeps the sound level and recognised sounds apart with. Neither the
// exercise file nor the player reads them: they live with the editor while it is open.
#include "core/model.h"

#include <cstdint>

struct ItemEditat {
    ItemExercici item;
    int16_t us_veu_item = 0;         // the edited item uses recognised sounds
    int16_t us_veu_altres_items = 0; // another item does
    int16_t us_nivell_so_item = 0;   // the edited item uses the sound level
};
