/*
 * Implements four windows of the engine: the prompt with the word to say, the input-level window,
 * the about box and the conditions of use. They know little of the engine: the prompt and the
 * conditions window act through callbacks given to their constructors, and the level window writes
 * its threshold through a reference to the caller's variable. The about box drives itself with two
 * timers that run while it is shown, and its panels and pictures change through one event filter.
 * Texts pass through q or text8 on their way to Qt.
 */
#include "engine/finestres.h"

#include "engine/engine_ui.h"
#include "engine/platform/espera_motor.h"
#include "engine/text8.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace sorvin {

namespace {
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Uses the widget's current size, so the size must be set before the call. Without a primary
// screen the widget stays where it is.
void centrar(QWidget* w)
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

const char* const kTitolMotor = "Sorvin Speech Recognition Engine";
const char* const kAvisDrets = "Motor de reconeixement de sons. Tots els drets reservats.";
} // namespace

// ---- Say-the-word prompt ----

FormDiguesParaula::FormDiguesParaula(std::function<void()> en_clic)
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      en_clic_(std::move(en_clic))
{
    setObjectName(QStringLiteral("FormDiguesParaula"));
    setWindowTitle(q("Digues la paraula:"));
    setFixedSize(340, 38);
    LabelParaula = new QLabel(this);
    LabelParaula->setObjectName(QStringLiteral("LabelParaula"));
    LabelParaula->setAlignment(Qt::AlignCenter);
    // Follows setFixedSize so that the label covers the whole window, which lets the filter on
    // this one label catch a click anywhere in it.
    LabelParaula->setGeometry(rect());
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(29);
    f.setBold(true);
    LabelParaula->setFont(f);
    LabelParaula->setStyleSheet(QStringLiteral("color: red"));
    LabelParaula->installEventFilter(this);
}

// Centres the window again for each word, so a prompt the user has dragged away returns to the
// middle.
void FormDiguesParaula::mostrar_paraula(const std::string& paraula)
{
    LabelParaula->setText(text8::a_qstring(paraula));
    centrar(this);
    show();
}

bool FormDiguesParaula::eventFilter(QObject* o, QEvent* e)
{
    if (o == LabelParaula && e->type() == QEvent::MouseButtonRelease && en_clic_) {
        en_clic_();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// ---- Input-level window ----

FormNivellEntradaDAudio::FormNivellEntradaDAudio(int32_t& valor_minim)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), valor_minim_(valor_minim)
{
    setObjectName(QStringLiteral("FormNivellEntradaDAudio"));
    setWindowTitle(q("Nivell d'entrada d'audio"));
    setFixedSize(238, 103);
    ProgressBarVolum = new QProgressBar(this);
    ProgressBarVolum->setRange(0, 128);
    ProgressBarVolum->setValue(0);
    ProgressBarVolum->setTextVisible(false);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setRange(0, 128);
    TrackBar1->setTickInterval(10);
    TrackBar1->setTickPosition(QSlider::TicksAbove);
    BitBtn1 = new QPushButton(q("&Tancar"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(q(" Nivell &microfon"), this);
    auto* v = new QVBoxLayout(this);
    v->addWidget(ProgressBarVolum);
    v->addWidget(TrackBar1);
    auto* h = new QHBoxLayout;
    h->addWidget(BitBtn2);
    h->addWidget(BitBtn1);
    v->addLayout(h);
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int p) { TrackBar1Change(p); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    posar_pista();
}

void FormNivellEntradaDAudio::posar_pista()
{
    TrackBar1->setToolTip(q("Valor minim del senyal que provoca efecte = ") + QString::number(valor_minim_));
}

// Levels that arrive while the window is hidden are dropped, so the zero set by BitBtn1Click is
// still there at the next opening. QProgressBar ignores a value outside its range, so a level of
// 130 leaves the bar where it was.
void FormNivellEntradaDAudio::mostrar_nivell(int32_t nivell)
{
    if (isVisible())
        ProgressBarVolum->setValue(nivell);
}

void FormNivellEntradaDAudio::showEvent(QShowEvent* e)
{
    {
        // Without the blocker, setValue would call TrackBar1Change and could alter the threshold
        // just by opening the window: a stored 150 is cut to 128 by the slider and would be
        // written back as 128.
        const QSignalBlocker b(TrackBar1);
        TrackBar1->setValue(valor_minim_);
    }
    // The blocked signal did not refresh the tooltip, so it is done here.
    posar_pista();
    // The lower right corner of the work area.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        // QRect::right() and bottom() give the last pixel inside, hence the + 1. On a work area
        // starting at 0 and 1920 wide, a frame of 240 is placed at 1919 + 1 - 240 = 1680.
        move(a.right() + 1 - frameGeometry().width(), a.bottom() + 1 - frameGeometry().height());
    }
    QDialog::showEvent(e);
}

// Takes effect at once in the caller's variable; there is no confirming step, and closing the
// window does not undo it.
void FormNivellEntradaDAudio::TrackBar1Change(int posicio)
{
    valor_minim_ = posicio;
    posar_pista();
}

void FormNivellEntradaDAudio::BitBtn1Click()
{
    ProgressBarVolum->setValue(0);
    hide();
}

// The order is the order of preference: BitBtn2Click starts the first one that is installed and
// can be launched.
QStringList programes_de_volum()
{
    return {QStringLiteral("pavucontrol"), QStringLiteral("pavucontrol-qt"), QStringLiteral("mate-volume-control"),
            QStringLiteral("xfce4-mixer"), QStringLiteral("gnome-control-center")};
}

void FormNivellEntradaDAudio::BitBtn2Click()
{
    // The desktop's mixer program; it raises its own window when one is already open.
    for (const QString& p : programes_de_volum()) {
        const QString cami = QStandardPaths::findExecutable(p);
        if (cami.isEmpty())
            continue;
        // The prefix test covers pavucontrol-qt as well, so both variants get the same tab
        // argument.
        const QStringList args = p == QStringLiteral("gnome-control-center") ? QStringList{QStringLiteral("sound")}
                                 : p.startsWith(QStringLiteral("pavucontrol")) ? QStringList{QStringLiteral("--tab=4")}
                                                                              : QStringList{};
        // A program that is found but fails to start does not end the search. The message below
        // appears only after the whole list has failed.
        if (ui().iniciar_programa(cami, args))
            return;
    }
    ui().missatge(this, Icona::Informacio, kTitolMotor,
                  "No s'ha trobat cap programa de control del volum del sistema. Ajusteu el nivell del micròfon "
                  "amb el mesclador de l'escriptori."_w);
}

// ---- About box ----

TAboutBox::TAboutBox() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(q("Parlant de..."));
    setFixedSize(305, 377);
    Panel1 = new QFrame(this);
    static_cast<QFrame*>(Panel1)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(8, 8, 289, 150);
    ImageOrella = new QLabel(q("\u266A"), Panel1);
    ImageOrella->setGeometry(8, 8, 33, 33);
    // Lies exactly over ImageOrella and starts hidden; parpelleig shows one of the two at a time.
    ImageOrdinador = new QLabel(q("\u2328"), Panel1);
    ImageOrdinador->setGeometry(8, 8, 33, 33);
    ImageOrdinador->hide();
    ProductName = new QLabel(q("Motor de Reconeixement de veu "), Panel1);
    ProductName->setGeometry(48, 8, 235, 20);
    ProductName->setStyleSheet(QStringLiteral("color: green; font-weight: bold"));
    Version = new QLabel(q("Versió 94 - 13/11/2005"), Panel1);
    Version->setGeometry(48, 32, 235, 20);
    auto* drets = new QLabel(q(kAvisDrets), Panel1);
    drets->setWordWrap(true);
    drets->setGeometry(8, 56, 273, 50);
    Comments = new QLabel(q("Powered by SORVIN Speech Recognition Engine"), Panel1);
    Comments->setGeometry(8, 110, 273, 30);
    Comments->setStyleSheet(QStringLiteral("color: grey; font-weight: bold"));
    Panel2 = new QFrame(this);
    static_cast<QFrame*>(Panel2)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setGeometry(8, 166, 289, 166);
    // Makes a label that fills Panel2 up to a 4 pixel rim and reports its clicks to eventFilter.
    // The pieces share one place, so all but Image2 are hidden at the start.
    auto peca = [this](const char* text) {
        auto* l = new QLabel(q(text), Panel2);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setGeometry(Panel2->rect().adjusted(4, 4, -4, -4));
        l->installEventFilter(this);
        return l;
    };
    Image1 = peca("\u25CE");
    Image1->hide();
    Image2 = peca("\u25C9");
    Label2 = peca("Per a tothom qui parla amb la veu que té.");
    Label2->setStyleSheet(QStringLiteral("color: navy; font-weight: bold"));
    Label2->hide();
    ImageInteligencia = peca("\u2726");
    ImageInteligencia->hide();
    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setReadOnly(true);
    Memo1->setGeometry(Panel2->rect().adjusted(4, 4, -4, -4));
    Memo1->setPlainText(q("Una màquina que escolta ha d'aprendre primer com parla qui la fa servir.\n"
                          "Cada veu és diferent, i cada so ben après és una resposta."));
    Memo1->setStyleSheet(QStringLiteral("background: silver"));
    Memo1->hide();
    // Child of the dialog itself, not of a panel, so it can stay visible while both panels are
    // hidden. (305 - 172) / 2 = 66 centres it across the window.
    Image3 = new QLabel(q("\u266B"), this);
    Image3->setAlignment(Qt::AlignCenter);
    Image3->setGeometry((305 - 172) / 2, 8, 172, 338);
    Image3->hide();
    Image3->installEventFilter(this);
    Panel1->installEventFilter(this);
    Panel2->installEventFilter(this);
    OKButton = new QPushButton(q("D'acord"), this);
    OKButton->setGeometry(115, 340, 75, 28);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // Only the intervals are set here; showEvent starts the timers and hideEvent stops them, so a
    // hidden box does no work.
    Timer1.setInterval(9200);
    Timer2.setInterval(1500);
    connect(&Timer1, &QTimer::timeout, this, [this] { cicle(); });
    connect(&Timer2, &QTimer::timeout, this, [this] { parpelleig(); });
    centrar(this);
}

void TAboutBox::showEvent(QShowEvent* e)
{
    Timer1.start();
    Timer2.start();
    OKButton->setFocus();
    QDialog::showEvent(e);
}

void TAboutBox::hideEvent(QHideEvent* e)
{
    Timer1.stop();
    Timer2.stop();
    QDialog::hideEvent(e);
}

// Moves one step round the ring Image1, ImageInteligencia, Label2, Image2. isVisibleTo asks about
// the label's state within Panel2, so the ring keeps turning while Panel2 itself is hidden behind
// Image3; isVisible would then be false for all four.
void TAboutBox::cicle()
{
    QLabel* ordre[4] = {Image1, ImageInteligencia, Label2, Image2};
    for (int i = 0; i < 4; ++i)
        if (ordre[i]->isVisibleTo(Panel2)) {
            ordre[i]->hide();
            ordre[(i + 1) % 4]->show();
            // Leaving here matters: the label just shown would be found visible in the next pass,
            // and a step from Image1 would run right round the ring back to Image1.
            return;
        }
}

void TAboutBox::parpelleig()
{
    const bool ordinador = ImageOrdinador->isVisibleTo(Panel1);
    ImageOrdinador->setVisible(!ordinador);
    ImageOrella->setVisible(ordinador);
}

// Clicks on Image1, Image2 and Label2 advance in the same order as cicle, but ImageInteligencia
// toggles the memo instead of advancing. A click on Panel1 swaps both panels for Image3, and a
// click on Image3 brings them back.
bool TAboutBox::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(o, e);
    if (o == Image2 || o == Image1 || o == Label2) {
        static_cast<QWidget*>(o)->hide();
        (o == Image2 ? Image1 : o == Image1 ? ImageInteligencia : Image2)->show();
    } else if (o == Panel2 || o == ImageInteligencia) {
        Memo1->setVisible(!Memo1->isVisibleTo(Panel2));
    } else if (o == Panel1) {
        Panel1->hide();
        Panel2->hide();
        Image3->show();
    } else if (o == Image3) {
        Image3->hide();
        Panel1->show();
        Panel2->show();
    }
    // Ends the release here. A QLabel ignores it by default, so it would otherwise travel up from
    // a piece to Panel2, which is filtered too, and one click would also toggle the memo.
    return true;
}

// Shows the box for ms milliseconds without its button and 28 pixels shorter, the button's height,
// then restores both so that the same object can serve as a normal dialog.
void TAboutBox::splash(int ms)
{
    OKButton->hide();
    setFixedSize(305, 377 - 28);
    show();
    // Has to come after show(), because showEvent starts both timers; stopping them keeps the
    // picture still during the wait.
    Timer1.stop();
    Timer2.stop();
    Esperar(ms);
    hide();
    setFixedSize(305, 377);
    OKButton->show();
}

// ---- Conditions-of-use window ----

FormInformacioCopyRight::FormInformacioCopyRight(std::function<void()> mostrar_about) : QDialog(nullptr)
{
    setObjectName(QStringLiteral("FormInformacioCopyRight"));
    setWindowTitle(q(kTitolMotor));
    setFixedSize(566, 494);
    auto* v = new QVBoxLayout(this);
    auto* label2 = new QLabel(q("Condiciones de uso"), this);
    label2->setStyleSheet(QStringLiteral("color: green; font-size: 19px"));
    auto* label1 = new QLabel(
        q("Condiciones de uso: Lee detenidamente las condiciones de uso. Sólo se puede utilizar el "
          "SorvinSpeechRecognitionEngine si se ha leido las condiciones de uso y se está completamente de acuerdo "
          "en aceptarlas."),
        this);
    label1->setWordWrap(true);
    label1->setStyleSheet(QStringLiteral("font-weight: bold"));
    auto* memo = new QPlainTextEdit(this);
    memo->setReadOnly(true);
    memo->setStyleSheet(QStringLiteral("background: silver"));
    memo->setPlainText(q(
        "CONDICIONES DE USO\n\n"
        "Este motor aprende los sonidos de una persona y los reconoce después. Se ofrece tal como es, sin garantía "
        "de ningún tipo. Los sonidos grabados y los conjuntos de patrones se guardan solo en este ordenador y solo "
        "se usan para el reconocimiento. Su uso es libre en el ámbito educativo y de la accesibilidad.\n\n"
        "CONDICIONS D'ÚS\n\n"
        "Aquest motor aprèn els sons d'una persona i després els reconeix. S'ofereix tal com és, sense cap mena de "
        "garantia. Els sons enregistrats i els conjunts de patrons només es desen en aquest ordinador i només "
        "s'usen per al reconeixement. L'ús és lliure en l'àmbit educatiu i de l'accessibilitat."));
    BitBtnSi = new QPushButton(q("D'&acord"), this);
    BitBtnSi->setDefault(true);
    BitBtn2 = new QPushButton(q("&Parlant de..."), this);
    EditCarpeta = new QLineEdit(this);
    EditCarpeta->setObjectName(QStringLiteral("EditCarpeta"));
    EditCarpeta->hide();
    v->addWidget(label2);
    v->addWidget(label1);
    // The stretch of 1 gives the text all the height that the labels and buttons leave over.
    v->addWidget(memo, 1);
    auto* h = new QHBoxLayout;
    h->addWidget(BitBtn2);
    h->addStretch();
    h->addWidget(BitBtnSi);
    v->addLayout(h);
    connect(BitBtnSi, &QPushButton::clicked, this, &QDialog::accept);
    // The callback is moved into the lambda because the parameter ends with the constructor, while
    // the button may be clicked much later. An empty one makes the button do nothing.
    connect(BitBtn2, &QPushButton::clicked, this, [f = std::move(mostrar_about)] {
        if (f)
            f();
    });
    centrar(this);
}

} // namespace sorvin
