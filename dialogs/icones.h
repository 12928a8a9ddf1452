#pragma once
// Icons of the order lists: an entry or an action description is classified, the picture of its kind goes into a
// picture cell, and the selected cell of a grid is raised.
#include <QPixmap>

#include <functional>
#include <span>
#include <string>
#include <string_view>

class QFrame;
class QLabel;

struct ClasseIcona {
    std::string tipus;  // the kind text the callers compare ("GRAF", "TECLAT", a message text ...)
    std::string paleta; // the palette picture's name ("MOD_dib", "mod_teclat" ...), "" for none
    bool operator==(const ClasseIcona&) const = default;
};

// The classifications alone, in the current language.
ClasseIcona classificar_fitxer(std::string_view entrada);
ClasseIcona classificar_accio(std::string_view descripcio);

// The palette picture of a name: the desktop theme's icon when it has one, else one of our own.
QPixmap imatge_paleta(const std::string& nom, int costat = 32);

// Classify, make the cell flat and show the picture (an empty result clears it). The cell's "paleta" property
// names the picture shown. icona_fitxer also makes the cell visible.
std::string icona_fitxer(std::string_view entrada, QLabel* cel_la);
std::string icona_accio(std::string_view descripcio, QLabel* cel_la);

// Flattens every existing cell but 0 (cells are indexed by their control index; nullptr marks a gap) and raises
// cell n. `cancel_lar_arrossegament` ends a drag in progress.
void ressaltar_control(std::span<QFrame* const> cel_les, int n, const std::function<void()>& cancel_lar_arrossegament = {});
