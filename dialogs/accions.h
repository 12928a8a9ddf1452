#pragma once
// The expected-action dialog: the teacher says what the pupil must do to answer the edited item (keys, mouse and
// webcam zones, joystick, recognised sounds or the sound level, scan zones, and the series of actions). One
// window of ten frames, one shown at a time, with the series row and the two closing buttons under it.
// The window is a host: it holds the frames, the kind chooser, "Acceptar" and "Cancel·lar" and the item it edits;
// each kind's frame is a page of its own (dialogs/accions_*.h) that builds its controls, loads them from the item
// and writes the item as they change. The copy taken at load is put back by "Cancel·lar"; "Acceptar" on an item
// that differs from it marks the exercise changed. Every closing destroys the window, so each opening works on the
// item being edited at that moment.
#include "dialogs/accions_comu.h"
#include "dialogs/accions_decisions.h"
#include "dialogs/amfitrio_zones.h"
#include "dialogs/dimensionar.h"
#include "dialogs/us_sons_item.h"
#include "platform/controls.h"
#include "platform/formularis.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Model;
struct ItemExercici;
struct LiniesItem;
class Caixes;
class ObridorsFinestres;
class PaginaJoystick;
class PaginaRfid;
class PaginaSerie;
class PaginaSons;
class PaginaTeclat;
class PaginaZones;
class Punter;
class ServeisDispositius;
class FinestraExercici;
class FonsZones;
struct Serveis;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace mci {
class Mci;
}

// ---- The dialog ----

class EditorZones;

// Registers "ACCIONS" with the window opener. The opener reads what to open from its owner's properties, which
// obrir_accions sets for each opening:
// "mode_accions" (0 item, 1 card library, 2 zone editor; item when absent), "tipus_accio" (the kind shown in
// item mode; the kind chooser when absent), "titol_accions" (the caption the owner gives; the kind word's
// caption when absent), "item_accions" (the edited item; a blank one of the dialog's own when absent) and
// "us_sons_accions" (the edited item's number and sound use; blank ones of the dialog's own when absent),
// "linies_accions" (the edited item's lines; none when absent) and "fons_accions" (who chooses the background
// picture for the zone editor; the dialog's own chooser when absent). In item mode the dialog is centred over the
// owner and owned by it. serveis: the choosers' dialogs, boxes and outside programs; mci: the multimedia layer its
// media choosers preview sounds through.
void registrar_accions(ObridorsFinestres& obridors, Model& model, const FinestraExercici& finestra,
                       ServeisDispositius& dispositius, const Serveis& serveis, Caixes& caixes, Punter& punter,
                       mci::Mci& mci);

// What one opening of the action dialog shows: the mode (0 an item's actions, 1 the card library, 2 the zone
// editor) and, for an item, the kind (0..8, 5 the kind chooser) and the caption ("" the kind's own).
struct ObrirAccions {
    int mode = 0;
    int tipus = 5;
    QString titol;
    ItemExercici* item = nullptr; // the edited item the dialog works on (a blank one of its own when none)
    UsSonsItem* us = nullptr;     // its number and sound use (blank ones of its own when none)
    const LiniesItem* linies = nullptr; // the edited item's lines, whose zone orders count as in use
    FonsZones* fons = nullptr;          // who chooses the background picture (the dialog's chooser when none)
};
// Opens the action dialog modally over `propietari` with exactly these choices: every opening states all of them
// and the owner keeps none of them afterwards, so that one opening never shows what the one before chose.
void obrir_accions(ObridorsFinestres& obridors, QWidget* propietari, const ObrirAccions& obrir);

class ACCIONS : public QDialog, public AmfitrioZones {
    Q_OBJECT
public:
    // item: the item it edits, in place; us: the item's number and sound use as the editor knows them, kept up to
    // date by the pages; finestra: the main window, whose desktop the zones are drawn on; serveis: the file
    // choosers' dialogs, boxes and outside programs; punter: the mouse pointer, busy while a card is read; mci: the
    // multimedia layer its media choosers preview sounds through; linies: the lines the planning window edits for
    // the item (none when it edits none), whose zone orders keep their zones in use; fons: who chooses the
    // background picture for the zone editor (none: the media chooser); mode: what the dialog is opened as.
    ACCIONS(Model& model, ItemExercici& item, UsSonsItem& us, const FinestraExercici& finestra,
            ServeisDispositius& dispositius, const Serveis& serveis, Caixes& caixes, Punter& punter, mci::Mci& mci,
            QWidget* propietari = nullptr, const LiniesItem* linies = nullptr, FonsZones* fons = nullptr,
            ModeAccions mode = ModeAccions::accions_item);
    ~ACCIONS() override;

    // Opens on one kind as the planning window does (frame shown, caption, layout, centred over `centre`).
    void mostrar_tipus(int tipus, const QString& titol, const QWidget* centre);

    // Closing and the kind buttons: 0 "Cancel·lar", 1 "Acceptar", 2..8 the kinds.
    void Canc_Click(int index);
    void Form_Activate();
    // The zone editor: entered (or its surface rebuilt) by the "Crea Zones" buttons, the editor window and the
    // zone menu; the index is not used.
    void CREAR_ZONES_Click(int index);
    void dibuixar_zones();
    // The background picture chosen from the zone menu: by whoever opened the dialog and said so, else the
    // chooser on the exercise's background.
    void fons_Click();
    int16_t calcula_zones_ultim();

    // What the zone editor asks of the dialog.
    QWidget& finestra_zones() override { return *this; }
    QGroupBox& marc_subdivisio() override { return *Frame1(4); }
    ModeAccions mode() const override { return mode_; }
    Marc& marc_zona() override { return marc_zona_; }
    int16_t ultima_zona_usada() const override { return ultima_zona_usada_; }
    int16_t punter_nansa(int nansa) const override;
    // The frame's controls hidden, the frame the editor covers remembered.
    void amagar_per_zones() override;
    void triar_fons() override { fons_Click(); }
    void acceptar() override { Canc_Click(1); }
    // Back from the zone editor to the frame it was entered from: the frame's controls shown again, the window's
    // normal size, the zone choosers rebuilt (each keeping its text) and the viewers refreshed.
    void tornar_de_zones() override;
    EditorZones* editor_zones() const { return editor_zones_; }

    // The pages: keyboard (frame 1), series row, zones (frames 0 mouse, 6 webcam, 7 scan), joystick (frame 2),
    // sounds (frame 3), cards and card library (frames 8 and 9).
    PaginaTeclat& pagina_teclat() const { return *teclat_; }
    PaginaSerie& pagina_serie() const { return *serie_; }
    PaginaZones& pagina_zones(int marc) const;
    PaginaJoystick& pagina_joystick() const { return *joystick_; }
    PaginaSons& pagina_sons() const { return *sons_; }
    PaginaRfid& pagina_rfid() const { return *rfid_; }

    // The frames and closing buttons, and the controls the zone editor hides while it covers the window.
    QGroupBox* Frame1(int i) const { return Frame1_.at(static_cast<size_t>(i)); }
    QPushButton* Canc(int i) const { return Canc_(i); }
    QCheckBox* teclat(int i) const;
    QLineEdit* Paraula() const;
    QLineEdit* llista_tecles() const;
    CasellaIcona* ICO_SER(int i) const;
    QLabel* INFORMACIO() const;

    // The item it edits and the copy taken at load.
    const ItemExercici& item() const { return item_; }
    const ItemExercici& copia_item() const;

protected:
    void reject() override;

private:
    void construir(ServeisDispositius& dispositius, Punter& punter);
    void construir_tipus();
    void carregar();
    void accio_carregar();
    void tria_zones_omplir();
    void visors_zones_omplir(int imatge);
    void disposar(int marc);
    void canviar_marc(int de, int a);
    void descarregar(int resultat);
    // The other pages told what one page did.
    void connectar_pagines();

    Model& m_;
    ItemExercici& item_;
    UsSonsItem& us_;
    const FinestraExercici& finestra_;
    const Serveis& serveis_;
    const LiniesItem* linies_;
    Caixes& caixes_;
    mci::Mci& mci_;
    formularis::RegistreFormulari registre_;
    accions_comu::Twips twips_;
    std::unique_ptr<ItemExercici> copia_;
    bool tancant_ = false;
    EditorZones* editor_zones_ = nullptr;
    FonsZones* fons_;
    ModeAccions mode_;
    // The zone editor's state: the highest zone in use, the pointer over each handle, the selected zone's frame,
    // and the frame the editor was entered from (-1 none).
    int16_t ultima_zona_usada_ = 0;
    std::array<int16_t, 10> punters_nansa_{};
    Marc marc_zona_{};
    int marc_zones_ = -1;
    // "Sèrie" and "Llista" as the keyboard page last told.
    accions_comu::OpcionsSerie opcions_serie_;

    std::array<QGroupBox*, 10> Frame1_{};
    MatriuControls<QPushButton> Canc_{"Canc"};
    std::unique_ptr<PaginaTeclat> teclat_;
    std::unique_ptr<PaginaSerie> serie_;
    std::array<std::unique_ptr<PaginaZones>, 3> zones_;
    std::unique_ptr<PaginaJoystick> joystick_;
    std::unique_ptr<PaginaSons> sons_;
    std::unique_ptr<PaginaRfid> rfid_;
};
