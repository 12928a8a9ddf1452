#pragma once
// The planning window: the teacher's workshop for one item at a time. Its panels show the item's order lists as
// icon grids (stimuli, good and bad reactions, the description of the expected actions), the exercise's initial
// instruction as one row of cells, and an overview strip per list. The lists themselves live in the model and are
// edited through EdicioOrdres; this window paints them and hands the user's gestures over.
#include "editor/edicio_ordres.h"
#include "platform/controls.h"
#include "platform/formularis.h"

#include "core/model.h"

#include <QDialog>
#include <QPoint>

#include <map>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct Model;
class EmergentsEditor;
namespace mci {
class Mci;
}
class ObridorsFinestres;
class Punter;
class Dispositius;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QAction;
class QMenuBar;
class QRadioButton;

// What the planning window asks of the main window: where the pointer goes when the window closes (the centre of
// the main window's pointer picture, screen pixels), the start mode the main window reads at its next activation,
// and the program's help. Any of them may be left empty.
struct ServeisPlanificar {
    std::function<std::optional<QPoint>()> centre_punter;
    std::function<void(int16_t)> mode_inici;
    std::function<void()> ajuda;
};

// Registers how the main window opens the planning window by its design name, "planificar": modally, over the
// program's model and mouse pointer, destroyed when it closes; it plays and measures media through the
// multimedia layer mci.
void registrar_planificar(ObridorsFinestres& obridors, Model& model, Dispositius& dispositius, Punter& punter,
                          mci::Mci& mci, ServeisPlanificar serveis = {});

class planificar : public QDialog {
    Q_OBJECT
public:
    // `punter`: the mouse pointer, where popups open and where it goes when the window closes; `emergents`: the
    // popups, input box and media chooser (the real ones when none is given).
    // Building the window is its load: the undo copy is written, the last item opened, the general boxes filled.
    // mci: the multimedia layer the window plays, previews and measures media through; dispositius: the device
    // service (the undo's sound patterns, the control board's outputs).
    planificar(Model& model, Dispositius& dispositius, ObridorsFinestres& obridors, Punter& punter,
               mci::Mci& mci, QWidget* propietari = nullptr, EmergentsEditor* emergents = nullptr,
               ServeisPlanificar serveis = {});
    ~planificar() override;

    // The device service the window was made with.
    Dispositius& dispositius() { return d_; }

    // ---- The edited item ----
    // Opens item n (1..n_items) in the buffer items_edicio[0] and fills every control from it and the general data.
    void item_carregar(int n);
    // Stores the buffer back as item n, after its checks: false, with nothing stored and no undo copy written,
    // when the item has no expected action or the teacher cancels the question for a good reaction. Cancel on an
    // apply-to-all question still stores the item and sets *cancel_lat.
    bool item_desar(int n, bool* cancel_lat = nullptr);
    // The number of the item the buffer holds (the Label2 box).
    int item_mostrat() const;
    // The item navigator moved: once the press is over, the shown item is stored and the chosen one opened. A
    // press moves it by one; while a move is under way the navigator stays on it. A refused store or a cancelled
    // question keeps the shown item and puts the navigator back.
    void HScroll1_Change();
    // 4 adds an item after the shown one is stored, 5 deletes the shown item (both only after a store that passed).
    void Command1_Click(int index);
    // Undo: the copy written before the latest store comes back, and its last item is opened.
    void desfer_Click();
    // The Items menu: 0 Afegir, 1 Esborrar, 2 Copiar (the shown item into the item clipboard, its lists as they
    // stand), 3 Enganxar (the clipboard as a new last item, once).
    void mn_acc_Click(int index);
    bool porta_retalls_item() const { return porta_retalls_item_; }
    // Closing: zones fitted to a new background, other windows unloaded, media closed, the item stored; a refused
    // store asks whether to discard the edits (false: the window stays).
    bool Form_Unload();

    // ---- Panels ----
    // 0 general data, 1 item overview, 2 stimuli, 3 actions; 4, 5, 6 only open their submenus.
    void menu1_Click(int index);
    // 3 good reactions, 4 bad reactions.
    void reaccions_Click(int index);

    // ---- Times ----
    // The rules that keep the nine time boxes consistent, run when box `index` is left (7 also commits them).
    void retard_LostFocus(int index);
    // A time scroll bar (0, 1, 2, 6, 8) moved: its whole number into its box, then the rules for that box.
    void T_Scroll_Change(int index);
    BarraDesplacament* T_Scroll(int index) const { return T_Scroll_(index); }
    // "Modificar Temps Totes": ticked, the default boxes 0-2 are editable and the item's 3-5 not; clear, the reverse.
    void tots_temps_Click();
    int16_t flag_t_temps = 0;
    void frame6_t_Click(int index);

    // ---- General settings ----
    // 0 next exercise file, 1 background colour, 2 font, 4 text colour, 5 background sound, 6 background picture,
    // 7 no next exercise, 8 bad sound, 9 good sound.
    Q_INVOKABLE void buto_Click(int index);
    void buto_MouseMove(int index);
    void Exer_seg_Click(int index);
    void fit_exer_LostFocus();
    void atzar_Click();
    void ajustar_finestre_Click(int index);
    void Option1_Click(int index);
    void IMG_fons_MouseMove();
    // The background sound button: plays the background sound, or stops what plays.
    void so_Click();
    // Rescales the zones to the design screen the background picture gives.
    void ajustar_zones();
    int16_t fons_canviat = 0;
    // "Crear Zones " and "Crear Biblioteca RFID": the action dialog in its zone and card modes.
    void mn_czones_Click();
    void mn_c_rfid_Click();
    void ajuda_Click();
    void quant_a_Click();
    void mn_sortir_Click();

    QMenuBar* barra_menus() const { return barra_menus_; }
    // A menu entry by its design name and index (-1 for a single one).
    QAction* accio(const QString& nom, int index = -1) const;
    QPushButton* buto(int index) const { return buto_(index); }
    QPushButton* Command1(int index) const { return Command1_(index); }
    QRadioButton* Exer_seg(int index) const { return Exer_seg_(index); }
    QRadioButton* ajustar_finestre(int index) const { return ajustar_finestre_(index); }
    QRadioButton* Option1(int index) const { return Option1_(index); }
    QLineEdit* fit_exer() const { return fit_exer_; }
    QLineEdit* t_total() const { return t_total_; }
    QCheckBox* atzar() const { return atzar_; }
    QLabel* Text2() const { return Text2_; }
    QLabel* IMG_fons() const { return IMG_fons_; }
    QLabel* Label2() const { return Label2_; }
    BarraDesplacament* HScroll1() const { return HScroll1_; }
    QFrame* Frame6() const { return Frame6_; }
    QLabel* inf_con() const { return informacio_[llista_consigna]; }

    EdicioOrdres& ordres() { return ordres_; }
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
    // item at the next store (flag -1 and the exercise's choice -1); cleared, both 0.
    void tots_estimul_Click() { tots_Click(llista_estimuls); }
    void tots_be_Click() { tots_Click(llista_be); }
    void tots_mal_Click() { tots_Click(llista_mal); }
    // "CONSIGNA com Estimul": the player presents the instruction as a stimulus when no item is current.
    void consigna_estimul_Click();
    QCheckBox* consigna_estimul() const { return consigna_estimul_; }
    int16_t flag_t_est = 0;
    int16_t flag_t_be = 0;
    int16_t flag_t_mal = 0;
    QCheckBox* tots(int llista) const { return llista >= 1 && llista <= 3 ? tots_[static_cast<size_t>(llista)] : nullptr; }

    // The grids' mouse. Index is the cell's control index (1..28, 31..37 the overview; the instruction row 1..7);
    // button 1 left, 2 right. A press pages on a marker, selects a cell, starts a drag on the selected one, opens
    // the order-cell window (the action dialog on the action grid) on the insertion point, or opens the cell menu.
    void ord_est_MouseDown(int index, int boto) { MouseDown(llista_estimuls, index, boto); }
    void ord_be_MouseDown(int index, int boto) { MouseDown(llista_be, index, boto); }
    void ord_mal_MouseDown(int index, int boto) { MouseDown(llista_mal, index, boto); }
    void ord_acc_MouseDown(int index, int boto) { MouseDown(llista_accio, index, boto); }
    void ICO_SER_MouseDown(int index, int boto) { MouseDown(llista_consigna, index, boto); }
    // The pointer over a cell with the buttons held (1 left, 2 right, 0 none): the cell's text beside it, or the
    // start of a drag.
    void ord_est_MouseMove(int index, int botons) { MouseMove(llista_estimuls, index, botons); }
    void ord_be_MouseMove(int index, int botons) { MouseMove(llista_be, index, botons); }
    void ord_mal_MouseMove(int index, int botons) { MouseMove(llista_mal, index, botons); }
    void ord_acc_MouseMove(int index, int botons) { MouseMove(llista_accio, index, botons); }
    void ICO_SER_MouseMove(int index, int botons) { MouseMove(llista_consigna, index, botons); }
    // Opening a selected cell: the order-cell window on the order lists and the instruction, the action dialog on
    // its kind for the action list.
    void ord_est_DblClick(int index) { obrir_cel_la(llista_estimuls, index); }
    void ord_be_DblClick(int index) { obrir_cel_la(llista_be, index); }
    void ord_mal_DblClick(int index) { obrir_cel_la(llista_mal, index); }
    void ord_acc_DblClick(int index);
    void ICO_SER_DblClick(int index) { obrir_cel_la(llista_consigna, index); }
    // A drag of cell `origen` of the same grid ends on cell `index`.
    void ord_est_DragDrop(int index, int origen) { ord_DragDrop(index, origen, "ESTIMULS"); }
    void ord_be_DragDrop(int index, int origen) { ord_DragDrop(index, origen, "SI_BE"); }
    void ord_mal_DragDrop(int index, int origen) { ord_DragDrop(index, origen, "SI_MAL"); }
    void ord_acc_DragDrop(int index, int origen);
    void ICO_SER_DragDrop(int index, int origen) { ord_DragDrop(index, origen, "CONSIGNA"); }
    // Within one row the later cell's entry goes in front of the earlier one's; the undo copy is written first.
    void ord_DragDrop(int desti, int origen, std::string_view tipus);
    // The cell menu: 0 Editar, 1 Insertar, 2 Esborrar, 3 Copiar, 4 Enganxar, 5 nothing; 6 insert from a press.
    // It works on the target list and the pressed cell.
    void menu2_Click(int index);
    // The cell menu opens: Enganxar follows the order clipboard.
    void amagat_Click();
    QMenu* amagat() const { return amagat_; }
    QAction* menu2(int index) const { return menu2_(index); }

    // The drag in progress: the list and the control index of the dragged cell (list 0: none).
    struct Arrossegament {
        int llista = 0;
        int index = -1;
    };
    const Arrossegament& arrossegament() const { return arrossegament_; }
    // Ends the drag over the point (screen pixels): a cell of the same grid under it takes the drop; anything else
    // only ends the drag.
    void deixar_anar(QPoint global);
    // The cell that a press, the cell menu or the windows they open work on (a cell number, 1..28).
    int cel_la_actual = 0;
    // The information labels beside the cells: INFORMACIO, inf_be, inf_mal, inf_accio, inf_con by list, and the
    // overview's t_info(0..3).
    QLabel* informacio(int llista) const;
    QLabel* t_info(int index) const { return t_info_(index); }

    // Sets every caption from the keyed texts in the user's language.
    void traduir();

    // Controls, by the design's names. A list's cells: 0 hidden, 1..28 the panel's rows, 31..37 the overview.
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
    QLineEdit* retard(int index) const { return retard_(index); }
    QCheckBox* tots_temps() const { return tots_temps_; }
    QFrame* panell_visible() const;

    void reject() override;

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    // The general panel's information label: shows `text` at `lloc`, or hides itself when it is empty.
    void mostrar_inf_con(const std::string& text, QPoint lloc);
    void construir_menus();
    void construir_dades_generals();
    void Form_Load();
    void editor_recarregar();
    void posar_caixa(int caixa, const std::string& text);
    std::array<std::string, 9> textos_temps() const;
    void mostrar_lletra();
    void mostrar_fons();
    void obrir_be_buit();
    void construir_panell_llista(int llista, QFrame* panell, const char* nom_interior, const char* nom_eti,
                                 const char* nom_eti_f, const char* nom_barra);
    void construir_resum();
    void construir_general();
    void VScroll_Change(int llista);
    void navegar();
    void tots_Click(int llista);
    void pas(int fila, std::string_view tipus, bool endavant);
    void MouseDown(int llista, int index, int boto);
    void MouseMove(int llista, int index, int botons);
    void obrir_cel_la(int llista, int index);
    void ressaltar(int llista, int index);
    void començar_arrossegament(int llista, int index);
    void acabar_arrossegament() { arrossegament_ = {}; }
    void finestra_inserir(int llista, int n);
    void mostrar_amagat(bool inserir);
    void desar_desfer();
    void connectar_cel_les();
    void construir_amagat();
    void obrir_panell(QFrame* panell, int titol);
    void amagar_informacio(); // every hover label
    void mostrar_et_inf();
    void ajustar_barra(int llista);
    void escriure_temps(int caixa);
    int px(int twips) const;
    QRect rect_twips(int esquerra, int dalt, int ample, int alt) const;

    Model& m_;
    Dispositius& d_;
    ObridorsFinestres& obridors_;
    Punter& punter_;
    mci::Mci& mci_;
    EmergentsEditor& emergents_;
    EdicioOrdres ordres_;
    formularis::RegistreFormulari registre_;
    double twips_px_ = 15;

    std::array<MatriuControls<CasellaIcona>, 6> cel_les_{MatriuControls<CasellaIcona>("cap"),
                                                         MatriuControls<CasellaIcona>("ord_est"),
                                                         MatriuControls<CasellaIcona>("ord_be"),
                                                         MatriuControls<CasellaIcona>("ord_mal"),
                                                         MatriuControls<CasellaIcona>("ord_acc"),
                                                         MatriuControls<CasellaIcona>("ICO_SER")};
    std::array<MatriuControls<QLabel>, 5> etis_{MatriuControls<QLabel>("cap"), MatriuControls<QLabel>("eti_e"),
                                                MatriuControls<QLabel>("eti_b"), MatriuControls<QLabel>("eti_m"),
                                                MatriuControls<QLabel>("eti_o")};
    std::array<MatriuControls<QLabel>, 4> etis_f_{MatriuControls<QLabel>("cap"), MatriuControls<QLabel>("eti_fe"),
                                                  MatriuControls<QLabel>("eti_fb"), MatriuControls<QLabel>("eti_fm")};
    std::array<BarraDesplacament*, 5> barres_{};
    std::array<QFrame*, 6> panells_{};
    QFrame* Frame_t_ = nullptr;
    QLabel* etiqueta_ = nullptr;
    QLabel* Label2_ = nullptr;
    BarraDesplacament* HScroll1_ = nullptr;
    MatriuControls<QLabel> et_inf_{"et_inf"};
    MatriuControls<QLineEdit> retard_{"retard"};
    MatriuControls<QLabel> tit_fin_{"tit_fin"};
    MatriuControls<QPushButton> frame_t_mes_{"frame_t_mes"};
    QCheckBox* tots_temps_ = nullptr;
    QCheckBox* consigna_estimul_ = nullptr;
    std::array<QCheckBox*, 4> tots_{};
    std::array<QLabel*, 6> informacio_{};
    MatriuControls<QLabel> t_info_{"t_info"};
    QMenu* amagat_ = nullptr;
    MatriuControls<QAction> menu2_{"menu2"};
    Arrossegament arrossegament_;
    ServeisPlanificar serveis_;
    QMenuBar* barra_menus_ = nullptr;
    std::map<QString, QAction*> accions_;
    MatriuControls<BarraDesplacament> T_Scroll_{"T_Scroll"};
    MatriuControls<QPushButton> buto_{"buto"};
    MatriuControls<QPushButton> Command1_{"Command1"};
    MatriuControls<QRadioButton> Exer_seg_{"Exer_seg"};
    MatriuControls<QRadioButton> ajustar_finestre_{"ajustar_finestre"};
    MatriuControls<QRadioButton> Option1_{"Option1"};
    MatriuControls<QPushButton> frame6_t_{"frame6_t"};
    QFrame* Frame6_ = nullptr;
    QLineEdit* fit_exer_ = nullptr;
    QLineEdit* t_total_ = nullptr;
    QCheckBox* atzar_ = nullptr;
    QLabel* Text2_ = nullptr;
    QLabel* IMG_fons_ = nullptr;
    QPushButton* so_ = nullptr;
    TipusLletra lletra_edicio_;
    bool porta_retalls_item_ = false;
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
    int profunditat_temps_ = 0;
    int navegacio_ = 0; // the item a navigator move under way opens (0: none)
    int index_actual_ = 0; // the control pressed for cel_la_actual (an overview cell stands for its cell)
};
