#include "engine/platform/sortida_ona.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

namespace sorvin {

bool reproduir_sincron(const uint8_t* mostres, size_t n)
{
    const QAudioDevice dispositiu = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(11025);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::UInt8);
    if (dispositiu.isNull() || !dispositiu.isFormatSupported(format))
        return false;
    const QByteArray dades(reinterpret_cast<const char*>(mostres), qsizetype(n));
    bool ok = false;
    QThread* fil = QThread::create([&] {
        QBuffer font;
        font.setData(dades);
        font.open(QIODevice::ReadOnly);
        QAudioSink sink(dispositiu, format);
        QEventLoop bucle;
        QObject::connect(&sink, &QAudioSink::stateChanged, &bucle, [&](QAudio::State s) {
            if (s == QAudio::IdleState || s == QAudio::StoppedState)
                bucle.quit();
        });
        // A limit well past the sound's length, so a stuck device can never hang the caller.
        QTimer::singleShot(int(n * 1000 / 11025) + 3000, &bucle, &QEventLoop::quit);
        sink.start(&font);
        if (sink.error() != QAudio::NoError)
            return;
        bucle.exec();
        ok = sink.error() == QAudio::NoError || sink.error() == QAudio::UnderrunError;
        sink.stop();
    });
    fil->start();
    fil->wait();
    delete fil;
    return ok;
}

} // namespace sorvin
