#include "editor/navegador_items.h"

#include "core/model.h"
#include "core/serveis.h"
#include "core/textos/avisos.h"
#include "editor/caixes_temps.h"
#include "editor/magatzem_items.h"
#include "editor/regles_planificar.h"
#include "platform/formularis.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

using namespace disseny;

NavegadorItems::NavegadorItems(FinestraItems& finestra, QWidget* pare, Model& m, const Serveis& serveis,
                               MagatzemItems& magatzem, CaixesTemps& temps, const Twips& twips,
                               formularis::RegistreFormulari& registre)
    : finestra_(finestra), m_(m), serveis_(serveis), magatzem_(magatzem), temps_(temps)
{
    Label2_ = new QLabel(QStringLiteral("1"), pare);
    Label2_->setObjectName(QStringLiteral("Label2"));
    Label2_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label2_->setAlignment(Qt::AlignCenter);
    Label2_->setGeometry(twips.rect(5280, 60, 600, 330));
    HScroll1_ = new BarraDesplacament(Qt::Horizontal, pare);
    HScroll1_->setObjectName(QStringLiteral("HScroll1"));
    HScroll1_->setGeometry(twips.rect(5940, 60, 1320, 330));
    HScroll1_->posar_min(1);
    HScroll1_->posar_max(1);
    connect(HScroll1_, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    for (int i : {4, 5}) {
        auto* b = Command1_.afegir(i, new QPushButton(q(i == 4 ? "Afegir" : "Esborrar"), pare));
        b->setGeometry(twips.rect(i == 4 ? 4200 : 5700, 420, 1400, 330));
        b->setAutoDefault(false);
        registre.afegir("Command1", i, b);
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
}

int NavegadorItems::item_mostrat() const { return Label2_->text().toInt(); }

void NavegadorItems::mostrar(int n)
{
    {
        const QSignalBlocker bloqueig(HScroll1_);
        HScroll1_->posar_max(m_.n_items());
        HScroll1_->setValue(n);
    }
    Label2_->setText(QString::number(n));
}

void NavegadorItems::HScroll1_Change()
{
    // One press is one move: the arrow's repeat would move the navigator again under the store's questions.
    HScroll1_->aturar_repeticio();
    if (navegacio_ != 0) {
        // A move is under way: the navigator stays on the item it asked for.
        const QSignalBlocker bloqueig(HScroll1_);
        HScroll1_->setValue(navegacio_);
        return;
    }
    if (HScroll1_->value() == item_mostrat())
        return;
    navegacio_ = HScroll1_->value();
    // The store's questions open once the press that moved the navigator is over, never inside it.
    QMetaObject::invokeMethod(this, &NavegadorItems::navegar, Qt::QueuedConnection);
}

void NavegadorItems::navegar()
{
    const int v = navegacio_;
    const int actual = item_mostrat();
    bool desat = false, cancel_lat = false;
    if (v != actual && v >= 1 && v <= m_.n_items()) {
        temps_.retard_LostFocus(7);
        if (item_te_accions(magatzem_.item()))
            desat = finestra_.item_desar(actual, &cancel_lat);
        else
            serveis_.critic(avis_item_sense_accions()); // the store would refuse it without a word
    }
    navegacio_ = 0;
    const QSignalBlocker bloqueig(HScroll1_);
    if (!desat || cancel_lat) {
        // A refused store or a cancelled question keeps the teacher on the shown item.
        HScroll1_->setValue(actual);
        return;
    }
    HScroll1_->setValue(v);
    finestra_.item_carregar(v);
    Label2_->setText(QString::number(v));
}

void NavegadorItems::Command1_Click(int index)
{
    if (index == 4) {
        if (!item_afegible(magatzem_.item()))
            return;
        temps_.retard_LostFocus(7);
        if (!finestra_.item_desar(item_mostrat()))
            return;
        magatzem_.afegir();
        emit afegit();
        const int n = m_.n_items();
        {
            const QSignalBlocker bloqueig(HScroll1_);
            HScroll1_->posar_max(n);
            HScroll1_->setValue(n);
        }
        finestra_.item_carregar(n);
        Label2_->setText(QString::number(n));
    } else if (index == 5) {
        m_.modificat = -1;
        if (m_.n_items() < 2)
            return;
        const int b = item_mostrat();
        temps_.retard_LostFocus(7);
        // An item without any expected action cannot be stored; it is the one that goes, so it goes unstored.
        if (!item_te_accions(magatzem_.item()))
            magatzem_.desar_desfer();
        else if (!finestra_.item_desar(b))
            return;
        magatzem_.esborrar(b);
        const int c = std::min(b, m_.n_items());
        {
            const QSignalBlocker bloqueig(HScroll1_);
            HScroll1_->setValue(c);
            HScroll1_->posar_max(m_.n_items());
        }
        finestra_.item_carregar(c);
        Label2_->setText(QString::number(c));
        actualitzar_sons_usats(m_, magatzem_.item());
    }
}
