#include "dialogs/accions_serie.h"

#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "dialogs/accions_decisions.h"
#include "dialogs/icones.h"
#include "dialogs/us_sons_item.h"
#include "platform/formularis.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

using namespace accions_comu;

namespace {

std::string element(const std::vector<std::string>& elements, int k)
{
    return k >= 1 && k <= static_cast<int>(elements.size()) ? elements[static_cast<size_t>(k - 1)] : std::string();
}

} // namespace

PaginaSerie::PaginaSerie(ItemExercici& item, UsSonsItem& us, formularis::RegistreFormulari& registre, Twips twips,
                         QWidget* finestra)
    : item_(item), us_(us), registre_(registre), twips_(twips),
      finestra_(finestra)
{
}

void PaginaSerie::construir()
{
    Paraula_ = new QLineEdit(finestra_);
    Paraula_->setObjectName(QStringLiteral("Paraula"));
    Paraula_->setGeometry(twips_.rect(120, 0, 6600, 330));
    Paraula_->hide();
    connect(Paraula_, &QLineEdit::textChanged, this, [this](const QString& t) { aplicar(b(t)); });
    for (int k = 0; k <= 9; ++k) {
        auto* icona = ICO_SER_.afegir(k, new CasellaIcona(finestra_));
        icona->setScaledContents(true);
        icona->setMouseTracking(true);
        pintar_fons(icona, QColor(255, 255, 255));
        if (k >= 1 && k <= 7)
            icona->setGeometry(twips_.rect(420 + (k - 1) * 870, 0, 855, 855));
        else
            icona->setGeometry(twips_.rect(k == 8 ? 60 : 6540, 0, 300, 855));
        if (k == 8 || k == 9) {
            icona->setAlignment(Qt::AlignCenter);
            icona->setText(k == 8 ? QStringLiteral("\u25C0") : QStringLiteral("\u25B6"));
        }
        icona->setVisible(k >= 1 && k <= 7);
        connect(icona, &CasellaIcona::MouseDown, this,
                [this, k](Qt::MouseButton boto, Qt::KeyboardModifiers, QPoint) { ICO_SER_MouseDown(k, boto); });
        connect(icona, &CasellaIcona::MouseMove, this,
                [this, k](Qt::MouseButtons botons, Qt::KeyboardModifiers, QPoint) { ICO_SER_MouseMove(k, botons); });
        connect(icona, &CasellaIcona::MouseUp, this, [this, k](Qt::MouseButton, Qt::KeyboardModifiers, QPoint p) {
            if (arrossegant_ == 0)
                return;
            const int origen = arrossegant_;
            arrossegant_ = 0;
            // The icon under the pointer where the button went up takes the drop.
            const QPoint on = ICO_SER(k)->mapTo(finestra_, p);
            for (int desti = 1; desti <= 9; ++desti)
                if (CasellaIcona* c = ICO_SER(desti); c && c->isVisible() && c->geometry().contains(on)) {
                    ICO_SER_DragDrop(desti, origen);
                    return;
                }
        });
    }
    INFORMACIO_ = new QLabel(finestra_);
    INFORMACIO_->setObjectName(QStringLiteral("INFORMACIO"));
    pintar_fons(INFORMACIO_, QColor(255, 255, 225));
    INFORMACIO_->setFrameStyle(QFrame::Box | QFrame::Plain);
    INFORMACIO_->hide();
    mn_accio_amaga_ = new QMenu(finestra_);
    mn_accio_amaga_->setObjectName(QStringLiteral("mn_accio_amaga"));
    static const char* const entrades[2] = {"Esborrar", "Cancelar"};
    for (int i = 0; i < 2; ++i) {
        QAction* a = mn_accio_amaga_->addAction(qu(entrades[i]));
        a->setObjectName(QStringLiteral("menu2_%1").arg(i));
        registre_.afegir("menu2", i, a);
        connect(a, &QAction::triggered, this, [this, i] { menu2_Click(i); });
    }
}

void PaginaSerie::carregar()
{
    serie_interna_.clear();
    canviar_serie(item_.serie);
}

void PaginaSerie::canviar_serie(const std::string& text)
{
    // An unchanged text changes nothing (the icons keep their selection).
    if (text == b(Paraula_->text()))
        return;
    {
        const QSignalBlocker bloqueig(Paraula_);
        Paraula_->setText(q(text));
    }
    aplicar(text);
}

void PaginaSerie::aplicar(const std::string& text)
{
    item_.serie = text;
    emit serie_ocupada(!text.empty());
    if (text.find("{" + missatge(32)) != std::string::npos)
        us_.veu_item = -1;
    if (serie_amb_nivell_so(text))
        us_.nivell_so_item = -1;
    emit serie_canviada();
    serie_interna_ = convertir_claus(text, 0);
    n_serie = static_cast<int16_t>(elements_serie(serie_interna_).size());
    if (n_serie > 7)
        desplacament_serie = static_cast<int16_t>(n_serie - 7);
    mostrar_fletxes();
    dibuixar_icones();
}

void PaginaSerie::mostrar_fletxes()
{
    ICO_SER(8)->setVisible(desplacament_serie >= 1);
    ICO_SER(9)->setVisible(desplacament_serie + 7 < n_serie);
}

void PaginaSerie::dibuixar_icones()
{
    const auto elements = elements_serie(serie_interna_);
    for (int k = 1; k <= 7; ++k) {
        CasellaIcona* icona = ICO_SER(k);
        icona_accio(element(elements, desplacament_serie + k), icona);
        icona->seleccionar(false);
    }
}

void PaginaSerie::seleccionar_icona(int index)
{
    arrossegant_ = 0;
    for (int k = 1; k <= 9; ++k)
        ICO_SER(k)->seleccionar(k == index);
}

int PaginaSerie::icona_alcada() const
{
    for (int k = 1; k <= 7; ++k)
        if (ICO_SER(k)->seleccionada())
            return k;
    return 0;
}

void PaginaSerie::afegir(const std::string& token)
{
    if (token.empty())
        return;
    int pos = 8;
    for (int k = 1; k <= 7; ++k)
        if (!ICO_SER(k)->te_imatge() || ICO_SER(k)->seleccionada()) {
            pos = k;
            break;
        }
    const std::string text = serie_amb_token(serie_interna_, pos + desplacament_serie, token);
    ++n_serie;
    if (n_serie > 7)
        desplacament_serie = static_cast<int16_t>(n_serie - 7);
    canviar_serie(text);
}

void PaginaSerie::inserir(const std::string& token)
{
    const int cursor = Paraula_->hasSelectedText() ? Paraula_->selectionStart() : Paraula_->cursorPosition();
    const int longitud = Paraula_->hasSelectedText() ? static_cast<int>(Paraula_->selectedText().size()) : 0;
    const InsercioSerie r = inserir_token(b(Paraula_->text()), cursor, longitud, token);
    canviar_serie(r.text);
    Paraula_->setCursorPosition(r.cursor);
}

void PaginaSerie::ICO_SER_MouseDown(int index, Qt::MouseButton boto)
{
    if (index < 1 || index > 9)
        return;
    const auto elements = elements_serie(serie_interna_);
    if (!element(elements, desplacament_serie + index).empty()) {
        // The cursor goes after the whole element, so that a token chosen next never splits a name.
        const auto fins = finals_elements(b(Paraula_->text()));
        const int k = desplacament_serie + index;
        if (k >= 1 && k <= static_cast<int>(fins.size()))
            Paraula_->setCursorPosition(fins[static_cast<size_t>(k - 1)]);
    }
    if (!element(elements, desplacament_serie + index - 1).empty())
        seleccionar_icona(index);
    if (boto == Qt::LeftButton) {
        if (index == 8 && desplacament_serie > 0)
            --desplacament_serie;
        if (index == 9 && desplacament_serie < n_serie)
            ++desplacament_serie;
        mostrar_fletxes();
        dibuixar_icones();
        if (index >= 1 && index <= 6 && ICO_SER(index)->te_imatge())
            ICO_SER(index)->seleccionar(true);
    } else if (boto == Qt::RightButton) {
        seleccionar_icona(index);
        if (index <= 7)
            mn_accio_amaga_->popup(ICO_SER(index)->mapToGlobal(QPoint(0, ICO_SER(index)->height())));
    }
}

void PaginaSerie::ICO_SER_MouseMove(int index, Qt::MouseButtons botons)
{
    if (index < 1 || index > 9)
        return;
    if (botons == Qt::NoButton) {
        if (index > 7)
            return;
        const std::string e = element(elements_serie(serie_interna_), desplacament_serie + index);
        INFORMACIO_->setText(q(!e.empty() && e.front() == separador_text ? escriure_element(e) : "{" + e + "}"));
        INFORMACIO_->adjustSize();
        if (!e.empty()) {
            INFORMACIO_->move(ICO_SER(index)->pos());
            INFORMACIO_->raise();
            INFORMACIO_->show();
        } else {
            INFORMACIO_->hide();
        }
        return;
    }
    if (botons & Qt::LeftButton) {
        if (!ICO_SER(index)->seleccionada())
            seleccionar_icona(index);
        arrossegant_ = index;
    }
}

void PaginaSerie::ICO_SER_DragDrop(int desti, int origen)
{
    canviar_serie(serie_amb_element_mogut(serie_interna_, origen + desplacament_serie, desti + desplacament_serie));
}

void PaginaSerie::menu2_Click(int index)
{
    mn_accio_amaga_->hide();
    if (index != 0)
        return;
    const int alcada = icona_alcada();
    canviar_serie(serie_sense_element(serie_interna_, alcada == 0 ? 0 : desplacament_serie + alcada));
}
