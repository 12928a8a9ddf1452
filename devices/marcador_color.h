#pragma once
// The colour marker as the program runs it: the outside colour library libmorix.so, bound by name from the
// program folder at the first call, and the webcam settings read into the model from the settings file. A
// missing library answers as nothing connected: it does not start and sees no marker.
#include "devices/dispositius.h"
#include "platform/biblioteca.h"
#include "platform/captura.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct AjustosWebcam;

// The colour library's file name in the program folder.
inline constexpr const char* nom_biblioteca_morix = "libmorix.so";

// A marker the library saw at (px, py) of its 640 x 480 frame (y downwards), as screen pixels of a screen of
// the given size: mirrored by the settings' flags, scaled down to whole pixels, kept within 0..width and
// 0..height.
void posicio_pantalla(int16_t px, int16_t py, const AjustosWebcam& w, QSize pantalla, int16_t& x, int16_t& y);

class MarcadorColorMorix : public MarcadorColor {
public:
    // ajustos: the model's webcam settings; fitxer: the settings file; pantalla: the screen's size in pixels
    // (the primary screen's when not given); captura: the cameras (this computer's when not given).
    MarcadorColorMorix(AjustosWebcam& ajustos, std::string fitxer, std::function<QSize()> pantalla = {},
                       std::unique_ptr<Captura> captura = {});
    ~MarcadorColorMorix() override;

    void llegir_config_webcam() override;
    // Tries the capture drivers 0..8 in one 640 x 480 window inside the given one; 1 with the first that
    // connects (its picture then refreshes every 66 ms), 0 when none does. 1 at once while one is open.
    int32_t obrir_captura(QWidget* finestra) override;
    // Releases the camera before returning; harmless when nothing is open.
    void tancar_captura() override;
    bool desar_captura(const std::string& cami) override;
    // The capture window while one is open.
    QWidget* finestra_captura() const { return finestra_captura_; }
    int16_t MRXObtenirPosicio(int16_t& y, int16_t& x) override;
    int32_t iniciar_mrx(int16_t modus) override;
    void MRXFinalitza() override;
    int16_t posicio_mrx(int16_t& y, int16_t& x) override;

private:
    AjustosWebcam& ajustos_;
    std::string fitxer_;
    std::function<QSize()> pantalla_;
    Biblioteca biblioteca_;
    std::unique_ptr<Captura> captura_;
    QPointer<QWidget> finestra_captura_;
};
