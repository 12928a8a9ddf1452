#pragma once
// The planning window's items without its widgets: the edited item and its order lists, the item clipboard, the
// undo copy, and the pending "apply to every item" choices. Loading, storing, adding, deleting, copying and pasting
// items change the model here, in one place; the window then shows the model again. The questions a store asks
// go through the services' message boxes.
#include "core/model.h"
#include "dialogs/us_sons_item.h"
#include "editor/edicio_ordres.h"

#include <cstdint>

struct Serveis;
namespace mci {
class Mci;
}

// The new item an add appends: the default times, and the lists an apply-to-all choice gives every item, taken
// from item 1.
ItemExercici item_nou(const Model& m);

// A list's "Modificar Totes" and the time panel's "Modificar Temps Totes", freshly ticked: the next store applies
// them (asking first). -1 ticked since the last store, 0 not.
struct TotsPendents {
    int16_t estimuls = 0;
    int16_t be = 0;
    int16_t mal = 0;
    int16_t temps = 0;
};

class MagatzemItems {
public:
    // mci: the multimedia layer the stored lists' lengths are measured through; finestra and dispositius: the main
    // window's and the devices' part of writing and reading the undo copy back (its sound patterns); serveis: the
    // boxes its questions and the undo copy's failures are shown in.
    MagatzemItems(Model& m, FinestraExercici& finestra, DispositiusExercici& dispositius, const Serveis& serveis,
                  mci::Mci& mci);

    ItemExercici& item() { return editat_; }
    const ItemExercici& item() const { return editat_; }
    // The edited item's number and sound use, handed to the action dialog with the item.
    UsSonsItem& us_sons() { return us_sons_; }
    const UsSonsItem& us_sons() const { return us_sons_; }
    EdicioOrdres& ordres() { return ordres_; }
    const EdicioOrdres& ordres() const { return ordres_; }
    TotsPendents pendents;

    // Item n (1..n_items) into the edited item, its actions in the editor's form, its lists split into lines and
    // its sound use worked out; the grid tables cleared.
    void carregar(int n);
    // The edited item and its lines stored as item n, with the apply-to-all choices the store asks about. The
    // caller has checked that the item has an expected action and a good reaction. Cancel on an apply-to-all
    // question still stores the item and sets *cancel_lat.
    void desar(int n, bool* cancel_lat);
    // The undo copy of the exercise as it stands; and undo: the copy read back.
    void desar_desfer();
    void desfer();

    // A list's "Modificar Totes" (1 stimuli, 2 good, 3 bad) ticked or cleared: the exercise's choice -1 or 0, and
    // the store applies it once.
    void marcar_tots(int llista, bool marcat);
    // "Modificar Temps Totes" ticked or cleared: the exercise's choice 1 or 0; ticked, the store applies it once.
    void marcar_tots_temps(bool marcat);

    // Appends a new item (item_nou).
    void afegir();
    // Removes item n and brings the list of used sounds up to date.
    void esborrar(int n);

    // The item clipboard: the edited item with its lists as they stand; a paste replaces the last item with it
    // (actions in the file's form) and empties the clipboard.
    bool porta_retalls() const { return porta_retalls_; }
    void copiar();
    void enganxar();

private:
    Model& m_;
    FinestraExercici& finestra_;
    DispositiusExercici& d_;
    const Serveis& serveis_;
    mci::Mci& mci_;
    ItemExercici editat_;
    UsSonsItem us_sons_;
    EdicioOrdres ordres_;
    ItemExercici porta_retalls_item_;
    bool porta_retalls_ = false;
};
