#pragma once
// The zone editor's decisions, as values: the zone table's numbering, what is in use, deleting and subdividing
// zones, the surface's scale, the handles' pointer shapes and the subdivision counts. Nothing here touches a
// window.
#include "core/llistes.h"
#include "core/model.h"

#include <QPointF>
#include <QRect>

#include <cstdint>
#include <optional>
#include <string_view>

// The editor numbers no zone above this one: a zone code carries two hex digits.
inline constexpr int zona_maxima = 255;

// The number for a new zone: 1 without zones, else the first empty slot (its four coordinates add up to 0),
// else one past the last.
int16_t busca_zona(const Model& m);
// The highest zone number (at most n_zones) that something uses, -1 when none: any item's (`editat`, the item
// under edit, too) mouse, webcam or scan list, a zone order (ZFONS/ZTEXT, three digits at the end) in any item's
// lists or in the edited item's lines (`linies`, every line they hold), or the instruction.
int16_t calcula_zones_ultim(const Model& m, const ItemExercici& editat, const LiniesItem& linies);
// Deletes zone k when it lies above `ultima_zona_usada`; the zones above it move down by one. False (nothing
// changed) for a zone in use or out of range.
bool esborrar_zona(Model& m, int k, int ultima_zona_usada);
// One more zone, a copy of zone 0 (the whole design screen).
void zona_pantalla_sencera(Model& m);
// Subdivides zone k's stored rectangle into `columnes` x `files` cells, numbered row by row through busca_zona.
// A zone in use keeps its number (its slot emptied first, so it names the first empty slot's cell); one that is
// not is removed first. Cells stop at zone 255. The remainders leave a strip at the right and bottom uncovered.
void subdividir_zona(Model& m, int k, int columnes, int files, int ultima_zona_usada);
// A zone drawn with the rubber band is kept only when it is 5 units wide and high at least.
bool zona_dibuixada_valida(const Zona& z);

// The surface's units: the design screen (zone 0's right and bottom) stretched over the surface; pixels while
// there is no design screen.
struct EscalaZones {
    int32_t dreta_disseny = 0; // zone 0's right and bottom
    int32_t baix_disseny = 0;
    int amplada = 0; // the surface's size in pixels
    int alcada = 0;

    QPointF a_pixels(double x, double y) const;
    QPointF a_unitats(QPointF pixels) const;
    // A rectangle in units as the pixels it covers (right and bottom excluded).
    QRect rect_pixels(int32_t esquerra, int32_t dalt, int32_t dreta, int32_t baix) const;
};

// The pointer shape of a handle's shape number (1 arrow, 5 move, 6 NE-SW, 7 vertical, 8 NW-SE, 9 horizontal).
Qt::CursorShape forma_punter(int forma);

// The subdivision box: a count box's text as a count of 1..`maxim`, nullopt for anything else.
std::optional<int> recompte_de_text(std::string_view text, int maxim);
