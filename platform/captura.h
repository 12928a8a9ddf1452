#pragma once
// The camera picture: a capture driver's live picture shown inside a window of ours, and its last frame. The
// program's cameras come through Qt Multimedia; tests install a recording one.
#include <QImage>

#include <memory>

class QWidget;

class Captura {
public:
    virtual ~Captura() = default;
    // Connects the capture driver with that index (0..8) and shows its live picture filling the window; false
    // when there is no such driver or it does not start.
    virtual bool connectar(int index, QWidget* finestra) = 0;
    // The picture's refresh interval in milliseconds (a hint: the camera's own rate holds).
    virtual void posar_interval(int ms) = 0;
    // Stops and releases the camera before returning, so that another user can open it next; harmless when
    // nothing is connected.
    virtual void desconnectar() = 0;
    // The last frame shown; a null image when none arrived.
    virtual QImage fotograma() const = 0;
};

// The cameras of this computer, through Qt Multimedia.
std::unique_ptr<Captura> captura_qt();
