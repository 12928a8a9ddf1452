#include "platform/encabir_textos.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QToolButton>

#include <algorithm>

namespace encabir {

namespace {

// The text a button shows: "&&" is an ampersand, a single "&" marks the mnemonic and takes no room.
QString text_mostrat(const QString& text)
{
    QString r;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        r += text[i];
    }
    return r;
}

int amplada_linies(const QFontMetrics& fm, const QString& text)
{
    int w = 0;
    for (const QString& l : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(l));
    return w;
}

bool es_de_fila(const QRect& a, const QRect& b)
{
    const int comu = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return comu > std::min(a.height(), b.height()) / 2;
}

// A window, or the surface a scroll area shows, grows to hold what it holds; any other parent keeps its size.
bool creix(const QWidget* w)
{
    if (w->isWindow())
        return true;
    const QWidget* vista = w->parentWidget();
    const auto* area = vista ? qobject_cast<const QScrollArea*>(vista->parentWidget()) : nullptr;
    return area && area->widget() == w;
}

// Moves the controls of `w`'s row that stand beyond its old edge along with its growth, then pulls the row back
// inside the parent, taking the room from text boxes on the row when there is no other.
void obrir_lloc(QWidget* w, const QRect& abans, const QRect& despres)
{
    QWidget* pare = w->parentWidget();
    if (!pare)
        return;
    std::vector<QWidget*> fila;
    for (QObject* o : pare->children()) {
        auto* s = qobject_cast<QWidget*>(o);
        if (!s || s == w || s->isWindow() || !es_de_fila(s->geometry(), abans))
            continue;
        fila.push_back(s);
    }
    const int a_la_dreta = despres.right() - abans.right();
    const int a_l_esquerra = abans.left() - despres.left();
    for (QWidget* s : fila) {
        if (a_la_dreta > 0 && s->x() > abans.right())
            s->move(s->x() + a_la_dreta, s->y());
        else if (a_l_esquerra > 0 && s->geometry().right() < abans.left())
            s->move(s->x() - a_l_esquerra, s->y());
    }
    w->setGeometry(despres);
    fila.push_back(w);
    // Back inside the parent: the whole row moves, then text boxes give up room.
    auto extrems = [&] {
        int esquerra = pare->width(), dreta = 0;
        for (QWidget* s : fila) {
            esquerra = std::min(esquerra, s->x());
            dreta = std::max(dreta, s->geometry().right() + 1);
        }
        return std::pair{esquerra, dreta};
    };
    auto [esquerra, dreta] = extrems();
    if (creix(pare)) {
        // A window laid out by hand grows to hold its row, with the row's own margin on the right.
        if (dreta <= pare->width())
            return;
        const QSize mida(dreta + std::clamp(esquerra, 0, 8), pare->height());
        if (pare->minimumSize() == pare->maximumSize())
            pare->setFixedSize(mida);
        else
            pare->resize(mida);
        return;
    }
    // Nothing comes nearer the parent's left edge than its frame and a small margin (or than it already was).
    const int vora = std::min(std::max(0, abans.left()), pare->contentsRect().left() + 4);
    const int dins = pare->contentsRect().right() + 1; // where its frame begins on the right
    // First into the free room on its left, the controls beyond it with it.
    if (dreta > dins) {
        int limit = vora;
        for (QWidget* s : fila)
            if (s != w && s->geometry().right() < abans.left())
                limit = std::max(limit, s->geometry().right() + 3);
        const int d = std::min(dreta - dins, w->x() - limit);
        if (d > 0)
            for (QWidget* s : fila)
                if (s == w || s->x() > abans.right())
                    s->move(s->x() - d, s->y());
        std::tie(esquerra, dreta) = extrems();
    }
    const int marge = std::max(0, std::min(esquerra, vora));
    if (dreta > dins) {
        const int d = std::min(dreta - dins, esquerra - marge);
        if (d > 0)
            for (QWidget* s : fila)
                s->move(s->x() - d, s->y());
    } else if (esquerra < 0) {
        const int d = std::min(-esquerra, dins - dreta);
        if (d > 0)
            for (QWidget* s : fila)
                s->move(s->x() + d, s->y());
    }
    std::tie(esquerra, dreta) = extrems();
    int sobra = dreta - dins;
    if (sobra <= 0)
        return;
    std::sort(fila.begin(), fila.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (QWidget* caixa : fila) {
        if (sobra <= 0 || !qobject_cast<QLineEdit*>(caixa))
            continue;
        const int cedit = std::min(sobra, caixa->width() / 2);
        caixa->resize(caixa->width() - cedit, caixa->height());
        for (QWidget* s : fila)
            if (s->x() > caixa->x())
                s->move(s->x() - cedit, s->y());
        sobra -= cedit;
    }
}

// A label that breaks its lines and has not the height they take.
bool talla_linies(const QWidget* w)
{
    const auto* l = qobject_cast<const QLabel*>(w);
    return l && l->wordWrap() && !l->text().isEmpty() && l->heightForWidth(l->width()) > l->height();
}

} // namespace

int amplada_necessaria(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || l->hasScaledContents() || !l->pixmap().isNull())
            return 0;
        const QMargins m = l->contentsMargins();
        const int marges = m.left() + m.right() + 2 * l->margin() + std::max(0, l->indent());
        if (l->wordWrap()) {
            // A label that breaks its lines needs room for its longest word.
            int paraula = 0;
            for (const QString& p : l->text().split(QRegularExpression(QStringLiteral("\\s+"))))
                paraula = std::max(paraula, l->fontMetrics().horizontalAdvance(p));
            return paraula + marges;
        }
        return amplada_linies(l->fontMetrics(), l->text()) + marges;
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const auto* b = static_cast<const QAbstractButton*>(w);
        if (w->property(nomes_caixa).toBool())
            return w->style()->pixelMetric(qobject_cast<const QCheckBox*>(w) ? QStyle::PM_IndicatorWidth
                                                                             : QStyle::PM_ExclusiveIndicatorWidth,
                                           nullptr, w);
        return b->text().isEmpty() ? 0 : b->sizeHint().width();
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (b->text().isEmpty())
            return 0;
        // As the style sizes a push button from its contents, without the minimum width it adds.
        const QStyle* s = b->style();
        int amplada = amplada_linies(b->fontMetrics(), text_mostrat(b->text()));
        if (!b->icon().isNull())
            amplada += b->iconSize().width() + 4;
        amplada += s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                   2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        if (const auto* p = qobject_cast<const QPushButton*>(b); p && (p->autoDefault() || p->isDefault()))
            amplada += 2 * s->pixelMetric(QStyle::PM_ButtonDefaultIndicator, nullptr, b);
        return amplada;
    }
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        // A box one types in scrolls a text longer than its field to the end, so that the text's start is cut
        // off: it needs room for its text and for each of its entries.
        if (!c->isEditable())
            return 0;
        const QFontMetrics fm = c->fontMetrics();
        int text = fm.horizontalAdvance(c->currentText());
        for (int i = 0; i < c->count(); ++i)
            text = std::max(text, fm.horizontalAdvance(c->itemText(i)));
        if (text == 0)
            return 0;
        QStyleOptionComboBox opcio;
        opcio.initFrom(c);
        opcio.editable = true;
        opcio.frame = c->hasFrame();
        // The line edit's own margins and its cursor's room.
        const QMargins m = c->lineEdit() ? c->lineEdit()->textMargins() : QMargins();
        const QSize contingut(text + 2 * 2 + 1 + m.left() + m.right(), fm.height());
        return c->style()->sizeFromContents(QStyle::CT_ComboBox, &opcio, contingut, c).width();
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().isEmpty())
            return 0;
        QStyleOptionGroupBox opcio;
        opcio.initFrom(g);
        opcio.text = g->title();
        opcio.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QFontMetrics fm = g->fontMetrics();
        const QSize contingut(amplada_linies(fm, text_mostrat(g->title()) + QLatin1Char(' ')), fm.height());
        return g->style()->sizeFromContents(QStyle::CT_GroupBox, &opcio, contingut, g).width();
    }
    return 0;
}

std::vector<const QWidget*> retallats(const QWidget* arrel)
{
    std::vector<const QWidget*> r;
    for (const QWidget* w : arrel->findChildren<QWidget*>())
        if (w->window() == arrel->window() && !w->isHidden() &&
            (w->width() < amplada_necessaria(w) || talla_linies(w)))
            r.push_back(w);
    return r;
}

void eixamplar(QWidget* arrel)
{
    // Row by row from the top left, so that a control moved along is measured where it ends up.
    QList<QWidget*> tots = arrel->findChildren<QWidget*>();
    std::stable_sort(tots.begin(), tots.end(), [](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapTo(a->window(), QPoint(0, 0)), pb = b->mapTo(b->window(), QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    for (QWidget* w : tots) {
        if (w->isWindow() || w->window() != arrel->window() || !w->parentWidget() || w->parentWidget()->layout() ||
            w->property(propi).toBool())
            continue;
        // A frame placed by hand that lays out its own controls needs what its layout needs.
        const int cal = std::max(amplada_necessaria(w), w->layout() ? w->minimumSizeHint().width() : 0);
        if (w->width() >= cal)
            continue;
        const QRect abans = w->geometry();
        QRect despres = abans;
        const int d = cal - abans.width();
        Qt::Alignment costat = Qt::AlignLeft;
        if (const auto* l = qobject_cast<const QLabel*>(w))
            costat = l->alignment() & Qt::AlignHorizontal_Mask;
        if (costat & Qt::AlignRight)
            despres.setLeft(abans.left() - d);
        else if (costat & Qt::AlignHCenter)
            despres.adjust(-d / 2, 0, d - d / 2, 0);
        else
            despres.setRight(abans.right() + d);
        obrir_lloc(w, abans, despres);
        // A label with no room on its row breaks its lines in the room it has, and takes their height.
        // Inside a boxed frame, off its line.
        auto* l = qobject_cast<QLabel*>(w);
        const int dins = w->parentWidget()->contentsRect().right() + 1 -
                         (w->parentWidget()->contentsRect().width() < w->parentWidget()->width() ? 2 : 0);
        if (l && w->geometry().right() >= dins) {
            const int ample = std::max(1, dins - w->x());
            l->setWordWrap(true);
            w->setGeometry(w->x(), w->y(), ample, std::max(w->height(), l->heightForWidth(ample)));
        }
    }
}

QString descripcio(const QWidget* w)
{
    QString text;
    if (const auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (const auto* g = qobject_cast<const QGroupBox*>(w))
        text = g->title();
    return QStringLiteral("%1 \"%2\": %3 px of %4").arg(w->objectName(), text).arg(w->width()).arg(amplada_necessaria(w));
}

} // namespace encabir
