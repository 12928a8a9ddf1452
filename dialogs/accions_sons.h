#pragma once
// The sounds page of the action dialog: the sound level (its box, its two limits and the button that puts the
// level into the series), the recognised sounds the item expects, and the pattern buttons that train, open, save
// and improve the sound patterns through the recognition engine.
#include "dialogs/accions_comu.h"

#include <QObject>

#include <array>
#include <string>

struct Model;
struct ItemExercici;
struct UsSonsItem;
struct Serveis;
class ServeisDispositius;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace formularis {
class RegistreFormulari;
}
namespace mci {
class Mci;
}

class PaginaSons : public QObject {
    Q_OBJECT
public:
    // us: the edited item's number and sound use, which the page weighs and keeps up to date; serveis: the
    // pattern chooser's dialogs and boxes; finestra: the dialog, whose owner the pattern chooser opens over.
    PaginaSons(ItemExercici& item, UsSonsItem& us, Model& model, ServeisDispositius& dispositius, const Serveis& serveis,
               mci::Mci& mci, const accions_comu::OpcionsSerie& opcions_serie,
               formularis::RegistreFormulari& registre, accions_comu::Twips twips, QGroupBox* caixa, QWidget* finestra);

    void construir();
    // The chooser's sounds, the pattern file and which pattern buttons the engine allows.
    void preparar();
    // The recognised sounds' names and the utterance length.
    void carregar_sons();
    // The item's sounds and sound level.
    void carregar();
    // The utterance length typed, into the exercise.
    void desar_decimes();
    // The level and the recognised sounds exclude each other, and the pattern buttons the level.
    void controlveu_so();

    // The controls' handlers.
    void Command2_Click();
    void veu1_Click();
    void llista_veu_KeyDown(int tecla);
    void nivell_so_LostFocus(int index);
    void CommandEntrenament_Click();
    void CommandObrir_Click();
    void CommandGuardar_Click();
    void CommandVeureLesFuncions_Click();
    void CommandControlDelVolum_Click();

    QCheckBox* niv_so() const { return niv_so_; }
    QPushButton* Command2() const { return Command2_; }
    QLineEdit* nivell_so(int i) const { return nivell_so_.at(static_cast<size_t>(i)); }
    QComboBox* veu1() const { return veu1_; }
    QListWidget* llista_veu() const { return llista_veu_; }
    QLabel* sons() const { return sons_; }
    QLineEdit* decimes() const { return decimes_; }
    QLineEdit* fitxer_so() const { return fitxer_so_; }
    QPushButton* boto(const char* nom) const;

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

signals:
    // An option or entry chosen with "Sèrie" ticked: its token goes into the series at the cursor.
    void inserir_a_la_serie(const std::string& token);

private:
    // The one place the item's sound level changes: on or off, its limits from the boxes; the box follows.
    void posar_nivell(bool actiu);
    void nivell_so_Change(int index);
    void posar_sons(const std::string& text);

    ItemExercici& item_;
    UsSonsItem& us_;
    Model& m_;
    ServeisDispositius& d_;
    const Serveis& serveis_;
    mci::Mci& mci_;
    const accions_comu::OpcionsSerie& opcions_serie_;
    formularis::RegistreFormulari& registre_;
    accions_comu::Twips twips_;
    QGroupBox* caixa_;
    QWidget* finestra_;
    QCheckBox* niv_so_ = nullptr;
    QPushButton* Command2_ = nullptr;
    std::array<QLineEdit*, 2> nivell_so_{};
    QComboBox* veu1_ = nullptr;
    QListWidget* llista_veu_ = nullptr;
    QLabel* sons_ = nullptr;
    QLineEdit* decimes_ = nullptr;
    QLabel* Label1_6_ = nullptr;
    QLineEdit* fitxer_so_ = nullptr;
};
