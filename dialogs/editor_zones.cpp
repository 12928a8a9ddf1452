#include "dialogs/editor_zones.h"

#include "core/llistes.h"
#include "core/textos/formulari.h"
#include "core/textos/textos.h"
#include "dialogs/accions.h"
#include "dialogs/paraules.h"
#include "dialogs/triar_fitxer.h"
#include "platform/camins.h"
#include "platform/desament.h"
#include "platform/imatges.h"
#include "platform/mesura_pantalla.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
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
#include <cmath>

namespace {

QString q(std::string_view bytes) { return cp1252::a_qstring(bytes); }
QString qu(std::string_view utf8) { return cp1252::a_qstring(cp1252::de_utf8(utf8)); }

int64_t suma(const Zona& z) { return static_cast<int64_t>(z.esquerra) + z.dalt + z.dreta + z.baix; }

// A zone order's zone: "ZFONS_" or "ZTEXT_" and three digits at the end; 0 for any other entry.
int zona_ordre(std::string_view entrada)
{
    if (entrada.size() < 9)
        return 0;
    const std::string paraula = vb::ucase(entrada.substr(0, 6));
    if (paraula != "ZFONS_" && paraula != "ZTEXT_")
        return 0;
    const std::string_view xifres = entrada.substr(entrada.size() - 3);
    if (!std::all_of(xifres.begin(), xifres.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return (xifres[0] - '0') * 100 + (xifres[1] - '0') * 10 + (xifres[2] - '0');
}

// Marks the zones of the zone orders in a list text or line (entries split by 187, lines by "|").
void marcar_ordres(std::string_view text, std::vector<bool>& usades)
{
    size_t inici = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\xBB' && text[i] != '|')
            continue;
        const int z = zona_ordre(text.substr(inici, i - inici));
        if (z > 0 && z < static_cast<int>(usades.size()))
            usades[static_cast<size_t>(z)] = true;
        inici = i + 1;
    }
}

void marcar_grups(std::string_view grups, std::vector<bool>& usades)
{
    for (size_t i = 0; i + 3 <= grups.size(); i += 3) {
        const std::string hex(grups.substr(i + 1, 2));
        char* fi = nullptr;
        const long z = std::strtol(hex.c_str(), &fi, 16);
        if (fi == hex.c_str() + 2 && z < static_cast<long>(usades.size()))
            usades[static_cast<size_t>(z)] = true;
    }
}

// The pointer shapes of the handles (the design's numbers: 1 arrow, 5 move, 6 NE-SW, 7 vertical, 8 NW-SE,
// 9 horizontal).
Qt::CursorShape forma_punter(int forma)
{
    switch (forma) {
    case 5: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    default: return Qt::ArrowCursor;
    }
}

void pintar_fons(QLabel* l, QColor color)
{
    QPalette p = l->palette();
    p.setColor(QPalette::Window, color);
    l->setPalette(p);
    l->setAutoFillBackground(true);
}

const QColor blanc(255, 255, 255);
const QColor groc(255, 255, 0);

} // namespace

// ---- Decisions ----

int16_t busca_zona(const Model& m)
{
    if (m.n_zones() <= 0)
        return 1;
    for (int i = 1; i <= m.n_zones(); ++i)
        if (suma(m.zones[static_cast<size_t>(i)]) == 0)
            return static_cast<int16_t>(i);
    return static_cast<int16_t>(std::min(m.n_zones() + 1, 32767));
}

int16_t calcula_zones_ultim(const Model& m, const ItemExercici& editat)
{
    // Zone orders carry three digits, groups two hex digits.
    std::vector<bool> usades(1000, false);
    auto item = [&](const ItemExercici& it) {
        marcar_grups(it.zones_ratoli, usades);
        marcar_grups(it.zones_webcam, usades);
        marcar_grups(it.zones_escaneig, usades);
        marcar_ordres(it.estimuls, usades);
        marcar_ordres(it.reaccions_be, usades);
        marcar_ordres(it.reaccions_mal, usades);
    };
    item(editat);
    for (int i = 1; i <= m.n_items(); ++i)
        item(m.items[static_cast<size_t>(i)]);
    for (const auto* linies : {&m.linies_estimuls, &m.linies_be, &m.linies_mal})
        for (const std::string& l : *linies)
            marcar_ordres(l, usades);
    marcar_ordres(m.consigna, usades);
    for (int k = std::min(m.n_zones(), 999); k >= 0; --k)
        if (usades[static_cast<size_t>(k)])
            return static_cast<int16_t>(k);
    return -1;
}

bool esborrar_zona(Model& m, int k, int ultima_zona_usada)
{
    if (k < 1 || k > m.n_zones() || k <= ultima_zona_usada)
        return false;
    m.zones.erase(m.zones.begin() + k);
    return true;
}

void zona_pantalla_sencera(Model& m) { m.zones.push_back(m.zones[0]); }

void subdividir_zona(Model& m, int k, int columnes, int files, int ultima_zona_usada)
{
    if (k < 1 || k > m.n_zones() || columnes < 1 || files < 1)
        return;
    Zona& z = m.zones[static_cast<size_t>(k)];
    const int32_t esquerra = z.esquerra, dalt = z.dalt, dreta = z.dreta, baix = z.baix;
    z.esquerra = z.dalt = z.dreta = z.baix = 0;
    if (k > ultima_zona_usada)
        m.zones.erase(m.zones.begin() + k);
    // The cells' arithmetic is 16-bit, as the frame's.
    const int16_t w = vb::cint_sat(std::trunc(static_cast<double>(dreta - esquerra) / columnes));
    const int16_t h = vb::cint_sat(std::trunc(static_cast<double>(baix - dalt) / files));
    for (int j = 0; j < files; ++j) {
        const int16_t dalt_c = vb::cint_sat(dalt + static_cast<double>(h) * j);
        for (int c = 0; c < columnes; ++c) {
            const int16_t esquerra_c = vb::cint_sat(esquerra + static_cast<double>(w) * c);
            const int g = busca_zona(m);
            if (g > zona_maxima)
                return;
            if (g > m.n_zones())
                m.zones.resize(static_cast<size_t>(g) + 1);
            Zona& cel_la = m.zones[static_cast<size_t>(g)];
            cel_la.esquerra = esquerra_c;
            cel_la.dalt = dalt_c;
            cel_la.dreta = vb::cint_sat(static_cast<double>(esquerra_c) + w);
            cel_la.baix = vb::cint_sat(static_cast<double>(dalt_c) + h);
        }
    }
}

// ---- The overlay: the rubber band and the selected zone's frame, drawn over every zone control ----

class CapaZones : public QWidget {
public:
    explicit CapaZones(EditorZones* editor) : QWidget(editor), editor_(editor)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        editor_->pintar_capa(p);
    }

private:
    EditorZones* editor_;
};

// ---- The editor ----

EditorZones::EditorZones(Model& model, mci::Mci& mci, ACCIONS& accions)
    : QWidget(&accions), m_(model), mci_(mci), acc_(accions)
{
    setObjectName(QStringLiteral("superficie_zones"));
    registre_.posar_finestra(&accions);
    setMouseTracking(true);
    setAutoFillBackground(false);
    hide();
    capa_ = new CapaZones(this);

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
    QGroupBox* caixa = acc_.Frame1(4);
    const double twips_px = twips_per_pixel(accions);
    auto r = [twips_px](int x, int y, int w, int h) {
        auto p = [twips_px](int t) { return static_cast<int>(std::lround(t / twips_px)); };
        return QRect(p(x), p(y), p(w), p(h));
    };
    auto etiqueta = [&](const char* nom, const char* text, int dalt) {
        auto* l = new QLabel(qu(text), caixa);
        l->setObjectName(QString::fromLatin1(nom));
        l->setGeometry(r(120, dalt, 1050, 315));
        registre_.afegir(nom, l);
    };
    etiqueta("Label_TxH", "Columnes:", 420);
    etiqueta("Label_TxV", "Files:", 1140);
    TxH_ = new QLineEdit(QStringLiteral("1"), caixa);
    TxH_->setObjectName(QStringLiteral("TxH"));
    TxH_->setGeometry(r(1200, 360, 615, 375));
    TxH_->installEventFilter(this);
    TxV_ = new QLineEdit(QStringLiteral("1"), caixa);
    TxV_->setObjectName(QStringLiteral("TxV"));
    TxV_->setGeometry(r(1200, 1080, 615, 375));
    for (QScrollBar** s : {&ScrollH_, &ScrollV_}) {
        *s = new QScrollBar(Qt::Vertical, caixa);
        (*s)->setRange(1, 15);
        (*s)->setValue(10);
    }
    ScrollH_->setObjectName(QStringLiteral("ScrollH"));
    ScrollH_->setGeometry(r(1860, 300, 255, 495));
    ScrollV_->setObjectName(QStringLiteral("ScrollV"));
    ScrollV_->setGeometry(r(1860, 1020, 255, 495));
    connect(ScrollH_, &QScrollBar::valueChanged, this, [this] { ScrollH_Change(); });
    connect(ScrollV_, &QScrollBar::valueChanged, this, [this] { ScrollV_Change(); });
    connect(TxV_, &QLineEdit::textChanged, this, [this] { TxV_Change(); });
    static const char* const botons[2] = {"Cancel·lar", "Acceptar"};
    for (int i = 0; i < 2; ++i) {
        auto* b = quadric_.afegir(i, new QPushButton(qu(botons[i]), caixa));
        b->setGeometry(r(i == 0 ? 120 : 1800, 1920, 1500, 420));
        b->setAutoDefault(i == 1);
        b->setDefault(i == 1);
        registre_.afegir("quadric", i, b);
        connect(b, &QPushButton::clicked, this, [this, i] { quadric_Click(i); });
    }
    traduir_formulari(registre_);
    accions.installEventFilter(this);
}

EditorZones::~EditorZones() = default;

Marc& EditorZones::marc() { return acc_.marc_zona; }

QAction* EditorZones::mn_zona(int index) const
{
    return index >= 0 && index < static_cast<int>(mn_zona_.size()) ? mn_zona_[static_cast<size_t>(index)] : nullptr;
}

QLabel* EditorZones::e_zona(int16_t n)
{
    return n > 0 && n < static_cast<int>(e_zona_.size()) ? e_zona_[static_cast<size_t>(n)] : nullptr;
}

QLabel* EditorZones::I_zona(int n) const
{
    return n > 0 && n < static_cast<int>(I_zona_.size()) ? I_zona_[static_cast<size_t>(n)] : nullptr;
}

QLabel* EditorZones::nzona(int n) const
{
    return n > 0 && n < static_cast<int>(nzona_.size()) ? nzona_[static_cast<size_t>(n)] : nullptr;
}

void EditorZones::posar_escala_disseny(bool disseny)
{
    disseny_ = disseny;
    if (estat_zones != 0)
        dibuixar_zones();
}

QPointF EditorZones::a_pixels(double x, double y) const
{
    const Zona& z0 = m_.zones[0];
    if (!disseny_ || z0.dreta <= 0 || z0.baix <= 0)
        return {x, y};
    return {x * width() / z0.dreta, y * height() / z0.baix};
}

QPointF EditorZones::a_unitats(QPointF p) const
{
    const Zona& z0 = m_.zones[0];
    if (!disseny_ || z0.dreta <= 0 || z0.baix <= 0 || width() <= 0 || height() <= 0)
        return p;
    return {p.x() * z0.dreta / width(), p.y() * z0.baix / height()};
}

QRect EditorZones::rect_pixels(int32_t esquerra, int32_t dalt, int32_t dreta, int32_t baix) const
{
    const QPointF a = a_pixels(esquerra, dalt), b = a_pixels(dreta, baix);
    return QRect(QPoint(static_cast<int>(std::lround(a.x())), static_cast<int>(std::lround(a.y()))),
                 QPoint(static_cast<int>(std::lround(b.x())) - 1, static_cast<int>(std::lround(b.y())) - 1));
}

void EditorZones::ajustar_geometria()
{
    const int dalt = barra_->isHidden() ? 0 : barra_->sizeHint().height();
    barra_->setGeometry(0, 0, acc_.width(), dalt);
    setGeometry(0, dalt, acc_.width(), std::max(acc_.height() - dalt, 0));
    capa_->setGeometry(rect());
}

void EditorZones::CREAR_ZONES_Click()
{
    // Step 1: maximised, with the zone menu in the menu bar.
    acc_.setMinimumSize(0, 0);
    acc_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    acc_.setWindowState(acc_.windowState() | Qt::WindowMaximized);
    if (!acc_.isVisible())
        if (const QScreen* s = acc_.screen())
            acc_.resize(s->availableGeometry().size());
    barra_->show();
    mn_opcions_->menuAction()->setVisible(true);
    // Step 2: the frame's controls go.
    for (int i : {0, 1})
        acc_.Canc(i)->hide();
    for (int i : {3, 10})
        acc_.teclat(i)->hide();
    acc_.Paraula()->hide();
    acc_.llista_tecles()->hide();
    for (int i : {0, 6, 7})
        acc_.Frame1(i)->hide();
    acc_.INFORMACIO()->hide();
    for (int i = 1; i <= 9; ++i)
        acc_.ICO_SER(i)->hide();
    ajustar_geometria();
    show();
    raise();
    barra_->raise();
    // Steps 3 to 5.
    seleccionada_ = 0;
    picFlag_ = QImage();
    estat_zones = 1;
    dibuixar_zones();
    estat_zones = 1;
    mn_zona(1)->setEnabled(m_.n_zones() <= 0);
    capa_->update();
    update();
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

QImage EditorZones::imatge_zona(const std::string& entrada) const
{
    return entrada.empty() ? QImage() : imatges::carregar(part_fitxer(entrada, 0));
}

void EditorZones::crear_controls(int b)
{
    const size_t n = static_cast<size_t>(b) + 1;
    if (I_zona_.size() < n) {
        I_zona_.resize(n, nullptr);
        e_zona_.resize(n, nullptr);
        nzona_.resize(n, nullptr);
    }
    if (!I_zona_[static_cast<size_t>(b)]) {
        auto* i = new QLabel(this);
        i->setObjectName(QStringLiteral("I_zona_%1").arg(b));
        i->setProperty("index", b);
        i->setScaledContents(true);
        i->setFrameStyle(QFrame::Box | QFrame::Plain);
        i->setLineWidth(1);
        i->installEventFilter(this);
        I_zona_[static_cast<size_t>(b)] = i;
        // The text label lets presses through to the surface.
        auto* e = new QLabel(QStringLiteral("Text zona"), this);
        e->setObjectName(QStringLiteral("e_zona_%1").arg(b));
        e->setProperty("index", b);
        e->setAttribute(Qt::WA_TransparentForMouseEvents);
        e_zona_[static_cast<size_t>(b)] = e;
    }
    if (!nzona_[static_cast<size_t>(b)]) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("nzona_%1").arg(b));
        l->setProperty("index", b);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setAlignment(Qt::AlignCenter);
        pintar_fons(l, blanc);
        l->installEventFilter(this);
        nzona_[static_cast<size_t>(b)] = l;
    }
}

void EditorZones::treure_controls()
{
    for (auto* v : {&I_zona_, &e_zona_, &nzona_}) {
        for (size_t i = v->size(); i-- > 1;)
            delete (*v)[i];
        v->assign(1, nullptr);
    }
}

void EditorZones::dibuixar_zones()
{
    if (const auto e = m_.serveis.escriptori(); e && e->dreta > e->esquerra && e->baix > e->dalt)
        rect_escriptori = *e;
    else
        rect_escriptori = Rectangle{0, 0, 32767, 32767};
    imatge_fons_ = m_.fitxer_fons.empty() ? QImage() : imatges::carregar(part_fitxer(m_.fitxer_fons, 0));
    for (int b = 1; b <= m_.n_zones(); ++b) {
        const Zona& z = m_.zones[static_cast<size_t>(b)];
        const bool nou = b >= static_cast<int>(I_zona_.size()) || !I_zona_[static_cast<size_t>(b)];
        crear_controls(b);
        QLabel* imatge = I_zona_[static_cast<size_t>(b)];
        QLabel* text = e_zona_[static_cast<size_t>(b)];
        QLabel* numero = nzona_[static_cast<size_t>(b)];
        const bool buida = suma(z) == 0;
        const QRect r = rect_pixels(z.esquerra, z.dalt, z.dreta, z.baix);
        if (!buida) {
            imatge->setGeometry(r.translated(1, 1));
            // Decoding again only when the entry changed.
            const QString entrada = q(z.imatge);
            if (nou || imatge->property("entrada").toString() != entrada) {
                const QImage img = imatge_zona(z.imatge);
                if (img.isNull())
                    imatge->clear();
                else
                    imatge->setPixmap(QPixmap::fromImage(img));
                imatge->setProperty("entrada", entrada);
            }
            situar_text_zona(m_, *this, static_cast<int16_t>(b),
                             Rectangle{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, acc_);
        }
        const bool visible = !buida && b != seleccionada_;
        imatge->setVisible(visible);
        text->setVisible(visible && !z.text.empty());
        imatge->raise();
        text->raise();
        numero->setText(QString::number(b));
        numero->adjustSize();
        const QPointF centre = a_pixels((z.dreta - z.esquerra) / 2.0 + z.esquerra, (z.baix - z.dalt) / 2.0 + z.dalt);
        numero->move(static_cast<int>(std::lround(centre.x())), static_cast<int>(std::lround(centre.y())));
        numero->raise();
        numero->setVisible(!buida);
    }
    capa_->raise();
    if (acc_.Frame1(4)->isVisibleTo(&acc_))
        acc_.Frame1(4)->raise();
    update();
    capa_->update();
}

void EditorZones::zona_seleccionar(int n)
{
    for (int i = 1; i < static_cast<int>(nzona_.size()); ++i) {
        QLabel* l = nzona_[static_cast<size_t>(i)];
        if (!l)
            continue;
        if (estat_zones == 3 && i == seleccionada_ && i <= m_.n_zones()) {
            Zona& z = m_.zones[static_cast<size_t>(i)];
            const Marc& f = marc();
            z.esquerra = f.x;
            z.dalt = f.y;
            z.dreta = f.x + f.width;
            z.baix = f.y + f.height;
            if (QLabel* im = I_zona(i)) {
                im->setEnabled(true);
                im->show();
            }
            if (QLabel* e = e_zona(static_cast<int16_t>(i)))
                e->show();
        }
        pintar_fons(l, blanc);
    }
    seleccionada_ = 0;
    estat_zones = 1;
    if (n > 0 && n <= m_.n_zones()) {
        if (QLabel* im = I_zona(n)) {
            im->hide();
            im->setEnabled(false);
        }
        if (QLabel* e = e_zona(static_cast<int16_t>(n)))
            e->hide();
        if (QLabel* l = nzona(n))
            pintar_fons(l, groc);
        seleccionada_ = n;
        estat_zones = 3;
        const Zona& z = m_.zones[static_cast<size_t>(n)];
        marc() = {vb::cint_sat(z.esquerra), vb::cint_sat(z.dalt), vb::cint_sat(static_cast<double>(z.dreta) - z.esquerra),
                  vb::cint_sat(static_cast<double>(z.baix) - z.dalt)};
        picFlag_ = imatge_zona(z.imatge);
        if (picFlag_.isNull())
            picFlag_ = comodi();
        marc_pintar(0);
    } else {
        marc_pintar(1);
    }
}

void EditorZones::marc_pintar(int mode)
{
    estat_zones = 1;
    dibuixar_zones();
    estat_zones = 3;
    if (mode == 1) {
        estat_zones = 1;
        picFlag_ = QImage();
        dibuixar_zones();
    }
    update();
    capa_->update();
}

void EditorZones::popup_menu()
{
    mn_opcions_->popup(QCursor::pos());
}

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
    capa_->update();
}

void EditorZones::marc_moure(double x, double y)
{
    if (arrossegant_marc == 0) {
        const int n = nansa_del_punt(marc(), vb::cint_sat(x), vb::cint_sat(y));
        setCursor(forma_punter(acc_.punters_nansa[static_cast<size_t>(n)]));
        return;
    }
    // The pointer's confinement, held logically (a platform may refuse to confine the real pointer).
    x = std::clamp(x, static_cast<double>(confinament_.esquerra),
                   static_cast<double>(std::max(confinament_.esquerra, confinament_.dreta)));
    y = std::clamp(y, static_cast<double>(confinament_.dalt),
                   static_cast<double>(std::max(confinament_.dalt, confinament_.baix)));
    marc() = arrossegar_nansa(marc(), nansa_agafada, x, y, desplacament_x, desplacament_y);
    update();
    capa_->update();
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

void EditorZones::nzona_MouseDown(int i, Qt::MouseButton boto)
{
    if (boto == Qt::LeftButton) {
        zona_seleccionar(i);
    } else if (boto == Qt::RightButton) {
        zona_seleccionar(i);
        popup_menu();
    }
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
    crear_controls(n);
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
        capa_->update();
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
        capa_->update();
    } else if (estat_zones == 3) {
        marc_moure(u.x(), u.y());
    }
}

void EditorZones::mouseReleaseEvent(QMouseEvent*)
{
    if (estat_zones == 2) {
        estat_zones = 1;
        if (zona_nova.baix - zona_nova.dalt >= 5 && zona_nova.dreta - zona_nova.esquerra >= 5)
            crear_zona();
        capa_->update();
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
        p.drawImage(rect_pixels(f.x, f.y, f.x + f.width, f.y + f.height), picFlag_);
    }
}

void EditorZones::pintar_capa(QPainter& p)
{
    const QPointF escala = a_pixels(1, 1);
    p.scale(escala.x(), escala.y());
    QPen ploma(Qt::black);
    ploma.setCosmetic(true);
    if (estat_zones == 2) {
        // The rubber band, light under dark so that it shows over any picture.
        const QRectF r(QPointF(zona_nova.esquerra, zona_nova.dalt), QPointF(zona_nova.dreta, zona_nova.baix));
        QPen clara(Qt::white);
        clara.setCosmetic(true);
        p.setPen(clara);
        p.drawRect(r);
        ploma.setStyle(Qt::DotLine);
        p.setPen(ploma);
        p.drawRect(r);
    } else if (estat_zones == 3 && seleccionada_ != 0) {
        p.setPen(ploma);
        dibuixar_nanses(p, marc());
    }
}

bool EditorZones::eventFilter(QObject* objecte, QEvent* event)
{
    if (objecte == &acc_) {
        // Entered before the dialog first shows (the editor window's menu): maximised once it is up.
        if (event->type() == QEvent::Show && estat_zones != 0 && !acc_.isMaximized())
            acc_.setWindowState(acc_.windowState() | Qt::WindowMaximized);
        if (event->type() == QEvent::Resize && estat_zones != 0) {
            ajustar_geometria();
            dibuixar_zones();
        }
        return false;
    }
    if (objecte == TxH_) {
        if (event->type() == QEvent::FocusOut)
            TxH_LostFocus();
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
        if (k == 0 || !esborrar_zona(m_, k, acc_.ultima_zona_usada))
            return;
        treure_controls();
        acc_.CREAR_ZONES_Click(1);
        picFlag_ = QImage();
        return;
    case 1: // Whole screen, while there are no zones.
        if (m_.n_zones() > 0)
            return;
        zona_pantalla_sencera(m_);
        acc_.CREAR_ZONES_Click(1);
        zona_seleccionar(m_.n_zones());
        return;
    case 2: // Subdivide the selected zone.
        if (k == 0)
            return;
        ScrollH_->setValue(15);
        ScrollV_->setValue(15);
        ScrollH_Change();
        ScrollV_Change();
        acc_.Frame1(4)->move(pos());
        acc_.Frame1(4)->show();
        acc_.Frame1(4)->raise();
        return;
    case 3: // The selected zone's picture, or the background picture.
        if (k != 0) {
            Zona& z = m_.zones[static_cast<size_t>(k)];
            z.imatge = triar_fitxer(m_, mci_, z.imatge, &acc_, missatge(34));
            QImage img = imatge_zona(z.imatge);
            if (img.isNull())
                img = comodi();
            if (QLabel* im = I_zona(k)) {
                if (img.isNull())
                    im->clear();
                else
                    im->setPixmap(QPixmap::fromImage(img));
                im->setProperty("entrada", q(z.imatge));
                if (im->isHidden())
                    picFlag_ = img;
            }
            update();
        } else {
            acc_.fons_Click();
            dibuixar_zones();
        }
        return;
    case 4: // The selected zone's text through the zone-text dialog; a cancel keeps the text.
        if (k != 0) {
            Zona& z = m_.zones[static_cast<size_t>(k)];
            QLineEdit resposta;
            paraules d(m_, &resposta, &acc_);
            if (const QLabel* im = I_zona(k))
                d.move(im->mapToGlobal(QPoint(0, 0)));
            if (const auto ratlla = z.text.find('_'); ratlla != std::string::npos) {
                d.posar_posicio(z.text.substr(0, ratlla));
                d.posar_text(z.text.substr(ratlla + 1));
            }
            if (d.exec() == QDialog::Accepted)
                z.text = cp1252::de_qstring(resposta.text());
        }
        dibuixar_zones();
        return;
    case 5: // Leave.
        unsetCursor();
        if (k != 0)
            zona_seleccionar(0);
        if (acc_.windowTitle() == q(missatge(78))) {
            acc_.Canc_Click(1);
            return;
        }
        estat_zones = 0;
        acc_.Frame1(4)->hide();
        treure_controls();
        imatge_fons_ = QImage();
        picFlag_ = QImage();
        hide();
        barra_->hide();
        acc_.setWindowState(acc_.windowState() & ~Qt::WindowMaximized);
        acc_.tornar_de_zones();
        return;
    default:
        return;
    }
}

void EditorZones::ScrollH_Change()
{
    TxH_->setText(QString::number(ScrollH_->maximum() - ScrollH_->value() + 1));
}

void EditorZones::ScrollV_Change()
{
    escrivint_tx_ = true;
    TxV_->setText(QString::number(ScrollV_->maximum() - ScrollV_->value() + 1));
    escrivint_tx_ = false;
}

void EditorZones::TxH_LostFocus()
{
    const auto n = vb::cint(vb::val(cp1252::de_qstring(TxH_->text())));
    if (n && *n >= 1 && *n <= ScrollH_->maximum()) {
        ScrollH_->setValue(ScrollH_->maximum() - *n + 1);
        ScrollH_Change();
    } else {
        ScrollH_Change();
    }
}

void EditorZones::TxV_Change()
{
    if (escrivint_tx_)
        return;
    const auto n = vb::cint(vb::val(cp1252::de_qstring(TxV_->text())));
    if (n && *n >= 1 && *n <= ScrollV_->maximum())
        ScrollV_->setValue(ScrollV_->maximum() - *n + 1);
    else
        ScrollV_Change();
}

void EditorZones::quadric_Click(int index)
{
    acc_.Frame1(4)->hide();
    if (index == 1) {
        const int columnes = ScrollH_->maximum() - ScrollH_->value() + 1;
        const int files = ScrollV_->maximum() - ScrollV_->value() + 1;
        if (seleccionada_ != 0)
            subdividir_zona(m_, seleccionada_, columnes, files, acc_.ultima_zona_usada);
    } else if (index != 0) {
        return;
    }
    treure_controls();
    acc_.CREAR_ZONES_Click(1);
    zona_seleccionar(m_.n_zones());
}
