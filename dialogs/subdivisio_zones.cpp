/*
 * Fills a group box with controls for choosing a number of columns and files, each as a text box
 * beside a vertical scroll bar, plus two buttons. The two counts are the state that matters: a bar
 * move or typed text updates a count, and a refresh then writes that count back to both its
 * controls with their signals blocked. The buttons only emit their index, so acting on the choice
 * is left to whoever listens.
 */
#include "dialogs/subdivisio_zones.h"

#include "dialogs/taula_zones.h"
#include "platform/formularis.h"
#include "text/cp1252.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <cmath>

namespace {

QString qu(std::string_view utf8) { return cp1252::a_qstring(cp1252::de_utf8(utf8)); }

// A bar's count: its upper arrow (the lower value) raises it.
int recompte_barra(const QScrollBar* s) { return s->maximum() - s->value() + 1; }
// The inverse of recompte_barra: with a maximum of 20, a count of 3 gives value 18, and 20 - 18 +
// 1 is 3 again.
int valor_barra(const QScrollBar* s, int recompte) { return s->maximum() - recompte + 1; }

} // namespace

// The controls and this object are all children of the group box, so Qt deletes them with it.
SubdivisioZones::SubdivisioZones(QGroupBox& caixa, double twips_px, formularis::RegistreFormulari& registre)
    : QObject(&caixa)
{
    // Positions are in twips and each number is rounded by itself: at 15 twips per pixel, 120
    // becomes 8 and 1050 becomes 70.
    auto r = [twips_px](int x, int y, int w, int h) {
        auto p = [twips_px](int t) { return static_cast<int>(std::lround(t / twips_px)); };
        return QRect(p(x), p(y), p(w), p(h));
    };
    auto etiqueta = [&](const char* nom, const char* text, int dalt) {
        auto* l = new QLabel(qu(text), &caixa);
        l->setObjectName(QString::fromLatin1(nom));
        l->setGeometry(r(120, dalt, 1050, 315));
        registre.afegir(nom, l);
    };
    etiqueta("Label_TxH", "Columnes:", 420);
    etiqueta("Label_TxV", "Files:", 1140);
    TxH_ = new QLineEdit(QStringLiteral("1"), &caixa);
    TxH_->setObjectName(QStringLiteral("TxH"));
    TxH_->setGeometry(r(1200, 360, 615, 375));
    // The columns text is read only when its box loses focus, unlike the files text, which is
    // handled on every change.
    TxH_->installEventFilter(this);
    TxV_ = new QLineEdit(QStringLiteral("1"), &caixa);
    TxV_->setObjectName(QStringLiteral("TxV"));
    TxV_->setGeometry(r(1200, 1080, 615, 375));
    for (QScrollBar** s : {&ScrollH_, &ScrollV_}) {
        *s = new QScrollBar(Qt::Vertical, &caixa);
        (*s)->setRange(1, maxim);
        (*s)->setValue(10);
    }
    ScrollH_->setObjectName(QStringLiteral("ScrollH"));
    ScrollH_->setGeometry(r(1860, 300, 255, 495));
    ScrollV_->setObjectName(QStringLiteral("ScrollV"));
    ScrollV_->setGeometry(r(1860, 1020, 255, 495));
    connect(ScrollH_, &QScrollBar::valueChanged, this, [this] { ScrollH_Change(); });
    connect(ScrollV_, &QScrollBar::valueChanged, this, [this] { ScrollV_Change(); });
    connect(TxV_, &QLineEdit::textChanged, this, [this] { TxV_Change(); });
    static const char* const botons[2] = {"Cancel·lar", "Acceptar"};
    for (int i = 0; i < 2; ++i) {
        auto* b = quadric_.afegir(i, new QPushButton(qu(botons[i]), &caixa));
        b->setGeometry(r(i == 0 ? 120 : 1800, 1920, 1500, 420));
        b->setAutoDefault(i == 1);
        b->setDefault(i == 1);
        registre.afegir("quadric", i, b);
        connect(b, &QPushButton::clicked, this, [this, i] { emit quadric_Click(i); });
    }
    // Until the box first opens, the counts are the bars' (the boxes show 1).
    columnes_ = recompte_barra(ScrollH_);
    files_ = recompte_barra(ScrollV_);
}

void SubdivisioZones::refrescar_columnes()
{
    // Without the blockers, setValue would re-enter ScrollH_Change in the middle of the refresh.
    const QSignalBlocker barra(ScrollH_), caixa(TxH_);
    ScrollH_->setValue(valor_barra(ScrollH_, columnes_));
    TxH_->setText(QString::number(columnes_));
}

void SubdivisioZones::refrescar_files()
{
    // Here both signals matter, since setText would also re-enter TxV_Change.
    const QSignalBlocker barra(ScrollV_), caixa(TxV_);
    ScrollV_->setValue(valor_barra(ScrollV_, files_));
    TxV_->setText(QString::number(files_));
}

void SubdivisioZones::reiniciar()
{
    // The counts must be set first, because the refreshes read them.
    columnes_ = files_ = 1;
    refrescar_columnes();
    refrescar_files();
}

void SubdivisioZones::ScrollH_Change()
{
    columnes_ = recompte_barra(ScrollH_);
    refrescar_columnes();
}

void SubdivisioZones::ScrollV_Change()
{
    files_ = recompte_barra(ScrollV_);
    refrescar_files();
}

void SubdivisioZones::TxH_LostFocus()
{
    // Text that yields no count leaves the old one, and the refresh puts it back in the box.
    columnes_ = recompte_de_text(cp1252::de_qstring(TxH_->text()), ScrollH_->maximum()).value_or(columnes_);
    refrescar_columnes();
}

void SubdivisioZones::TxV_Change()
{
    // A count typed in stays as typed until it changes the count; anything else shows the count again.
    const auto n = recompte_de_text(cp1252::de_qstring(TxV_->text()), ScrollV_->maximum());
    if (n && *n == files_)
        return;
    files_ = n.value_or(files_);
    refrescar_files();
}

bool SubdivisioZones::eventFilter(QObject* objecte, QEvent* event)
{
    if (objecte == TxH_ && event->type() == QEvent::FocusOut)
        TxH_LostFocus();
    // The event is passed on, so the text box still does its own focus handling.
    return QObject::eventFilter(objecte, event);
}
