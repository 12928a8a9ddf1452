#include "platform/obridors.h"

#include "platform/finestres.h"

#include <QLabel>
#include <QVBoxLayout>

void ObridorsFinestres::registrar(const std::string& nom, Obridor obridor) { obridors_[nom] = std::move(obridor); }

void ObridorsFinestres::obrir(const std::string& nom, QWidget* propietari, bool modal)
{
    if (const auto it = obridors_.find(nom); it != obridors_.end() && it->second) {
        it->second(propietari, modal);
        return;
    }
    QPointer<QDialog>& d = substituts_[nom];
    if (!d) {
        d = new QDialog(propietari);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->setObjectName(QString::fromStdString(nom));
        d->setWindowTitle(QString::fromStdString(nom));
        auto* capsa = new QVBoxLayout(d);
        capsa->addWidget(new QLabel(QString::fromStdString(nom), d));
        d->resize(240, 80);
        RegistreFinestres::actual().registrar(d);
    }
    if (modal) {
        d->exec();
    } else {
        d->show();
        d->raise();
    }
}

QWidget* ObridorsFinestres::substitut(const std::string& nom) const
{
    const auto it = substituts_.find(nom);
    return it == substituts_.end() ? nullptr : it->second.data();
}
