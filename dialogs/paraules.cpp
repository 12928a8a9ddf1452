#include "dialogs/paraules.h"

#include "platform/encabir_textos.h"

#include "core/model.h"
#include "core/textos/formulari.h"
#include "core/textos/textos.h"
#include "platform/finestres.h"
#include "platform/mesura_pantalla.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>

std::string text_posicionat(std::string_view posicio, std::string_view text)
{
    return vb::ucase(posicio) + "_" + std::string(text);
}

paraules::paraules(Model& model, QLineEdit* desti, QWidget* propietari)
    : QDialog(propietari), m_(model), desti_(desti), registre_(this)
{
    setObjectName(QStringLiteral("paraules"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Paraules"));
    const double twips_px = twips_per_pixel(*this);
    auto r = [twips_px](int x, int y, int w, int h) {
        auto p = [twips_px](int t) { return static_cast<int>(std::lround(t / twips_px)); };
        return QRect(p(x), p(y), p(w), p(h));
    };
    QFont lletra = font();
    lletra.setBold(true);
    setFont(lletra);
    setFixedSize(r(0, 0, 3885, 1545).size());

    Text1_ = new QPlainTextEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setGeometry(r(120, 120, 3495, 765));
    Text1_->installEventFilter(this);
    Combo1_ = new QComboBox(this);
    Combo1_->setObjectName(QStringLiteral("Combo1"));
    Combo1_->setEditable(true);
    Combo1_->setGeometry(r(1200, 990, 1335, 315));
    static const char* const textos[] = {"Cancel·lar", "Acceptar"};
    for (int i = 0; i < 2; ++i) {
        auto* b = Command1_.afegir(i, new QPushButton(cp1252::a_qstring(cp1252::de_utf8(textos[i])), this));
        b->setGeometry(r(i == 0 ? 120 : 2640, 990, 1000, 375));
        b->setAutoDefault(false);
        registre_.afegir("Command1", i, b);
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }

    traduir_formulari(registre_);
    for (int n = 5; n <= 8; ++n)
        Combo1_->addItem(cp1252::a_qstring(missatge(n)));
    Combo1_->setEditText(cp1252::a_qstring(missatge(5)));
    // Choosing a position marks the exercise changed (typing in Text1 does too, see eventFilter).
    connect(Combo1_, &QComboBox::activated, this, [this] { m_.modificat = -1; });
    // The position box was drawn for the shorter positions: it takes what the longest one needs, so that an
    // edited entry's position shows from its first letter.
    encabir::eixamplar(this);
    RegistreFinestres::actual().registrar(this);
}

paraules::~paraules() { RegistreFinestres::actual().descarregar(this); }

std::string paraules::text() const
{
    QString t = Text1_->toPlainText();
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return cp1252::de_qstring(t);
}

void paraules::posar_text(std::string_view text)
{
    QString t = cp1252::a_qstring(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text1_->setPlainText(t);
}

void paraules::posar_posicio(std::string_view posicio)
{
    // An edited entry writes its position in capitals, wider than the list's words.
    Combo1_->setEditText(cp1252::a_qstring(posicio));
    encabir::eixamplar(this);
    // Wider now: still whole on the screen where it was placed.
    mantenir_a_la_pantalla(*this);
}

void paraules::Command1_Click(int index)
{
    if (index == 1) {
        const std::string t = text();
        if (!t.empty()) {
            if (desti_)
                desti_->setText(cp1252::a_qstring(text_posicionat(cp1252::de_qstring(Combo1_->currentText()), t)));
            done(QDialog::Accepted);
            return;
        }
    }
    if (index == 0 || index == 1)
        done(QDialog::Rejected);
}

bool paraules::eventFilter(QObject* objecte, QEvent* event)
{
    if (objecte == Text1_ && event->type() == QEvent::KeyPress)
        m_.modificat = -1;
    return QDialog::eventFilter(objecte, event);
}

void paraules::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Text1_->setFocus();
}
