/*
 * Binds the marker calls of a colour library loaded by name and runs a camera preview beside them,
 * keeping the two apart. Each library call looks its function up first and answers 0, or does
 * nothing, when the lookup fails. The preview's state is the capture window itself: obrir_captura
 * sets it once a camera connects, desar_captura needs it, and tancar_captura and the destructor
 * clear it. Raw marker positions belong to a 640 x 480 frame, and posicio_mrx turns them into
 * screen pixels with the shared webcam settings.
 */
#include "devices/marcador_color.h"

#include "core/model.h"
#include "core/webcam.h"
#include "devices/ajustos_webcam.h"
#include "platform/camins.h"
#include "platform/espera.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

using MRXInicialitzaFn = int16_t (*)(int16_t);
using MRXObtenirPosicioFn = int16_t (*)(int16_t*, int16_t*);
using MRXFinalitzaFn = void (*)();

QSize pantalla_principal()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(640, 480);
}

} // namespace

// Mirroring comes before scaling, while the numbers are still frame pixels. With web_inv_h at 1 on
// a 1920 x 1080 screen, px 160 becomes 480 and then 480 * 1920 / 640 = 1440; an unmirrored py of
// 120 gives 120 * 1080 / 480 = 270.
void posicio_pantalla(int16_t px, int16_t py, const AjustosWebcam& w, QSize pantalla, int16_t& x, int16_t& y)
{
    int32_t cx = px, cy = py;
    if (w.web_inv_v == 1)
        cy = 480 - cy;
    if (w.web_inv_h == 1)
        cx = 640 - cx;
    // The products need 32 bits: 480 * 1920 is already far beyond int16_t.
    const int32_t ample = pantalla.width(), alt = pantalla.height();
    // Floor division, so that a position left of the frame stays left of the screen before the clamp.
    const auto avall = [](int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    x = static_cast<int16_t>(std::clamp(avall(cx * ample, 640), 0, ample));
    y = static_cast<int16_t>(std::clamp(avall(cy * alt, 480), 0, alt));
}

// The screen size is kept as a function and asked for at each mapping, so a changed resolution
// takes effect without a new object.
MarcadorColorMorix::MarcadorColorMorix(AjustosWebcam& ajustos, std::string fitxer, std::function<QSize()> pantalla,
                                       std::unique_ptr<Captura> captura)
    : ajustos_(ajustos), fitxer_(std::move(fitxer)),
      pantalla_(pantalla ? std::move(pantalla) : std::function<QSize()>(pantalla_principal)),
      biblioteca_(nom_biblioteca_morix, {"MRXInicialitza", "MRXObtenirPosicio", "MRXFinalitza"}),
      captura_(captura ? std::move(captura) : captura_qt())
{
}

MarcadorColorMorix::~MarcadorColorMorix() { tancar_captura(); }

int32_t MarcadorColorMorix::obrir_captura(QWidget* finestra)
{
    if (finestra_captura_)
        return 1;
    auto* w = new QWidget(finestra);
    w->setObjectName(QStringLiteral("finestra_captura"));
    w->setGeometry(0, 0, 640, 480);
    w->show();
    for (int index = 0; index <= 8; ++index) {
        if (captura_->connectar(index, w)) {
            captura_->posar_interval(66);
            finestra_captura_ = w;
            return 1;
        }
    }
    delete w;
    return 0;
}

void MarcadorColorMorix::tancar_captura()
{
    if (!finestra_captura_)
        return;
    // The camera lets go of the window before the window is deleted, because it was connected to
    // that widget.
    captura_->desconnectar();
    delete finestra_captura_.data();
    finestra_captura_ = nullptr;
}

bool MarcadorColorMorix::desar_captura(const std::string& cami)
{
    if (!finestra_captura_)
        return false;
    // A camera just started may not have delivered its first frame yet.
    espera::esperar_despatxant_fins([this] { return !captura_->fotograma().isNull(); }, 2000);
    // The wait can also end by running out of time, so the frame is read again and a null one
    // makes the result false.
    const QImage foto = captura_->fotograma();
    return !foto.isNull() && foto.convertToFormat(QImage::Format_RGB888).save(camins::resoldre(cami), "BMP");
}

int16_t MarcadorColorMorix::MRXObtenirPosicio(int16_t& y, int16_t& x)
{
    const auto f = biblioteca_.funcio<MRXObtenirPosicioFn>("MRXObtenirPosicio");
    return f ? f(&y, &x) : 0;
}

// The leading :: reaches the free function, which this method's own name would otherwise hide.
void MarcadorColorMorix::llegir_config_webcam() { ::llegir_config_webcam(fitxer_, ajustos_); }

int32_t MarcadorColorMorix::iniciar_mrx(int16_t modus)
{
    const auto f = biblioteca_.funcio<MRXInicialitzaFn>("MRXInicialitza");
    return f ? f(modus) : 0;
}

void MarcadorColorMorix::MRXFinalitza()
{
    if (const auto f = biblioteca_.funcio<MRXFinalitzaFn>("MRXFinalitza"))
        f();
}

// The library writes into locals, so the caller's y and x keep their values unless it answers 1.
int16_t MarcadorColorMorix::posicio_mrx(int16_t& y, int16_t& x)
{
    const auto f = biblioteca_.funcio<MRXObtenirPosicioFn>("MRXObtenirPosicio");
    if (!f)
        return 0;
    int16_t py = 0, px = 0;
    const int16_t estat = f(&py, &px);
    if (estat == 1)
        posicio_pantalla(px, py, ajustos_, pantalla_(), x, y);
    return estat;
}
