#include "player/capa_zones.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <utility>

CapaZones::CapaZones(QWidget* llenc, const QString& nom) : QWidget(llenc)
{
    setObjectName(nom);
    setGeometry(llenc->rect());
    llenc->installEventFilter(this);
}

bool CapaZones::eventFilter(QObject* o, QEvent* e)
{
    if (o == parent() && e->type() == QEvent::Resize)
        setGeometry(static_cast<QWidget*>(o)->rect());
    return false;
}

CapaZones::Lot::Lot(CapaZones* capa) : capa_(capa)
{
    if (capa_)
        ++capa_->lots_;
}

CapaZones::Lot::~Lot()
{
    if (!capa_)
        return;
    if (capa_->lots_ == 1) {
        // Only the zones that end up otherwise than they were at the start are painted again.
        for (int n : capa_->tocats_) {
            const bool abans = capa_->tocat_[static_cast<size_t>(n)] == 2;
            capa_->tocat_[static_cast<size_t>(n)] = 0;
            if (capa_->zona_visible(n) != abans)
                capa_->canviat(capa_->area_zona(n));
        }
        capa_->tocats_.clear();
    }
    if (--capa_->lots_ > 0)
        return;
    if (!capa_->brut_.isEmpty())
        capa_->update(capa_->brut_);
    capa_->brut_ = QRect();
}

void CapaZones::canviat(const QRect& r)
{
    if (r.isEmpty())
        return;
    canviat_ |= r;
    // One area for the whole lot: a region of thousands of small rectangles costs more to build than to paint.
    if (!isVisible())
        return;
    if (lots_ > 0)
        brut_ |= r;
    else
        update(r);
}

void CapaZones::visibilitat_canviada(int n, bool abans)
{
    if (lots_ == 0) {
        canviat(area_zona(n));
        return;
    }
    const size_t i = static_cast<size_t>(n);
    if (tocat_.size() <= i)
        tocat_.resize(i + 1, 0);
    if (tocat_[i] == 0) {
        tocat_[i] = abans ? 2 : 1;
        tocats_.push_back(n);
    }
}

bool CapaZones::al_descobert(int n, bool visible) const
{
    return visible || (static_cast<size_t>(n) < tocat_.size() && tocat_[static_cast<size_t>(n)] == 2);
}

QRect CapaZones::prendre_canviat() { return std::exchange(canviat_, QRect()); }

namespace {

// The zone range a repainted area can meet, in zone order.
template <typename T, typename F>
void per_zona(const std::vector<T>& v, const QRect& area, F&& pintar)
{
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i].visible && v[i].lloc.intersects(area))
            pintar(i, v[i]);
}

} // namespace

CapaTextosZona::CapaTextosZona(QWidget* llenc, const QLabel* model)
    : CapaZones(llenc, QStringLiteral("capa_textos_zona")), etiqueta_(new QLabel(this))
{
    // The layer takes clicks (on a zone's text or not) and, ignoring them, passes them on to the canvas.
    etiqueta_->setObjectName(QStringLiteral("e_zona"));
    etiqueta_->hide();
    if (model) {
        etiqueta_->setFont(model->font());
        etiqueta_->setPalette(model->palette());
        etiqueta_->setAlignment(model->alignment());
        etiqueta_->setWordWrap(model->wordWrap());
    }
    alineacio_ = etiqueta_->alignment();
    inicial_.lletra = etiqueta_->font();
    inicial_.fons = etiqueta_->palette().color(QPalette::Window);
    inicial_.color = etiqueta_->palette().color(QPalette::WindowText);
    inicial_.ple = etiqueta_->autoFillBackground();
}

void CapaTextosZona::dimensionar(int n)
{
    Lot lot(this);
    for (size_t i = static_cast<size_t>(std::max(n, 0)) + 1; i < textos_.size(); ++i)
        if (al_descobert(static_cast<int>(i), textos_[i].visible))
            canviat(textos_[i].lloc);
    const size_t abans = textos_.size();
    textos_.resize(static_cast<size_t>(std::max(n, 0)) + 1, inicial_);
    for (size_t i = abans; i < textos_.size(); ++i)
        textos_[i].versio = ++versions_;
    if (etiqueta_de_ > n)
        etiqueta_de_ = 0;
}

const TextZona& CapaTextosZona::text(int n) const
{
    static const TextZona cap;
    return n >= 1 && n <= nombre() ? textos_[static_cast<size_t>(n)] : cap;
}

QLabel* CapaTextosZona::etiqueta(int n)
{
    if (n < 1 || n > nombre())
        return nullptr;
    const TextZona& t = textos_[static_cast<size_t>(n)];
    // Only what the zone's own label would hold differs from the last zone's: unchanged values are not set
    // again (each change of a label's font or colours is an event of its own).
    if (etiqueta_->font() != t.lletra)
        etiqueta_->setFont(t.lletra);
    QPalette p = etiqueta_->palette();
    if (p.color(QPalette::Window) != t.fons || p.color(QPalette::WindowText) != t.color) {
        p.setColor(QPalette::Window, t.fons);
        p.setColor(QPalette::WindowText, t.color);
        etiqueta_->setPalette(p);
    }
    etiqueta_->setAutoFillBackground(t.ple);
    etiqueta_->setText(t.text);
    etiqueta_->setGeometry(t.lloc);
    etiqueta_de_ = n;
    return etiqueta_;
}

void CapaTextosZona::prendre(int n)
{
    if (n < 1 || n > nombre() || etiqueta_de_ != n)
        return;
    TextZona& t = textos_[static_cast<size_t>(n)];
    const QRect abans = t.lloc;
    t.lloc = etiqueta_->geometry();
    t.text = etiqueta_->text();
    // Zones in one font share it.
    const QFont f = etiqueta_->font();
    const TextZona& anterior = textos_[static_cast<size_t>(n > 1 ? n - 1 : n)];
    t.lletra = f == anterior.lletra ? anterior.lletra : f;
    t.fons = etiqueta_->palette().color(QPalette::Window);
    t.color = etiqueta_->palette().color(QPalette::WindowText);
    t.ple = etiqueta_->autoFillBackground();
    t.versio = ++versions_;
    if (al_descobert(n, t.visible)) {
        Lot lot(this);
        canviat(abans);
        canviat(t.lloc);
    }
}

void CapaTextosZona::mostrar(int n, bool visible)
{
    if (n < 1 || n > nombre())
        return;
    TextZona& t = textos_[static_cast<size_t>(n)];
    if (t.visible == visible)
        return;
    t.visible = visible;
    visibilitat_canviada(n, !visible);
}

void CapaTextosZona::buidar(int n)
{
    if (n < 1 || n > nombre())
        return;
    mostrar(n, false);
    textos_[static_cast<size_t>(n)].text.clear();
    textos_[static_cast<size_t>(n)].versio = ++versions_;
}

int CapaTextosZona::zona_a(QPoint p) const
{
    for (size_t i = textos_.size() - 1; i >= 1; --i)
        if (textos_[i].visible && textos_[i].lloc.contains(p))
            return static_cast<int>(i);
    return 0;
}

QRect CapaTextosZona::area_zona(int n) const { return text(n).lloc; }

bool CapaTextosZona::zona_visible(int n) const { return text(n).visible; }

void CapaTextosZona::pintar(QPainter& p, const QRect& area) const
{
    per_zona(textos_, area, [&](size_t, const TextZona& t) {
        // As a label paints itself: its background, then its text over its whole rectangle, clipped to it
        // (a slanted letter's overhang included). The exposed area stays clipped apart.
        p.setClipRect(t.lloc);
        if (t.ple)
            p.fillRect(t.lloc, t.fons);
        if (t.text.isEmpty())
            return;
        const Qt::LayoutDirection sentit = t.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        const int alineacio = static_cast<int>(QStyle::visualAlignment(sentit, alineacio_)) | Qt::TextExpandTabs |
                              (sentit == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
        p.setFont(t.lletra);
        p.setPen(t.color);
        p.drawText(t.lloc, alineacio, t.text);
    });
}

void CapaTextosZona::refer_imatge()
{
    refer_pendent_ = false;
    imatge_bruta_ |= prendre_canviat();
    imatge_valida_ = false;
    if (devicePixelRatioF() != 1.0 || size().isEmpty())
        return;
    if (imatge_.size() != size()) {
        imatge_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        imatge_bruta_ = rect();
    }
    const QRect area = imatge_bruta_ & rect();
    // Each text fills its rectangle with an opaque background and draws over it, so the picture holds exactly
    // what painting the texts on the screen gives; a text without one would blend into what lies below.
    bool opac = true;
    per_zona(textos_, rect(), [&](size_t, const TextZona& t) {
        if (!t.text.isEmpty() && (!t.ple || t.fons.alpha() != 255))
            opac = false;
    });
    if (!opac)
        return;
    if (!area.isEmpty()) {
        {
            QPainter buidar(&imatge_);
            buidar.setCompositionMode(QPainter::CompositionMode_Source);
            buidar.fillRect(area, Qt::transparent);
        }
        // Painted through the layer itself, so that the texts are rendered as on the screen.
        pintant_imatge_ = true;
        render(&imatge_, area.topLeft(), QRegion(area), {});
        pintant_imatge_ = false;
    }
    imatge_bruta_ = QRect();
    imatge_valida_ = true;
}

void CapaTextosZona::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    if (!pintant_imatge_) {
        imatge_bruta_ |= prendre_canviat();
        if (imatge_valida_ && imatge_bruta_.isEmpty() && imatge_.size() == size() && devicePixelRatioF() == 1.0) {
            p.drawImage(e->rect(), imatge_, e->rect());
            return;
        }
        // The texts changed: painted as they are now, and the picture made again once the program is idle.
        if (!refer_pendent_) {
            refer_pendent_ = true;
            QTimer::singleShot(0, this, [this] { refer_imatge(); });
        }
    }
    pintar(p, e->rect());
}

CapaImatgesZona::CapaImatgesZona(QWidget* llenc) : CapaZones(llenc, QStringLiteral("capa_imatges_zona"))
{
    // Clicks on a zone's picture go to the canvas.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CapaImatgesZona::dimensionar(int n)
{
    Lot lot(this);
    for (size_t i = static_cast<size_t>(std::max(n, 0)) + 1; i < imatges_.size(); ++i)
        if (al_descobert(static_cast<int>(i), imatges_[i].visible))
            canviat(imatges_[i].lloc);
    imatges_.resize(static_cast<size_t>(std::max(n, 0)) + 1);
    estirades_.resize(imatges_.size());
    claus_.resize(imatges_.size(), 0);
}

const ImatgeZona& CapaImatgesZona::imatge(int n) const
{
    static const ImatgeZona cap;
    return n >= 1 && n <= nombre() ? imatges_[static_cast<size_t>(n)] : cap;
}

void CapaImatgesZona::situar(int n, const QRect& lloc)
{
    if (n < 1 || n > nombre())
        return;
    ImatgeZona& z = imatges_[static_cast<size_t>(n)];
    const QRect l(lloc.topLeft(), lloc.size().expandedTo(QSize(0, 0)));
    if (z.lloc == l)
        return;
    if (al_descobert(n, z.visible)) {
        Lot lot(this);
        canviat(z.lloc);
        canviat(l);
    }
    z.lloc = l;
}

void CapaImatgesZona::posar_imatge(int n, const QImage& imatge)
{
    if (n < 1 || n > nombre())
        return;
    ImatgeZona& z = imatges_[static_cast<size_t>(n)];
    // The same picture again (the picture store hands out one copy of a file) changes nothing.
    qint64& clau = claus_[static_cast<size_t>(n)];
    if (!imatge.isNull() && clau == imatge.cacheKey() && !z.imatge.isNull())
        return;
    clau = imatge.isNull() ? 0 : imatge.cacheKey();
    z.imatge = imatge.isNull() ? QPixmap() : QPixmap::fromImage(imatge);
    estirades_[static_cast<size_t>(n)].buidar();
    if (al_descobert(n, z.visible))
        canviat(z.lloc);
}

void CapaImatgesZona::mostrar(int n, bool visible)
{
    if (n < 1 || n > nombre())
        return;
    ImatgeZona& z = imatges_[static_cast<size_t>(n)];
    if (z.visible == visible)
        return;
    z.visible = visible;
    visibilitat_canviada(n, !visible);
}

void CapaImatgesZona::buidar(int n)
{
    if (n < 1 || n > nombre())
        return;
    mostrar(n, false);
    ImatgeZona& z = imatges_[static_cast<size_t>(n)];
    // Hidden within a lot, its picture is painted over only at the lot's end: the place it took is the area.
    if (al_descobert(n, z.visible) && !z.imatge.isNull())
        canviat(z.lloc);
    imatges_[static_cast<size_t>(n)].imatge = QPixmap();
    estirades_[static_cast<size_t>(n)].buidar();
    claus_[static_cast<size_t>(n)] = 0;
}

QRect CapaImatgesZona::area_zona(int n) const
{
    const ImatgeZona& z = imatge(n);
    return z.imatge.isNull() ? QRect() : z.lloc;
}

bool CapaImatgesZona::zona_visible(int n) const { return imatge(n).visible; }

void CapaImatgesZona::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    per_zona(imatges_, e->rect(), [&](size_t i, const ImatgeZona& z) {
        // As a label stretching its picture over its rectangle, made as far as the layer shows it.
        estirades_[i].pintar(p, z.imatge, z.lloc, rect(), dpr);
    });
}
