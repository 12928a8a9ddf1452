/*
 * Shows message boxes, file dialogs and modal dialogs through Qt, and starts programs. Callers
 * reach it through ui(), which returns whichever object establir_ui last installed, or a default
 * one. The installed pointer is shared by the whole process and is not owned, so its object must
 * outlive its use. Byte strings are converted by text8 on the way in and out.
 */
#include "engine/engine_ui.h"

#include "engine/text8.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>

namespace sorvin {

void EngineUi::missatge(QWidget* propietari, Icona icona, const std::string& titol, const std::string& text)
{
    const QMessageBox::Icon i = icona == Icona::Exclamacio ? QMessageBox::Warning
                                : icona == Icona::Error    ? QMessageBox::Critical
                                                           : QMessageBox::Information;
    QMessageBox box(i, text8::a_qstring(titol), text8::a_qstring(text), QMessageBox::Ok, propietari);
    box.exec();
}

int EngineUi::modal(QDialog& dialeg) { return dialeg.exec(); }

QString filtre_qt(const std::string& filtre)
{
    const QStringList parts = text8::a_qstring(filtre).split(QLatin1Char('|'));
    QStringList r;
    // Takes the parts in pairs, so a last description without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        // "Sons|*.wav" becomes "Sons (*.wav)", while a description that already shows its pattern
        // is left as it is.
        if (!desc.contains(parts[i + 1]))
            desc += QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
        r << desc;
    }
    return r.join(QStringLiteral(";;"));
}

namespace {
std::optional<std::string> dialeg(bool obrir, QWidget* propietari, const std::string& titol, const std::string& filtre)
{
    QFileDialog d(propietari, text8::a_qstring(titol), QString(), filtre_qt(filtre));
    d.setAcceptMode(obrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    d.setFileMode(obrir ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Our extensions are mixed case (".SonsSvrSR02"): match them as written on a case-sensitive disk.
    d.setOption(QFileDialog::DontUseNativeDialog, false);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    return text8::de_qstring(d.selectedFiles().constFirst());
}
} // namespace

std::optional<std::string> EngineUi::dialeg_obrir(QWidget* p, const std::string& t, const std::string& f)
{
    return dialeg(true, p, t, f);
}

std::optional<std::string> EngineUi::dialeg_guardar(QWidget* p, const std::string& t, const std::string& f)
{
    return dialeg(false, p, t, f);
}

bool EngineUi::iniciar_programa(const QString& programa, const QStringList& arguments)
{
    // The program runs on independently; the result tells only whether it started, not how it
    // ended.
    return QProcess::startDetached(programa, arguments);
}

namespace {
// Returns a reference to the pointer itself, so that establir_ui can assign through it. The local
// statics are set up on first use.
EngineUi*& actual()
{
    static EngineUi real;
    static EngineUi* u = &real;
    return u;
}
} // namespace

EngineUi& ui() { return *actual(); }

void establir_ui(EngineUi* u)
{
    static EngineUi real;
    actual() = u ? u : &real;
}

} // namespace sorvin
