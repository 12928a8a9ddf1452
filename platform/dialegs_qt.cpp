#include "platform/dialegs_qt.h"

#include "text/cp1252.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

using cp1252::a_qstring;
using cp1252::de_qstring;

namespace dialegs {

QColor a_qcolor(uint32_t colorref)
{
    return QColor(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                  static_cast<int>((colorref >> 16) & 0xFF));
}

uint32_t de_qcolor(const QColor& c)
{
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16);
}

} // namespace dialegs

namespace {

QString titol_programa() { return QCoreApplication::applicationName(); }

void mostrar_color(QPushButton* boto, const QColor& c)
{
    QPixmap mostra(24, 14);
    mostra.fill(c);
    boto->setIcon(QIcon(mostra));
}

// The font dialog with the text colour beside it, as the classic font dialog's "effects" part offers it.
class DialegLletra : public QDialog {
public:
    DialegLletra(QWidget* propietari, const LletraDialeg& l) : QDialog(propietari), color_(dialegs::a_qcolor(l.color))
    {
        setObjectName(QString::fromLatin1(dialegs::nom_dialeg_lletra));
        setWindowTitle(titol_programa());
        triador_ = new QFontDialog(this);
        triador_->setObjectName(QString::fromLatin1(dialegs::nom_triador_lletra));
        triador_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        triador_->setWindowFlags(Qt::Widget);
        QFont f(a_qstring(l.nom));
        f.setPointSize(std::clamp(l.punts, dialegs::punts_minims, dialegs::punts_maxims));
        f.setBold(l.negreta);
        f.setItalic(l.cursiva);
        // The dialog lists real families only: a substituted name ("Arial" on a desktop that has a
        // metric-compatible font instead) starts on the family that stands in for it.
        familia_resolta_ = QFontInfo(f).family();
        f.setFamily(familia_resolta_);
        triador_->setCurrentFont(f);

        boto_color_ = new QPushButton(tr("Color"), this);
        boto_color_->setObjectName(QString::fromLatin1(dialegs::nom_boto_color));
        mostrar_color(boto_color_, color_);
        connect(boto_color_, &QPushButton::clicked, this, [this] {
            QColorDialog d(color_, this);
            d.setOption(QColorDialog::DontUseNativeDialog);
            if (d.exec() == QDialog::Accepted)
                posar_color(d.currentColor());
        });

        auto* botons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(botons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(botons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* peu = new QHBoxLayout;
        peu->addWidget(boto_color_);
        peu->addStretch();
        peu->addWidget(botons);
        auto* disposicio = new QVBoxLayout(this);
        disposicio->addWidget(triador_);
        disposicio->addLayout(peu);
    }

    void posar_color(const QColor& c)
    {
        color_ = c;
        mostrar_color(boto_color_, c);
    }
    QColor color() const { return color_; }
    QFont lletra() const { return triador_->currentFont(); }
    const QString& familia_resolta() const { return familia_resolta_; }

private:
    QString familia_resolta_;
    QFontDialog* triador_;
    QPushButton* boto_color_;
    QColor color_;
};

// The file dialog, which takes its completion list down before it goes: the list holds the keyboard (grabbed)
// while it shows, also while the dialog is closing after a name typed and Enter, and a key pressed meanwhile
// (a switch's right after the dialog) goes to the dialog that is gone.
class DialegFitxer : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void done(int resultat) override
    {
        for (QCompleter* c : findChildren<QCompleter*>())
            if (c->popup() && c->popup()->isVisible())
                c->popup()->hide();
        QFileDialog::done(resultat);
    }
};

QFileDialog* preparar_dialeg_fitxer(QWidget* propietari, const std::string& titol, const std::string& carpeta,
                                    const std::string& filtre)
{
    auto* d = new DialegFitxer(propietari, a_qstring(titol));
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!carpeta.empty())
        d->setDirectory(a_qstring(carpeta));
    if (!filtre.empty())
        d->setNameFilter(dialegs::filtre_qt(filtre));
    // The detail columns as wide as what they show: long names and dates are not cut.
    if (auto* vista = d->findChild<QTreeView*>(QStringLiteral("treeView")))
        vista->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return d;
}

} // namespace

std::optional<uint32_t> DialegsQt::color(QWidget* propietari, std::optional<uint32_t> inicial)
{
    // Custom colours start black at every call: the program never keeps the ones chosen before.
    for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i)
        QColorDialog::setCustomColor(i, Qt::black);
    QColorDialog d(propietari);
    d.setOption(QColorDialog::DontUseNativeDialog);
    d.setWindowTitle(titol_programa());
    if (inicial)
        d.setCurrentColor(dialegs::a_qcolor(*inicial));
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialegs::de_qcolor(d.currentColor());
}

bool DialegsQt::lletra(QWidget* propietari, LletraDialeg& l)
{
    DialegLletra d(propietari, l);
    if (d.exec() != QDialog::Accepted)
        return false;
    const QFont f = d.lletra();
    // Keeping the stand-in family keeps the exercise's own name, so files stay as Windows expects them.
    if (f.family() != d.familia_resolta())
        l.nom = de_qstring(f.family());
    int punts = f.pointSize();
    if (punts <= 0)
        punts = static_cast<int>(f.pointSizeF() + 0.5);
    l.punts = std::clamp(punts, dialegs::punts_minims, dialegs::punts_maxims);
    l.negreta = f.weight() > QFont::Normal;
    l.cursiva = f.italic();
    l.color = dialegs::de_qcolor(d.color());
    return true;
}

QString DialegsQt::obrir(QWidget* propietari, const std::string& titol, const std::string& carpeta,
                         const std::string& filtre, bool ha_d_existir)
{
    std::unique_ptr<QFileDialog> d(preparar_dialeg_fitxer(propietari, titol, carpeta, filtre));
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(ha_d_existir ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty())
        return {};
    return QDir::cleanPath(d->selectedFiles().constFirst());
}

QString DialegsQt::desar(QWidget* propietari, const std::string& titol, const std::string& carpeta,
                         const std::string& filtre, const std::string& nom)
{
    std::unique_ptr<QFileDialog> d(preparar_dialeg_fitxer(propietari, titol, carpeta, filtre));
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    // The program's own save never asked before overwriting; its callers save in place on purpose.
    d->setOption(QFileDialog::DontConfirmOverwrite);
    if (!nom.empty())
        d->selectFile(a_qstring(nom));
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty())
        return {};
    return QDir::cleanPath(d->selectedFiles().constFirst());
}
