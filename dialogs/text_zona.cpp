#include "dialogs/text_zona.h"

#include "core/rellotge.h"
#include "core/textos/textos.h"
#include "platform/dialegs_qt.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

bool es_trencament(char c) { return c == ' ' || c == ',' || c == '.' || c == ':' || c == ';'; }

// Widths grow with the length of a beginning: the longest one narrower than `limit` is found by halving, among the
// first `ample` characters (a beginning that long is wider, or is the whole).
size_t mes_llarg_que_cap(std::string_view resta, const MesuraText& amplada, int32_t limit, size_t ample)
{
    size_t baix = 0, alt = std::min(ample, resta.size());
    while (baix < alt) {
        const size_t mig = (baix + alt + 1) / 2;
        if (amplada(resta.substr(0, mig)) < limit)
            baix = mig;
        else
            alt = mig - 1;
    }
    return baix;
}

// The length of a beginning of `resta` wider than `limit`, doubled from one character; 0 when the whole is no
// wider. A line is then looked for among beginnings about as long as it, and a long text is not measured whole
// for each of its lines: the time grows with the text's length, not with its square.
size_t primer_massa_ample(std::string_view resta, const MesuraText& amplada, int32_t limit)
{
    for (size_t n = 1;; n *= 2) {
        if (n >= resta.size())
            return amplada(resta) > limit ? resta.size() : 0;
        if (amplada(resta.substr(0, n)) > limit)
            return n;
    }
}

} // namespace

std::string ajustar_text(std::string_view text, const MesuraText& amplada, int32_t limit)
{
    std::string resultat;
    std::string_view resta = text;
    while (!resta.empty()) {
        const size_t ample = primer_massa_ample(resta, amplada, limit);
        if (ample == 0)
            break;
        const size_t cap = mes_llarg_que_cap(resta, amplada, limit, ample);
        size_t linia = 0;
        for (size_t n = cap; n > 0; --n)
            if (es_trencament(resta[n - 1]) && amplada(resta.substr(0, n)) < limit) {
                linia = n;
                break;
            }
        // No break position fits: break inside the word, so that the text always gets shorter.
        if (linia == 0)
            linia = std::max<size_t>(cap, 1);
        if (linia >= resta.size())
            break;
        resultat.append(resta.substr(0, linia));
        resultat.push_back('\r');
        resta.remove_prefix(linia);
    }
    resultat.append(resta);
    return resultat;
}

MesuraText mesura_finestra(const QWidget& finestra, const TipusLletra& lletra)
{
    QFont f = finestra.font();
    if (!lletra.nom.empty())
        f.setFamily(cp1252::a_qstring(lletra.nom));
    if (lletra.mida > 0)
        f.setPointSize(lletra.mida);
    const double tpp = twips_per_pixel(finestra);
    return [metriques = QFontMetrics(f, &finestra), tpp](std::string_view text) {
        const double px = metriques.horizontalAdvance(cp1252::a_qstring(text));
        return vb::clng_sat(px * tpp);
    };
}

std::string ajustar_text(const Model& m, std::string_view text, const QWidget& finestra, int32_t limit)
{
    return ajustar_text(text, mesura_finestra(finestra, m.lletra_exercici), limit);
}

QString text_etiqueta(std::string_view caption)
{
    QString s = cp1252::a_qstring(caption);
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

namespace {

enum class Posicio { Dalt, Centre, Peu, Atzar, Desconeguda };

Posicio posicio_de(const std::string& paraula)
{
    if (paraula.empty())
        return Posicio::Dalt;
    // Zone texts are not re-keyed when the language changes: the words of every language are known.
    for (auto taula : {missatges_catala, missatges_espanyol, missatges_galego}) {
        if (paraula == vb::ucase(taula(5)))
            return Posicio::Dalt;
        if (paraula == vb::ucase(taula(6)))
            return Posicio::Centre;
        if (paraula == vb::ucase(taula(7)))
            return Posicio::Peu;
        if (paraula == vb::ucase(taula(8)))
            return Posicio::Atzar;
    }
    return Posicio::Desconeguda;
}

} // namespace

bool text_zona_fix(const std::string& text)
{
    const size_t ratlla = text.find('_');
    return posicio_de(ratlla == std::string::npos ? std::string() : text.substr(0, ratlla)) != Posicio::Atzar;
}

void situar_text_zona(const Model& m, EtiquetesZona& finestra, int16_t zona, const Rectangle& r,
                      const QWidget& mesura)
{
    if (zona < 1 || zona > m.n_zones())
        return;
    QLabel* e = finestra.e_zona(zona);
    if (!e)
        return;
    const Zona& z = m.zones[static_cast<size_t>(zona)];
    const int32_t w = r.dreta - r.esquerra;
    const int32_t h = r.baix - r.dalt;
    e->setGeometry(r.esquerra + 1, r.dalt + 1, std::max(w, 0), std::max(h, 0));

    e->setAutoFillBackground(true);
    e->setTextFormat(Qt::PlainText);
    e->setWordWrap(false);
    e->setMargin(0);
    e->setContentsMargins(0, 0, 0, 0);
    QPalette p = e->palette();
    p.setColor(QPalette::Window, dialegs::a_qcolor(static_cast<uint32_t>(m.color_fons)));
    p.setColor(QPalette::WindowText, dialegs::a_qcolor(static_cast<uint32_t>(m.lletra_exercici.color)));
    e->setPalette(p);
    QFont f = e->font();
    if (!m.lletra_exercici.nom.empty())
        f.setFamily(cp1252::a_qstring(m.lletra_exercici.nom));
    if (m.lletra_exercici.mida > 0)
        f.setPointSize(m.lletra_exercici.mida);
    f.setBold(m.lletra_exercici.negreta != 0);
    f.setItalic(m.lletra_exercici.cursiva != 0);
    e->setFont(f);

    if (z.text.empty()) {
        e->setGeometry(0, 0, 0, 0);
        e->clear();
        return;
    }

    std::string paraula, text;
    if (auto ratlla = z.text.find('_'); ratlla != std::string::npos) {
        paraula = z.text.substr(0, ratlla);
        text = z.text.substr(ratlla + 1);
    } else {
        text = z.text;
    }
    const Posicio pos = posicio_de(paraula);
    if (pos != Posicio::Desconeguda) {
        const int32_t amplada_twips = vb::clng_sat(w * twips_per_pixel(mesura));
        e->setText(text_etiqueta(ajustar_text(m, text, mesura, amplada_twips)));
    }
    // The label sizes itself to its caption (an unknown position word leaves the old caption).
    e->adjustSize();
    const double lw = e->width(), lh = e->height();
    double x = r.esquerra + (w - lw) / 2, y = r.dalt + h * 0.1;
    switch (pos) {
    case Posicio::Dalt:
        break;
    case Posicio::Centre:
        y = r.dalt + (h - lh) / 2;
        break;
    case Posicio::Peu:
        y = r.dalt + (h - lh) * 0.9;
        break;
    case Posicio::Atzar: {
        const double r1 = Atzar::actual().treure();
        const double r2 = Atzar::actual().treure();
        x = r.esquerra + r1 * (w - lw);
        y = r.dalt + r2 * (h - lh);
        break;
    }
    case Posicio::Desconeguda:
        return;
    }
    e->move(vb::clng_sat(x), vb::clng_sat(y));
}
