/*
 * Gives a control a balloon that shows while the pointer is on it. CreateTip fills the next slot
 * of punts_ with the control, its balloon and a one-shot hide timer, and installs the object as
 * the control's event filter. From then on eventFilter drives the balloon: Enter goes to mostrar,
 * which places it and starts the shared vigia_ timer, while Leave or Hide puts it away. That timer
 * runs vigilar, which catches the exits those events miss. IniMaxTip has to come before the first
 * CreateTip, since the initial limit of 0 refuses tips.
 */
#include "rfid/tooltip.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QWidget* fer_globus(QWidget* control, const QString& text, const QString& titol)
{
    // Owned by its control (a window of its own all the same): a control that goes takes its balloon along.
    // Transparent for input: a click on the balloon is meant for the control it covers.
    auto* g = new QWidget(control, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                       Qt::WindowTransparentForInput);
    g->setObjectName(QStringLiteral("globus"));
    // Showing the balloon must not take the focus from the window the user is working in.
    g->setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette pal = g->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 255));
    pal.setColor(QPalette::WindowText, QColor(0, 0, 150));
    g->setPalette(pal);
    g->setAutoFillBackground(true);
    auto* capsa = new QVBoxLayout(g);
    capsa->setContentsMargins(6, 4, 6, 4);
    capsa->setSpacing(2);
    if (!titol.isEmpty()) {
        auto* fila = new QHBoxLayout;
        auto* icona = new QLabel(g);
        icona->setObjectName(QStringLiteral("icona"));
        icona->setPixmap(g->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
        auto* t = new QLabel(titol, g);
        t->setObjectName(QStringLiteral("titol"));
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        fila->addWidget(icona);
        fila->addWidget(t);
        fila->addStretch();
        capsa->addLayout(fila);
    }
    auto* cos = new QLabel(text, g);
    cos->setObjectName(QStringLiteral("text"));
    cos->setWordWrap(true);
    cos->setMaximumWidth(Tooltip::amplada_maxima_px);
    capsa->addWidget(cos);
    g->adjustSize();
    return g;
}

} // namespace

Tooltip::Tooltip() : vigia_(new QTimer(this))
{
    vigia_->setInterval(vigia_ms);
    connect(vigia_, &QTimer::timeout, this, [this] { vigilar(); });
}

Tooltip::~Tooltip()
{
    for (Punta& p : punts_)
        destruir(p);
}

void Tooltip::IniMaxTip(int16_t iMaxCtrlTip)
{
    // The old table's balloons are not ours to keep track of any more, but they must not outlive us either.
    for (Punta& p : punts_)
        destruir(p);
    // A negative maximum counts as 0, and CreateTip then refuses every tip. The table gets one
    // slot more than the maximum: 3 gives slots 0 to 3, of which CreateTip fills 0 to 2.
    iMaxCtrlTip_ = iMaxCtrlTip < 0 ? 0 : iMaxCtrlTip;
    punts_.assign(static_cast<std::size_t>(iMaxCtrlTip_) + 1, Punta{});
}

void Tooltip::IniTip()
{
    for (Punta& p : punts_)
        destruir(p);
    compte_ = 0;
}

bool Tooltip::CreateTip(QWidget* control, const QString& sText, const QString& sTitle)
{
    if (compte_ >= iMaxCtrlTip_ || !control)
        return false;
    Punta& p = punts_[static_cast<std::size_t>(compte_)];
    destruir(p);
    p.control = control;
    p.globus = fer_globus(control, sText, sTitle);
    // The timer is a child of the balloon, so deleting the balloon in destruir ends it too.
    auto* t = new QTimer(p.globus);
    t->setSingleShot(true);
    t->setInterval(ocultar_ms);
    QPointer<QWidget> g = p.globus;
    connect(t, &QTimer::timeout, this, [g] {
        if (g)
            g->hide();
    });
    p.temps = t;
    control->installEventFilter(this);
    ++compte_;
    return true;
}

QWidget* Tooltip::globus(int i) const
{
    if (i < 0 || i >= static_cast<int>(punts_.size()))
        return nullptr;
    return punts_[static_cast<std::size_t>(i)].globus.data();
}

void Tooltip::destruir(Punta& p)
{
    QWidget* control = p.control;
    delete p.globus.data();
    // The slot is emptied before the search below, or it would find itself and the filter would
    // stay on. Qt keeps a filter object once per control however often it is installed, so one
    // removal is enough after the last tip.
    p = Punta{};
    if (!control)
        return;
    for (const Punta& altra : punts_)
        if (altra.control == control)
            return; // another tip of the same control still listens
    control->removeEventFilter(this);
}

void Tooltip::mostrar(Punta& p)
{
    if (!p.globus || !p.control)
        return;
    // The balloon's top left corner goes to the middle of the control's lower edge: a control of
    // 100 by 20 at screen point (300, 200) gets it at (350, 220).
    p.globus->move(p.control->mapToGlobal(QPoint(p.control->width() / 2, p.control->height())));
    p.globus->show();
    p.globus->raise();
    if (p.temps)
        p.temps->start();
    if (!vigia_->isActive())
        vigia_->start();
}

void Tooltip::vigilar()
{
    // The control's Leave does not always come: a pointer that leaves while a popup of the control holds it (a
    // combo box's list) leaves unseen.
    const QPoint punter = QCursor::pos();
    bool algun = false;
    for (Punta& p : punts_) {
        if (!p.globus || !p.globus->isVisible())
            continue;
        if (p.control && p.control->isVisible() &&
            QRect(p.control->mapToGlobal(QPoint(0, 0)), p.control->size()).contains(punter))
            algun = true;
        else
            p.globus->hide();
    }
    // A balloon hidden by its own 30 s timer ends the watch this way too, and the next mostrar
    // starts it again.
    if (!algun)
        vigia_->stop();
}

bool Tooltip::eventFilter(QObject* objecte, QEvent* event)
{
    const QEvent::Type tipus = event->type();
    if (tipus == QEvent::Enter || tipus == QEvent::Leave || tipus == QEvent::Hide) {
        for (Punta& p : punts_) {
            if (p.control != objecte || !p.globus)
                continue;
            if (tipus == QEvent::Enter)
                mostrar(p);
            else
                p.globus->hide();
        }
    }
    // The base class returns false, so the control still receives the event.
    return QObject::eventFilter(objecte, event);
}
