#pragma once
// The planning window: the teacher's workshop for one item at a time. A view over the item store (MagatzemItems:
// the edited item, load, store, undo), the item navigator (NavegadorItems), one panel per list (PanellLlista:
// stimuli, good and bad reactions, the description of the expected actions), the general data panel
// (PanellGeneral, with the exercise's initial instruction as one row of cells), the time boxes (CaixesTemps) and
// the grids' mouse (GestosGraelles). The lists live in the model and are edited through EdicioOrdres; a gesture
// changes the model, then the window paints the list again from it.
#include "editor/caixes_temps.h"
#include "editor/edicio_ordres.h"
#include "editor/gestos_graelles.h"
#include "editor/magatzem_items.h"
#include "editor/menus_planificar.h"
#include "editor/navegador_items.h"
#include "editor/panell_general.h"
#include "platform/controls.h"
#include "platform/formularis.h"

#include "core/model.h"
#include "dialogs/fons_zones.h"

#include <memory>

#include <QDialog>
#include <QPoint>

#include <map>

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct Model;
struct Serveis;
class EmergentsEditor;
namespace mci {
class Mci;
}
class ObridorsFinestres;
class Punter;
class ServeisDispositius;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QAction;
class QMenuBar;
class QRadioButton;

// What the planning window asks of the main window, which implements it.
class PrincipalPlanificar {
public:
    virtual ~PrincipalPlanificar() = default;
    // Where the pointer goes when the window closes: the centre of the main window's pointer picture, in screen
    // pixels; none when there is no picture.
    virtual std::optional<QPoint> centre_punter() const = 0;
    // The window closed, leaving the edited item's count of good-reaction lines: the main window's next
    // activation knows the editor was there and reads that count.
    virtual void planificar_tancat(int16_t n_linies_be) = 0;
    // The program's help.
    virtual void ajuda() = 0;
};

// Registers how the main window opens the planning window by its object name, "planificar": modally, over the
// program's model and mouse pointer, destroyed when it closes; it plays and measures media through the
// multimedia layer mci.
void registrar_planificar(ObridorsFinestres& obridors, Model& model, FinestraExercici& finestra,
                          ServeisDispositius& dispositius, const Serveis& serveis, Punter& punter, mci::Mci& mci,
                          PrincipalPlanificar* principal = nullptr);

class PanellLlista;
class PanellResum;

class planificar : public QDialog, public FinestraItems, public FonsZones {
    Q_OBJECT
public:
    // `punter`: the mouse pointer, where popups open and where it goes when the window closes; `emergents`: the
    // popups, input box and media chooser (the real ones when none is given).
    // Building the window is its load: the undo copy is written, the last item opened, the general boxes filled.
    // mci: the multimedia layer the window plays, previews and measures media through; dispositius: the device
    // service (the undo's sound patterns, the control board's outputs); finestra: the main window (the undo's
    // caption, the desktop the zones are fitted to); serveis: its boxes, dialogs and outside programs; principal: the
    // main window's pointer picture, what the window leaves it on closing and the program's help (none: the window
    // stands alone, as in tests).
    planificar(Model& model, FinestraExercici& finestra, ServeisDispositius& dispositius, const Serveis& serveis,
               ObridorsFinestres& obridors, Punter& punter, mci::Mci& mci, QWidget* propietari = nullptr,
               EmergentsEditor* emergents = nullptr, PrincipalPlanificar* principal = nullptr);
    ~planificar() override;

    // The device service the window was made with.
    ServeisDispositius& dispositius() { return d_; }

    // ---- The edited item ----
    // Opens item n (1..n_items) in the edited item and fills every control from it and the general data.
    void item_carregar(int n) override;
    // Stores the edited item back as item n, after its checks: false, with nothing stored and no undo copy written,
    // when the item has no expected action or the teacher cancels the question for a good reaction. Cancel on an
    // apply-to-all question still stores the item and sets *cancel_lat. The controls then show the model again.
    bool item_desar(int n, bool* cancel_lat = nullptr) override;
    // The edited item (what the action dialog and the zone editor are handed) and the item store.
    ItemExercici& item_editat() { return magatzem_.item(); }
    MagatzemItems& magatzem() { return magatzem_; }
    // The number of the item the edited item is (the Label2 box).
    int item_mostrat() const { return navegador_->item_mostrat(); }
    // The item navigator moved (see NavegadorItems).
    void HScroll1_Change() { navegador_->HScroll1_Change(); }
    // 4 adds an item after the shown one is stored, 5 deletes the shown item (both only after a store that passed).
    void Command1_Click(int index) { navegador_->Command1_Click(index); }
    // Undo: the copy written before the latest store comes back, and its last item is opened.
    void desfer_Click();
    // The Items menu: 0 Afegir, 1 Esborrar, 2 Copiar (the shown item into the item clipboard, its lists as they
    // stand), 3 Enganxar (the clipboard as a new last item, once).
    void mn_acc_Click(int index);
    bool porta_retalls_item() const { return magatzem_.porta_retalls(); }
    // Closing: zones fitted to a new background, other windows unloaded, media closed, the item stored; a refused
    // store asks whether to discard the edits (false: the window stays).
    bool Form_Unload();

    // ---- Panels ----
    // 0 general data, 1 item overview, 2 stimuli, 3 actions; 4, 5, 6 only open their submenus.
    void menu1_Click(int index);
    // 3 good reactions, 4 bad reactions.
    void reaccions_Click(int index);

    // ---- Times (see CaixesTemps) ----
    void retard_LostFocus(int index) { temps_.retard_LostFocus(index); }
    void T_Scroll_Change(int index) { temps_.T_Scroll_Change(index); }
    BarraDesplacament* T_Scroll(int index) const { return temps_.barra(index); }
    void tots_temps_Click() { temps_.tots_temps_Click(); }
    int16_t flag_t_temps() const { return magatzem_.pendents.temps; }
    void frame6_t_Click(int index) { general_->frame6_t_Click(index); }

    // ---- General settings (see PanellGeneral) ----
    // 0 next exercise file, 1 background colour, 2 font, 4 text colour, 5 background sound, 6 background picture,
    // 7 no next exercise, 8 bad sound, 9 good sound.
    void buto_Click(int index) { general_->buto_Click(index); }
    // The zone editor's background picture: the background button's own steps.
    void triar_fons_zones() override { buto_Click(6); }
    void buto_MouseMove(int index) { general_->buto_MouseMove(index); }
    void Exer_seg_Click(int index) { general_->Exer_seg_Click(index); }
    void fit_exer_LostFocus() { general_->fit_exer_LostFocus(); }
    void atzar_Click() { general_->atzar_Click(); }
    void ajustar_finestre_Click(int index) { general_->ajustar_finestre_Click(index); }
    void Option1_Click(int index) { general_->Option1_Click(index); }
    void IMG_fons_MouseMove() { general_->IMG_fons_MouseMove(); }
    void so_Click() { general_->so_Click(); }
    void ajustar_zones() { general_->ajustar_zones(); }
    int16_t fons_canviat() const { return general_->fons_canviat(); }
    // The action dialog over this window, on the edited item with its number and sound use: mode 0 the item's
    // actions (kind 0..8, 5 the kind chooser; caption "" the kind's own), 1 the card library, 2 the zone editor.
    void obrir_dialeg_accions(int mode, int tipus, const QString& titol = {});
    // "Crear Zones " and "Crear Biblioteca RFID": the action dialog in its zone and card modes.
    void mn_czones_Click();
    void mn_c_rfid_Click();
    void ajuda_Click();
    void quant_a_Click();
    void mn_sortir_Click();

    QMenuBar* barra_menus() const { return menus_->barra(); }
    // A menu entry by its object name and index (-1 for a single one).
    QAction* accio(const QString& nom, int index = -1) const { return menus_->accio(nom, index); }
    QPushButton* buto(int index) const { return general_->buto(index); }
    QPushButton* Command1(int index) const { return navegador_->Command1(index); }
    QRadioButton* Exer_seg(int index) const { return general_->Exer_seg(index); }
    QRadioButton* ajustar_finestre(int index) const { return general_->ajustar_finestre(index); }
    QRadioButton* Option1(int index) const { return general_->Option1(index); }
    QLineEdit* fit_exer() const { return general_->fit_exer(); }
    QLineEdit* t_total() const { return general_->t_total(); }
    QCheckBox* atzar() const { return general_->atzar(); }
    QLabel* Text2() const { return general_->Text2(); }
    QLabel* IMG_fons() const { return general_->IMG_fons(); }
    QLabel* Label2() const { return navegador_->Label2(); }
    BarraDesplacament* HScroll1() const { return navegador_->HScroll1(); }
    QFrame* Frame6() const { return general_->Frame6(); }
    QLabel* inf_con() const { return general_->inf_con(); }

    EdicioOrdres& ordres() { return magatzem_.ordres(); }
    // The mouse pointer, where the item editor's popups open too.
    Punter& punter() { return punter_; }

    // Fill a list's grid from its lines, then paint it (callers run them as a pair).
    void ordres_OMPLIR(std::string_view tipus);
    void ordres_repinta(std::string_view tipus);
    // Rebuilds the action list from the edited item and shows it from its first line.
    void accions_llistar();

    // Opens the action dialog ACCIONS on the page of one kind of action (0 mouse, 1 keyboard, 2 joystick, 3 sounds,
    // 5 the kind chooser, 6 webcam, 7 scanning, 8 cards), modally, after unloading every other window but the main
    // window and this one; then rebuilds the action list. Kind 4 only unloads the other windows.
    void ACC_Click(int index);

    // The lists' scroll bars: the first visible line is the bar's value; the list is refilled and repainted.
    void estim_VScroll_Change() { VScroll_Change(llista_estimuls); }
    void be_VScroll_Change() { VScroll_Change(llista_be); }
    void mal_VScroll_Change() { VScroll_Change(llista_mal); }
    void accio_VScroll_Change() { VScroll_Change(llista_accio); }

    // Open a list's panel: et_inf 1 stimuli, 2 actions, 3 good, 4 bad (0 does nothing); the overview strips'
    // "+" 0 stimuli, 1 actions, 2 good, 3 bad; the item number box opens the overview.
    void et_inf_Click(int index);
    void frame_t_mes_Click(int index);
    void label2_Click();

    // The list edits as the grid handlers call them: the model's operation, then what the window shows of it
    // (the scroll bar's range, the time boxes, the info labels). Callers refill and repaint rows as they need.
    void ord_afagir(int fila, int columna, std::string_view tipus, std::string& contingut);
    void ord_esborrar(int fila, int n, std::string_view tipus, const std::optional<std::string>& abans = {});
    void fila_esborrar(int fila, std::string_view tipus);
    void ord_omplir_fila(int fila, std::string_view opcio);
    // A row pages back or on, then the list is painted again.
    void pas(int fila, std::string_view tipus, bool endavant);
    void ord_est_anterior(int fila) { pas(fila, "ESTIMULS", false); }
    void ord_est_seguent(int fila) { pas(fila, "ESTIMULS", true); }
    void ord_be_anterior(int fila) { pas(fila, "SI_BE", false); }
    void ord_be_seguent(int fila) { pas(fila, "SI_BE", true); }
    void ord_mal_anterior(int fila) { pas(fila, "SI_MAL", false); }
    void ord_mal_seguent(int fila) { pas(fila, "SI_MAL", true); }
    void ord_accio_anterior(int fila) { pas(fila, "ACCIO", false); }
    void ord_accio_seguent(int fila) { pas(fila, "ACCIO", true); }
    void ord_cons_anterior(int fila) { pas(fila, "CONSIGNA", false); }
    void ord_cons_seguent(int fila) { pas(fila, "CONSIGNA", true); }

    // The "Modificar Totes" boxes of the stimulus, good and bad panels: ticked, the list is to be given to every
    // item at the next store (pending, and the exercise's choice -1); cleared, both 0.
    void tots_estimul_Click() { tots_Click(llista_estimuls); }
    void tots_be_Click() { tots_Click(llista_be); }
    void tots_mal_Click() { tots_Click(llista_mal); }
    // "CONSIGNA com Estimul": the player presents the instruction as a stimulus when no item is current.
    void consigna_estimul_Click() { general_->consigna_estimul_Click(); }
    QCheckBox* consigna_estimul() const { return general_->consigna_estimul(); }
    int16_t flag_t_est() const { return magatzem_.pendents.estimuls; }
    int16_t flag_t_be() const { return magatzem_.pendents.be; }
    int16_t flag_t_mal() const { return magatzem_.pendents.mal; }
    QCheckBox* tots(int llista) const;

    // The grids' mouse (see GestosGraelles). Index is the cell's control index (1..28, 31..37 the overview; the
    // instruction row 1..7); button 1 left, 2 right.
    void ord_est_MouseDown(int index, int boto) { gestos_->MouseDown(llista_estimuls, index, boto); }
    void ord_be_MouseDown(int index, int boto) { gestos_->MouseDown(llista_be, index, boto); }
    void ord_mal_MouseDown(int index, int boto) { gestos_->MouseDown(llista_mal, index, boto); }
    void ord_acc_MouseDown(int index, int boto) { gestos_->MouseDown(llista_accio, index, boto); }
    void ICO_SER_MouseDown(int index, int boto) { gestos_->MouseDown(llista_consigna, index, boto); }
    void ord_est_MouseMove(int index, int botons) { gestos_->MouseMove(llista_estimuls, index, botons); }
    void ord_be_MouseMove(int index, int botons) { gestos_->MouseMove(llista_be, index, botons); }
    void ord_mal_MouseMove(int index, int botons) { gestos_->MouseMove(llista_mal, index, botons); }
    void ord_acc_MouseMove(int index, int botons) { gestos_->MouseMove(llista_accio, index, botons); }
    void ICO_SER_MouseMove(int index, int botons) { gestos_->MouseMove(llista_consigna, index, botons); }
    void ord_est_DblClick(int index) { gestos_->obrir_cel_la(llista_estimuls, index); }
    void ord_be_DblClick(int index) { gestos_->obrir_cel_la(llista_be, index); }
    void ord_mal_DblClick(int index) { gestos_->obrir_cel_la(llista_mal, index); }
    void ord_acc_DblClick(int index) { gestos_->ord_acc_DblClick(index); }
    void ICO_SER_DblClick(int index) { gestos_->obrir_cel_la(llista_consigna, index); }
    void ord_est_DragDrop(int index, int origen) { gestos_->ord_DragDrop(index, origen, "ESTIMULS"); }
    void ord_be_DragDrop(int index, int origen) { gestos_->ord_DragDrop(index, origen, "SI_BE"); }
    void ord_mal_DragDrop(int index, int origen) { gestos_->ord_DragDrop(index, origen, "SI_MAL"); }
    void ord_acc_DragDrop(int index, int origen) { gestos_->ord_acc_DragDrop(index, origen); }
    void ICO_SER_DragDrop(int index, int origen) { gestos_->ord_DragDrop(index, origen, "CONSIGNA"); }
    void ord_DragDrop(int desti, int origen, std::string_view tipus) { gestos_->ord_DragDrop(desti, origen, tipus); }
    void menu2_Click(int index) { gestos_->menu2_Click(index); }
    void amagat_Click() { gestos_->amagat_Click(); }
    QMenu* amagat() const { return gestos_->amagat(); }
    QAction* menu2(int index) const { return gestos_->menu2(index); }
    const GestosGraelles::Arrossegament& arrossegament() const { return gestos_->arrossegament(); }
    void deixar_anar(QPoint global) { gestos_->deixar_anar(global); }

    // The information labels beside the cells: INFORMACIO, inf_be, inf_mal, inf_accio, inf_con by list, and the
    // overview's t_info(0..3); and hiding every one of them.
    QLabel* informacio(int llista) const;
    QLabel* t_info(int index) const;
    void amagar_informacio();

    // Sets every caption from the keyed texts in the user's language.
    void traduir();

    // Controls, by their object names. A list's cells: 0 hidden, 1..28 the panel's rows, 31..37 the overview.
    const MatriuControls<CasellaIcona>& cel_les(int llista) const;
    CasellaIcona* cel_la(int llista, int index) const { return cel_les(llista)(index); }
    // Number labels of the cells (1..28 and 31..37; the action list has 31..37 only) and row labels (1..4).
    QLabel* eti(int llista, int index) const;
    QLabel* eti_f(int llista, int fila) const;
    BarraDesplacament* VScroll(int llista) const;
    // The panel that shows a list (CONSIGNA: the general data panel) and the overview panel.
    QFrame* panell(int llista) const;
    QFrame* Frame_t() const { return Frame_t_; }
    QLabel* et_inf(int index) const { return et_inf_(index); }
    QLabel* etiqueta() const { return etiqueta_; }
    QLineEdit* retard(int index) const { return temps_.caixa(index); }
    QCheckBox* tots_temps() const { return general_->tots_temps(); }
    QFrame* panell_visible() const;

    void reject() override;

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    PanellLlista* llista(int l) const;
    void mostrar_tots();
    void Form_Load();
    void editor_recarregar();
    void obrir_be_buit();
    void VScroll_Change(int llista);
    void tots_Click(int llista);
    void obrir_panell(QFrame* panell, int titol);
    void mostrar_et_inf();
    void ajustar_barra(int llista);

    Model& m_;
    ServeisDispositius& d_;
    const Serveis& serveis_;
    ObridorsFinestres& obridors_;
    Punter& punter_;
    mci::Mci& mci_;
    EmergentsEditor& emergents_;
    formularis::RegistreFormulari registre_;
    disseny::Twips twips_;
    MagatzemItems magatzem_;
    CaixesTemps temps_;

    std::unique_ptr<NavegadorItems> navegador_;
    std::array<std::unique_ptr<PanellLlista>, 5> llistes_; // 1..4
    std::unique_ptr<PanellGeneral> general_;
    std::unique_ptr<PanellResum> resum_;
    std::unique_ptr<GestosGraelles> gestos_;
    MatriuControls<CasellaIcona> cap_{"cap"};
    QFrame* Frame_t_ = nullptr;
    QLabel* etiqueta_ = nullptr;
    MatriuControls<QLabel> et_inf_{"et_inf"};
    PrincipalPlanificar* principal_;
    std::unique_ptr<MenusPlanificar> menus_;
    bool descarregada_ = false;
    // What the shown item and its panels held when they were loaded: closing asks about lost changes only
    // when the store refuses an item that differs from it.
    struct EdicioCarregada {
        ItemExercici item;
        std::vector<std::string> estimuls, be, mal;
        std::string consigna, exercici_seguent;
        TipusLletra lletra;
        QString total;
        bool operator==(const EdicioCarregada&) const = default;
    };
    EdicioCarregada edicio_actual() const;
    EdicioCarregada edicio_carregada_;
};
