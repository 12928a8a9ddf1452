#pragma once
// The joystick page of the action dialog: the four directions and four buttons as option boxes, and the pad of
// buttons that put a direction or button into the series (or switch its box).
#include "dialogs/accions_comu.h"
#include "platform/controls.h"

#include <QObject>

#include <string>

struct ItemExercici;
class QCheckBox;
class QGroupBox;
class QPushButton;
namespace formularis {
class RegistreFormulari;
}

class PaginaJoystick : public QObject {
    Q_OBJECT
public:
    PaginaJoystick(ItemExercici& item, const accions_comu::OpcionsSerie& opcions_serie,
                   formularis::RegistreFormulari& registre, accions_comu::Twips twips, QGroupBox* caixa);

    void construir();
    void carregar();
    void joy_Click(int index);

    QCheckBox* jostick(int i) const { return jostick_(i); }
    QPushButton* joy(int i) const { return joy_(i); }

signals:
    // An option or entry chosen with "Sèrie" ticked: its token goes into the series at the cursor.
    void inserir_a_la_serie(const std::string& token);

private:
    ItemExercici& item_;
    const accions_comu::OpcionsSerie& opcions_serie_;
    formularis::RegistreFormulari& registre_;
    accions_comu::Twips twips_;
    QGroupBox* caixa_;
    MatriuControls<QCheckBox> jostick_{"jostick"};
    MatriuControls<QPushButton> joy_{"joy"};
};
