#pragma once
// The order-cell window: it makes the content of one cell of the stimulus, reaction and instruction grids (an
// order, a media entry or the series separator) and inserts it into the cell's line. For an empty cell the
// planning window shows it modally and the user builds the entry with its buttons and its order menu; for a
// filled cell it stays hidden and Text1_DblClick re-edits the entry with the chooser that fits it. Either way it
// accepts at most once and then unloads; acceptat() tells the caller whether that accept inserted an entry.
#include "editor/edicio_llistes.h"
#include "platform/controls.h"
#include "platform/formularis.h"

#include <QDialog>

#include <string>
#include <string_view>

struct Model;
struct Serveis;
class EmergentsEditor;
namespace mci {
class Mci;
}
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

// What the window writes, in the user's language. The three-digit numbers of items, zones and outputs.
std::string tres_xifres(int n);
// The wait order for an answer of the input box ("1,5" gives ESPERA_15); "" for an empty answer.
std::string ordre_espera(std::string_view resposta);
// The input box's default for a wait argument in tenths ("15" gives 1.5), in the user's number format.
QString defecte_espera(std::string_view dades);
// The file part's last three characters upper-cased name a media entry (BMP WMF GIF JPG QBL WAV SCR MID MP3 SWF
// AVI EXE); a drive letter's colon is skipped and an option colon ends the file part.
bool es_entrada_media(std::string_view text);

class Finestra2 : public QDialog {
    Q_OBJECT
public:
    // editor: the window whose list the entry goes into; serveis: the choosers' dialogs and boxes; mci: the multimedia layer the media chooser previews sounds
    // through.
    Finestra2(Model& model, const Serveis& serveis, EdicioLlistes& editor, EmergentsEditor& emergents, mci::Mci& mci,
              QWidget* propietari = nullptr);
    ~Finestra2() override;

    // The buttons: 0 close unchanged, 1 accept Text1, 2 the order menu, 3 a picture, 7 a sound, 8 any file,
    // 4 a positioned text, 5 the window-colour order.
    void Canc_Click(int index);
    // Builds an order of one kind from its current argument and accepts: 0 background picture, 2 text colour,
    // 3 wait, 5 text background colour, 6 series separator.
    void ord(int index, std::string dades);
    // Re-edits the entry in Text1 with the chooser that fits it and accepts, once, changed or not.
    void Text1_DblClick();
    // The order menu's entries and submenus (k counts from 0 and stands for item, zone or output k + 1).
    void mn_ord_Click(int index);
    void mn_item_Click(int k);
    void mn_zona_Click(int k);
    void mn_zona_text_Click(int k);
    void mn_control_on_Click(int k);
    void mn_control_off_Click(int k);

    // True once an accept inserted Text1 into the cell's line.
    bool acceptat() const { return inserit_; }

    // What the caller sets: the caption (the planning window's panel title), the row and cell, the cell text.
    QLabel* dada(int index) const { return dada_(index); }
    QLineEdit* Text1() const { return Text1_; }
    std::string text() const;
    void posar_text(std::string_view text);
    QToolButton* Canc(int index) const { return Canc_(index); }
    QMenu* mn_op() const { return mn_op_; }
    QAction* mn_ord(int index) const { return mn_ord_(index); }
    QMenu* submenu(std::string_view nom) const; // "mn_item", "mn_zona", "mn_zona_text", "mn_control_on", ...

private:
    void construir_menu();
    void omplir_submenu(QMenu* menu, const char* nom, const char* paraula, int n, const std::string& sense);
    // Shows the text dialog modally, pre-filled when asked; true when it wrote Text1.
    bool dialeg_paraules(QWidget* propietari, bool centrat, const std::string* posicio, const std::string* text);
    std::string caption() const;
    // Pops a menu up at the pointer and runs the entry chosen.
    void emergent(QMenu* menu);

    Model& m_;
    const Serveis& serveis_;
    EdicioLlistes& editor_;
    EmergentsEditor& emergents_;
    mci::Mci& mci_;
    formularis::RegistreFormulari registre_;
    bool inserit_ = false;
    bool descarregada_ = false;
    QLineEdit* Text1_ = nullptr;
    MatriuControls<QLabel> dada_{"dada"};
    MatriuControls<QToolButton> Canc_{"Canc"};
    QMenu* mn_op_ = nullptr;
    MatriuControls<QAction> mn_ord_{"mn_ord"};
    QMenu* mn_item_ = nullptr;
    QMenu* mn_zona_ = nullptr;
    QMenu* mn_zona_text_ = nullptr;
    QMenu* mn_control_on_ = nullptr;
    QMenu* mn_control_off_ = nullptr;
};
