/*
 * Connects the controls of a test dialog to calls on a tracker whose handle is kept in the shared
 * webcam settings, not in the dialog. The constructor creates and initialises the tracker after
 * all the widgets exist. Movement display runs from a timer that the first button pair starts and
 * stops, while capture and the colour search run to their end inside the click handler. A click on
 * the picture saves a histogram and remembers its path, which the next colour search then uses.
 */
#include "devices/form_zeb.h"

#include "core/model.h"
#include "core/webcam.h"
#include "devices/mdll_calib.h"
#include "devices/seguidor.h"
#include "platform/caixes.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

// A twip is 1/1440 inch, so at 96 dots per inch a pixel is 15 twips: px(9600) is 640 and px(7200)
// is 480, the size of the picture.
constexpr int px(int twips) { return twips / 15; }

// The picture's top-left part of its own size.
QImage a_la_cantonada(const QImage& imatge, QSize mida)
{
    // Nothing is scaled, so a point on the result is the same point in the source. A larger image
    // is cut off at the right and bottom, a smaller one leaves black there, and a null one gives a
    // wholly black picture.
    QImage fons(mida, QImage::Format_RGB888);
    fons.fill(Qt::black);
    QPainter(&fons).drawImage(0, 0, imatge);
    return fons;
}

} // namespace

FormZEB::FormZEB(Seguidor& seguidor, AjustosWebcam& webcam, Caixes& caixes, std::string carpeta,
                 QWidget* propietari)
    : QDialog(propietari), s_(seguidor), w_(webcam), caixes_(caixes), carpeta_(std::move(carpeta))
{
    setObjectName(QStringLiteral("FormZEB"));
    setWindowTitle(QStringLiteral("Form1"));
    setFixedSize(px(11880), px(8370));
    const auto boto = [this](const QString& text, int x, int y) {
        auto* b = new QPushButton(text, this);
        b->setGeometry(x, y, 110, 26);
        return b;
    };
    Picture1_ = new PictureCalib(this);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->setGeometry(8, 8, px(9600), px(7200));
    Picture1_->installEventFilter(this);
    Command1_[0] = boto(QStringLiteral("Moviment"), 664, 8);
    Command1_[1] = boto(QStringLiteral("Atura"), 664, 40);
    // The timer is not running yet, so there is nothing to stop; from here on Command1_Click keeps
    // one button of the pair enabled.
    Command1_[1]->setEnabled(false);
    for (int i = 0; i < 2; ++i)
        connect(Command1_[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    connect(boto(QStringLiteral("captura"), 664, 80), &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(boto(QStringLiteral("Paràmetres webcam"), 664, 120), &QPushButton::clicked, this,
            [this] { Command4_Click(0); });
    connect(boto(QStringLiteral("Format vídeo"), 664, 152), &QPushButton::clicked, this,
            [this] { Command4_Click(1); });
    connect(boto(QStringLiteral("Seguiment"), 664, 192), &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(boto(QStringLiteral("color"), 664, 232), &QPushButton::clicked, this, [this] { Command5_Click(); });
    Label1_ = new QLabel(this);
    Label1_->setGeometry(664, 272, 110, 22);
    HScroll1_ = new QScrollBar(Qt::Horizontal, this);
    HScroll1_->setGeometry(8, 500, 640, 18);
    HScroll1_->setRange(1, 256);
    HScroll1_->setValue(1);
    // Connected after the range and value are set, so those calls do not reach the tracker, which
    // is created further down. The threshold is first sent when the user moves the bar.
    connect(HScroll1_, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    Timer1_ = new QTimer(this);
    connect(Timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    w_.handle_zeb = s_.ZEBCreate();
    s_.ZEBInitializeWebcam(w_.handle_zeb, 0, 0, 0);
}

FormZEB::~FormZEB() { s_.ZEBDestroy(w_.handle_zeb); }

void FormZEB::Command1_Click(int index)
{
    // Index 0 starts the timer and 1 stops it; 1 - index is the other button of the pair.
    Command1_[static_cast<size_t>(index)]->setEnabled(false);
    Command1_[static_cast<size_t>(1 - index)]->setEnabled(true);
    if (index == 0) {
        Timer1_->setInterval(67); // 1000 / 15
        Timer1_->start();
    } else {
        Timer1_->stop();
    }
}

void FormZEB::Timer1_Timer()
{
    // Starts from the requested size; ZEBGetFrameSize then receives both by reference, and its
    // result sets the area, the counted region and the crop below.
    int32_t w = 320, h = 240;
    s_.ZEBCaptureFrame(w_.handle_zeb, 320, 240);
    s_.ZEBGetFrameSize(w_.handle_zeb, w, h);
    s_.ZEBCalculateMovement(w_.handle_zeb);
    const int64_t area = int64_t{w} * h;
    const int32_t n = s_.ZEBGetPixelsNoZero(w_.handle_zeb, 1, 1, w - 1, h - 1);
    // Shows the moving share of the frame as a whole percentage, rounded down: 7680 pixels of 320
    // x 240 give 768000 / 76800 = 10, and 700 give 0. The area test prevents a division by zero,
    // and a negative count shows as 0.
    Label1_->setText(QString::number(area > 0 && n > 0 ? n * 100 / area : 0));
    const QImage moviment = s_.ZEBGetWindowsPicture(w_.handle_zeb, 2, 0);
    Picture1_->posar_imatge(moviment.isNull() ? moviment : moviment.copy(0, 0, w, h));
}

void FormZEB::Command3_Click()
{
    for (int i = 0; i < 100; ++i) {
        s_.ZEBCaptureFrame(w_.handle_zeb, 320, 240);
        Picture1_->posar_imatge(a_la_cantonada(s_.ZEBGetWindowsPicture(w_.handle_zeb, 0, 0), Picture1_->size()));
        // The loop does not return to the event loop between its hundred frames, so each one is
        // painted at once instead of waiting for a later paint event.
        Picture1_->repaint();
    }
}

void FormZEB::Command4_Click(int index)
{
    if (index == 0)
        s_.ZEBSourceDlgProperties(w_.handle_zeb);
    else
        s_.ZEBFormatDlgProperties(w_.handle_zeb);
}

void FormZEB::Command2_Click() { s_.ZEBDestroy(w_.handle_zeb); }

void FormZEB::Command5_Click()
{
    const TrackerHandle h = w_.handle_zeb;
    s_.ZEBCaptureFrame(h, 0, 0);
    int32_t amplada = 0, alcada = 0;
    s_.ZEBGetFrameSize(h, amplada, alcada);
    // Slot 1 gets a fixed histogram file and slot 0 the current one, which is color_carn.xml until
    // a click on the picture replaces it. The frame must be captured first, as both searches work
    // on it.
    s_.ZEBCalculateColorBackground(h, "color_groc.xml", 1, 640, 480, 10, 10, 30, 20);
    s_.ZEBCalculateColorBackground(h, fitxer_histograma_, 0, 640, 480, 10, 10, 30, 20);
    // Slot 1 is reported before slot 0, so the label ends up with the position for slot 0, for
    // example "12 34" for x 12 and y 34.
    for (const int slot : {1, 0}) {
        int32_t x = 0, y = 0;
        s_.ZEBGetColorPosition(h, slot, x, y);
        const std::string text = std::to_string(x) + " " + std::to_string(y);
        caixes_.mostrar(text, Caixes::Botons::ok, Caixes::Icona::cap);
        Label1_->setText(QString::fromStdString(text));
    }
    Picture1_->posar_imatge(a_la_cantonada(s_.ZEBGetWindowsPicture(h, 0, 0), Picture1_->size()));
}

void FormZEB::Picture1_MouseDown(int x, int y)
{
    // The histogram is created in slot 0 before it is saved from there; the member then points the
    // next colour search at the new file.
    s_.ZEBCreateHistogram(w_.handle_zeb, x, y, 0);
    fitxer_histograma_ = carpeta_ + "/kk.xml";
    s_.ZEBSaveHistFile(w_.handle_zeb, fitxer_histograma_, 0);
}

void FormZEB::HScroll1_Change() { s_.ZEBSetMoveThreshold(w_.handle_zeb, HScroll1_->value()); }

bool FormZEB::eventFilter(QObject* objecte, QEvent* event)
{
    // The press is read in the picture's own coordinates and then passed on, so the picture still
    // gets its normal handling.
    if (objecte == Picture1_ && event->type() == QEvent::MouseButtonPress) {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        Picture1_MouseDown(p.x(), p.y());
    }
    return QDialog::eventFilter(objecte, event);
}
