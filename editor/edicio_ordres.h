#pragma once
// The order lists of the edited item as the planning window's grids see them, and the operations that edit them.
// Pure model: no widget. The window calls an operation, then repaints the list from the grid state.
//
// Five lists, named by keyword in calls and numbered in the grid tables: "ESTIMULS" 1, "SI_BE" 2, "SI_MAL" 3,
// "ACCIO" 4 (the description of the item's expected actions, never stored), "CONSIGNA" 5 (the exercise's initial
// instruction, one line). Grid row r (1..4) of list l shows line L(l) + r - 1; cell c (1..7) of a row shows
// entry F(l, r) + c - 1 of that line. N(l) is the list's line count as the grid sees it: after an append it is
// one above the stored count, which leaves an empty row to add to.
#include "core/llistes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ItemExercici;
struct Model;
namespace mci {
class Mci;
}

inline constexpr int llista_estimuls = 1;
inline constexpr int llista_be = 2;
inline constexpr int llista_mal = 3;
inline constexpr int llista_accio = 4;
inline constexpr int llista_consigna = 5;

// The list number of a keyword; 0 for an unknown one.
int tipus_llista(std::string_view paraula);
// The keyword of a list number; "" for none.
std::string paraula_llista(int llista);

// The paging markers, in the user's language: "previous" (message 60 and "_"), "next" (message 59 and "_").
std::string marca_anterior();
std::string marca_seguent();
bool es_marca(std::string_view text);

// Cell addressing of the grids: a control index (the overview's 31..37 stand for 1..7) to its cell number, and a
// cell number to its row (1..4) and column (1..7).
int numero_cel_la(int index);
int fila_cel_la(int n);
int columna_cel_la(int n);

// The grid tables of the edited item's lists and the action list's lines: made empty with the window, cleared at
// every item load.
struct EstatEditor {
    // ordres_graella(0..7, 0..4, 0..5)
    std::array<std::array<std::array<std::string, 6>, 5>, 8> ordres_graella{};
    // ordres_estat(2..3, 0..4, 0..5): index [k - 2]
    std::array<std::array<std::array<int16_t, 6>, 5>, 2> ordres_estat{};
    std::vector<std::string> linies_accions{1};
};

class GraellaOrdres;
// The no-gap rule: the cell may take a new entry when it is cell 1, or in column 1 under a row with entries, or
// the cell to its left is not empty. The row above has entries when its count is above 0, or, for a right press
// (`primera_plena`), when its first cell is not empty.
bool sense_forat(const GraellaOrdres& g, int llista, int fila, int columna, bool primera_plena);
// Whether a drop between cells `desti` and `origen` (cell numbers) of a list moves an entry: same row, neither
// text a marker, the texts differ, the earlier cell or the one before it holds an entry, and the later cell holds
// one (an empty later cell would insert an empty entry).
bool pot_deixar_anar(const GraellaOrdres& g, int llista, int desti, int origen);
// A step of the series as the action grid's hover label shows it: a plain text run without its two 181s,
// anything else in braces.
std::string text_pas_serie(std::string_view text);
// The action dialog's page for a kind of action the icons tell (RATOLI 0, TECLAT 1, JOYSTICK 2, VEU 3, WEB 6,
// SCAN 7, RFID 8); -1 for anything else (a page marker).
int pagina_accio(std::string_view tipus);

// Named accessors over the editor's grid tables, which EstatEditor keeps in its own index order: callers never
// index the tables themselves. Lists 0..5, rows 0..4, cells 0..7; an index outside throws std::out_of_range.
class GraellaOrdres {
public:
    explicit GraellaOrdres(EstatEditor& e) : e_(e) {}

    std::string& cel_la(int llista, int fila, int columna);
    int16_t& primera_linia(int llista);                 // L(l), the value of the list's scroll bar
    int16_t& nombre_linies(int llista);                 // N(l)
    int16_t& primera_entrada(int llista, int fila);     // F(l, r)
    int16_t& nombre_entrades(int llista, int fila);     // C(l, r)
    const std::string& cel_la(int llista, int fila, int columna) const;
    int16_t primera_linia(int llista) const;
    int16_t nombre_linies(int llista) const;
    int16_t primera_entrada(int llista, int fila) const;
    int16_t nombre_entrades(int llista, int fila) const;

    // Re-creates both tables empty (an item load).
    void netejar();

private:
    EstatEditor& e_;
};

class EdicioOrdres {
public:
    // mci: the multimedia layer the lengths of timed sounds are read through; `item`: the edited item, whose
    // series the action list shows and whose times a deleted entry corrects.
    EdicioOrdres(Model& m, mci::Mci& mci, ItemExercici& item);
    EdicioOrdres(const EdicioOrdres&) = delete;
    EdicioOrdres& operator=(const EdicioOrdres&) = delete;

    Model& model() { return m_; }
    ItemExercici& item() { return item_; }
    GraellaOrdres& graella() { return g_; }
    const GraellaOrdres& graella() const { return g_; }

    // The order clipboard of the cell menu. Kept across item loads: the grid tables are re-created then.
    std::string porta_retalls;
    // Mirrors the "Modificar Temps Totes" box: while it is ticked, deleting an entry corrects no time.
    bool tots_temps = false;
    // The list a cell operation (the order-cell window, the cell menu) works on: a list number, 0 for none.
    // One variable of its own: the "Modificar Totes" ticks are other state (the item store's pending choices).
    int llista_objectiu = 0;

    // The info labels et_inf(1..4) ("?" empty, "x" something); 0 is the items label, never changed here.
    const std::string& et_inf(int i) const { return et_inf_.at(static_cast<size_t>(i)); }
    void posar_et_inf(int i, std::string text) { et_inf_.at(static_cast<size_t>(i)) = std::move(text); }
    // The info label of a list (1 stimuli, 2 actions, 3 good, 4 bad); 0 for the instruction and unknown lists.
    static int etiqueta_llista(int llista);

    // The edited item's three lists split into lines: an item load splits them (separar), the operations below
    // edit them, and a store writes them back into the item.
    LiniesItem& linies_item() { return linies_; }
    const LiniesItem& linies_item() const { return linies_; }
    // The line array of lists 1..4 (element 0 is no line), nullptr for the others.
    std::vector<std::string>* linies(int llista);
    const std::vector<std::string>* linies(int llista) const;
    // The stored line count of lists 1..3, nullptr for the others.
    int16_t* n_desades(int llista);
    // The text of the line that row `fila` shows ("CONSIGNA": the instruction); "" when there is none.
    std::string linia_fila(int llista, int fila) const;

    // Inserts `contingut` in front of the entry the cell shows (at the end past the last one). A row without
    // entries starts a line. `contingut` is emptied when it joined a line that had entries.
    void ord_afagir(int fila, int columna, std::string_view tipus, std::string& contingut);
    // Deletes entry `n` (counted in the whole line) of the row's line; the row's line goes when it empties.
    // For "ACCIO" `n` is a cell of row 1 and the series step shown there is removed from the item.
    // Returns the time box that shows a time it corrected (4 good, 5 stimulus, 7 bad), or -1. `abans`: the line
    // before the insert this delete completes (a move or an edit in place), which the time is corrected from as
    // one change of the line.
    int ord_esborrar(int fila, int n, std::string_view tipus, const std::optional<std::string>& abans = {});
    // Removes the row's line and refills the list. The stored count drops whenever the line was stored.
    void fila_esborrar(int fila, std::string_view tipus);
    // The times follow the longest line: corrects the item's time of the list after line `linia` changed from
    // `abans` to `despres`. Returns the time box to rewrite (as ord_esborrar), or -1.
    int calcul_temps_reforç_esborrar(std::string_view tipus, std::string_view abans, std::string_view despres,
                                     int linia);
    // The seven cell texts of a row from its line and paging window, with markers; and the info label.
    void ord_omplir_fila(int fila, std::string_view opcio);
    void f_et_inf(std::string_view opcio, std::string_view ordre);
    void ord_anterior(int fila, std::string_view opcio);
    void ord_seguent(int fila, std::string_view opcio);
    // Refills all four rows of a list from its first visible line; every row's paging starts again at 1.
    void ordres_OMPLIR(std::string_view tipus);

    // The action list rebuilt from the edited item (its lines, N(4)); the window then sets its scroll bar.
    void accions_llistar();

private:
    Model& m_;
    mci::Mci& mci_;
    ItemExercici& item_;
    EstatEditor estat_;
    LiniesItem linies_;
    GraellaOrdres g_{estat_};
    std::array<std::string, 5> et_inf_{"", "?", "?", "?", "?"};
};
