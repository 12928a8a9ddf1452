#pragma once
// The general menu of exercises: the pupil's pages of exercise pictures. The entries live in the settings
// file's [menu] section, the page layout in the menu exercise "qbl.menu" of the program folder (zones 1 to 11 the
// entries, zone 12 the next-page picture; zone 1 the previous-page picture on later pages).
#include "core/model.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Serveis;

struct EntradaMenu {
    std::string aud;  // sound file
    std::string graf; // picture file
    std::string qbl;  // exercise file
    bool operator==(const EntradaMenu&) const = default;
};

struct EstatMenu {
    // [0] the editor's copy slot; [1..] the entries while an edit runs.
    std::vector<EntradaMenu> menu_general{1};
    int16_t n_menu = 0;
    int16_t pagina_menu = 0;       // the offset the page was started with: 0, 11, 21, 31 ...
    int16_t zona_menu_clicada = 0; // the zone under the last right click
};

// The page start an edit that wrote restarts: the main window's menus implement it.
class EngegadorMenu {
public:
    virtual ~EngegadorMenu() = default;
    // Starts the page at a first-entry offset.
    virtual void menu_engegar(int desplacament) = 0;
};

// The chooser an edit picks an entry's picture or exercise with: the media chooser in the program.
class TriadorMenu {
public:
    virtual ~TriadorMenu() = default;
    // A file chosen starting from `entrada`, under `caption`; empty when nothing was chosen.
    virtual std::string triar(std::string_view entrada, std::string_view caption) = 0;
};

// The page pictures in the program folder, made when missing; false when they could not be written.
bool crear_imatges_menu(const std::string& carpeta);

// Lays page pagina_menu into the loaded menu exercise.
void carregar_menu(Model& m, const EstatMenu& e);
// 1 insert, 2 delete, 3 choose picture, 4 choose exercise, 5 copy, 6 paste the entry under zona_menu_clicada.
// An edit that reached the settings file restarts the page through `engegador`. False when the settings file
// could not be written.
bool editar_menu(Model& m, const Serveis& serveis, EstatMenu& e, EngegadorMenu& engegador, TriadorMenu& triador,
                 int operacio);
// Chooses the picture (mode 0) or the exercise (mode 1) of the entry at `posicio`; a position past the last
// entry appends one and moves there. A cancelled choice keeps what the entry had.
void triar_fitxer_menu(Model& m, EstatMenu& e, TriadorMenu& triador, int16_t& posicio, int mode);
