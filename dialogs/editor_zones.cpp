#include "dialogs/editor_zones.h"

#include "core/llistes.h"
#include "core/textos/formulari.h"
#include "core/textos/textos.h"
#include "dialogs/capa_editor_zones.h"
#include "dialogs/paraules.h"
#include "dialogs/subdivisio_zones.h"
#include "dialogs/triar_fitxer.h"
#include "platform/camins.h"
#include "platform/desament.h"
#include "platform/imatges.h"
#include "platform/mesura_pantalla.h"
#include "platform/servidor_x.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace {

QString q(std::string_view bytes) { return cp1252::a_qstring(bytes); }
QString qu(std::string_view utf8) { return cp1252::a_qstring(cp1252::de_utf8(utf8)); }

} // namespace

EditorZones::EditorZones(Model& model, const FinestraExercici& finestra, const Serveis& serveis, mci::Mci& mci,
                         AmfitrioZones& amfitrio)
    : QWidget(&amfitrio.finestra_zones()), m_(model), finestra_(finestra), serveis_(serveis), mci_(mci),
      amfitrio_(amfitrio), coberta_(amfitrio.finestra_zones()), etiquetes_(*this, *this)
{
    QWidget& accions = coberta_;
    setObjectName(QStringLiteral("superficie_zones"));
    registre_.posar_finestra(&accions);
    setMouseTracking(true);
    setAutoFillBackground(false);
    hide();
    capa_ = new CapaEditorZones(this);

    barra_ = new QMenuBar(&accions);
    barra_->setObjectName(QStringLiteral("barra_menus"));
    barra_->setNativeMenuBar(false);
    mn_opcions_ = barra_->addMenu(QStringLiteral("Opcions"));
    mn_opcions_->setObjectName(QStringLiteral("mn_opcions"));
    registre_.afegir("mn_opcions", mn_opcions_);
    static const char* const captions[6] = {"Esborrar zona", "Tota la Pantalla", "Subdividir",
                                            "Imatge àrea",   "Text àrea",        "Sortir"};
    for (int i = 0; i < 6; ++i) {
        QAction* a = mn_opcions_->addAction(qu(captions[i]));
        a->setObjectName(QStringLiteral("mn_zona_%1").arg(i));
        a->setProperty("index", i);
        registre_.afegir("mn_zona", i, a);
        connect(a, &QAction::triggered, this, [this, i] { mn_zona_Click(i); });
        mn_zona_.push_back(a);
    }
    connect(mn_opcions_, &QMenu::aboutToShow, this, [this] { mn_opcions_Click(); });
    barra_->hide();

    // The subdivision box, at the surface's top-left corner.
    subdivisio_ = new SubdivisioZones(amfitrio_.marc_subdivisio(), twips_per_pixel(accions), registre_);
    connect(subdivisio_, &SubdivisioZones::quadric_Click, this, [this](int i) { quadric_Click(i); });
    traduir_formulari(registre_);
    accions.installEventFilter(this);
}

EditorZones::~EditorZones() = default;

Marc& EditorZones::marc() { return amfitrio_.marc_zona(); }

QAction* EditorZones::mn_zona(int index) const
{
    return index >= 0 && index < static_cast<int>(mn_zona_.size()) ? mn_zona_[static_cast<size_t>(index)] : nullptr;
}

QLineEdit* EditorZones::TxH() const { return subdivisio_->TxH(); }
QLineEdit* EditorZones::TxV() const { return subdivisio_->TxV(); }
QScrollBar* EditorZones::ScrollH() const { return subdivisio_->ScrollH(); }
QScrollBar* EditorZones::ScrollV() const { return subdivisio_->ScrollV(); }
QPushButton* EditorZones::quadric(int index) const { return subdivisio_->quadric(index); }

// ---- Scale and geometry ----

// However the editor was entered, the background picture is stretched over the surface and the run stretches it
// over its screen: zones are drawn and stored in the design screen's pixels, so that they stay over what they
// were drawn on.
EscalaZones EditorZones::escala() const { return {m_.zones[0].dreta, m_.zones[0].baix, width(), height()}; }

QPointF EditorZones::a_pixels(double x, double y) const { return escala().a_pixels(x, y); }
QPointF EditorZones::a_unitats(QPointF p) const { return escala().a_unitats(p); }

void EditorZones::ajustar_geometria()
{
    const int dalt = barra_->isHidden() ? 0 : barra_->sizeHint().height();
    barra_->setGeometry(0, 0, coberta_.width(), dalt);
    setGeometry(0, dalt, coberta_.width(), std::max(coberta_.height() - dalt, 0));
    capa_->setGeometry(rect());
}

// ---- Entering and drawing ----

void EditorZones::CREAR_ZONES_Click()
{
    // Step 1: maximised, with the zone menu in the menu bar.
    if (estat_zones == 0)
        lloc_normal_ = coberta_.isVisible() ? coberta_.geometry() : QRect();
    coberta_.setMinimumSize(0, 0);
    coberta_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    coberta_.setWindowState(coberta_.windowState() | Qt::WindowMaximized);
    if (!coberta_.isVisible()) {
        if (const QScreen* s = coberta_.screen())
            coberta_.resize(s->availableGeometry().size());
    } else if (servidor_x::sense_gestor()) {
        // Without a window manager nobody maximises the window: give it the screen's area ourselves. A window
        // manager's is left to it: openbox, told that geometry, put the title bar off the screen.
        if (const QScreen* s = coberta_.screen())
            coberta_.setGeometry(s->availableGeometry());
    }
    barra_->show();
    mn_opcions_->menuAction()->setVisible(true);
    // Step 2: the frame's controls go.
    amfitrio_.amagar_per_zones();
    ajustar_geometria();
    show();
    raise();
    barra_->raise();
    // Steps 3 to 5.
    seleccionada_ = 0;
    picFlag_ = QImage();
    estat_zones = 1;
    dibuixar_zones();
    mn_zona(1)->setEnabled(m_.n_zones() <= 0);
}

QImage EditorZones::comodi() const
{
    const std::string cami = camins::carpeta_programa() + "/comodi.wmf";
    const QString q_cami = cp1252::a_qstring(cami);
    if (!QFileInfo::exists(q_cami)) {
        // Our own placeholder: a grey field crossed by two light bands.
        const int c = 1440;
        const QVector<imatges::Poligon> bandes = {
            {{{0, 0}, {160, 0}, {c, c - 160}, {c, c}, {c - 160, c}, {0, 160}}, 0xE0E0E0u},
            {{{c, 0}, {c, 160}, {160, c}, {0, c}, {0, c - 160}, {c - 160, 0}}, 0xE0E0E0u}};
        desament::desar_atomic(q_cami, imatges::escriure_wmf(c, c, 0xA0A0A0u, bandes));
    }
    return imatges::carregar(cami);
}

void EditorZones::posar_picFlag(const std::string& entrada)
{
    picFlag_ = imatge_de_zona(entrada);
    if (picFlag_.isNull())
        picFlag_ = comodi();
}

void EditorZones::dibuixar_zones()
{
    if (const auto e = finestra_.escriptori(); e && e->dreta > e->esquerra && e->baix > e->dalt)
        rect_escriptori = *e;
    else
        rect_escriptori = Rectangle{0, 0, 32767, 32767};
    imatge_fons_ = m_.fitxer_fons.empty() ? QImage() : imatges::carregar(part_fitxer(m_.fitxer_fons, 0));
    etiquetes_.refrescar(m_, escala(), seleccionada_, coberta_);
    capa_->raise();
    if (amfitrio_.marc_subdivisio().isVisibleTo(&coberta_))
        amfitrio_.marc_subdivisio().raise();
    update();
    refrescar_capa();
}

void EditorZones::refrescar_capa()
{
    const QPointF escala_capa = a_pixels(1, 1);
    if (estat_zones == 2)
        capa_->mostrar_banda(QRectF(QPointF(zona_nova.esquerra, zona_nova.dalt),
                                    QPointF(zona_nova.dreta, zona_nova.baix)),
                             escala_capa);
    else if (estat_zones == 3 && seleccionada_ != 0)
        capa_->mostrar_marc(marc(), escala_capa);
    else
        capa_->amagar();
}

// ---- Selection ----

void EditorZones::desar_marc()
{
    if (estat_zones != 3 || seleccionada_ <= 0 || seleccionada_ > m_.n_zones() || !nzona(seleccionada_))
        return;
    Zona& z = m_.zones[static_cast<size_t>(seleccionada_)];
    const Marc& f = marc();
    const Zona abans = z;
    z.esquerra = f.x;
    z.dalt = f.y;
    z.dreta = f.x + f.width;
    z.baix = f.y + f.height;
    // The zone table is the exercise's: a zone moved or resized is a change to it, whatever the dialog's
    // closing button says afterwards.
    if (!(z == abans))
        m_.modificat = -1;
}

void EditorZones::zona_seleccionar(int n)
{
    desar_marc();
    if (n > 0 && n <= m_.n_zones()) {
        seleccionada_ = n;
        const Zona& z = m_.zones[static_cast<size_t>(n)];
        marc() = {vb::cint_sat(z.esquerra), vb::cint_sat(z.dalt),
                  vb::cint_sat(static_cast<double>(z.dreta) - z.esquerra),
                  vb::cint_sat(static_cast<double>(z.baix) - z.dalt)};
        posar_picFlag(z.imatge);
        marc_pintar(0);
    } else {
        seleccionada_ = 0;
        marc_pintar(1);
    }
}

void EditorZones::marc_pintar(int mode)
{
    if (mode == 1) {
        estat_zones = 1;
        picFlag_ = QImage();
    } else {
        estat_zones = 3;
    }
    dibuixar_zones();
}

void EditorZones::popup_menu() { mn_opcions_->popup(QCursor::pos()); }

void EditorZones::nzona_MouseDown(int i, Qt::MouseButton boto)
{
    if (boto == Qt::LeftButton) {
        zona_seleccionar(i);
    } else if (boto == Qt::RightButton) {
        zona_seleccionar(i);
        popup_menu();
    }
}

// ---- The frame: grabbed, dragged, dropped ----

void EditorZones::marc_agafar(Qt::MouseButton boto, double x, double y)
{
    nansa_agafada = static_cast<int16_t>(nansa_del_punt(marc(), vb::cint_sat(x), vb::cint_sat(y)));
    if (nansa_agafada == nansa_fora) {
        zona_seleccionar(0);
        return;
    }
    if (arrossegant_marc != 0)
        return;
    if (boto == Qt::RightButton) {
        popup_menu();
        return;
    }
    arrossegant_marc = 1;
    if (nansa_agafada == nansa_dins) {
        desplacament_x = vb::cint_sat(x - marc().x);
        desplacament_y = vb::cint_sat(y - marc().y);
    }
    // The pointer is held where no edge can pass the opposite one: the desktop's right and bottom, in units.
    const QPoint origen = mapToGlobal(QPoint(0, 0));
    const QPointF limit = a_unitats(QPointF(rect_escriptori.dreta - origen.x(), rect_escriptori.baix - origen.y()));
    confinament_ = confinament_nansa(marc(), nansa_agafada, vb::clng_sat(limit.x()), vb::clng_sat(limit.y()));
    if (isVisible())
        grabMouse();
    refrescar_capa();
}

void EditorZones::marc_moure(double x, double y)
{
    if (arrossegant_marc == 0) {
        const int n = nansa_del_punt(marc(), vb::cint_sat(x), vb::cint_sat(y));
        setCursor(forma_punter(amfitrio_.punter_nansa(n)));
        return;
    }
    // The pointer's confinement, held logically (a platform may refuse to confine the real pointer).
    x = std::clamp(x, static_cast<double>(confinament_.esquerra),
                   static_cast<double>(std::max(confinament_.esquerra, confinament_.dreta)));
    y = std::clamp(y, static_cast<double>(confinament_.dalt),
                   static_cast<double>(std::max(confinament_.dalt, confinament_.baix)));
    marc() = arrossegar_nansa(marc(), nansa_agafada, x, y, desplacament_x, desplacament_y);
    update();
    refrescar_capa();
}

void EditorZones::marc_deixar()
{
    if (arrossegant_marc == 0)
        return;
    arrossegant_marc = 0;
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    marc_pintar(0);
}

void EditorZones::crear_zona()
{
    const int n = busca_zona(m_);
    if (n > zona_maxima)
        return;
    if (n > m_.n_zones())
        m_.zones.resize(static_cast<size_t>(n) + 1);
    Zona nova;
    nova.esquerra = zona_nova.esquerra;
    nova.dalt = zona_nova.dalt;
    nova.dreta = zona_nova.dreta;
    nova.baix = zona_nova.baix;
    m_.zones[static_cast<size_t>(n)] = nova;
    m_.modificat = -1;
    mn_zona(1)->setEnabled(m_.n_zones() <= 0);
    zona_seleccionar(n);
}

// ---- Surface events ----

void EditorZones::mousePressEvent(QMouseEvent* event)
{
    const QPointF u = a_unitats(event->position());
    if (estat_zones == 1) {
        const int32_t x = vb::clng_sat(u.x()), y = vb::clng_sat(u.y());
        zona_nova = Zona{};
        zona_nova.esquerra = x;
        zona_nova.dalt = y;
        zona_nova.dreta = x + 1;
        zona_nova.baix = y + 1;
        estat_zones = 2;
        refrescar_capa();
    } else if (estat_zones == 3) {
        marc_agafar(event->button(), u.x(), u.y());
    }
}

void EditorZones::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF u = a_unitats(event->position());
    if (estat_zones == 2) {
        zona_nova.dreta = vb::clng_sat(u.x());
        zona_nova.baix = vb::clng_sat(u.y());
        refrescar_capa();
    } else if (estat_zones == 3) {
        marc_moure(u.x(), u.y());
    }
}

void EditorZones::mouseReleaseEvent(QMouseEvent*)
{
    if (estat_zones == 2) {
        estat_zones = 1;
        if (zona_dibuixada_valida(zona_nova))
            crear_zona();
        refrescar_capa();
    } else if (estat_zones == 3) {
        marc_deixar();
    }
}

void EditorZones::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!imatge_fons_.isNull())
        p.drawImage(rect(), imatge_fons_);
    if (estat_zones == 3 && seleccionada_ != 0 && !picFlag_.isNull()) {
        const Marc& f = marc();
        p.drawImage(escala().rect_pixels(f.x, f.y, f.x + f.width, f.y + f.height), picFlag_);
    }
}

bool EditorZones::eventFilter(QObject* objecte, QEvent* event)
{
    if (objecte == &coberta_) {
        // Entered before the dialog first shows (the editor window's menu): maximised once it is up.
        if (event->type() == QEvent::Show && estat_zones != 0 && !coberta_.isMaximized())
            coberta_.setWindowState(coberta_.windowState() | Qt::WindowMaximized);
        if (event->type() == QEvent::Resize && estat_zones != 0) {
            ajustar_geometria();
            dibuixar_zones();
        }
        // Esc and the window manager's close (Alt+F4, the title bar's button, which some window managers keep
        // whatever the dialog asks) are the editor's while it is up, and it has no use for them: the dialog
        // beneath would take them as "Cancel·lar" and throw away its page's edits. The editor is left by its
        // menu's "Sortir".
        if (event->type() == QEvent::KeyPress && estat_zones != 0 &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        if (event->type() == QEvent::Close && estat_zones != 0 && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const QVariant index = objecte->property("index");
        if (index.isValid() && estat_zones != 0) {
            nzona_MouseDown(index.toInt(), static_cast<QMouseEvent*>(event)->button());
            return true;
        }
    }
    return QWidget::eventFilter(objecte, event);
}

// ---- The zone menu ----

void EditorZones::mn_opcions_Click() { mn_zona(2)->setEnabled(m_.n_zones() > 0); }

void EditorZones::mn_zona_Click(int index)
{
    const int k = seleccionada_;
    switch (index) {
    case 0: // Delete: only a selected zone that nothing uses.
        if (k == 0 || !esborrar_zona(m_, k, amfitrio_.ultima_zona_usada()))
            return;
        m_.modificat = -1;
        etiquetes_.treure();
        CREAR_ZONES_Click();
        picFlag_ = QImage();
        return;
    case 1: // Whole screen, while there are no zones.
        if (m_.n_zones() > 0)
            return;
        zona_pantalla_sencera(m_);
        m_.modificat = -1;
        CREAR_ZONES_Click();
        zona_seleccionar(m_.n_zones());
        return;
    case 2: // Subdivide the selected zone.
        if (k == 0)
            return;
        subdivisio_->reiniciar();
        amfitrio_.marc_subdivisio().move(pos());
        amfitrio_.marc_subdivisio().show();
        amfitrio_.marc_subdivisio().raise();
        return;
    case 3: // The selected zone's picture, or the background picture.
        if (k != 0) {
            // The chooser is modal: it works on a copy, and the zone is looked up again once it has answered.
            const std::string actual = m_.zones[static_cast<size_t>(k)].imatge;
            const std::string triada = triar_fitxer(m_, serveis_, mci_, actual, &coberta_, missatge(34));
            if (k > m_.n_zones())
                return;
            m_.zones[static_cast<size_t>(k)].imatge = triada;
            QImage img = imatge_de_zona(triada);
            if (img.isNull())
                img = comodi();
            if (const QLabel* im = I_zona(k)) {
                etiquetes_.posar_imatge(k, img, q(triada));
                if (im->isHidden())
                    picFlag_ = img;
            }
            update();
        } else {
            amfitrio_.triar_fons();
            dibuixar_zones();
        }
        return;
    case 4: // The selected zone's text through the zone-text dialog; a cancel keeps the text.
        if (k != 0) {
            const std::string text = m_.zones[static_cast<size_t>(k)].text;
            QLineEdit resposta;
            paraules d(m_, &resposta, &coberta_);
            if (const QLabel* im = I_zona(k))
                d.move(im->mapToGlobal(QPoint(0, 0)));
            if (const auto ratlla = text.find('_'); ratlla != std::string::npos) {
                d.posar_posicio(text.substr(0, ratlla));
                d.posar_text(text.substr(ratlla + 1));
            }
            if (d.exec() == QDialog::Accepted && k <= m_.n_zones()) {
                std::string& zona_text = m_.zones[static_cast<size_t>(k)].text;
                const std::string nou = cp1252::de_qstring(resposta.text());
                if (nou != zona_text) {
                    zona_text = nou;
                    m_.modificat = -1;
                }
            }
        }
        dibuixar_zones();
        return;
    case 5: // Leave.
        unsetCursor();
        if (k != 0)
            zona_seleccionar(0);
        if (amfitrio_.mode() == ModeAccions::crear_zones) {
            amfitrio_.acceptar();
            return;
        }
        estat_zones = 0;
        amfitrio_.marc_subdivisio().hide();
        etiquetes_.treure();
        imatge_fons_ = QImage();
        picFlag_ = QImage();
        hide();
        barra_->hide();
        coberta_.setWindowState(coberta_.windowState() & ~Qt::WindowMaximized);
        amfitrio_.tornar_de_zones();
        // Qt holds the maximised geometry until the window manager has restored the window, and the page's layout
        // has just resized it from there, the screen's corner with it: the window goes back where it was, as the
        // last word the window manager hears.
        if (lloc_normal_.isValid())
            coberta_.setGeometry(QRect(lloc_normal_.topLeft(), coberta_.size()));
        return;
    default:
        return;
    }
}

void EditorZones::quadric_Click(int index)
{
    amfitrio_.marc_subdivisio().hide();
    if (index == 1) {
        if (seleccionada_ != 0) {
            const std::vector<Zona> abans = m_.zones;
            subdividir_zona(m_, seleccionada_, subdivisio_->columnes(), subdivisio_->files(),
                            amfitrio_.ultima_zona_usada());
            if (m_.zones != abans)
                m_.modificat = -1;
        }
    } else if (index != 0) {
        return;
    }
    etiquetes_.treure();
    CREAR_ZONES_Click();
    zona_seleccionar(m_.n_zones());
}
