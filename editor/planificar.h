#pragma once
// The planning window: the teacher's workshop for one item at a time. A view over the item store (MagatzemItems:
// the edited item, load, store, undo), the item navigator (NavegadorItems), one panel per list (PanellLlista:
// stimuli, good and bad reactions, the description of the expected actions), the general data panel
// (PanellGeneral, with the exercise's initial instruction as one row of cells), the overview (PanellResum), the time
// boxes (CaixesTemps), the grids' mouse (GestosGraelles) and the menu bar (MenusPlanificar). The edited item's lists
// live in the item store's order editor (EdicioOrdres, reached through ordres()): a gesture edits those lines, then
// the window paints the list again from them. The parts reach the window only through the roles it implements
// (FinestraItems, FinestraGraelles, FinestraMenus).
#include "editor/caixes_temps.h"
#include "editor/edicio_ordres.h"
#include "editor/gestos_graelles.h"
#include "editor/magatzem_items.h"
#include "editor/menus_planificar.h"
#include "editor/navegador_items.h"
#include "editor/panell_general.h"
#include "platform/controls.h"
#include "platform/escut_doble_clic.h"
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

class planificar : public QDialog, public FinestraItems, public FinestraGraelles, public FinestraMenus,
                   public FonsZones {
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

    // ---- The parts ----
    NavegadorItems& navegador() const { return *navegador_; }
    PanellGeneral& general() const { return *general_; }
    PanellResum& resum() const { return *resum_; }
    CaixesTemps& temps() { return temps_; }
    GestosGraelles& gestos() const { return *gestos_; }
    MenusPlanificar& menus() const { return *menus_; }
    // The item store: the edited item (what the action dialog and the zone editor are handed), load, store, undo.
    MagatzemItems& magatzem() { return magatzem_; }

    // ---- The edited item ----
    // Opens item n (1..n_items) in the edited item and fills every control from it and the general data.
    void item_carregar(int n) override;
    // Stores the edited item back as item n, after its checks: false, with nothing stored and no undo copy written,
    // when the item has no expected action or the teacher cancels the question for a good reaction. Cancel on an
    // apply-to-all question still stores the item and sets *cancel_lat. The controls then show the model again.
    bool item_desar(int n, bool* cancel_lat = nullptr) override;
    // Closing: zones fitted to a new background, other windows unloaded, media closed, the item stored; a refused
    // store asks whether to discard the edits (false: the window stays).
    bool Form_Unload();

    // ---- The menus' handlers ----
    // Undo: the copy written before the latest store comes back, and its last item is opened.
    void desfer_Click() override;
    // The Items menu: 0 Afegir, 1 Esborrar, 2 Copiar (the shown item into the item clipboard, its lists as they
    // stand), 3 Enganxar (the clipboard as a new last item, once).
    void mn_acc_Click(int index) override;
    // Panels: 0 general data, 1 item overview, 2 stimuli, 3 actions; 4, 5, 6 only open their submenus.
    void menu1_Click(int index) override;
    // 3 good reactions, 4 bad reactions.
    void reaccions_Click(int index) override;
    // "Crear Zones " and "Crear Biblioteca RFID": the action dialog in its zone and card modes.
    void mn_czones_Click() override;
    void mn_c_rfid_Click() override;
    void ajuda_Click() override;
    void quant_a_Click() override;
    void mn_sortir_Click() override;

    // The general panel's buttons: 0 next exercise file, 1 background
    // colour, 2 font, 4 text colour, 5 background sound, 6 background picture, 7 no next exercise, 8 bad sound,
    // 9 good sound.
    void buto_Click(int index);
    // The zone editor's background picture: the background button's own steps.
    void triar_fons_zones() override { buto_Click(6); }
    // The action dialog over this window, on the edited item with its number and sound use: mode 0 the item's
    // actions (kind 0..8, 5 the kind chooser; caption "" the kind's own), 1 the card library, 2 the zone editor.
    void obrir_dialeg_accions(int mode, int tipus, const QString& titol) override;
    // Opens the action dialog ACCIONS on the page of one kind of action (0 mouse, 1 keyboard, 2 joystick, 3 sounds,
    // 5 the kind chooser, 6 webcam, 7 scanning, 8 cards), modally, after unloading every other window but the main
    // window and this one; then rebuilds the action list. Kind 4 only unloads the other windows.
    void ACC_Click(int index) override;

    // ---- The lists ----
    EdicioOrdres& ordres() override { return magatzem_.ordres(); }
    // The mouse pointer, where the item editor's popups open too.
    Punter& punter() override { return punter_; }
    // Fill a list's grid from its lines, then paint it (callers run them as a pair).
    void ordres_OMPLIR(std::string_view tipus);
    void ordres_repinta(std::string_view tipus) override;
    // Rebuilds the action list from the edited item and shows it from its first line.
    void accions_llistar() override;
    // A list's scroll bar moved: its value is the first visible line; the list is refilled and repainted.
    void VScroll_Change(int llista);

    // Open a list's panel: et_inf 1 stimuli, 2 actions, 3 good, 4 bad (0 does nothing); the overview strips'
    // "+" 0 stimuli, 1 actions, 2 good, 3 bad; the item number box opens the overview.
    void et_inf_Click(int index);
    void frame_t_mes_Click(int index);
    void label2_Click();

    // The list edits as the grid handlers call them: the lines' operation, then what the window shows of it
    // (the scroll bar's range, the time boxes, the info labels). Callers refill and repaint rows as they need.
    void ord_afagir(int fila, int columna, std::string_view tipus, std::string& contingut) override;
    void ord_esborrar(int fila, int n, std::string_view tipus, const std::optional<std::string>& abans) override;
    void fila_esborrar(int fila, std::string_view tipus);
    void ord_omplir_fila(int fila, std::string_view opcio) override;
    // A row pages back or on, then the list is painted again.
    void pas(int fila, std::string_view tipus, bool endavant) override;

    // The information labels beside the cells: INFORMACIO, inf_be, inf_mal, inf_accio, inf_con by list, and the
    // overview's t_info(0..3); and hiding every one of them.
    QLabel* informacio(int llista) const override;
    QLabel* t_info(int index) const override;
    void amagar_informacio() override;

    // Sets every caption from the keyed texts in the user's language.
    void traduir();

    // Controls, by their object names. A list's cells: 0 hidden, 1..28 the panel's rows, 31..37 the overview.
    const MatriuControls<CasellaIcona>& cel_les(int llista) const override;
    CasellaIcona* cel_la(int llista, int index) const { return cel_les(llista)(index); }
    // Number labels of the cells (1..28 and 31..37; the action list has 31..37 only) and row labels (1..4).
    QLabel* eti(int llista, int index) const;
    QLabel* eti_f(int llista, int fila) const;
    BarraDesplacament* VScroll(int llista) const;
    // The "Modificar Totes" box of the stimulus, good and bad panels.
    QCheckBox* tots(int llista) const;
    // The panel that shows a list (CONSIGNA: the general data panel) and the overview panel.
    QFrame* panell(int llista) const;
    QFrame* Frame_t() const { return Frame_t_; }
    QLabel* et_inf(int index) const { return et_inf_(index); }
    QLabel* etiqueta() const { return etiqueta_; }
    QFrame* panell_visible() const;

    void reject() override;

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    QWidget& finestra() override { return *this; }
    int16_t sortides_placa() const override;
    QString titol_panell() const override;
    PanellLlista* llista(int l) const;
    void mostrar_tots();
    void Form_Load();
    void editor_recarregar();
    void obrir_be_buit();
    // A "Modificar Totes" box clicked: the list is to be given to every item at the next store (pending, and the
    // exercise's choice -1); cleared, both 0.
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
    // A press on a cell opens its window at once, maybe under the pointer: the double click's second click must
    // not press a button of it.
    EscutDobleClic escut_;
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
