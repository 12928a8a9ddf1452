/*
 * Runs the webcam settings dialog, where the user picks the colour or the movement engine, sets
 * mirroring and delays, and tries the result live in a 640 x 480 picture. Controls write straight
 * into the shared webcam settings, which are saved to the settings file when the window unloads.
 * Timers drive the live parts: one polls the colour marker, one the movement tracker, and one
 * watches the outside Morix window. The camera preview, the colour library and the tracker take
 * turns, so handlers release one before starting another and disable the controls that would
 * interfere. The corner calibration collects clicks between two presses of its button and stores
 * them once the user confirms.
 */
#include "devices/mdll_calib.h"

#include "core/ajustos.h"
#include "core/model.h"
#include "core/programes_externs.h"
#include "core/textos/formulari.h"
#include "core/textos/textos.h"
#include "core/webcam.h"
#include "devices/ajustos_webcam.h"
#include "devices/serveis_dispositius.h"
#include "platform/caixes.h"
#include "platform/camins.h"
#include "platform/finestres.h"
#include "platform/obridors.h"
#include "platform/punter.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The window layout's twips to pixels.
constexpr int px(int twips) { return twips / 15; }

// Marks what is active: the chosen engine's frame, the calibration button while corners are being
// collected, and the clicked spot.
const QColor groc(255, 255, 0);

// Returning no value, not a default, lets the text handlers tell an unusable entry from a typed
// 100: retard_caixa gives 100 for both, but the box is rewritten for the unusable one alone.
std::optional<int16_t> valor_retard(const std::string& text)
{
    const std::optional<int16_t> n = vb::cint(vb::val(text));
    if (!n || *n < 1)
        return std::nullopt;
    return n;
}

// The program's own: the primary screen, and Morix started from the folder the registry names.
class EntornCalibPrograma : public EntornCalib {
public:
    // Both references are kept, not copied, so the registry and the program list must outlive this
    // object.
    EntornCalibPrograma(registre::Registre& registre, programes::Programes& programes)
        : registre_(registre), programes_(programes)
    {
    }
    QSize pantalla() const override
    {
        // There may be no primary screen; the fallback equals the working picture, which makes the
        // zone scale 1.
        const QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->size() : QSize(640, 480);
    }
    int32_t engegar_morix() override { return ::engegar_morix(registre_, programes_); }
    bool finestra_viva(int32_t finestra) const override { return ::finestra_viva(programes_, finestra); }

private:
    registre::Registre& registre_;
    programes::Programes& programes_;
};

} // namespace

// "250" gives 250, while "0" or "-5" gives 100, so a timer fed from here never gets an interval
// below 1 ms.
int16_t retard_caixa(const std::string& text) { return valor_retard(text).value_or(100); }

// Activity is shown relative to the busiest zone, from black to full red. With a maximum of 60 and
// a sensitivity of 10, a zone at 30 gets 30 / 60 * 255 = 127.5, rounded to 128; a zone at 10 or
// less stays white.
QColor color_zona(int16_t percentatge, int16_t maxim, int16_t sensibilitat)
{
    // A maximum of zero or less also ends here, which keeps the division below from dividing by
    // zero.
    if (percentatge <= sensibilitat || maxim <= 0)
        return QColor(255, 255, 255);
    const double vermell = std::nearbyint(static_cast<double>(percentatge) / maxim * 255);
    // A percentage above the given maximum would pass 255, which is no valid colour component.
    return QColor(static_cast<int>(std::clamp(vermell, 0.0, 255.0)), 0, 0);
}

// Zones are stored in screen pixels and drawn in the 640 x 480 picture. On a 1280 x 960 screen
// both factors are 0.5, so a zone from 100 to 300 across starts at 50 and is 100 wide. An empty
// screen size gives an empty rectangle instead of a division by zero.
QRect lloc_zona(const Zona& z, QSize pantalla)
{
    if (pantalla.width() <= 0 || pantalla.height() <= 0)
        return {};
    const double kx = 640.0 / pantalla.width(), ky = 480.0 / pantalla.height();
    const auto a = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    // The third and fourth values are a width and a height, scaled from the differences of the
    // edges and not from edges already rounded.
    return {a(z.esquerra * kx), a(z.dalt * ky), a((z.dreta - z.esquerra) * kx), a((z.baix - z.dalt) * ky)};
}

// The share of the 307200 pixels of the working picture, rounded down and capped at 100: 30720
// pixels give 10, and 3000 give 0.
int16_t percentatge_quadre(int32_t pixels)
{
    if (pixels <= 0)
        return 0;
    // The product is taken in 64 bits because a count above about 21 million times 100 would
    // overflow 32 bits.
    return static_cast<int16_t>(std::min<int64_t>(int64_t{pixels} * 100 / (640 * 480), 100));
}

// Only mirrors, without scaling, because the picture on the form is exactly 640 x 480 pixels: with
// web_inv_h at 1, x 100 becomes 540.
QPoint punt_marcador(int16_t x, int16_t y, const AjustosWebcam& w)
{
    return {w.web_inv_h == 1 ? 640 - x : x, w.web_inv_v == 1 ? 480 - y : y};
}

// The corners run clockwise from the top left, and a point moves the one in its own quarter,
// outwards only. From the centre start, (100, 50) puts corner 1 there; a later (150, 30) leaves x
// at 100 and takes y to 30, since each axis keeps its own extreme. A point on row 240 belongs to
// no quarter and moves nothing.
void moure_cantonada(PuntsCalibratge& c, int16_t x, int16_t y)
{
    // Zero on either axis stands for no position, as it does in the marker timer, and would
    // otherwise pull a corner to the edge.
    if (x == 0 || y == 0)
        return;
    if (x <= 320 && y < 240) {
        c.x1 = std::min(c.x1, x);
        c.y1 = std::min(c.y1, y);
    } else if (x > 320 && y < 240) {
        c.x2 = std::max(c.x2, x);
        c.y2 = std::min(c.y2, y);
    } else if (x >= 320 && y > 240) {
        c.x3 = std::max(c.x3, x);
        c.y3 = std::max(c.y3, y);
    } else if (x < 320 && y > 240) {
        c.x4 = std::min(c.x4, x);
        c.y4 = std::max(c.y4, y);
    }
}

PictureCalib::PictureCalib(QWidget* pare) : QWidget(pare)
{
    // Without this Qt would not paint the background colour set below, which is what shows while
    // there is no picture.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Dark));
    setPalette(p);
}

void PictureCalib::posar_imatge(const QImage& imatge)
{
    imatge_ = imatge;
    // This only schedules a repaint, so several pictures set before control returns to the event
    // loop cost one drawing.
    update();
}

void PictureCalib::paintEvent(QPaintEvent*)
{
    if (imatge_.isNull())
        return;
    QPainter p(this);
    // The picture is stretched to the widget's rectangle, whatever its own size.
    p.drawImage(rect(), imatge_);
}

// Builds the controls in code, then the timers, then the name register, and loads the settings
// last. That order matters: loading translates the registered controls and fills the text boxes,
// whose handlers use the timers.
MDLL_CALIB::MDLL_CALIB(Model& model, ServeisDispositius& dispositius, Caixes& caixes, Punter& punter,
                       EntornCalib& entorn, std::string fitxer_ajustos, std::string carpeta, QWidget* propietari)
    : QDialog(propietari), m_(model), d_(dispositius), caixes_(caixes), punter_(punter), entorn_(entorn),
      fitxer_ajustos_(std::move(fitxer_ajustos)), carpeta_(std::move(carpeta)), registre_(this),
      cantonades_(std::make_unique<PuntsCalibratge>())
{
    setObjectName(QStringLiteral("MDLL_CALIB"));
    setWindowTitle(QStringLiteral("Calibrar Morix"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(px(12270), px(8130));

    const auto boto = [](QWidget* pare, const char* nom, const QString& text, int x, int y, int w, bool marcable) {
        auto* b = new QPushButton(text, pare);
        b->setObjectName(QString::fromLatin1(nom));
        b->setGeometry(px(x), px(y), w, 24);
        b->setCheckable(marcable);
        return b;
    };
    const auto opcio = [](QWidget* pare, const QString& nom, const QString& text, int x, int y) {
        auto* r = new QRadioButton(text, pare);
        r->setObjectName(nom);
        r->move(px(x), px(y));
        return r;
    };
    const auto etiqueta = [](QWidget* pare, const QString& nom, const QString& text, int x, int y) {
        auto* l = new QLabel(text, pare);
        l->setObjectName(nom);
        l->move(px(x), px(y));
        return l;
    };

    F_opcions_ = new QGroupBox(this);
    F_opcions_->setObjectName(QStringLiteral("F_opcions"));
    F_opcions_->setGeometry(px(120), px(120), px(2295), px(975));
    // A group box without a check box has no click signal of its own, so its mouse presses are
    // picked up in eventFilter.
    F_opcions_->installEventFilter(this);
    grup_motor_ = new QButtonGroup(this);
    T_webcam_[0] = opcio(F_opcions_, QStringLiteral("T_webcam_0"), QStringLiteral("Color"), 120, 180);
    T_webcam_[1] = opcio(F_opcions_, QStringLiteral("T_webcam_1"), QStringLiteral("Moviment"), 120, 540);
    for (int i = 0; i < 2; ++i) {
        grup_motor_->addButton(T_webcam_[i], i);
        // The clicked signal comes from the user and not from setChecked, so code that selects an
        // engine has to call the handler itself, as seleccionar_motor does.
        connect(T_webcam_[i], &QRadioButton::clicked, this, [this, i] { T_webcam_Click(i); });
    }

    WEBCAM_INV_H_ = new QCheckBox(QStringLiteral("Inv Horitzontal"), this);
    WEBCAM_INV_H_->setObjectName(QStringLiteral("WEBCAM_INV_H"));
    WEBCAM_INV_H_->move(px(240), px(1200));
    connect(WEBCAM_INV_H_, &QCheckBox::clicked, this, [this] { WEBCAM_INV_H_Click(); });
    WEBCAM_INV_V_ = new QCheckBox(QStringLiteral("Inv Vertical"), this);
    WEBCAM_INV_V_->setObjectName(QStringLiteral("WEBCAM_INV_V"));
    WEBCAM_INV_V_->move(px(240), px(1560));
    connect(WEBCAM_INV_V_, &QCheckBox::clicked, this, [this] { WEBCAM_INV_V_Click(); });

    F_Color_ = new QGroupBox(QStringLiteral("Color"), this);
    F_Color_->setObjectName(QStringLiteral("F_Color"));
    F_Color_->setGeometry(px(120), px(2040), px(2175), px(2895));
    F_Color_->setAutoFillBackground(true);
    F_Color_->setEnabled(false);
    morix_engega_ = boto(F_Color_, "morix_engega", QStringLiteral("Morix"), 120, 240, 110, true);
    connect(morix_engega_, &QPushButton::clicked, this, [this] { morix_engega_Click(); });
    auto* grup_modus = new QButtonGroup(this);
    M_webc_[0] = opcio(F_Color_, QStringLiteral("M_webc_0"), QStringLiteral("Foto"), 120, 600);
    M_webc_[1] = opcio(F_Color_, QStringLiteral("M_webc_1"), QStringLiteral("Continuo"), 120, 960);
    M_webc_[1]->setEnabled(false);
    // The mode stays selectable from code: Form_Load checks this hidden button when the stored
    // wc_modus is 1.
    M_webc_[1]->hide();
    for (int i = 0; i < 2; ++i) {
        grup_modus->addButton(M_webc_[i], i);
        connect(M_webc_[i], &QRadioButton::clicked, this, [this, i] { M_webc_Click(i); });
    }
    auto* Label4 = etiqueta(F_Color_, QStringLiteral("Label4"), QStringLiteral("Retard WebCam"), 120, 1440);
    Text1_ = new QLineEdit(F_Color_);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setGeometry(px(120), px(1800), 90, 22);
    // Unlike clicked, textChanged also fires when code sets the text, so filling the box in
    // Form_Load runs the handler too.
    connect(Text1_, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    chkToggleAlarm_ = boto(F_Color_, "chkToggleAlarm", QStringLiteral("Test"), 120, 2280, 110, true);
    connect(chkToggleAlarm_, &QPushButton::clicked, this, [this] { chkToggleAlarm_Click(); });

    f_moviment_ = new QGroupBox(QStringLiteral("Moviment"), this);
    f_moviment_->setObjectName(QStringLiteral("f_moviment"));
    f_moviment_->setGeometry(px(120), px(5040), px(2175), px(2895));
    f_moviment_->setAutoFillBackground(true);
    f_moviment_->setEnabled(false);
    Check0_ = boto(f_moviment_, "Check0", QStringLiteral("Test moviment"), 120, 240, 120, true);
    connect(Check0_, &QPushButton::clicked, this, [this] { Check0_Click(); });
    auto* grup_gris = new QButtonGroup(this);
    const QString gris[] = {QStringLiteral("Imatge"), QStringLiteral("Moviment"), QStringLiteral("zones")};
    for (int i = 0; i < 3; ++i) {
        M_color_gris_[i] = opcio(f_moviment_, QStringLiteral("M_color_gris_%1").arg(i), gris[i], 120, 600 + 480 * i);
        grup_gris->addButton(M_color_gris_[i], i);
        connect(M_color_gris_[i], &QRadioButton::clicked, this, [this, i] { M_color_gris_Click(i); });
    }
    M_color_gris_[0]->setChecked(true);
    Label1_1_ = etiqueta(f_moviment_, QStringLiteral("Label1_1"), QString(), 1320, 1560);
    Label1_1_->setMinimumWidth(40);
    auto* Label5 = etiqueta(f_moviment_, QStringLiteral("Label5"), QStringLiteral("Velocitat WebCam"), 120, 2040);
    Text2_ = new QLineEdit(f_moviment_);
    Text2_->setObjectName(QStringLiteral("Text2"));
    Text2_->setGeometry(px(120), px(2400), 90, 22);
    connect(Text2_, &QLineEdit::textChanged, this, [this] { Text2_Change(); });

    Picture1_ = new PictureCalib(this);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    // 9600 x 7200 twips are 640 x 480 pixels, the size of the working picture, so marker positions
    // and mouse clicks need no scaling here.
    Picture1_->setGeometry(px(2520), px(120), px(9600), px(7200));
    Image1_ = new QLabel(Picture1_);
    Image1_->setObjectName(QStringLiteral("Image1"));
    Image1_->setGeometry(0, 0, px(9540), px(7140));
    Image1_->setScaledContents(true);
    Image1_->setEnabled(false);
    Image1_->hide();
    const QColor colors_punt[] = {QColor(255, 0, 255), QColor(255, 255, 128)};
    for (int i = 0; i < 2; ++i) {
        tpunt_[i] = new QLabel(QStringLiteral(" "), Picture1_);
        tpunt_[i]->setObjectName(QStringLiteral("tpunt_%1").arg(i));
        tpunt_[i]->setGeometry(0, 0, 8, 8);
        tpunt_[i]->setAutoFillBackground(true);
        QPalette p = tpunt_[i]->palette();
        p.setColor(QPalette::Window, colors_punt[i]);
        tpunt_[i]->setPalette(p);
        tpunt_[i]->hide();
    }
    for (int i = 0; i < 4; ++i) {
        ppunt_[i] = new QLabel(QString::number(i + 1), Picture1_);
        ppunt_[i]->setObjectName(QStringLiteral("ppunt_%1").arg(i));
        ppunt_[i]->setStyleSheet(QStringLiteral("color: red"));
        ppunt_[i]->hide();
    }
    // The pattern for the zone labels. It takes index 0 and stays hidden, so that web_z_[i]
    // belongs to zone i, which counts from 1.
    auto* plantilla = new QLabel(QStringLiteral("0"), Picture1_);
    plantilla->setObjectName(QStringLiteral("web_z_0"));
    plantilla->setAlignment(Qt::AlignCenter);
    plantilla->setFrameShape(QFrame::Box);
    plantilla->setAutoFillBackground(true);
    QPalette verd = plantilla->palette();
    verd.setColor(QPalette::Window, QColor(192, 255, 192));
    plantilla->setPalette(verd);
    plantilla->hide();
    web_z_.push_back(plantilla);

    webcam_ = boto(this, "webcam", QStringLiteral("Imatge WebCam"), 2520, 7560, 130, false);
    connect(webcam_, &QPushButton::clicked, this, [this] { webcam_Click(); });
    Command3_ = boto(this, "Command3", QStringLiteral("Tancar"), 10800, 7560, 90, false);
    connect(Command3_, &QPushButton::clicked, this, [this] { Command3_Click(); });

    // The hidden calibration's controls: nothing shows them.
    calibrar_ = boto(this, "calibrar", QStringLiteral("Calibrar mides"), 240, 7560, 110, true);
    mides_defecte_ = boto(this, "mides_defecte", QStringLiteral("Mides x defecte"), 240, 7560, 110, false);
    connect(mides_defecte_, &QPushButton::clicked, this, [this] { mides_defecte_Click(); });
    connect(calibrar_, &QPushButton::clicked, this, [this] { calibrar_Click(); });
    Picture1_->installEventFilter(this);
    auto* amaga_fons = new QCheckBox(QStringLiteral("Fons"), this);
    amaga_fons->setObjectName(QStringLiteral("amaga_fons"));
    amaga_fons->setChecked(true);
    auto* Label3 = etiqueta(this, QStringLiteral("Label3"), QStringLiteral("Intervals"), 0, 0);
    auto* Label2 = etiqueta(this, QStringLiteral("Label2"), QStringLiteral("Pícsels"), 0, 0);
    auto* Label1_0 = etiqueta(this, QStringLiteral("Label1_0"), QStringLiteral("Temps"), 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{calibrar_, mides_defecte_, amaga_fons, Label3, Label2, Label1_0})
        w->hide();

    ctrlTimer_ = new QTimer(this);
    // A starting value: Text1_Change and the colour test replace it with wc_retard.
    ctrlTimer_->setInterval(65);
    connect(ctrlTimer_, &QTimer::timeout, this, [this] { ctrlTimer_Timer(); });
    // It gets no interval here; Check0_Click sets zeb_retard before each start.
    Timer1_ = new QTimer(this);
    connect(Timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer_mrx_ = new QTimer(this);
    Timer_mrx_->setInterval(500);
    connect(Timer_mrx_, &QTimer::timeout, this, [this] { Timer_mrx_Timer(); });

    // The register pairs each control with its form name and index, which is what the translation
    // in Form_Load works from, so it has to be filled before then.
    registre_.afegir("T_webcam", 0, T_webcam_[0]);
    registre_.afegir("T_webcam", 1, T_webcam_[1]);
    registre_.afegir("WEBCAM_INV_H", WEBCAM_INV_H_);
    registre_.afegir("WEBCAM_INV_V", WEBCAM_INV_V_);
    registre_.afegir("F_Color", F_Color_);
    registre_.afegir("morix_engega", morix_engega_);
    registre_.afegir("M_webc", 0, M_webc_[0]);
    registre_.afegir("M_webc", 1, M_webc_[1]);
    registre_.afegir("Label4", Label4);
    registre_.afegir("chkToggleAlarm", chkToggleAlarm_);
    registre_.afegir("f_moviment", f_moviment_);
    registre_.afegir("Check0", Check0_);
    for (int i = 0; i < 3; ++i)
        registre_.afegir("M_color_gris", i, M_color_gris_[i]);
    registre_.afegir("Label5", Label5);
    registre_.afegir("webcam", webcam_);
    registre_.afegir("Command3", Command3_);
    registre_.afegir("calibrar", calibrar_);
    registre_.afegir("mides_defecte", mides_defecte_);
    registre_.afegir("amaga_fons", amaga_fons);
    registre_.afegir("Label3", Label3);
    registre_.afegir("Label2", Label2);
    registre_.afegir("Label1", 0, Label1_0);

    // Paired with descarregar in Form_Unload, which takes the window out of the list again.
    RegistreFinestres::actual().registrar(this);
    Form_Load();
}

// Covers a window destroyed without passing through done; after done the call returns at once.
MDLL_CALIB::~MDLL_CALIB() { Form_Unload(); }

void MDLL_CALIB::mostrar_missatge(int n) { caixes_.mostrar(missatge(n), Caixes::Botons::ok, Caixes::Icona::cap); }

// A return inside f leaves only f, so the pointer goes back to its default shape on the early
// exits of the callers' lambdas as well.
void MDLL_CALIB::amb_rellotge_ocupat(const std::function<void()>& f)
{
    punter_.forma(Punter::Forma::ocupat);
    f();
    punter_.forma(Punter::Forma::defecte);
}

// Opens the camera first as a test. Without one the form is shown disabled apart from its close
// button; with one the camera is released again and the controls are filled from the settings. The
// zone labels are made in both cases.
void MDLL_CALIB::Form_Load()
{
    traduir_formulari(registre_);
    MarcadorColor& mc = d_.marcador_color();
    if (mc.obrir_captura(Picture1_) == 0) {
        mostrar_missatge(83);
        // Disabling the direct children is enough, since Qt disables what lies inside them too.
        for (QObject* o : children())
            if (auto* w = qobject_cast<QWidget*>(o))
                w->setEnabled(false);
        // It must work again: besides closing the window itself, it is the control reject() checks
        // before letting Escape through.
        Command3_->setEnabled(true);
    } else {
        // The open was just a trial. Releasing the camera keeps captura_oberta_, still false, in
        // step with the real state.
        mc.tancar_captura();
        AjustosWebcam& w = d_.webcam();
        M_webc_[w.wc_modus == 1 ? 1 : 0]->setChecked(true);
        // Any other stored engine name selects nothing, which leaves both frames disabled until
        // the user picks one.
        if (w.motor_webcam == "mrx")
            seleccionar_motor(0);
        else if (w.motor_webcam == "zeb")
            seleccionar_motor(1);
        WEBCAM_INV_V_->setChecked(w.web_inv_v != 0);
        WEBCAM_INV_H_->setChecked(w.web_inv_h != 0);
        // Both delays are read before either box is filled, because setting a text writes back
        // into the settings through its change handler.
        const int16_t retard = w.wc_retard, velocitat = w.zeb_retard;
        Text1_->setText(QString::number(retard));
        Text2_->setText(QString::number(velocitat));
    }
    // Placed as the movement test measures them: against the screen the zones were drawn on.
    const QSize pantalla = pantalla_zones(m_, entorn_.pantalla());
    // Zones count from 1, and one label is appended for each, so the list's index and the zone
    // number stay equal.
    for (int i = 1; i <= m_.n_zones(); ++i) {
        QLabel* plantilla = web_z_[0];
        auto* l = new QLabel(plantilla->text(), Picture1_);
        l->setObjectName(QStringLiteral("web_z_%1").arg(i));
        l->setAlignment(plantilla->alignment());
        l->setFrameShape(plantilla->frameShape());
        l->setAutoFillBackground(true);
        l->setPalette(plantilla->palette());
        l->setGeometry(lloc_zona(m_.zones[static_cast<size_t>(i)], pantalla));
        // The labels appear when the zones view is chosen, in M_color_gris_Click.
        l->hide();
        web_z_.push_back(l);
    }
}

// Runs once however the window ends; the flag makes later calls return, so the tracker is not
// destroyed twice from here and the settings are not saved again.
void MDLL_CALIB::Form_Unload()
{
    if (descarregada_)
        return;
    descarregada_ = true;
    // The timers stop first, so that no tick can reach the camera or the tracker once they are
    // released below.
    ctrlTimer_->stop();
    Timer1_->stop();
    Timer_mrx_->stop();
    if (captura_oberta_) {
        d_.marcador_color().tancar_captura();
        captura_oberta_ = false;
    }
    if (d_.webcam().handle_zeb != 0)
        d_.seguidor().ZEBDestroy(d_.webcam().handle_zeb);
    // There is no cancel: whatever the controls changed is written on every way out.
    desar_config_webcam(fitxer_ajustos_, d_.webcam());
    RegistreFinestres::actual().descarregar(this);
}

// Escape and a close request both arrive here, because QDialog turns them into reject().
void MDLL_CALIB::reject()
{
    // While the outside program runs the window cannot be closed.
    if (!Command3_->isEnabled())
        return;
    QDialog::reject();
}

// Accepting and rejecting both end in done, so the release and the save happen before the dialog
// reports its result.
void MDLL_CALIB::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

// Watches two widgets that offer no click signal and passes each event on unchanged.
bool MDLL_CALIB::eventFilter(QObject* objecte, QEvent* event)
{
    // The filter sees a press before a disabled widget discards it, so the enabled state has to be
    // asked for here.
    if (objecte == F_opcions_ && event->type() == QEvent::MouseButtonPress && F_opcions_->isEnabled())
        F_opcions_Click();
    if (objecte == Picture1_ && event->type() == QEvent::MouseButtonPress) {
        // The position is relative to the picture, so it is already in the 640 x 480 coordinates
        // the corners use.
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        Picture1_MouseDown(static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y()));
    }
    return QDialog::eventFilter(objecte, event);
}

// Checks the button and runs its handler by hand, since setChecked does not send clicked.
void MDLL_CALIB::seleccionar_motor(int index)
{
    T_webcam_[static_cast<size_t>(index)]->setChecked(true);
    T_webcam_Click(index);
}

void MDLL_CALIB::pintar_frame(QGroupBox* frame, bool actiu)
{
    // Starting from the dialog's own palette is what takes the yellow off a frame that is no
    // longer active.
    QPalette p = palette();
    if (actiu)
        p.setColor(QPalette::Window, groc);
    frame->setPalette(p);
    frame->setEnabled(actiu);
}

// Switches engine: 0 is colour, 1 is movement. Any other index, such as the 3 webcam_Click passes,
// changes no engine and just brings each control into line with its frame.
void MDLL_CALIB::T_webcam_Click(int index)
{
    AjustosWebcam& w = d_.webcam();
    if (index == 0) {
        w.motor_webcam = "mrx";
        if (w.handle_zeb != 0)
            d_.seguidor().ZEBDestroy(w.handle_zeb);
        // The library is started as a trial. When it refuses, the movement engine is selected
        // instead, and that nested call has already set the frames and controls, hence the return.
        if (d_.iniciar_mrx(0) == 0) {
            mostrar_missatge(72);
            seleccionar_motor(1);
            return;
        }
        // The trial is over; the library is started again, with the chosen mode, when the colour
        // test begins.
        d_.marcador_color().MRXFinalitza();
        pintar_frame(F_Color_, true);
        pintar_frame(f_moviment_, false);
    } else if (index == 1) {
        // The preview is closed so that it does not hold the camera when the movement engine wants
        // it.
        if (captura_oberta_) {
            d_.marcador_color().tancar_captura();
            captura_oberta_ = false;
        }
        w.motor_webcam = "zeb";
        pintar_frame(f_moviment_, true);
        pintar_frame(F_Color_, false);
    }
    // Each frame's controls follow it.
    for (QWidget* c : std::initializer_list<QWidget*>{morix_engega_, M_webc_[0], M_webc_[1], Text1_, chkToggleAlarm_})
        c->setEnabled(F_Color_->isEnabled());
    for (QWidget* c : std::initializer_list<QWidget*>{Check0_, M_color_gris_[0], M_color_gris_[1], M_color_gris_[2]})
        c->setEnabled(f_moviment_->isEnabled());
}

void MDLL_CALIB::WEBCAM_INV_H_Click() { d_.webcam().web_inv_h = WEBCAM_INV_H_->isChecked() ? 1 : 0; }
void MDLL_CALIB::WEBCAM_INV_V_Click() { d_.webcam().web_inv_v = WEBCAM_INV_V_->isChecked() ? 1 : 0; }
void MDLL_CALIB::M_webc_Click(int index) { d_.webcam().wc_modus = static_cast<int16_t>(index); }

// An entry without a usable delay counts as 100 and is replaced in the box. That replacement calls
// this handler a second time, now with valid text, so it goes no deeper.
void MDLL_CALIB::Text1_Change()
{
    const std::string text = cp1252::de_qstring(Text1_->text());
    d_.webcam().wc_retard = retard_caixa(text);
    if (!valor_retard(text))
        Text1_->setText(QStringLiteral("100"));
    // Applies at once, even while the marker test is running.
    ctrlTimer_->setInterval(d_.webcam().wc_retard);
}

void MDLL_CALIB::Text2_Change()
{
    const std::string text = cp1252::de_qstring(Text2_->text());
    d_.webcam().zeb_retard = retard_caixa(text);
    if (!valor_retard(text))
        Text2_->setText(QStringLiteral("100"));
    // A stopped timer needs nothing: Check0_Click reads zeb_retard when it starts it.
    if (Timer1_->isActive())
        Timer1_->setInterval(d_.webcam().zeb_retard);
}

void MDLL_CALIB::F_opcions_Click() { caixes_.mostrar("si", Caixes::Botons::ok, Caixes::Icona::cap); }

// Turns the colour marker test on or off. The button has already toggled when this runs, so its
// checked state is the wanted one. Turning on takes a snapshot as the backdrop, hands over from
// the preview to the library and starts the polling timer.
void MDLL_CALIB::chkToggleAlarm_Click()
{
    MarcadorColor& mc = d_.marcador_color();
    const std::initializer_list<QWidget*> altres{morix_engega_, mides_defecte_, calibrar_, webcam_, F_opcions_};
    if (!chkToggleAlarm_->isChecked()) {
        tpunt_[0]->hide();
        tpunt_[1]->hide();
        Picture1_->netejar();
        // Polling ends before the library is shut down below, so no tick asks a finished library
        // for a position.
        ctrlTimer_->stop();
        for (QWidget* w : altres)
            w->setEnabled(true);
        mc.MRXFinalitza();
        return;
    }
    amb_rellotge_ocupat([&] {
        for (QWidget* w : altres)
            w->setEnabled(false);
        const std::string tmp = carpeta_ + "/tmp.bmp";
        // An already open preview is used as it is; otherwise the camera is opened just for the
        // snapshot.
        if (!captura_oberta_)
            captura_oberta_ = mc.obrir_captura(Picture1_) != 0;
        // Without a frame no picture is shown: an older snapshot would not be this camera's view.
        const bool foto = captura_oberta_ && mc.desar_captura(tmp);
        // The camera is given up before the library starts, so that the two do not hold it
        // together.
        mc.tancar_captura();
        captura_oberta_ = false;
        if (d_.iniciar_mrx(d_.webcam().wc_modus) == 0) {
            mostrar_missatge(72);
            chkToggleAlarm_->setChecked(false);
            // Unchecking from code sends no clicked signal, so the handler is called directly to
            // run its off branch, which enables the other controls again.
            chkToggleAlarm_Click();
            return;
        }
        tpunt_[0]->show();
        mode_calib_ = "test";
        if (foto) {
            Image1_->setPixmap(QPixmap(camins::resoldre(tmp)));
            Image1_->show();
        } else {
            Image1_->clear();
            Image1_->hide();
        }
        Picture1_->update();
        ctrlTimer_->setInterval(d_.webcam().wc_retard);
        ctrlTimer_->start();
    });
}

// Reads the marker in frame pixels, mirrors it by the settings and moves the dots there. The raw
// position is used, not the one scaled to the screen, because the dots live in the 640 x 480
// picture.
void MDLL_CALIB::ctrlTimer_Timer()
{
    int16_t x = 0, y = 0;
    // The library's order is y, then x. Both start at 0, so a call that writes nothing reads as no
    // marker.
    d_.marcador_color().MRXObtenirPosicio(y, x);
    if (mode_calib_ != "test" && mode_calib_ != "calibrar")
        return;
    Picture1_->netejar();
    // No marker, or one on row 0 or column 0, moves nothing.
    if (x == 0 || y == 0)
        return;
    const QPoint p = punt_marcador(x, y, d_.webcam());
    punt_x_ = static_cast<int16_t>(p.x());
    punt_y_ = static_cast<int16_t>(p.y());
    tpunt_[0]->move(p);
    if (mode_calib_ == "test")
        tpunt_[1]->move(p);
}

// Starts or stops the movement test. A tracker exists from the press to the release of the button,
// and the engine choice is locked meanwhile, because changing engine would destroy the tracker
// under the running timer.
void MDLL_CALIB::Check0_Click()
{
    AjustosWebcam& w = d_.webcam();
    Seguidor& s = d_.seguidor();
    if (Check0_->isChecked()) {
        w.handle_zeb = s.ZEBCreate();
        s.ZEBInitializeWebcam(w.handle_zeb, 0, 0, 0);
        Timer1_->setInterval(w.zeb_retard);
        F_opcions_->setEnabled(false);
        webcam_->setEnabled(false);
        Timer1_->start();
    } else {
        // The timer goes first, since its tick uses the tracker that is destroyed at the end of
        // this branch.
        Timer1_->stop();
        F_opcions_->setEnabled(true);
        webcam_->setEnabled(true);
        if (w.handle_zeb != 0)
            s.ZEBDestroy(w.handle_zeb);
    }
}

void MDLL_CALIB::M_color_gris_Click(int index)
{
    // Starts at 1 to leave the pattern label hidden. Choosing either of the other two views hides
    // the zones again.
    for (size_t i = 1; i < web_z_.size(); ++i)
        web_z_[i]->setVisible(index == 2);
}

// One step of the movement test: grab a frame, work out the movement, then show it either as
// coloured zones or as a picture with the overall percentage. The readings depend on the
// calculation, so it has to come first.
void MDLL_CALIB::Timer1_Timer()
{
    AjustosWebcam& w = d_.webcam();
    Seguidor& s = d_.seguidor();
    int32_t amplada = 640, alcada = 480;
    s.ZEBCaptureFrame(w.handle_zeb, amplada, alcada);
    s.ZEBGetFrameSize(w.handle_zeb, amplada, alcada);
    s.ZEBCalculateMovement(w.handle_zeb);
    if (M_color_gris_[2]->isChecked()) {
        moviment_zones_zeb(s, m_, w, entorn_.pantalla());
        // The busiest zone sets the scale, so it gets full red when it lies above the sensitivity,
        // and the others are shaded against it.
        const int16_t maxim = moviment_zona(w, w.zona_mes_moviment);
        // The second bound matters because the labels were made at load time, and the model's zone
        // count is read afresh at each tick.
        for (int i = 1; i <= m_.n_zones() && static_cast<size_t>(i) < web_z_.size(); ++i) {
            const int16_t pct = moviment_zona(w, i);
            QLabel* l = web_z_[static_cast<size_t>(i)];
            l->setText(QString::number(pct));
            QPalette p = l->palette();
            p.setColor(QPalette::Window, color_zona(pct, maxim, w.zeb_sensi));
            l->setPalette(p);
        }
        return;
    }
    // The count and its area both in the 640 x 480 working picture, whatever the camera's own size.
    Label1_1_->setText(QString::number(percentatge_quadre(s.ZEBGetPixelsNoZero(w.handle_zeb, 1, 1, 639, 479))));
    // The two remaining views differ in the picture type asked of the tracker: 0 for Imatge, 2 for
    // Moviment.
    const int tipus = M_color_gris_[0]->isChecked() ? 0 : 2;
    const QImage imatge = s.ZEBGetWindowsPicture(w.handle_zeb, tipus, 0);
    // The same flags mirror the marker in punt_marcador; here the whole picture is turned.
    Picture1_->posar_imatge(imatge.mirrored(w.web_inv_h == 1, w.web_inv_v == 1));
}

// Handles three situations, told apart by the stored window handle. A live window keeps the button
// pressed and changes nothing, a handle whose window has gone resets the controls, and no handle
// starts the program.
void MDLL_CALIB::morix_engega_Click()
{
    const std::initializer_list<QWidget*> altres{mides_defecte_, calibrar_, chkToggleAlarm_, webcam_, F_opcions_,
                                                 Command3_};
    if (finestra_morix_ != 0 && entorn_.finestra_viva(finestra_morix_)) {
        morix_engega_->setChecked(true);
        return;
    }
    // Reached through Timer_mrx_Timer when the outside window has closed: the controls come back
    // and the handle is cleared, so the next click starts the program anew.
    if (finestra_morix_ != 0) {
        Timer_mrx_->stop();
        for (QWidget* w : altres)
            w->setEnabled(true);
        finestra_morix_ = 0;
        return;
    }
    amb_rellotge_ocupat([&] { finestra_morix_ = entorn_.engegar_morix(); });
    if (finestra_morix_ != 0 && entorn_.finestra_viva(finestra_morix_)) {
        // The user cannot release the button while the program runs; the watching timer enables it
        // again once the window has gone.
        morix_engega_->setEnabled(false);
        morix_engega_->setChecked(true);
        Timer_mrx_->start();
        // The list includes the close button, and that is what makes reject() refuse while the
        // program runs.
        for (QWidget* w : altres)
            w->setEnabled(false);
    }
}

void MDLL_CALIB::Timer_mrx_Timer()
{
    // Nothing to do while another engine is set, while no program was started, or while its window
    // still lives.
    if (d_.webcam().motor_webcam != "mrx" || finestra_morix_ == 0 || entorn_.finestra_viva(finestra_morix_))
        return;
    Timer_mrx_->stop();
    morix_engega_->setEnabled(true);
    morix_engega_->setChecked(false);
    // The handle is still set and its window is gone, so this call takes the reset branch.
    morix_engega_Click();
}

// Opens or closes the plain camera preview. While it is open, the tests and the engine choice are
// locked.
void MDLL_CALIB::webcam_Click()
{
    MarcadorColor& mc = d_.marcador_color();
    if (captura_oberta_) {
        mc.tancar_captura();
        captura_oberta_ = false;
        for (QWidget* w : std::initializer_list<QWidget*>{chkToggleAlarm_, morix_engega_, F_Color_, f_moviment_,
                                                           F_opcions_})
            w->setEnabled(true);
        // The loop above enabled both frames, so the chosen engine is selected again to disable
        // and uncolour the other one.
        seleccionar_motor(T_webcam_[0]->isChecked() ? 0 : 1);
        calibrar_->setEnabled(true);
    } else {
        captura_oberta_ = mc.obrir_captura(Picture1_) != 0;
        for (QWidget* w : std::initializer_list<QWidget*>{chkToggleAlarm_, F_Color_, f_moviment_, F_opcions_})
            w->setEnabled(false);
        // The frames were just disabled, and this index makes their inner controls follow without
        // touching the engine.
        T_webcam_Click(3);
        calibrar_->setEnabled(false);
    }
}

void MDLL_CALIB::mides_defecte_Click()
{
    // The points travel through the settings file: calcular_calibratge receives the file and no
    // points, so they must be saved first.
    desar_punts_calibratge(fitxer_ajustos_, PuntsCalibratge{0, 0, 638, 0, 638, 478, 0, 478});
    CoeficientsCalibratge coeficients{};
    calcular_calibratge(fitxer_ajustos_, d_.webcam(), coeficients, caixes_);
}

// Works in two presses, told apart by mode_calib_. The first takes a snapshot, puts the corners at
// the centre and starts collecting clicks; the second ends the collecting and, if the user
// confirms, saves the corners and computes the calibration.
void MDLL_CALIB::calibrar_Click()
{
    MarcadorColor& mc = d_.marcador_color();
    const std::initializer_list<QWidget*> altres{chkToggleAlarm_, morix_engega_, webcam_};
    mc.MRXFinalitza();
    if (mode_calib_ != "calibrar") {
        if (!captura_oberta_)
            captura_oberta_ = mc.obrir_captura(Picture1_) != 0;
        if (!captura_oberta_) {
            mostrar_missatge(72);
            calibrar_->setChecked(false);
            return;
        }
        for (QWidget* w : altres)
            w->setEnabled(false);
        const std::string tmp = carpeta_ + "/tmp.bmp";
        const bool foto = mc.desar_captura(tmp);
        // The snapshot is enough as a backdrop, so the camera is not kept while the corners are
        // clicked.
        mc.tancar_captura();
        captura_oberta_ = false;
        if (foto) {
            Image1_->setPixmap(QPixmap(camins::resoldre(tmp)));
            Image1_->show();
        }
        d_.webcam().wc_modus = M_webc_[1]->isChecked() ? 1 : 0;
        // The numbers stay hidden until the first click, as all four corners start together at
        // (320, 240), from where moure_cantonada can only push them outwards.
        for (QLabel* l : ppunt_)
            l->hide();
        *cantonades_ = PuntsCalibratge{320, 240, 320, 240, 320, 240, 320, 240};
        mode_calib_ = "calibrar";
        QPalette p = calibrar_->palette();
        p.setColor(QPalette::Button, groc);
        calibrar_->setPalette(p);
        return;
    }
    calibrar_->setPalette(palette());
    Image1_->hide();
    Picture1_->update();
    // From here Picture1_MouseDown ignores clicks, so the corners cannot change while the question
    // below is open.
    mode_calib_.clear();
    // Any other answer drops the collected corners and leaves the stored calibration as it was.
    if (caixes_.mostrar(missatge(74), Caixes::Botons::ok_cancel, Caixes::Icona::cap) == Caixes::Resposta::ok) {
        desar_punts_calibratge(fitxer_ajustos_, *cantonades_);
        CoeficientsCalibratge coeficients{};
        calcular_calibratge(fitxer_ajustos_, d_.webcam(), coeficients, caixes_);
    }
    for (QWidget* w : altres)
        w->setEnabled(true);
}

// Takes a corner click during calibration: marks the spot, extends the corner of that quarter and
// shows all four numbers where their corners now are.
void MDLL_CALIB::Picture1_MouseDown(int16_t x, int16_t y)
{
    if (mode_calib_ != "calibrar")
        return;
    Picture1_->netejar();
    if (x == 0 || y == 0)
        return;
    QImage marca(640, 480, QImage::Format_ARGB32);
    marca.fill(Qt::transparent);
    // The painter is a temporary that ends with this statement, so the image is no longer being
    // painted on when it is handed over below.
    QPainter(&marca).fillRect(QRect(x, y, 5, 5), groc);
    Picture1_->posar_imatge(marca);
    moure_cantonada(*cantonades_, x, y);
    const PuntsCalibratge& c = *cantonades_;
    const QPoint llocs[] = {{c.x1, c.y1}, {c.x2, c.y2}, {c.x3, c.y3}, {c.x4, c.y4}};
    for (size_t i = 0; i < ppunt_.size(); ++i) {
        // Corners not clicked yet are shown too, at the centre where they started.
        ppunt_[i]->move(llocs[i]);
        ppunt_[i]->show();
    }
}

void MDLL_CALIB::Command3_Click() { done(QDialog::Accepted); }

void registrar_mdll_calib(ObridorsFinestres& obridors, Model& model, ServeisDispositius& dispositius,
                          Caixes& caixes, Punter& punter, registre::Registre& registre,
                          programes::Programes& programes, std::string fitxer_ajustos)
{
    // The services are captured by reference and must outlive the registration; the settings path
    // is copied, so the caller's string may go.
    obridors.registrar("MDLL_CALIB", [&model, &dispositius, &caixes, &punter, &registre, &programes,
                                      fitxer_ajustos](QWidget* propietari, bool) {
        // Declared before the window, so it is destroyed after it; the window keeps a reference to
        // it.
        EntornCalibPrograma entorn(registre, programes);
        MDLL_CALIB finestra(model, dispositius, caixes, punter, entorn, fitxer_ajustos, camins::carpeta_programa(),
                            propietari);
        // Blocks until the dialog closes, after which the window and its environment are
        // destroyed, so each opening starts from the stored settings.
        finestra.exec();
    });
}
