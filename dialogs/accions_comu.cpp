#include "dialogs/accions_comu.h"

#include "core/textos/textos.h"
#include "platform/encabir_textos.h"
#include "platform/teclat.h"
#include "text/cp1252.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace accions_comu {

QString q(std::string_view bytes) { return cp1252::a_qstring(bytes); }
QString qu(std::string_view utf8) { return cp1252::a_qstring(cp1252::de_utf8(utf8)); }
std::string b(const QString& s) { return cp1252::de_qstring(s); }
std::string paraula(const char* clau_utf8) { return traduir(cp1252::de_utf8(clau_utf8)); }

void pintar_fons(QWidget* w, QColor color)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
}

void caixa_al_costat(QAbstractButton* caixa, QWidget* boto)
{
    caixa->setProperty(encabir::nomes_caixa, true);
    caixa->resize(encabir::amplada_necessaria(caixa), caixa->height());
    const int lliure = caixa->geometry().right() + 1 + 4;
    if (boto->x() < lliure)
        boto->setGeometry(lliure, boto->y(), boto->geometry().right() + 1 - lliure, boto->height());
}

namespace {

// The base style with a group box's title (and its check box) moved right of the frame's left border.
class EstilTitolSagnat : public QProxyStyle {
public:
    static constexpr int sagnat_px = 8;
    using QProxyStyle::QProxyStyle;
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* o, SubControl sc,
                         const QWidget* w) const override
    {
        QRect r = QProxyStyle::subControlRect(cc, o, sc, w);
        if (cc == CC_GroupBox && (sc == SC_GroupBoxLabel || sc == SC_GroupBoxCheckBox))
            r.translate(sagnat_px, 0);
        return r;
    }
    QSize sizeFromContents(ContentsType t, const QStyleOption* o, const QSize& s, const QWidget* w) const override
    {
        QSize r = QProxyStyle::sizeFromContents(t, o, s, w);
        if (t == CT_GroupBox)
            r.rwidth() += sagnat_px;
        return r;
    }
};

} // namespace

void sagnar_titol(QGroupBox* marc, QObject* propietari)
{
    auto* estil = new EstilTitolSagnat(QStyleFactory::create(marc->style()->name()));
    estil->setParent(propietari);
    marc->setStyle(estil);
}

bool es_esborrar(int tecla)
{
    constexpr int tecles[] = {teclat::VK_DELETE, teclat::VK_DECIMAL, teclat::VK_BACK};
    return std::find(std::begin(tecles), std::end(tecles), tecla) != std::end(tecles);
}

int Twips::px(int twips) const { return static_cast<int>(std::lround(twips / twips_px)); }

QRect Twips::rect(int esquerra, int dalt, int ample, int alt) const
{
    return {px(esquerra), px(dalt), px(ample), px(alt)};
}

} // namespace accions_comu
