#pragma once
// The expected-action dialog: the teacher says what the pupil must do to answer the edited item (keys, mouse and
// webcam zones, joystick, recognised sounds or the sound level, scan zones, and the series of actions). One
// window of ten frames, one shown at a time, with the series row and the two closing buttons under it. Every
// control writes into the edited item it is handed as soon as it changes; the copy taken at load is put back by "Cancel·lar".
// Every closing destroys the window, so each opening works on the item being edited at that moment.
#include "dialogs/dimensionar.h"
#include "platform/controls.h"
#include "platform/formularis.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Model;
struct ItemEditat;
struct ItemExercici;
class Caixes;
class ObridorsFinestres;
class Punter;
class ServeisDispositius;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
namespace mci {
class Mci;
}
namespace rfid {
class ProtocolRfid;
}
namespace serie {
class EnllacSerie;
}

// ---- Decisions, as values ----

// A zone or card group: the letter and the last two hex digits of n, upper case (5 -> "H05", 266 -> "H0A").
std::string grup_zona(char lletra, int n);
// A list entry or token body: the message and n as three decimal digits ("Zona " 5 -> "Zona 005").
std::string entrada_numerada(std::string_view missatge, int n);
// The number that follows the message in an entry ("Zona 012" -> 12); 0 when the message is not there.
int numero_entrada(std::string_view entrada, std::string_view missatge);
// The numbers of a string of three-character groups ("H05W0C" -> 5, 12).
std::vector<int> numeros_grups(std::string_view grups);
// The string with the first occurrence of the group cut out (unchanged when it holds none).
std::string treure_grup(std::string_view grups, std::string_view grup);

// A token put into the series text at the cursor: a cursor at 0 goes to the end first; the selection is
// replaced; the cursor ends right after the token.
struct InsercioSerie {
    std::string text;
    int cursor = 0;
};
InsercioSerie inserir_token(std::string_view text, int cursor, int longitud_seleccio, std::string_view token);

// An element of the internal form written back as the series text holds it: a typed run (enclosed in 181) as its
// characters, a name in braces.
std::string escriure_element(std::string_view element);
// The elements 1..n of the internal form.
std::vector<std::string> elements_serie(std::string_view serie_interna);
std::string escriure_serie(const std::vector<std::string>& elements);
// Where each element of the series text ends: the cursor position after element k (1-based) is fins[k - 1].
std::vector<int> finals_elements(std::string_view serie);

// The utterance length typed in its box: the leading number, halves to even, clamped to 16 bits.
int16_t decimes_de_text(std::string_view text);
// A sound-level box's text after a change: below 1 "0", above 128 "128", otherwise as typed.
std::string limitar_nivell(std::string_view text);
// The sound-level token of the two limits as the boxes hold them.
std::string token_nivell(std::string_view baix, std::string_view alt);

// ---- The card library's decisions ----

// The card file's name as typed, with its extension made "RFI": "cards" and "cards." give cards.RFI, cards.txt
// gives cards.RFI, cards.rfi stays. An empty name stays empty (no card file).
std::string nom_fitxer_rfi(std::string_view nom);
// The card table of the library entries ("code=number"), first to last, empty entries and repeats dropped:
// "#A=1#B=2#" and its count.
struct TaulaRfid {
    std::string text;
    int16_t n = 0;
};
TaulaRfid taula_rfid(const std::vector<std::string>& entrades);
// The number box's check: empty, "0" and numbers 1..256 pass; below 0, above 256 and other text do not.
bool valor_rfid_valid(std::string_view text);
// The number of a library entry (after its first "="), when an item may expect it: 1..255, else 0.
int numero_targeta(std::string_view entrada);

// ---- The dialog ----

enum class ModeAccions { accions_item, biblioteca_rfid, crear_zones };

// The planning window's background picture button, which the zone menu runs when no zone is selected.
class ACCIONS;
class EditorZones;
struct GanxosAccions {
    std::function<void(ACCIONS&)> buto_fons; // chooses the background picture
};

// Registers "ACCIONS" with the window opener. The opener reads what to open from its owner's properties, which
// obrir_accions sets for each opening:
// "mode_accions" (0 item, 1 card library, 2 zone editor; item when absent), "tipus_accio" (the kind shown in
// item mode; the kind chooser when absent) and "titol_accions" (the caption the owner gives; the kind word's
// caption when absent). In item mode the dialog is centred over the owner and owned by it. mci: the multimedia
// layer its media choosers preview sounds through.
void registrar_accions(ObridorsFinestres& obridors, Model& model, ServeisDispositius& dispositius, Caixes& caixes,
                       Punter& punter, mci::Mci& mci, GanxosAccions ganxos = {});

// What one opening of the action dialog shows: the mode (0 an item's actions, 1 the card library, 2 the zone
// editor) and, for an item, the kind (0..8, 5 the kind chooser) and the caption ("" the kind's own).
// `item`: the edited item the dialog works on (a blank one of its own when none is given).
struct ObrirAccions {
    int mode = 0;
    int tipus = 5;
    QString titol;
    ItemEditat* item = nullptr;
};
// Opens the action dialog modally over `propietari` with exactly these choices: every opening states all of them
// and the owner keeps none of them afterwards, so that one opening never shows what the one before chose.
void obrir_accions(ObridorsFinestres& obridors, QWidget* propietari, const ObrirAccions& obrir);

class ACCIONS : public QDialog {
    Q_OBJECT
public:
    // punter: the mouse pointer, busy while a card is read; mci: the multimedia layer its media choosers preview
    // sounds through.
    // `editat`: the edited item and its sound-usage flags (a blank one of the dialog's own when null).
    ACCIONS(Model& model, ServeisDispositius& dispositius, Caixes& caixes, Punter& punter, mci::Mci& mci,
            GanxosAccions ganxos = {}, QWidget* propietari = nullptr, ItemEditat* editat = nullptr);
    ~ACCIONS() override;

    // Opens on one kind as the planning window does (frame shown, caption, layout, centred over `centre`).
    void mostrar_tipus(int tipus, const QString& titol, const QWidget* centre);

    // Closing and the kind buttons: 0 "Cancel·lar", 1 "Acceptar", 2..8 the kinds.
    void Canc_Click(int index);
    void Form_Activate();
    void Command3_Click();
    // The zone editor: entered (or its surface rebuilt) by the "Crea Zones" buttons, the editor window and the
    // zone menu; the index is not used.
    void CREAR_ZONES_Click(int index);
    void dibuixar_zones();
    // The background picture chosen from the zone menu: the hook when given, else the editor window's background
    // button (its invokable buto_Click(6)), else the chooser on the exercise's background.
    void fons_Click();
    // The editor window that opened the dialog with no owner (the zone editor's mode).
    void posar_finestra_editor(QWidget* finestra) { finestra_editor_ = finestra; }
    // Back from the zone editor to the frame it was entered from: the frame's controls shown again, the window's
    // normal size, the zone choosers rebuilt (each keeping its text) and the viewers refreshed.
    void tornar_de_zones();
    // The three zone choosers: "Tria ..." and one entry per non-empty zone up to 255.
    void tria_zones_omplir();
    EditorZones* editor_zones() const { return editor_zones_; }
    void rfid_actualitza();
    int16_t calcula_zones_ultim();
    void controlveu_so();
    void tecles_esborrar(int n);
    void tecles_actualitzar();
    void series_afagir(const std::string& token);
    void tecles_afagir(const std::string& token);

    // The controls' handlers, as the user reaches them.
    void Command1_Click(int index);
    void ok_text_Click();
    void tecles_KeyDown(int tecla);
    void llista_tecles_KeyDown(int tecla);
    // Zone frames: 0 mouse, 6 webcam, 7 scan.
    void tria_zones_Click(int marc);
    void Llista_zones_KeyDown(int marc, int tecla);
    void zona_Click(int marc, int zona);
    void tria_zones_mouse_Change();
    void visors_zones_omplir(int imatge);
    void mouse_Click(int index);
    void B_web_Click(int index);
    void joy_Click(int index);
    void Command2_Click();
    void veu1_Click();
    void llista_veu_KeyDown(int tecla);
    void nivell_so_LostFocus(int index);
    void CommandEntrenament_Click();
    void CommandObrir_Click();
    void CommandGuardar_Click();
    void CommandVeureLesFuncions_Click();
    void CommandControlDelVolum_Click();
    // The series icons: mouse down (button), mouse move (buttons held), a drop of icon `origen` on `desti`, and
    // the popup's entries (0 "Esborrar", 1 "Cancelar").
    void ICO_SER_MouseDown(int index, Qt::MouseButton boto);
    void ICO_SER_MouseMove(int index, Qt::MouseButtons botons);
    void ICO_SER_DragDrop(int desti, int origen);
    void menu2_Click(int index);
    // The cards (frame 8) and the card library (frame 9).
    void Escollir_RFID_Click();
    void Llista_RFID_KeyDown(int tecla);
    void Command4_Click();
    void fitxer_rfid_Change();
    void biblio_rfid_DblClick();
    void biblio_rfid_KeyDown(int tecla);
    void rfid_0_LostFocus();
    // 0 "Associar", 1 "Netejar", 2 "Aturar", 3 "Buscar Codi  RFID", 4 "Tancar".
    void RFID_acceptar_Click(int index);

    // Controls, by the design's names.
    QGroupBox* Frame1(int i) const { return Frame1_.at(static_cast<size_t>(i)); }
    QPushButton* Canc(int i) const { return Canc_(i); }
    QCheckBox* teclat(int i) const { return teclat_(i); }
    QPushButton* Command1(int i) const { return Command1_(i); }
    QListWidget* tecles() const { return tecles_; }
    QLineEdit* llista_tecles() const { return llista_tecles_; }
    QPushButton* ok_text() const { return ok_text_; }
    QLineEdit* Paraula() const { return Paraula_; }
    CasellaIcona* ICO_SER(int i) const { return ICO_SER_(i); }
    QLabel* INFORMACIO() const { return INFORMACIO_; }
    QMenu* mn_accio_amaga() const { return mn_accio_amaga_; }
    QCheckBox* ratoli(int i) const { return ratoli_(i); }
    QPushButton* mouse(int i) const { return mouse_(i); }
    QCheckBox* web(int i) const { return web_(i); }
    QPushButton* B_web(int i) const { return B_web_(i); }
    QCheckBox* jostick(int i) const { return jostick_(i); }
    QPushButton* joy(int i) const { return joy_(i); }
    QComboBox* tria_zones(int marc) const;
    QListWidget* Llista_zones(int marc) const;
    QFrame* visor_zones(int marc) const;
    QLabel* etiqueta_zona(int marc, int zona) const;
    QLabel* i_fons(int i) const { return i_fons_.at(static_cast<size_t>(i)); }
    QPushButton* CREAR_ZONES(int i) const { return CREAR_ZONES_(i); }
    QCheckBox* niv_so() const { return niv_so_; }
    QPushButton* Command2() const { return Command2_; }
    QLineEdit* nivell_so(int i) const { return nivell_so_.at(static_cast<size_t>(i)); }
    QComboBox* veu1() const { return veu1_; }
    QListWidget* llista_veu() const { return llista_veu_; }
    QLabel* sons() const { return sons_; }
    QLineEdit* decimes() const { return decimes_; }
    QLineEdit* fitxer_so() const { return fitxer_so_; }
    QPushButton* boto(const char* nom) const;
    QComboBox* Escollir_RFID() const { return Escollir_RFID_; }
    QListWidget* Llista_RFID() const { return Llista_RFID_; }
    QPushButton* Command3() const { return Command3_; }
    QLineEdit* fitxer_rfid() const { return fitxer_rfid_; }
    QPushButton* Command4() const { return Command4_; }
    QListWidget* biblio_rfid() const { return biblio_rfid_; }
    QLineEdit* rfid_0() const { return rfid_0_; }
    QLineEdit* rfid_1() const { return rfid_1_; }
    QPushButton* RFID_acceptar(int i) const { return RFID_acceptar_(i); }

    // The dialog's state.
    const ItemExercici& copia_item() const;
    int16_t ultima_zona_usada = 0;
    std::array<int16_t, 10> punters_nansa{};
    Marc marc_zona{};
    int16_t desplacament_serie = 0;
    int16_t n_serie = 0;
    const std::string& serie_interna() const { return serie_interna_; }
    int16_t aturar_lectura = 0;
    // A card is being waited for ("Buscar Codi  RFID").
    bool llegint_targeta() const { return llegint_targeta_; }

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;
    void reject() override;

private:
    void construir();
    void construir_tipus();
    void construir_teclat();
    void construir_ratoli();
    void construir_web();
    void construir_escaneig();
    void construir_joystick();
    void construir_sons();
    void construir_serie();
    void construir_rfid();
    // The reader's protocol: the device service's when it has one, else the dialog's own.
    rfid::ProtocolRfid& protocol_rfid();
    void rebre_rfid(const std::string& bytes);
    void carregar();
    void accio_carregar();
    void disposar(int marc);
    void descarregar(int resultat);
    void posar_sons(const std::string& text);
    void Paraula_Change();
    void dibuixar_icones();
    void mostrar_fletxes();
    void seleccionar_icona(int index);
    int icona_alcada() const;
    void inserir_token_serie(const std::string& token);
    void boto_opcio(QCheckBox* caixa, const std::string& token);
    void niv_so_Click();
    void nivell_so_Change(int index);
    void afegir_zona_llista(int marc, int n);
    int px(int twips) const;
    QRect rect_twips(int esquerra, int dalt, int ample, int alt) const;
    ItemExercici& item();

    Model& m_;
    std::unique_ptr<ItemEditat> propi_;
    ItemEditat& editat_;
    ServeisDispositius& d_;
    Caixes& caixes_;
    Punter& punter_;
    mci::Mci& mci_;
    GanxosAccions ganxos_;
    formularis::RegistreFormulari registre_;
    double twips_px_ = 15;
    std::unique_ptr<ItemExercici> copia_;
    bool tancant_ = false;
    bool carregant_ = false;
    std::string serie_interna_;
    int arrossegant_ = 0; // the icon being dragged, 0 for none
    EditorZones* editor_zones_ = nullptr;
    QPointer<QWidget> finestra_editor_;
    std::unique_ptr<serie::EnllacSerie> ctlCom1_;
    std::unique_ptr<rfid::ProtocolRfid> protocol_propi_;
    bool llegint_targeta_ = false;
    std::string codi_llegit_; // the card code taken the moment the protocol completes it

    std::array<QGroupBox*, 10> Frame1_{};
    MatriuControls<QPushButton> Canc_{"Canc"};
    MatriuControls<QCheckBox> teclat_{"teclat"};
    MatriuControls<QPushButton> Command1_{"Command1"};
    QListWidget* tecles_ = nullptr;
    QLineEdit* llista_tecles_ = nullptr;
    QPushButton* ok_text_ = nullptr;
    QLineEdit* Paraula_ = nullptr;
    MatriuControls<CasellaIcona> ICO_SER_{"ICO_SER"};
    QLabel* INFORMACIO_ = nullptr;
    QMenu* mn_accio_amaga_ = nullptr;
    MatriuControls<QCheckBox> ratoli_{"ratoli"};
    MatriuControls<QPushButton> mouse_{"mouse"};
    MatriuControls<QCheckBox> web_{"web"};
    MatriuControls<QPushButton> B_web_{"B_web"};
    MatriuControls<QCheckBox> jostick_{"jostick"};
    MatriuControls<QPushButton> joy_{"joy"};
    MatriuControls<QPushButton> CREAR_ZONES_{"CREAR_ZONES"};
    std::array<QComboBox*, 3> tria_zones_{};
    std::array<QListWidget*, 3> Llista_zones_{};
    std::array<QFrame*, 3> visors_{};
    std::array<QLabel*, 2> i_fons_{};
    QCheckBox* niv_so_ = nullptr;
    QPushButton* Command2_ = nullptr;
    std::array<QLineEdit*, 2> nivell_so_{};
    QComboBox* veu1_ = nullptr;
    QListWidget* llista_veu_ = nullptr;
    QLabel* sons_ = nullptr;
    QLineEdit* decimes_ = nullptr;
    QLabel* Label1_6_ = nullptr;
    QLineEdit* fitxer_so_ = nullptr;
    QComboBox* Escollir_RFID_ = nullptr;
    QListWidget* Llista_RFID_ = nullptr;
    QPushButton* Command3_ = nullptr;
    QLineEdit* fitxer_rfid_ = nullptr;
    QPushButton* Command4_ = nullptr;
    QListWidget* biblio_rfid_ = nullptr;
    QLineEdit* rfid_0_ = nullptr;
    QLineEdit* rfid_1_ = nullptr;
    MatriuControls<QPushButton> RFID_acceptar_{"RFID_acceptar"};
};
