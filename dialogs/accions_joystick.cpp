#include "dialogs/accions_joystick.h"

#include "core/model.h"
#include "dialogs/accions_decisions.h"
#include "platform/formularis.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>

using namespace accions_comu;

PaginaJoystick::PaginaJoystick(ItemExercici& item, const accions_comu::OpcionsSerie& opcions_serie,
                               formularis::RegistreFormulari& registre, Twips twips, QGroupBox* caixa)
    : item_(item), opcions_serie_(opcions_serie),  registre_(registre), twips_(twips), caixa_(caixa)
{
}

void PaginaJoystick::construir()
{
    static const char* const captions[8] = {"Amunt", "Avall", "Dreta", "Esquerra", "Botó 1", "Botó 2", "Botó 3", "Botó 4"};
    static const char* const botons[8] = {"↑", "↓", "→", "←", "1", "2", "3", "4"};
    static const int llocs[8][2] = {{1020, 360}, {1020, 1560}, {1620, 960}, {420, 960},
                                    {2700, 360}, {2700, 960}, {2700, 1560}, {2700, 2160}};
    for (int k = 0; k < 8; ++k) {
        auto* caixa = jostick_.afegir(k, new QCheckBox(qu(captions[k]), caixa_));
        caixa->setGeometry(twips_.rect(4200, 300 + k * 315, 2700, 300));
        registre_.afegir("jostick", k, caixa);
        connect(caixa, &QCheckBox::toggled, this,
                [this, k](bool v) { item_.opcions_joystick[static_cast<size_t>(k)] = v ? 1 : 0; });
        auto* boto = joy_.afegir(k, new QPushButton(QString::fromUtf8(botons[k]), caixa_));
        boto->setGeometry(twips_.rect(llocs[k][0], llocs[k][1], 540, 540));
        boto->setAutoDefault(false);
        connect(boto, &QPushButton::clicked, this, [this, k] { joy_Click(k); });
    }
}

void PaginaJoystick::carregar()
{
    const ItemExercici it = item_;
    for (int k = 0; k <= 7; ++k)
        jostick(k)->setChecked(it.opcions_joystick[static_cast<size_t>(k)] == 1);
}

void PaginaJoystick::joy_Click(int index)
{
    if (index < 0 || index > 7)
        return;
    QCheckBox* caixa = jostick(index);
    switch (efecte_opcio(opcions_serie_.serie, opcions_serie_.llista)) {
    case EfecteOpcio::inserir_a_la_serie:
        emit inserir_a_la_serie("{" + paraula("Joystick") + " " + b(caixa->text()) + "}");
        break;
    case EfecteOpcio::commutar: {
        const bool valor = !caixa->isChecked();
        item_.opcions_joystick[static_cast<size_t>(index)] = valor ? 1 : 0;
        const QSignalBlocker bloqueig(caixa);
        caixa->setChecked(valor);
        break;
    }
    case EfecteOpcio::cap: break;
    }
}
