#pragma once
// The exercise model: the one in-memory picture of the exercise as its file holds it (items, zones, general data,
// card table, current file) and the usage flags worked out from its items. The program holds one Model, made
// where it is composed; tests make their own. Texts are Windows-1252 bytes; "Integer" values are int16_t, "Long"
// int32_t, "Single" float, as the exercise file keeps them. Flags are -1/0; item options are 1/0.
// The state of its neighbours is theirs: the run's, the editor's, the devices' and the menus' own objects hold it,
// and the services (Serveis, core/serveis.h) are handed to the functions and windows that use them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DispositiusExercici;
class FinestraExercici;

struct ItemExercici {
    std::array<int16_t, 11> opcions_teclat{};
    std::array<int16_t, 4> opcions_ratoli{};
    std::string zones_ratoli;  // "H" + 2 hex digits per zone
    std::string no_usat;       // copied with the item, never stored
    std::string llista_codis;  // a run of 3-character action codes
    std::string serie;         // one action code per step, "HFF" = any action
    std::array<int16_t, 9> opcions_joystick{};  // element 8 never stored
    std::array<int16_t, 13> opcions_webcam{};   // element 12 never stored
    std::string zones_webcam;  // "W" + 2 hex digits per zone
    std::array<int16_t, 3> nivell_so{};
    std::array<int16_t, 16> veus{};  // slot k = the trained sound named by the hex digit of k (1..15)
    std::string targetes;       // "I" + 2 hex digits per card
    std::string zones_escaneig; // "N" + 2 hex digits per zone
    std::string reservat;
    std::string estimuls;       // list texts (count, 187, lines separated by "|")
    std::string reaccions_be;
    std::string reaccions_mal;
    float temps_be = 0;
    float temps_mal = 0;
    float temps_accio = 0;
    float durada_estimul = 0;

    bool operator==(const ItemExercici&) const = default;
};

struct Zona {
    int32_t esquerra = 0;
    int32_t dalt = 0;
    int32_t dreta = 0;
    int32_t baix = 0;
    std::string imatge;
    std::string text;     // position word, "_" and the text
    std::string so;

    bool operator==(const Zona&) const = default;
};

struct TipusLletra {
    std::string nom;
    int16_t mida = 0;
    int32_t color = 0;
    int16_t negreta = 0;
    int16_t cursiva = 0;

    bool operator==(const TipusLletra&) const = default;
};

// A face name holds at most 31 characters where exercise files come from. A longer one read from a file is cut to
// that: the font system's fallback search takes ever longer with the name's length.
inline constexpr std::size_t mida_maxima_nom_lletra = 31;
void retallar_nom_lletra(TipusLletra& lletra);

struct Model {
    Model();

    // items[1..n_items()] are the exercise's items, numbered from 1 as the file and the player number them;
    // items[0] is no item and holds nothing (the run's item in hand is the run's, the edited item the editor's).
    std::vector<ItemExercici> items{2};
    int n_items() const { return static_cast<int>(items.size()) - 1; }
    // zones[0] holds the design screen's rectangle only.
    std::vector<Zona> zones{1};
    int n_zones() const { return static_cast<int>(zones.size()) - 1; }

    // General data.
    int32_t color_fons = 0;
    TipusLletra lletra_exercici{"Arial", 24, 65535, -1, 0};
    int16_t modus_finestra = 0;
    std::string llista_sons; // llista_sons(0): the sound names, separated by ","
    std::string fitxer_patrons;
    int32_t reservat_llarg = 0;
    int16_t reservat_enter = 0;
    int16_t decimes_reconeixement = 0;
    std::string consigna;
    int16_t temps_consigna = 4;
    int16_t consigna_estimul = 0;
    int16_t temps_total = 0;
    int16_t modificar_tots_estimul = 0;
    int16_t modificar_tots_be = 0;
    int16_t modificar_tots_mal = 0;
    float temps_accio_defecte = 5;
    float durada_estimul_defecte = 0;
    float temps_be_defecte = 1;
    float temps_mal_defecte = 1;
    std::string sequencial = "0";
    std::string fitxer_fons;
    int16_t ajust_fons = 0;
    std::string so_fons;
    int16_t modificar_tots_temps = 1;

    std::string exercici_seguent;
    std::string so_be, so_mal;
    std::string so_be_defecte, so_mal_defecte;
    std::string home_accio, home_fitxer;

    // The card table: "#" + "code=number#" per entry, or empty.
    int16_t n_targetes = 0;
    std::string fitxer_targetes;
    std::string targetes_rfid;
    int16_t targetes_modificades = 0;

    // Current file. carpeta_actual ends with the separator; both empty for a new exercise.
    std::string fitxer_actual;
    std::string carpeta_actual;
    int16_t modificat = 0;

    // Usage flags. estat_nivell_so: -1 when some item answers by sound level, else 0 (whether the run is capturing
    // the level is the run's own state).
    int16_t estat_nivell_so = 0;
    int16_t us_escaneig = 0;
    int16_t us_rfid = 0;
};

// A new, empty exercise; the devices reset their part (dispositius: the device service). The run's state is the
// run's own: the player resets it with the exercise.
void nou_exercici(Model& m, FinestraExercici& finestra, DispositiusExercici& dispositius);

bool altres_items_webcam(const Model& m, int n);
bool altres_items_nivell_so(const Model& m, int n);
int16_t algun_item_moure_ratoli(const Model& m);
bool altres_items_veu(const Model& m, int n);
// The used-sounds list (llista_sons) rebuilt from the items and the item the editor holds (`editat`).
void actualitzar_sons_usats(Model& m, const ItemExercici& editat);
// Sound k (0..15) marked used (mode 1) or, when no item but the edited one (`item_editat`) uses it, unused (0).
void marcar_so_usat(Model& m, int k, int mode, int item_editat);

// A change of language: every list text held in memory gets the order keywords of the new language.
void canviar_idioma_model(Model& m, const std::string& antic, const std::string& nou);

// Items as their usage flags see them (the loader and the editor's item store).
void marcar_us_item(Model& m, const ItemExercici& it);
