#pragma once
// What the planning window knows of the item the action dialog edits, besides the item itself: its number in the
// exercise and how it and the other items use recognised sounds and the sound level. The window works the flags
// out when it loads an item and reads them back when it stores it; the series and sound pages keep them up to
// date while the dialog is open. The recognised sounds and the sound level exclude each other: the sound page
// offers each only while neither this item nor (for the sounds) another one uses the other.
#include <cstdint>

struct UsSonsItem {
    int numero = 0;               // the edited item's number (0: none, a blank item of the dialog's own)
    int16_t veu_item = 0;         // -1: the edited item expects recognised sounds
    int16_t veu_altres_items = 0; // -1: another item does
    int16_t nivell_so_item = 0;   // -1: the edited item uses the sound level
};
