#pragma once
// The cards page of the action dialog (frame 8: the cards the item expects, chosen from the library) and the
// card library (frame 9: the card file, its code=number entries, and reading a card's code from the reader).
#include "dialogs/accions_comu.h"
#include "platform/controls.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>

struct Model;
struct ItemExercici;
struct Serveis;
class Caixes;
class Punter;
class ServeisDispositius;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace formularis {
class RegistreFormulari;
}
namespace rfid {
class ProtocolRfid;
}
namespace serie {
class EnllacSerie;
}

class PaginaRfid : public QObject {
    Q_OBJECT
public:
    // targetes: frame 8; biblioteca: frame 9; finestra: the dialog, which the file chooser opens over.
    // serveis: the card file's dialog and its boxes.
    PaginaRfid(ItemExercici& item, Model& model, ServeisDispositius& dispositius, const Serveis& serveis, Caixes& caixes,
               Punter& punter, const accions_comu::OpcionsSerie& opcions_serie,
               formularis::RegistreFormulari& registre, accions_comu::Twips twips, QGroupBox* targetes, QGroupBox* biblioteca, QWidget* finestra);
    ~PaginaRfid() override;

    void construir();
    // The reader types its codes: nothing to read or stop.
    void preparar();
    // The item's cards into its list.
    void carregar();
    // The library's chooser and list from the exercise's card table.
    void rfid_actualitza();
    // "Acceptar" with the library open: a pair still in the boxes is added, then the library closes.
    void tancar_biblioteca();

    // The controls' handlers.
    void Escollir_RFID_Click();
    void Llista_RFID_KeyDown(int tecla);
    void Command3_Click();
    void Command4_Click();
    void fitxer_rfid_Change();
    void biblio_rfid_DblClick();
    void biblio_rfid_KeyDown(int tecla);
    void rfid_0_LostFocus();
    // 0 "Associar", 1 "Netejar", 2 "Aturar", 3 "Buscar Codi  RFID", 4 "Tancar".
    void RFID_acceptar_Click(int index);

    QComboBox* Escollir_RFID() const { return Escollir_RFID_; }
    QListWidget* Llista_RFID() const { return Llista_RFID_; }
    QPushButton* Command3() const { return Command3_; }
    QLineEdit* fitxer_rfid() const { return fitxer_rfid_; }
    QPushButton* Command4() const { return Command4_; }
    QListWidget* biblio_rfid() const { return biblio_rfid_; }
    QLineEdit* rfid_0() const { return rfid_0_; }
    QLineEdit* rfid_1() const { return rfid_1_; }
    QPushButton* RFID_acceptar(int i) const { return RFID_acceptar_(i); }
    int16_t aturar_lectura = 0;

signals:
    // An option or entry chosen with "Sèrie" ticked: its token goes into the series at the cursor.
    void inserir_a_la_serie(const std::string& token);
    // The page goes from one of its frames to the other.
    void canvi_marc(int de, int a);

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    // The reader's protocol: the device service's when it has one, else the page's own.
    rfid::ProtocolRfid& protocol_rfid();
    void rebre_rfid(const std::string& bytes);

    ItemExercici& item_;
    Model& m_;
    ServeisDispositius& d_;
    const Serveis& serveis_;
    Caixes& caixes_;
    Punter& punter_;
    const accions_comu::OpcionsSerie& opcions_serie_;
    formularis::RegistreFormulari& registre_;
    accions_comu::Twips twips_;
    QGroupBox* targetes_;
    QGroupBox* biblioteca_;
    QWidget* finestra_;
    std::unique_ptr<serie::EnllacSerie> ctlCom1_;
    std::unique_ptr<rfid::ProtocolRfid> protocol_propi_;
    bool llegint_targeta_ = false; // a card is being waited for ("Buscar Codi  RFID")
    std::string codi_llegit_; // the card code taken the moment the protocol completes it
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
