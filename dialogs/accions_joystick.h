#pragma once
// The joystick page of the action dialog: the four directions and four buttons as option boxes, and the pad of
// buttons that put a direction or button into the series (or switch its box).
#include "dialogs/accions_comu.h"
#include "platform/controls.h"

#include <QObject>

struct ItemExercici;
class PaginaSerie;
class PaginaTeclat;
class QCheckBox;
class QGroupBox;
class QPushButton;
namespace formularis {
class RegistreFormulari;
}

class PaginaJoystick : public QObject {
    Q_OBJECT
public:
    PaginaJoystick(ItemExercici& item, PaginaTeclat& teclat, PaginaSerie& serie,
                   formularis::RegistreFormulari& registre, accions_comu::Twips twips, QGroupBox* caixa);

    void construir();
    void carregar();
    void joy_Click(int index);

    QCheckBox* jostick(int i) const { return jostick_(i); }
    QPushButton* joy(int i) const { return joy_(i); }

private:
    ItemExercici& item_;
    PaginaTeclat& teclat_;
    PaginaSerie& serie_;
    formularis::RegistreFormulari& registre_;
    accions_comu::Twips twips_;
    QGroupBox* caixa_;
    MatriuControls<QCheckBox> jostick_{"jostick"};
    MatriuControls<QPushButton> joy_{"joy"};
};
