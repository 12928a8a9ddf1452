#include "editor/caixes_temps.h"

#include "core/model.h"
#include "editor/magatzem_items.h"
#include "editor/regles_planificar.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <optional>
#include <utility>

CaixesTemps::CaixesTemps(Model& m, MagatzemItems& magatzem) : m_(m), magatzem_(magatzem) {}

void CaixesTemps::connectar(QCheckBox* tots_temps)
{
    tots_temps_ = tots_temps;
    for (const auto& [k, caixa] : retard_) {
        if (!caixa)
            continue;
        caixa->setObjectName(QStringLiteral("retard_%1").arg(k));
        caixa->setMaxLength(4);
        caixa->installEventFilter(this);
        connect(caixa, &QLineEdit::textEdited, this, [this] { m_.modificat = -1; });
    }
    for (const auto& [k, barra] : barres_) {
        if (!barra)
            continue;
        connect(barra, &QScrollBar::valueChanged, this, [this, k = k] { T_Scroll_Change(k); });
        // Only the teacher's moves of a bar are changes: the rules bring the bars in line themselves. The action
        // has moved the slider's position but not yet its value.
        connect(barra, &QAbstractSlider::actionTriggered, this, [this, barra = barra] {
            if (barra->sliderPosition() != barra->value())
                m_.modificat = -1;
        });
    }
}

bool CaixesTemps::eventFilter(QObject* objecte, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        if (const QVariant index = objecte->property("index"); index.isValid() && retard_(index.toInt()) == objecte)
            retard_LostFocus(index.toInt());
    return QObject::eventFilter(objecte, event);
}

void CaixesTemps::posar_caixa(int caixa, const std::string& text)
{
    if (QLineEdit* r = retard_(caixa))
        r->setText(cp1252::a_qstring(text));
}

std::array<std::string, 9> CaixesTemps::textos_temps() const
{
    std::array<std::string, 9> t;
    for (int i = 0; i <= 8; ++i)
        if (QLineEdit* r = retard_(i))
            t[static_cast<size_t>(i)] = cp1252::de_qstring(r->text());
    return t;
}

void CaixesTemps::mostrar_item()
{
    const ItemExercici& it = magatzem_.item();
    posar_caixa(4, vb::str_single(it.temps_be));
    posar_caixa(3, vb::str_single(it.temps_accio));
    posar_caixa(5, vb::str_single(it.durada_estimul));
    posar_caixa(7, vb::str_single(it.temps_mal));
    posar_caixa(0, vb::str_single(m_.temps_be_defecte));
    posar_caixa(1, vb::str_single(m_.temps_accio_defecte));
    posar_caixa(2, vb::str_single(m_.durada_estimul_defecte));
}

void CaixesTemps::mostrar_defectes()
{
    posar_caixa(1, vb::num_single(m_.temps_accio_defecte));
    posar_caixa(2, vb::num_single(m_.durada_estimul_defecte));
    posar_caixa(0, vb::num_single(m_.temps_be_defecte));
    posar_caixa(6, vb::num_single(m_.temps_mal_defecte));
    posar_caixa(8, std::to_string(m_.temps_consigna));
    // A bar that moves brings its box in line, as a move of it does (a value outside the bar's range is clamped
    // to it).
    const std::pair<int, int> valors[] = {{1, vb::cint_sat(m_.temps_accio_defecte)},
                                          {2, vb::cint_sat(m_.durada_estimul_defecte)},
                                          {0, vb::cint_sat(m_.temps_be_defecte)},
                                          {8, m_.temps_consigna}};
    for (const auto& [k, valor] : valors) {
        BarraDesplacament* barra = barres_(k);
        const int abans = barra->value();
        {
            const QSignalBlocker quiet(barra);
            barra->setValue(valor);
        }
        if (barra->value() != abans)
            T_Scroll_Change(k);
    }
}

void CaixesTemps::escriure_temps(int caixa)
{
    const ItemExercici& it = magatzem_.item();
    QLineEdit* r = retard_(caixa);
    if (!r)
        return;
    switch (caixa) {
    case 5: r->setText(cp1252::a_qstring(vb::num_single(it.durada_estimul))); break;
    case 4: r->setText(cp1252::a_qstring(vb::str_single(it.temps_be))); break;
    case 7: r->setText(cp1252::a_qstring(vb::num_single(it.temps_mal))); break;
    default: break;
    }
}

void CaixesTemps::retard_LostFocus(int index)
{
    // The rules over the boxes, then the default bars show what they gave. A bar holds whole seconds within its
    // range: a default time it cannot show goes into its box as the bar shows it and the rules run again for that
    // box, as for a move of the bar. The rules keep whole times whole and within the bars' ranges (the action
    // time's range only clamps once, and the rules then scale the others into it), so this ends in a few rounds.
    std::optional<int> caixa = index;
    while (caixa) {
        const TempsCaixes t = regles_temps(*caixa, textos_temps(), m_.temps_accio_defecte);
        aplicar(*caixa, t);
        caixa = alinear_barres(t);
    }
}

void CaixesTemps::aplicar(int index, const TempsCaixes& t)
{
    for (int i = 0; i <= 7; ++i)
        if (QLineEdit* r = retard_(i); r && r->text() != cp1252::a_qstring(t.text[static_cast<size_t>(i)]))
            r->setText(cp1252::a_qstring(t.text[static_cast<size_t>(i)]));
    m_.temps_be_defecte = t.be_defecte;
    m_.temps_mal_defecte = t.mal_defecte;
    m_.temps_accio_defecte = t.accio_defecte;
    m_.durada_estimul_defecte = t.estimul_defecte;
    m_.temps_consigna = t.consigna;
    if ((index == 0 || index == 1 || index == 2) && m_.modificar_tots_temps == 1)
        magatzem_.pendents.temps = -1;
    ItemExercici& it = magatzem_.item();
    it.temps_accio = t.accio;
    it.temps_be = t.be;
    it.durada_estimul = t.estimul;
    it.temps_mal = t.mal;
}

std::optional<int> CaixesTemps::alinear_barres(const TempsCaixes& t)
{
    auto rodo = [](float v) { return static_cast<int>(vb::cint_sat(v)); };
    struct Barra {
        int caixa;
        std::optional<float> maxim;
        float valor;
    };
    const Barra barres[] = {{1, std::nullopt, t.accio_defecte},
                            {2, t.accio_defecte - t.reaccio_defecte, t.estimul_defecte},
                            {0, t.accio_defecte - t.estimul_defecte, t.be_defecte},
                            {6, t.accio_defecte - t.estimul_defecte, t.mal_defecte}};
    std::optional<int> desalineada;
    for (const Barra& b : barres) {
        BarraDesplacament* barra = barres_(b.caixa);
        if (!barra)
            continue;
        // Showing the rules' result is no move of the bar.
        const QSignalBlocker quiet(barra);
        if (b.maxim) {
            const int mx = std::max(barra->minimum(), rodo(*b.maxim));
            if (barra->maximum() != mx)
                barra->posar_max(mx);
        }
        if (barra->value() != rodo(b.valor))
            barra->setValue(rodo(b.valor));
        QLineEdit* caixa = retard_(b.caixa);
        if (!desalineada && caixa && vb::val(cp1252::de_qstring(caixa->text())) != barra->value()) {
            caixa->setText(QString::number(barra->value()));
            desalineada = b.caixa;
        }
    }
    return desalineada;
}

void CaixesTemps::T_Scroll_Change(int index)
{
    BarraDesplacament* barra = barres_(index);
    QLineEdit* caixa = retard_(index);
    if (!barra || !caixa)
        return;
    if (vb::val(cp1252::de_qstring(caixa->text())) != barra->value())
        caixa->setText(QString::number(barra->value()));
    retard_LostFocus(index);
}

void CaixesTemps::tots_temps_Click()
{
    m_.modificat = -1;
    magatzem_.marcar_tots_temps(tots_temps_->isChecked());
    mostrar_tots_temps();
}

void CaixesTemps::mostrar_tots_temps()
{
    const bool marcat = m_.modificar_tots_temps != 0;
    tots_temps_->setChecked(marcat);
    for (int i : {0, 1, 2})
        retard_(i)->setEnabled(marcat);
    for (int i : {3, 4, 5})
        retard_(i)->setEnabled(!marcat);
}
