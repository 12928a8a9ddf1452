/*
 * Builds a window's menu bar once and ties its entries to the handlers of the FinestraMenus it is
 * given. Two local helpers in the constructor make the plain entries and the submenus, and both
 * file the QAction in accions_ under a key that accio forms again to find it. The window's other
 * controls have to exist before the constructor runs, since its last step moves them down to make
 * room for the bar.
 */
#include "editor/menus_planificar.h"

#include "editor/disseny_planificar.h"
#include "platform/formularis.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <functional>

using disseny::q;

MenusPlanificar::MenusPlanificar(QWidget& w, FinestraMenus& f, formularis::RegistreFormulari& registre)
{
    barra_ = new QMenuBar(&w);
    barra_->setObjectName(QStringLiteral("barra_menus"));
    barra_->setNativeMenuBar(false);
    // The key is the bare name for index -1 and name_index otherwise, so "mn_acc" with 2 is filed
    // as "mn_acc_2". With no menu given, the action goes straight onto the bar, as General does.
    auto nova = [this, &w, &registre](QMenu* menu, const char* nom, int index, const char* text, std::function<void()> accio) {
        auto* a = new QAction(q(text), &w);
        const QString clau = index < 0 ? QString::fromLatin1(nom) : QStringLiteral("%1_%2").arg(QLatin1String(nom)).arg(index);
        a->setObjectName(clau);
        accions_[clau] = a;
        if (index < 0)
            registre.afegir(nom, a);
        else
            registre.afegir(nom, index, a);
        if (menu)
            menu->addAction(a);
        else
            barra_->addAction(a);
        if (accio)
            QObject::connect(a, &QAction::triggered, &w, std::move(accio));
        return a;
    };
    auto submenu = [this, &w, &registre](const char* nom, int index, const char* text) {
        auto* m = new QMenu(q(text), &w);
        const QString clau = index < 0 ? QString::fromLatin1(nom) : QStringLiteral("%1_%2").arg(QLatin1String(nom)).arg(index);
        m->setObjectName(clau);
        accions_[clau] = m->menuAction();
        if (index < 0)
            registre.afegir(nom, m);
        else
            registre.afegir(nom, index, m);
        barra_->addMenu(m);
        return m;
    };
    nova(nullptr, "menu1", 0, "General", [&f] { f.menu1_Click(0); });
    QMenu* items = submenu("menu1", 1, "Items");
    // Opening the list emits aboutToShow, while triggering the title's own action from code emits
    // triggered; both lead to menu1_Click(1).
    QObject::connect(items->menuAction(), &QAction::triggered, &w, [&f] { f.menu1_Click(1); });
    QObject::connect(items, &QMenu::aboutToShow, &w, [&f] { f.menu1_Click(1); });
    static const char* const accions_items[] = {"Afegir", "Esborrar", "Copiar", "Enganxar"};
    for (int i = 0; i < 4; ++i)
        nova(items, "mn_acc", i, accions_items[i], [&f, i] { f.mn_acc_Click(i); });
    // Copiar and Enganxar start disabled. The loop above must have filed them already, because
    // accio gives nullptr for an unknown key and the result is used unchecked.
    accio(QStringLiteral("mn_acc"), 2)->setEnabled(false);
    accio(QStringLiteral("mn_acc"), 3)->setEnabled(false);
    nova(nullptr, "menu1", 2, "Estímuls", [&f] { f.menu1_Click(2); });
    nova(nullptr, "menu1", 3, "Accions", [&f] { f.menu1_Click(3); });
    QMenu* reaccions = submenu("menu1", 4, "Reaccions");
    nova(reaccions, "reaccions", 3, "Si be", [&f] { f.reaccions_Click(3); });
    nova(reaccions, "reaccions", 4, "Si malament", [&f] { f.reaccions_Click(4); });
    QMenu* opcions = submenu("menu1", 6, "Opcions");
    nova(opcions, "desfer", -1, "Desfer", [&f] { f.desfer_Click(); });
    nova(opcions, "mn_czones", -1, "Crear Zones ", [&f] { f.mn_czones_Click(); });
    nova(opcions, "mn_c_rfid", -1, "Crear Biblioteca RFID", [&f] { f.mn_c_rfid_Click(); });
    nova(opcions, "mn_sortir", -1, "Sortir", [&f] { f.mn_sortir_Click(); });
    QMenu* ajuda = submenu("mn_ajuda", -1, "Ajuda");
    nova(ajuda, "ajuda", -1, "Índex", [&f] { f.ajuda_Click(); });
    nova(ajuda, "quant_a", -1, "Quant a..", [&f] { f.quant_a_Click(); });

    // The menu bar above the client area: everything else moves down by its height.
    const int alt = barra_->sizeHint().height();
    // Only direct children are moved, as deeper controls travel with their parent. The submenus
    // are also children of the window, but they are popup windows, so isWindow keeps them out.
    for (QObject* o : w.children())
        if (auto* c = qobject_cast<QWidget*>(o); c && c != barra_ && !c->isWindow())
            c->move(c->x(), c->y() + alt);
    barra_->setGeometry(0, 0, w.width(), alt);
    // The window grows by the same height, so the moved controls keep their full area below the
    // bar.
    w.setFixedSize(w.width(), w.height() + alt);
}

QAction* MenusPlanificar::accio(const QString& nom, int index) const
{
    // This key has to be built exactly as the constructor's helpers build theirs, or the entry is
    // not found.
    const QString clau = index < 0 ? nom : QStringLiteral("%1_%2").arg(nom).arg(index);
    const auto it = accions_.find(clau);
    return it == accions_.end() ? nullptr : it->second;
}
