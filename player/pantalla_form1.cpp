#include "player/pantalla_form1.h"

#include "core/model.h"
#include "dialogs/text_zona.h"
#include "player/capa_zones.h"
#include "player/colors.h"
#include "player/controls_form1.h"
#include "platform/finestres.h"
#include "player/pantalla.h"
#include "text/cp1252.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <algorithm>

namespace {

void posar_lloc(QWidget* w, const QRect& l) { w->setGeometry(l.x(), l.y(), std::max(0, l.width()), std::max(0, l.height())); }

// The zone labels as the zone-text placement asks for them: the text layer's label standing for the zone, taken
// back into the layer once placed.
class EtiquetesPartida : public EtiquetesZona {
public:
    explicit EtiquetesPartida(CapaTextosZona* capa) : capa_(capa) {}
    ~EtiquetesPartida() override
    {
        if (capa_ && zona_ > 0)
            capa_->prendre(zona_);
    }
    QLabel* e_zona(int16_t n) override
    {
        QLabel* e = capa_ ? capa_->etiqueta(n) : nullptr;
        if (e)
            zona_ = n;
        return e;
    }

private:
    CapaTextosZona* capa_;
    int zona_ = 0;
};

void posar_fons_etiqueta(QWidget* w, QColor c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

// One batch on both zone layers; the pictures' ends first, as they were opened last.
struct PantallaForm1::Lot {
    Lot(CapaTextosZona* t, CapaImatgesZona* i) : textos(t), imatges(i) {}
    CapaZones::Lot textos, imatges;
};

PantallaForm1::PantallaForm1(ControlsForm1& controls) : c_(controls) {}

PantallaForm1::~PantallaForm1() = default;

int PantallaForm1::amplada() const { return c_.llenc ? c_.llenc->width() : 0; }
int PantallaForm1::alcada() const { return c_.llenc ? c_.llenc->height() : 0; }

QColor PantallaForm1::color() const
{
    return c_.llenc ? c_.llenc->palette().color(QPalette::Window) : QColor(Qt::black);
}

void PantallaForm1::posar_color(QColor c)
{
    if (c_.llenc)
        posar_fons_etiqueta(c_.llenc, c);
}

QPoint PantallaForm1::a_pantalla(QPoint p) const
{
    // Window pixels are screen pixels while the window fills the screen; mapping keeps it right otherwise.
    return c_.llenc ? c_.llenc->mapToGlobal(p) : p;
}

void PantallaForm1::repintar()
{
    if (!c_.llenc)
        return;
    // A control just shown asks for its painting through a posted event, and a reaction's time may pass without
    // handling events: those requests are taken first, or the window's painting leaves the control's place empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    c_.llenc->repaint();
}

QRect PantallaForm1::marc_finestra() const { return c_.llenc ? c_.llenc->window()->frameGeometry() : QRect(); }

int PantallaForm1::dpi_x() const { return c_.llenc ? std::max(1, c_.llenc->window()->logicalDpiX()) : 96; }

void PantallaForm1::situar_text_zona(const Model& m, int zona, const Rectangle& lloc)
{
    CapaTextosZona* textos = c_.textos_zona;
    if (!c_.finestra || !textos || zona < 1 || zona > m.n_zones())
        return;
    // The screen is prepared before every stimulus and reaction, with the zones' texts placed each time; laying
    // out thousands of texts again cost more than the rest of an answer. A zone placed from the same values, and
    // not changed since, would come out the same (but for a random place, which draws a new one every time).
    const Zona& z = m.zones[static_cast<size_t>(zona)];
    TextSituat clau{0, lloc, z.text, m.lletra_exercici, m.color_fons, c_.finestra->font(),
                    twips_per_pixel(*c_.finestra)};
    const bool fix = zona <= textos->nombre() && text_zona_fix(z.text);
    if (situats_.size() <= static_cast<size_t>(zona))
        situats_.resize(static_cast<size_t>(zona) + 1);
    TextSituat& situat = situats_[static_cast<size_t>(zona)];
    if (fix && situat.versio == textos->text(zona).versio && situat.lloc == clau.lloc && situat.text == clau.text &&
        situat.lletra == clau.lletra && situat.color_fons == clau.color_fons && situat.twips_px == clau.twips_px &&
        situat.mesura == clau.mesura)
        return;
    {
        EtiquetesPartida e(textos);
        ::situar_text_zona(m, e, static_cast<int16_t>(zona), lloc, *c_.finestra);
    }
    clau.versio = fix ? textos->text(zona).versio : 0;
    situat = std::move(clau);
}

std::string PantallaForm1::ajustar_text(const Model& m, const std::string& text, int32_t amplada_twips)
{
    return c_.finestra ? ::ajustar_text(m, text, *c_.finestra, amplada_twips) : text;
}

void PantallaForm1::mostrar_creu(bool visible)
{
    if (c_.Image1)
        c_.Image1->setVisible(visible);
}

QRect PantallaForm1::lloc_creu() const { return c_.Image1 ? c_.Image1->geometry() : QRect(); }

bool PantallaForm1::etiqueta_a(QPoint p) const
{
    if (!c_.llenc)
        return false;
    QWidget* fill = c_.llenc->childAt(p);
    if (fill && fill == c_.textos_zona)
        return c_.textos_zona->zona_a(c_.textos_zona->mapFrom(c_.llenc, p)) != 0;
    return fill && fill == c_.Image1;
}

void PantallaForm1::mostrar_imatge(const QImage& im, int opcio_mida)
{
    QLabel* im2 = c_.Image2;
    if (!im2)
        return;
    // A picture that cannot be read leaves the one the control held; it is still placed and shown.
    if (!im.isNull()) {
        im2->setScaledContents(true);
        im2->setPixmap(QPixmap::fromImage(im));
    }
    const QPixmap pm = im2->pixmap();
    const Lloc l = lloc_imatge(pm.width(), pm.height(), opcio_mida, amplada(), alcada());
    posar_lloc(im2, {l.x, l.y, l.amplada, l.alcada});
    im2->raise();
    if (c_.Label_par && c_.Label_par->isVisible())
        c_.Label_par->raise();
    im2->show();
}

void PantallaForm1::buidar_imatge()
{
    if (c_.Image2)
        c_.Image2->clear();
}

void PantallaForm1::imatge_a_mida_propia()
{
    if (c_.Image2)
        c_.Image2->setScaledContents(false);
}

void PantallaForm1::mostrar_pas_imatge(const QImage& im, int p, double fraccio, bool primer)
{
    QLabel* im2 = c_.Image2;
    QLabel* lp = c_.Label_par;
    if (!im2 || !lp)
        return;
    const int sw = amplada(), sh = alcada();
    if (!im.isNull())
        im2->setPixmap(QPixmap::fromImage(im));
    const QPixmap pm = im2->pixmap();
    const int w = pm.width(), h = pm.height();
    if (p == 1) {
        // Own size, cut to the part revealed so far.
        const int amp = arrodonir(w * fraccio);
        im2->setScaledContents(false);
        im2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        im2->setGeometry(arrodonir((sw - amp) / 2.0), arrodonir((sh - h) / 2.0), std::max(0, amp), h);
        im2->raise();
        if (lp->isVisible())
            lp->raise();
        im2->show();
        return;
    }
    if (primer) {
        const Lloc caixa = caixa_serie(w, h, p, sw, sh);
        im2->setScaledContents(true);
        im2->setGeometry(caixa.x, caixa.y, caixa.amplada, caixa.alcada);
        lp->setText({});
        lp->setGeometry(im2->geometry());
        lp->show();
        im2->raise();
        lp->raise();
        im2->show();
    }
    const Lloc imatge{im2->x(), im2->y(), im2->width(), im2->height()};
    const Lloc c = coberta_serie(imatge, fraccio);
    lp->setGeometry(c.x, c.y, c.amplada, c.alcada);
    lp->show();
    lp->raise();
}

void PantallaForm1::amagar_superposats()
{
    for (QLabel* l : {c_.Image2, c_.Label_par, c_.guanyador})
        if (l)
            l->hide();
}

void PantallaForm1::posar_lletra_text(const TipusLletra& l)
{
    if (c_.Label_par)
        posar_lletra(*c_.Label_par, l);
}

void PantallaForm1::posar_color_text(QColor c)
{
    if (!c_.Label_par)
        return;
    QPalette pal = c_.Label_par->palette();
    pal.setColor(QPalette::WindowText, c);
    c_.Label_par->setPalette(pal);
}

void PantallaForm1::posar_fons_text(QColor c)
{
    if (c_.Label_par)
        posar_fons_etiqueta(c_.Label_par, c);
}

QSize PantallaForm1::posar_text(const std::string& text, bool ajustar)
{
    QLabel* l = c_.Label_par;
    if (!l)
        return {};
    // A wrapped text's lines end in CR, which a label would draw as a blank, all on one line.
    l->setText(text_etiqueta(text));
    if (ajustar)
        l->adjustSize();
    return l->size();
}

void PantallaForm1::moure_text(QPoint p)
{
    if (c_.Label_par)
        c_.Label_par->move(p);
}

void PantallaForm1::mostrar_text()
{
    if (!c_.Label_par)
        return;
    c_.Label_par->raise();
    c_.Label_par->show();
}

void PantallaForm1::tancar_text()
{
    if (!c_.Label_par)
        return;
    c_.Label_par->adjustSize();
    c_.Label_par->hide();
}

void PantallaForm1::cobrir_finestra(QColor c, double fraccio)
{
    QLabel* lp = c_.Label_par;
    if (!lp || !c_.llenc)
        return;
    lp->setText({});
    posar_fons_text(c);
    const QRect marc = marc_finestra();
    lp->setGeometry(0, 0, arrodonir(marc.width() * fraccio), marc.height());
    lp->raise();
    lp->show();
}

void PantallaForm1::mostrar_guanyador(const QImage& im)
{
    if (!c_.guanyador)
        return;
    if (!im.isNull()) {
        c_.guanyador->setScaledContents(false);
        c_.guanyador->setPixmap(QPixmap::fromImage(im));
        c_.guanyador->setGeometry(0, 0, im.width(), im.height());
    }
    c_.guanyador->raise();
    c_.guanyador->show();
}

void PantallaForm1::buidar_guanyador()
{
    if (c_.guanyador)
        c_.guanyador->clear();
}

void PantallaForm1::amagar_guanyador()
{
    if (c_.guanyador)
        c_.guanyador->hide();
}

QRect PantallaForm1::lloc_fons() const { return c_.ImaTge_fons ? c_.ImaTge_fons->geometry() : QRect(); }

void PantallaForm1::posar_fons(const QPixmap& imatge, const QRect& lloc)
{
    if (!c_.ImaTge_fons)
        return;
    c_.ImaTge_fons->setScaledContents(true);
    if (!imatge.isNull())
        c_.ImaTge_fons->setPixmap(imatge);
    posar_lloc(c_.ImaTge_fons, lloc);
}

void PantallaForm1::mostrar_fons(bool visible)
{
    if (c_.ImaTge_fons)
        c_.ImaTge_fons->setVisible(visible);
}

void PantallaForm1::baixar_fons()
{
    if (c_.ImaTge_fons)
        c_.ImaTge_fons->lower();
}

void PantallaForm1::buidar_fons()
{
    if (c_.ImaTge_fons)
        c_.ImaTge_fons->clear();
}

void PantallaForm1::amagar_video()
{
    if (c_.Picture1)
        c_.Picture1->hide();
}

void PantallaForm1::obrir_lot_zones() { lots_.push_back(std::make_unique<Lot>(c_.textos_zona, c_.imatges_zona)); }

void PantallaForm1::tancar_lot_zones()
{
    if (lots_.empty())
        return;
    lots_.pop_back();
    // The texts' picture made now, so that the paints that follow draw it rather than every text.
    if (lots_.empty() && c_.textos_zona)
        c_.textos_zona->refer_imatge();
}

void PantallaForm1::preparar_zones(int n)
{
    CapaTextosZona* textos = c_.textos_zona;
    CapaImatgesZona* imatges = c_.imatges_zona;
    if (!textos || !imatges)
        return;
    textos->dimensionar(0);
    imatges->dimensionar(0);
    textos->dimensionar(n);
    imatges->dimensionar(n);
    // The zone pictures over everything the canvas shows at the start. The texts under the pointer picture,
    // so that a click on it is a click on it; every other control goes over them when it is shown.
    imatges->raise();
    if (c_.Image1)
        textos->stackUnder(c_.Image1);
    for (int i = 1; i <= n; ++i) {
        // The text label sized to its (empty) text.
        if (QLabel* e = textos->etiqueta(i)) {
            e->adjustSize();
            textos->prendre(i);
        }
    }
}

int PantallaForm1::nombre_zones() const { return c_.imatges_zona ? c_.imatges_zona->nombre() : 0; }

void PantallaForm1::situar_imatge_zona(int zona, const QRect& lloc)
{
    if (c_.imatges_zona)
        c_.imatges_zona->situar(zona, lloc);
}

void PantallaForm1::posar_imatge_zona(int zona, const QImage& imatge, const QRect& lloc)
{
    CapaImatgesZona* imatges = c_.imatges_zona;
    if (!imatges)
        return;
    CapaZones::Lot lot(imatges);
    imatges->posar_imatge(zona, imatge);
    imatges->situar(zona, lloc);
    imatges->mostrar(zona, true);
}

void PantallaForm1::mostrar_text_zona(int zona, bool visible)
{
    if (c_.textos_zona)
        c_.textos_zona->mostrar(zona, visible);
}

void PantallaForm1::mostrar_zones(int n)
{
    CapaTextosZona* textos = c_.textos_zona;
    CapaImatgesZona* imatges = c_.imatges_zona;
    if (!textos || !imatges)
        return;
    for (int i = 1; i <= n; ++i) {
        imatges->mostrar(i, true);
        textos->mostrar(i, true);
    }
    textos->show();
    imatges->show();
}

void PantallaForm1::buidar_zona(int zona)
{
    if (c_.imatges_zona)
        c_.imatges_zona->buidar(zona);
    if (c_.textos_zona)
        c_.textos_zona->buidar(zona);
}

void PantallaForm1::posar_estil_marc(int32_t color_rgb_windows, int gruix)
{
    if (c_.scan_marc)
        c_.scan_marc->posar_estil(color_rgb_windows, gruix);
}

void PantallaForm1::mostrar_marc(const QRect& lloc)
{
    if (!c_.scan_marc)
        return;
    c_.scan_marc->setGeometry(lloc);
    c_.scan_marc->show();
    c_.scan_marc->raise();
}

void PantallaForm1::amagar_marc()
{
    if (c_.scan_marc)
        c_.scan_marc->hide();
}

void PantallaForm1::mostrar_cursor_web(QPoint p)
{
    if (!c_.web_cursor)
        return;
    c_.web_cursor->move(p);
    c_.web_cursor->show();
    c_.web_cursor->raise();
}

void PantallaForm1::amagar_cursor_web()
{
    if (c_.web_cursor)
        c_.web_cursor->hide();
}

void PantallaForm1::ocupar_pantalla()
{
    QMainWindow* f = c_.finestra;
    if (!f)
        return;
    // A viewer the teacher left open (the report's) goes behind the run, and the pupil's keys come here.
    RegistreFinestres::actual().reprendre_davant();
    // The window's flags change once: a change re-creates the native window (and hides it), so the stimulus
    // steps never touch them.
    if (!(f->windowFlags() & Qt::WindowStaysOnTopHint)) {
        const bool visible = f->isVisible();
        f->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (visible) {
            f->show();
            // Shown again, it is in front of everything: a box already open over it goes in front again.
            ::portar_al_davant(f, false);
        }
    }
    ocupar_demanat_ = true;
    if (!(f->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        f->setWindowTitle(QString());
        f->showMaximized();
        // The layout needs the maximised size, which the window system reports asynchronously; only
        // window-system events are taken here, no input.
        QGuiApplication::sync();
        // Without a window manager nobody maximises the window: give it the screen's area ourselves.
        const QScreen* pantalla = f->screen();
        if (pantalla && f->geometry() != pantalla->availableGeometry()) {
            f->setGeometry(pantalla->availableGeometry());
            QGuiApplication::sync();
        }
    }
}

bool PantallaForm1::ocupa_pantalla() const
{
    const QMainWindow* f = c_.finestra;
    if (!f || f->isMinimized())
        return false;
    // A window manager answers the maximise asked for at the run start later, and meanwhile reports the window
    // as it mapped it, neither maximised nor over the screen: that window fills the screen all the same. Without a
    // window manager the window given the screen's area stands for a maximised one.
    const QScreen* pantalla = f->screen();
    return ocupar_demanat_ || f->isMaximized() || (pantalla && f->geometry() == pantalla->availableGeometry());
}

bool PantallaForm1::visible() const { return c_.finestra && c_.finestra->isVisible() && !c_.finestra->isMinimized(); }

void PantallaForm1::enfocar()
{
    if (!c_.finestra)
        return;
    c_.finestra->activateWindow();
    c_.finestra->setFocus();
}

void PantallaForm1::portar_al_davant()
{
    if (!c_.finestra)
        return;
    // A box or menu the program has open over the run stays in front, and keeps the keyboard.
    ::portar_al_davant(c_.finestra, false);
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    enfocar();
}

void PantallaForm1::mostrar_maximitzada()
{
    // The window stays on top from the run start on; changing its flags here would re-create it.
    if (!c_.finestra)
        return;
    c_.finestra->showMaximized();
    ocupar_demanat_ = true;
    // A box or menu the program has open over the run stays in front, and keeps the keyboard.
    ::portar_al_davant(c_.finestra, true);
}

void PantallaForm1::minimitzar()
{
    ocupar_demanat_ = false;
    if (c_.finestra)
        c_.finestra->showMinimized();
}

QSize PantallaForm1::mida_pantalla() const
{
    const QScreen* s = c_.finestra && c_.finestra->screen() ? c_.finestra->screen() : QGuiApplication::primaryScreen();
    return s ? s->size() : QSize();
}

void PantallaForm1::mostrar_menus(bool visibles)
{
    for (QMenu* menu : {c_.mn_opcions, c_.mn_Ajuda, c_.mn_id, c_.mn_conf})
        if (menu)
            menu->menuAction()->setVisible(visibles);
}

void PantallaForm1::desactivar_trampa()
{
    if (c_.forat)
        c_.forat->setEnabled(false);
}

QWidget* PantallaForm1::finestra_dispositius() { return c_.finestra; }
