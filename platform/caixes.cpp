#include "platform/caixes.h"

#include "platform/finestres.h"
#include "text/cp1252.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

namespace {

constexpr int interval_davant_ms = 250;

class CaixesQt : public Caixes {
public:
    Resposta mostrar(const std::string& text, Botons botons, Icona icona, const std::string& titol) override
    {
        QMessageBox caixa(QApplication::activeWindow());
        // Seen on top of everything, a run's full-screen window too, even another copy's, which raises itself and
        // takes the keyboard at each stimulus: the box is raised again while it waits for its answer, and takes the
        // keyboard back when it has lost it.
        caixa.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        QTimer davant;
        QObject::connect(&davant, &QTimer::timeout, &caixa, [&caixa] {
            if (!caixa.isVisible())
                return;
            if (caixa.isActiveWindow())
                caixa.raise();
            else
                activar_ara(&caixa);
        });
        davant.start(interval_davant_ms);
        caixa.setWindowTitle(titol.empty() ? QCoreApplication::applicationName() : cp1252::a_qstring(titol));
        // The system's boxes end lines with CR; Qt needs LF.
        QString t = cp1252::a_qstring(text);
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        caixa.setText(t);
        switch (icona) {
        case Icona::cap: caixa.setIcon(QMessageBox::NoIcon); break;
        case Icona::exclamacio: caixa.setIcon(QMessageBox::Warning); break;
        case Icona::critica: caixa.setIcon(QMessageBox::Critical); break;
        case Icona::informacio: caixa.setIcon(QMessageBox::Information); break;
        }
        caixa.setStandardButtons(botons == Botons::ok ? QMessageBox::Ok : QMessageBox::Ok | QMessageBox::Cancel);
        // Every question of the program asks before losing data: Enter must not be the way to lose it.
        if (botons == Botons::ok_cancel)
            caixa.setDefaultButton(QMessageBox::Cancel);
        return caixa.exec() == QMessageBox::Ok ? Resposta::ok : Resposta::cancel;
    }
};

// For tests that run the program as a process: each box is appended to a file as one line of UTF-8.
class CaixesAFitxer : public Caixes {
public:
    explicit CaixesAFitxer(QString fitxer) : fitxer_(std::move(fitxer)) {}
    Resposta mostrar(const std::string& text, Botons, Icona icona, const std::string&) override
    {
        QFile f(fitxer_);
        if (f.open(QIODevice::Append)) {
            QString linia = cp1252::a_qstring(text);
            linia.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
            f.write(QString::number(static_cast<int>(icona)).toUtf8() + "|" + linia.toUtf8() + "\n");
        }
        return Resposta::ok;
    }

private:
    QString fitxer_;
};

} // namespace

std::unique_ptr<Caixes> caixes_qt() { return std::make_unique<CaixesQt>(); }

std::unique_ptr<Caixes> caixes_programa()
{
    const QString fitxer = qEnvironmentVariable("QUIBOLET_CAIXES");
    if (!fitxer.isEmpty())
        return std::make_unique<CaixesAFitxer>(fitxer);
    return caixes_qt();
}
