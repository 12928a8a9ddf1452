#include "platform/caixes.h"

#include "platform/finestres.h"
#include "text/cp1252.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int interval_davant_ms = 250;

// The widest run of the text without a blank: lines wrap at blanks only, so no line can be narrower.
int paraula_mes_ampla(const QFontMetrics& fm, const QString& text)
{
    int r = 0;
    for (const QString& p : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        r = std::max(r, fm.horizontalAdvance(p));
    return r;
}

// A text too tall for the screen (the log of a long run) would push the box's buttons off it. Such a text is
// shown in a scrolling area that keeps the box within four fifths of the screen's free height; the box's own
// label keeps the text, hidden, so the box still reports it as its text.
void encabir_a_la_pantalla(QMessageBox& caixa, const QString& text)
{
    auto* etiqueta = caixa.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* graella = qobject_cast<QGridLayout*>(caixa.layout());
    const QScreen* pantalla = caixa.screen();
    if (!etiqueta || !graella || !pantalla || graella->indexOf(etiqueta) < 0)
        return;
    const QRect lliure = pantalla->availableGeometry();

    QLabel mostra(text);
    mostra.setFont(etiqueta->font());
    mostra.setTextFormat(etiqueta->textFormat());
    const int limit = std::max(1, std::min(lliure.width() / 2, 500));
    const int amplada = std::min(mostra.sizeHint().width(), limit);
    mostra.setWordWrap(true);
    const int alcada_text = mostra.heightForWidth(amplada);

    int resta = graella->contentsMargins().top() + graella->contentsMargins().bottom() +
                std::max(0, graella->verticalSpacing());
    if (const auto* botons = caixa.findChild<QDialogButtonBox*>())
        resta += botons->sizeHint().height();
    const int alcada_maxima = lliure.height() * 4 / 5 - resta;
    // A log line with no blank (file names and entries joined by separators) wider than the box would be cut at
    // its right edge: the scrolling area wraps what it can and scrolls sideways for the rest.
    const QFontMetrics fm(etiqueta->font());
    // With a blank's room to spare: the label lays its text out in fractions of a pixel.
    const int paraula = paraula_mes_ampla(fm, text) + fm.horizontalAdvance(QLatin1Char(' '));
    if ((alcada_text <= alcada_maxima && paraula <= limit) || alcada_maxima <= 0)
        return;
    const int barra = caixa.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &caixa);

    auto* area = new QScrollArea(&caixa);
    area->setObjectName(QStringLiteral("text_desplacat"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* desplacat = new QLabel(text);
    desplacat->setTextFormat(etiqueta->textFormat());
    desplacat->setTextInteractionFlags(etiqueta->textInteractionFlags());
    desplacat->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    desplacat->setWordWrap(true);
    desplacat->setMinimumWidth(paraula);
    area->setWidget(desplacat);
    const int alcada = paraula > amplada ? mostra.heightForWidth(paraula) + barra : alcada_text;
    area->setMinimumSize(amplada + barra, std::min(alcada_maxima, alcada));
    int fila = 0, columna = 0, files = 1, columnes = 1;
    graella->getItemPosition(graella->indexOf(etiqueta), &fila, &columna, &files, &columnes);
    etiqueta->hide();
    graella->addWidget(area, fila, columna, files, columnes);
}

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
            // Raised and given the keyboard with the request sent at once: a raise alone waits in the connection's
            // buffer until something else flushes it, seconds later.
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
        encabir_a_la_pantalla(caixa, t);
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
