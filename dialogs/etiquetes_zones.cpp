#include "dialogs/etiquetes_zones.h"

#include "core/llistes.h"
#include "platform/imatges.h"
#include "text/cp1252.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <cmath>

namespace {

void pintar_fons(QLabel* l, QColor color)
{
    QPalette p = l->palette();
    p.setColor(QPalette::Window, color);
    l->setPalette(p);
    l->setAutoFillBackground(true);
}

const QColor blanc(255, 255, 255);
const QColor groc(255, 255, 0);

QLabel* de(const std::vector<QLabel*>& v, int n)
{
    return n > 0 && n < static_cast<int>(v.size()) ? v[static_cast<size_t>(n)] : nullptr;
}

} // namespace

QImage imatge_de_zona(const std::string& entrada)
{
    return entrada.empty() ? QImage() : imatges::carregar(part_fitxer(entrada, 0));
}

EtiquetesZones::EtiquetesZones(QWidget& superficie, QObject& filtre)
    : superficie_(superficie), filtre_(filtre), I_zona_(1, nullptr), e_zona_(1, nullptr), nzona_(1, nullptr)
{
}

QLabel* EtiquetesZones::e_zona(int16_t n) { return de(e_zona_, n); }
QLabel* EtiquetesZones::I_zona(int n) const { return de(I_zona_, n); }
QLabel* EtiquetesZones::nzona(int n) const { return de(nzona_, n); }

void EtiquetesZones::crear(int b)
{
    const size_t n = static_cast<size_t>(b) + 1;
    if (I_zona_.size() < n) {
        I_zona_.resize(n, nullptr);
        e_zona_.resize(n, nullptr);
        nzona_.resize(n, nullptr);
    }
    if (!I_zona_[static_cast<size_t>(b)]) {
        auto* i = new QLabel(&superficie_);
        i->setObjectName(QStringLiteral("I_zona_%1").arg(b));
        i->setProperty("index", b);
        i->setScaledContents(true);
        i->setFrameStyle(QFrame::Box | QFrame::Plain);
        i->setLineWidth(1);
        i->installEventFilter(&filtre_);
        I_zona_[static_cast<size_t>(b)] = i;
        // The text label lets presses through to the surface.
        auto* e = new QLabel(QStringLiteral("Text zona"), &superficie_);
        e->setObjectName(QStringLiteral("e_zona_%1").arg(b));
        e->setProperty("index", b);
        e->setAttribute(Qt::WA_TransparentForMouseEvents);
        e_zona_[static_cast<size_t>(b)] = e;
    }
    if (!nzona_[static_cast<size_t>(b)]) {
        auto* l = new QLabel(&superficie_);
        l->setObjectName(QStringLiteral("nzona_%1").arg(b));
        l->setProperty("index", b);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setAlignment(Qt::AlignCenter);
        pintar_fons(l, blanc);
        l->installEventFilter(&filtre_);
        nzona_[static_cast<size_t>(b)] = l;
    }
}

void EtiquetesZones::treure()
{
    for (auto* v : {&I_zona_, &e_zona_, &nzona_}) {
        for (size_t i = v->size(); i-- > 1;)
            delete (*v)[i];
        v->assign(1, nullptr);
    }
}

void EtiquetesZones::posar_imatge(int k, const QImage& imatge, const QString& entrada)
{
    QLabel* l = I_zona(k);
    if (!l)
        return;
    if (imatge.isNull())
        l->clear();
    else
        l->setPixmap(QPixmap::fromImage(imatge));
    l->setProperty("entrada", entrada);
}

void EtiquetesZones::refrescar(const Model& m, const EscalaZones& escala, int seleccionada, const QWidget& mesura)
{
    for (int b = 1; b <= m.n_zones(); ++b) {
        const Zona& z = m.zones[static_cast<size_t>(b)];
        const bool nou = !I_zona(b);
        crear(b);
        QLabel* imatge = I_zona_[static_cast<size_t>(b)];
        QLabel* text = e_zona_[static_cast<size_t>(b)];
        QLabel* numero = nzona_[static_cast<size_t>(b)];
        const bool buida = static_cast<int64_t>(z.esquerra) + z.dalt + z.dreta + z.baix == 0;
        const QRect r = escala.rect_pixels(z.esquerra, z.dalt, z.dreta, z.baix);
        if (!buida) {
            imatge->setGeometry(r.translated(1, 1));
            // Decoding again only when the entry changed.
            const QString entrada = cp1252::a_qstring(z.imatge);
            if (nou || imatge->property("entrada").toString() != entrada)
                posar_imatge(b, imatge_de_zona(z.imatge), entrada);
            situar_text_zona(m, *this, static_cast<int16_t>(b),
                             Rectangle{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, mesura);
        }
        const bool triada = b == seleccionada;
        const bool visible = !buida && !triada;
        imatge->setEnabled(!triada);
        imatge->setVisible(visible);
        text->setVisible(visible && !z.text.empty());
        imatge->raise();
        text->raise();
        if (const QColor fons = triada ? groc : blanc; numero->palette().color(QPalette::Window) != fons)
            pintar_fons(numero, fons);
        numero->setText(QString::number(b));
        numero->adjustSize();
        const QPointF centre =
            escala.a_pixels((z.dreta - z.esquerra) / 2.0 + z.esquerra, (z.baix - z.dalt) / 2.0 + z.dalt);
        numero->move(static_cast<int>(std::lround(centre.x())), static_cast<int>(std::lround(centre.y())));
        numero->raise();
        numero->setVisible(!buida);
    }
}
