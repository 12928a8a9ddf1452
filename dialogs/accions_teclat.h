#pragma once
// The keyboard page of the action dialog: the key buttons, the list of expected keys, the typed-key box and the
// key options ("Qualsevol tecla", the special keys, "Llista", "Sèrie"). The item's key fields change here only;
// the option boxes follow them.
#include "dialogs/accions_comu.h"
#include "platform/controls.h"

#include <QObject>

#include <string>

struct ItemExercici;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace formularis {
class RegistreFormulari;
}

class PaginaTeclat : public QObject {
    Q_OBJECT
public:
    // marc: frame 1; finestra: the dialog, which holds "Sèrie" under the frames.
    PaginaTeclat(ItemExercici& item, formularis::RegistreFormulari& registre, accions_comu::Twips twips,
                 QGroupBox* marc, QWidget* finestra);

    void construir();
    // The key buttons widened to their captions in the language shown, the frame with them.
    void encabir_tecles();
    // The item's keys into the list and the option boxes.
    void carregar();
    // "Sèrie" and "Llista" as ticked: where the option buttons of every page put what they stand for.
    bool serie_activa() const;
    bool llista_activa() const;
    // "Sèrie" follows the item's series: ticked while it holds something.
    void posar_serie_activa(bool activa);
    // The typed keys still in the box go to the list (or the series), as "acceptar" does.
    void confirmar_text();

    // The controls' handlers.
    void Command1_Click(int index);
    void ok_text_Click() { confirmar_text(); }
    void tecles_KeyDown(int tecla);
    void llista_tecles_KeyDown(int tecla);
    void tecles_afagir(const std::string& token);

    QCheckBox* teclat(int i) const { return teclat_(i); }
    QPushButton* Command1(int i) const { return Command1_(i); }
    QListWidget* tecles() const { return tecles_; }
    QLineEdit* llista_tecles() const { return llista_tecles_; }
    QPushButton* ok_text() const { return ok_text_; }

signals:
    // A key chosen with "Sèrie" ticked: it goes into the series.
    void a_la_serie(const std::string& token);
    // "Sèrie" or "Llista" ticked or cleared, by the user or by the page.
    void opcions_serie_canviades(accions_comu::OpcionsSerie opcions);

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    // The item's special-key flag and its box, together.
    void posar_opcio(int flag, bool valor);
    void tecles_esborrar(int n);
    void avisar_opcions_serie();

    ItemExercici& item_;
    formularis::RegistreFormulari& registre_;
    accions_comu::Twips twips_;
    QGroupBox* marc_;
    QWidget* finestra_;
    MatriuControls<QCheckBox> teclat_{"teclat"};
    MatriuControls<QPushButton> Command1_{"Command1"};
    QListWidget* tecles_ = nullptr;
    QLineEdit* llista_tecles_ = nullptr;
    QPushButton* ok_text_ = nullptr;
};
