/*
 * Blocks in each method until the user answers and hands the answer back as a plain value, so
 * callers connect no signals; reals() makes its one instance on first use.
 */
#include "editor/emergents.h"

#include "dialogs/triar_fitxer.h"

#include <QInputDialog>
#include <QMenu>
#include <QPointer>

QAction* EmergentsEditor::menu(QMenu& menu, QPoint global) { return menu.exec(global); }

std::optional<QString> EmergentsEditor::entrada(QWidget* propietari, const QString& text, const QString& titol,
                                                const QString& defecte, QPoint global)
{
    // exec runs a nested event loop, in which the owner may be destroyed and take this child with
    // it. The QPointer then turns null, so the text is not read and the box is not deleted twice.
    QPointer<QInputDialog> d = new QInputDialog(propietari);
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->setWindowTitle(titol);
    d->setLabelText(text);
    d->setTextValue(defecte);
    d->adjustSize();
    d->move(global);
    const bool acceptat = d->exec() == QDialog::Accepted;
    std::optional<QString> r;
    if (d) {
        if (acceptat)
            r = d->textValue();
        d->deleteLater();
    }
    return r;
}

std::string EmergentsEditor::triar_fitxer(Model& m, const Serveis& serveis, mci::Mci& mci, std::string_view entrada,
                                          QWidget* propietari, std::string_view caption)
{
    return ::triar_fitxer(m, serveis, mci, entrada, propietari, caption);
}

EmergentsEditor& EmergentsEditor::reals()
{
    static EmergentsEditor e;
    return e;
}
