#include "platform/so_directe.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QIODevice>
#include <QMediaDevices>

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace so_directe {

namespace {
constexpr qint64 marge_us = SoDirecte::marge_ms * 1000;
} // namespace

// The file's samples as 16-bit frames, decoded as they are read, then a stretch of silence; the output pulls them.
class FontSndfile : public QIODevice {
public:
    static std::unique_ptr<FontSndfile> obrir(const QString& cami)
    {
        SF_INFO info{};
        SNDFILE* f = sf_open(QFile::encodeName(cami).constData(), SFM_READ, &info);
        if (!f)
            return nullptr;
        if (info.channels < 1 || info.channels > 8 || info.samplerate < 1000 || info.samplerate > 384000) {
            sf_close(f);
            return nullptr;
        }
        std::unique_ptr<FontSndfile> r(new FontSndfile(f, info));
        r->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        return r;
    }
    ~FontSndfile() override { sf_close(fitxer_); }

    qint64 durada_us() const { return info_.frames * 1'000'000 / info_.samplerate; }

    QAudioFormat format() const
    {
        QAudioFormat q;
        q.setSampleRate(info_.samplerate);
        q.setChannelCount(info_.channels);
        q.setSampleFormat(QAudioFormat::Int16);
        return q;
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return acabat_; }
    // Silence served after the file's own samples (whole frames).
    void afegir_silenci(qint64 bytes)
    {
        const qint64 marc = 2 * static_cast<qint64>(info_.channels);
        silenci_ = std::max<qint64>(0, bytes) / marc * marc;
    }

protected:
    qint64 readData(char* dades, qint64 maxim) override
    {
        const qint64 marc = 2 * static_cast<qint64>(info_.channels);
        const sf_count_t marcs = maxim / marc;
        if (acabat_ || marcs <= 0)
            return 0;
        if (!fitxer_llegit_) {
            const sf_count_t llegits = sf_readf_short(fitxer_, reinterpret_cast<short*>(dades), marcs);
            if (llegits > 0)
                return llegits * marc;
            fitxer_llegit_ = true;
        }
        const qint64 n = std::min(silenci_, marcs * marc);
        if (n <= 0) {
            acabat_ = true;
            return 0;
        }
        std::memset(dades, 0, static_cast<std::size_t>(n));
        silenci_ -= n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    FontSndfile(SNDFILE* f, const SF_INFO& info) : fitxer_(f), info_(info) {}
    SNDFILE* fitxer_;
    SF_INFO info_;
    bool fitxer_llegit_ = false;
    qint64 silenci_ = 0;
    bool acabat_ = false;
};

std::unique_ptr<SoDirecte> SoDirecte::engegar(const QString& cami, Refus* refus, PerSentir per_sentir)
{
    const auto refusat = [refus](Refus r) {
        if (refus)
            *refus = r;
        return nullptr;
    };
    std::unique_ptr<FontSndfile> font = FontSndfile::obrir(cami);
    if (!font)
        return refusat(Refus::fitxer);
    const QAudioDevice sortida = QMediaDevices::defaultAudioOutput();
    const QAudioFormat format = font->format();
    if (sortida.isNull())
        return refusat(Refus::sortida);
    if (!sortida.isFormatSupported(format))
        return refusat(Refus::fitxer);
    std::unique_ptr<SoDirecte> s(new SoDirecte);
    s->sortida_ = std::make_unique<QAudioSink>(sortida, format);
    const qsizetype demanat = format.bytesForDuration(marge_us);
    s->sortida_->setBufferSize(demanat);
    s->sortida_->start(font.get());
    if (s->sortida_->error() == QAudio::OpenError || s->sortida_->state() == QAudio::StoppedState)
        return refusat(Refus::sortida);
    // As much silence as the output holds (what it was given, once open): whatever is left of the sound in it is
    // pushed out and played. The output reads nothing before this thread next handles its events.
    const qsizetype te = s->sortida_->bufferSize();
    font->afegir_silenci(te > 0 ? te : demanat);
    s->durada_us_ = font->durada_us();
    s->font_ = std::move(font);
    if (per_sentir) {
        // What the output has played is known on this thread only: looked at here, told through the flag.
        s->per_sentir_ = std::move(per_sentir);
        *s->per_sentir_ = true;
        s->mirada_.setInterval(5);
        QObject::connect(&s->mirada_, &QTimer::timeout, [p = s.get()] { p->mirar_si_sentit(); });
        s->mirada_.start();
    }
    return s;
}

void SoDirecte::mirar_si_sentit()
{
    // The output's count of what it has played, less what the server says it still holds.
    if (sortida_->state() == QAudio::StoppedState || sortida_->processedUSecs() >= durada_us_) {
        mirada_.stop();
        *per_sentir_ = false;
    }
}

bool SoDirecte::sortida_disponible()
{
    const QAudioDevice sortida = QMediaDevices::defaultAudioOutput();
    if (sortida.isNull())
        return false;
    QAudioSink prova(sortida, sortida.preferredFormat());
    QIODevice* io = prova.start();
    const bool obert = io && prova.error() != QAudio::OpenError && prova.state() != QAudio::StoppedState;
    prova.stop();
    return obert;
}

SoDirecte::~SoDirecte()
{
    mirada_.stop();
    if (per_sentir_)
        *per_sentir_ = false;
    if (sortida_)
        sortida_->stop();
    sortida_.reset(); // no more reads of the file after this
}

} // namespace so_directe
