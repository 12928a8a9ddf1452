/*
 * Shows a camera's live picture inside a window and keeps the last frame for fotograma. connectar
 * builds the camera, session and view, the view's sink feeds darrer_, and desconnectar takes it
 * all down in order.
 */
#include "platform/captura.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <QWidget>

namespace {

class CapturaQt : public Captura {
public:
    ~CapturaQt() override { desconnectar(); }

    bool connectar(int index, QWidget* finestra) override
    {
        // Done before the checks, so a call that fails also ends the previous connection.
        desconnectar();
        const QList<QCameraDevice> cameres = QMediaDevices::videoInputs();
        if (index < 0 || index >= cameres.size() || !finestra)
            return false;
        camera_ = std::make_unique<QCamera>(cameres.at(index));
        sessio_ = std::make_unique<QMediaCaptureSession>();
        vista_ = new QVideoWidget(finestra);
        vista_->setGeometry(finestra->rect());
        sessio_->setCamera(camera_.get());
        sessio_->setVideoOutput(vista_);
        // The view is the connection's context, so deleting it also ends the calls that use this
        // object.
        QObject::connect(vista_->videoSink(), &QVideoSink::videoFrameChanged, vista_,
                         [this](const QVideoFrame& f) { darrer_ = f; });
        camera_->start();
        // Only an error already known right after start gives false; a later one does not reach
        // the caller.
        if (camera_->error() != QCamera::NoError) {
            desconnectar();
            return false;
        }
        vista_->show();
        return true;
    }

    // Qt Multimedia delivers at the camera's own rate: the hint changes nothing.
    void posar_interval(int ms) override { (void)ms; }
    void desconnectar() override
    {
        if (camera_)
            camera_->stop();
        // The session lets go of the view and the camera before either is destroyed.
        if (sessio_) {
            sessio_->setVideoOutput(nullptr);
            sessio_->setCamera(nullptr);
        }
        delete vista_.data();
        sessio_.reset();
        camera_.reset();
        darrer_ = QVideoFrame();
    }

    QImage fotograma() const override { return darrer_.isValid() ? darrer_.toImage() : QImage(); }

private:
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QMediaCaptureSession> sessio_;
    // The window is the view's parent and may delete it first; the pointer then turns null and the
    // delete in desconnectar does nothing.
    QPointer<QVideoWidget> vista_;
    QVideoFrame darrer_;
};

} // namespace

std::unique_ptr<Captura> captura_qt() { return std::make_unique<CapturaQt>(); }
