/*
 * Delivers 8-bit mono samples to the callback held by the base class, either from Qt's audio
 * source or from a block of bytes paced by a timer. Both are driven by the event loop, so engegar
 * itself hands over no data. When an input is made, an installed factory wins over the environment
 * variable, and that wins over the microphone.
 */
#include "engine/platform/entrada_ona.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QFile>
#include <QIODevice>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

namespace sorvin {

namespace {

class EntradaQt : public EntradaOna {
public:
    ~EntradaQt() override { tancar(); }

    bool obrir() override
    {
        // Reopening begins from the closed state, so a source still running is not left behind
        // when font_ is replaced.
        tancar();
        const QAudioDevice dispositiu = QMediaDevices::defaultAudioInput();
        if (dispositiu.isNull())
            return false;
        QAudioFormat format;
        format.setSampleRate(11025);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::UInt8);
        // No other format is tried, because the bytes are passed on unconverted.
        if (!dispositiu.isFormatSupported(format))
            return false;
        font_ = new QAudioSource(dispositiu, format, this);
        font_->setBufferSize(2048); // short fragments keep the latency near one buffer
        return true;
    }

    bool engegar() override
    {
        if (!font_)
            return false;
        io_ = font_->start();
        if (!io_ || font_->error() != QAudio::NoError)
            return false;
        connect(io_, &QIODevice::readyRead, this, [this] { llegir(); });
        return true;
    }

    void tancar() override
    {
        if (!font_)
            return;
        // The signal is cut before the stop, so that stopping cannot push a last fragment into the
        // callback.
        if (io_)
            io_->disconnect(this);
        font_->stop();
        // The source may be on the stack of its own readyRead: let the event loop delete it.
        font_->deleteLater();
        font_ = nullptr;
        io_ = nullptr;
    }

private:
    void llegir()
    {
        if (!io_)
            return;
        // The fragment is a local copy: it stays valid even if the callback closes this input
        // while reading it.
        const QByteArray b = io_->readAll();
        if (!b.isEmpty())
            lliurar(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()));
    }

    QPointer<QAudioSource> font_;
    QPointer<QIODevice> io_;
};

class EntradaFitxer : public EntradaOna {
public:
    EntradaFitxer(std::vector<uint8_t> bytes, int tros, int interval_ms) : bytes_(std::move(bytes)), tros_(tros)
    {
        timer_.setInterval(interval_ms);
        connect(&timer_, &QTimer::timeout, this, [this] { tic(); });
    }
    // Fed from the file named by SORVIN_ENTRADA_FITXER, read again whenever that name changes.
    static std::unique_ptr<EntradaFitxer> des_de_entorn()
    {
        auto e = std::make_unique<EntradaFitxer>(std::vector<uint8_t>{}, 700, 1);
        e->entorn_ = true;
        return e;
    }
    bool obrir() override
    {
        if (entorn_) {
            const QString cami = qEnvironmentVariable("SORVIN_ENTRADA_FITXER");
            // An unchanged name keeps both bytes and position, so a reopened input goes on where
            // it stopped; a new name loads its file and rewinds.
            if (cami != cami_) {
                cami_ = cami;
                bytes_.clear();
                pos_ = 0;
                QFile f(cami);
                if (!f.open(QIODevice::ReadOnly))
                    return false;
                const QByteArray b = f.readAll();
                bytes_.assign(b.begin(), b.end());
            }
        }
        return true;
    }
    bool engegar() override
    {
        timer_.start();
        return true;
    }
    void tancar() override { timer_.stop(); }

private:
    void tic()
    {
        if (pos_ >= bytes_.size()) {
            timer_.stop();
            return;
        }
        // With 1500 bytes and tros 700 the chunks are 700, 700 and 100; the tick after that stops
        // the timer.
        const size_t n = std::min(size_t(tros_), bytes_.size() - pos_);
        const size_t inici = pos_;
        // The position moves before delivery: if the callback runs a nested event loop, the next
        // tick must not send the same chunk again.
        pos_ += n;
        lliurar(bytes_.data() + inici, n);
    }

    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
    int tros_;
    QTimer timer_;
    bool entorn_ = false;
    QString cami_;
};

FabricaEntrada& fabrica()
{
    // Built on first use, so a factory can be installed whatever the order of static
    // initialisation.
    static FabricaEntrada f;
    return f;
}

} // namespace

std::unique_ptr<EntradaOna> crear_entrada_qt() { return std::make_unique<EntradaQt>(); }

std::unique_ptr<EntradaOna> crear_entrada_fitxer(std::vector<uint8_t> bytes, int tros, int interval_ms)
{
    // At least one byte must go out per tick, or the position would never reach the end.
    return std::make_unique<EntradaFitxer>(std::move(bytes), std::max(1, tros), std::max(0, interval_ms));
}

std::unique_ptr<EntradaOna> crear_entrada()
{
    if (fabrica())
        return fabrica()();
    if (!qEnvironmentVariableIsEmpty("SORVIN_ENTRADA_FITXER"))
        return EntradaFitxer::des_de_entorn();
    return crear_entrada_qt();
}

// Passing an empty function brings back the default choice in crear_entrada.
void establir_fabrica_entrada(FabricaEntrada f) { fabrica() = std::move(f); }

} // namespace sorvin
