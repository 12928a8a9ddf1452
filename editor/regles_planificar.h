#pragma once
// The planning window's decisions over values, tested without windows: whether an item has an expected action,
// the list texts and times the item store builds, the rules that keep the time boxes consistent, and the design
// screen that a new background picture gives the zones.
#include <QSize>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ItemExercici;
struct Zona;
namespace mci {
class Mci;
}

// True when the item has some expected action: a key, mouse, joystick, sound-level, recognised-sound or webcam
// option, or a code list, card list, series or zone list.
bool item_te_accions(const ItemExercici& it);
// The add's own test, narrower: the options (only the sound level's flag), the card list and the scan zones; codes,
// series and mouse or webcam zones alone do not count. The options are summed as 16-bit numbers.
bool item_afegible(const ItemExercici& it);

// Removes item n (1-based, element 0 unused) when it has no expected action and other items remain; true when
// it went.
bool treure_item_sense_accions(std::vector<ItemExercici>& items, int n);

// The list text the store builds from lines 1..n: the count, character 187, then the lines joined by "|", every
// line trimmed except the first when `primera_tal_qual`; "" when n is 0. File names are not completed here.
std::string text_llista(const std::vector<std::string>& linies, int n, bool primera_tal_qual);
// A list's time after the store: the larger of `temps` and the whole seconds each line lasts, compared in tenths;
// a line that cannot be measured, or whose tenths overflow 16 bits, is passed over. Sounds are measured through
// the multimedia layer mci.
float temps_llista(mci::Mci& mci, float temps, const std::vector<std::string>& linies, int n, bool primera_tal_qual);

// The nine time boxes (0 default good, 1 default action, 2 default stimulus, 3 item action, 4 item good, 5 item
// stimulus, 6 default bad, 7 item bad, 8 the instruction's time) after box `index` was left, with the values they
// stand for. `accio_defecte` is the default action time kept before this change.
struct TempsCaixes {
    std::array<std::string, 9> text;
    float accio_defecte = 0, estimul_defecte = 0, be_defecte = 0, mal_defecte = 0;
    float accio = 0, estimul = 0, be = 0, mal = 0;
    int16_t consigna = 0;
    // The longer default reaction time after the rules (the stimulus bar's maximum is the action time minus it).
    float reaccio_defecte = 0;
};
TempsCaixes regles_temps(int index, const std::array<std::string, 9>& caixes, float accio_defecte);

// The design screen's size for a background entry on a screen of `pantalla` pixels: "P100" or any option but
// "Pnnn" the whole screen, "Pnnn" n % of it (at least 1 %), no option the picture's own size fitted into the
// screen. nullopt when the picture's size is needed and cannot be read.
std::optional<QSize> mida_disseny(std::string_view fitxer_fons, QSize pantalla,
                                  const std::function<std::optional<QSize>(std::string_view)>& mida_imatge);
// Every zone rescaled from the old design screen (zone 0) to `nova`, and zone 0 set to it. Nothing changes when
// zone 0 already has that size; a zone 0 without a width or height only takes the new size.
void reescalar_zones(std::vector<Zona>& zones, QSize nova);
