/*
 * Plays a sound file by handing a libsndfile reader to a flux_so stream, which pulls 16-bit frames
 * from it. engegar() opens the file, starts the stream and, if the caller passed a flag, polls the
 * stream with a timer to lower that flag once the file's own samples have sounded. The stream
 * takes over the reader; the SoDirecte object owns the stream, and destroying it ends the sound.
 */
#include "platform/so_directe.h"

#include "platform/flux_so.h"

#include <QFile>

#include <sndfile.h>

namespace so_directe {

namespace {

// The file's samples as 16-bit frames, decoded as the stream asks for them (on the server's thread).
class FontSndfile : public flux_so::Font {
public:
    static std::unique_ptr<FontSndfile> obrir(const QString& cami)
    {
        SF_INFO info{};
        SNDFILE* f = sf_open(QFile::encodeName(cami).constData(), SFM_READ, &info);
        if (!f)
            return nullptr;
        // No object owns f yet, so a refusal closes it here. The lower bound on the rate also
        // keeps durada_us() from dividing by zero.
        if (info.channels < 1 || info.channels > 8 || info.samplerate < 1000 || info.samplerate > 384000) {
            sf_close(f);
            return nullptr;
        }
        return std::unique_ptr<FontSndfile>(new FontSndfile(f, info));
    }
    ~FontSndfile() override { sf_close(fitxer_); }
    FontSndfile(const FontSndfile&) = delete;
    FontSndfile& operator=(const FontSndfile&) = delete;

    qint64 durada_us() const { return info_.frames * 1'000'000 / info_.samplerate; }
    flux_so::Format format() const { return {info_.samplerate, info_.channels, flux_so::Mostra::s16}; }

    std::size_t llegir(void* dades, std::size_t maxim) override
    {
        // Bytes per frame, 4 for stereo. Only whole frames are read: room for 4098 bytes takes
        // 1024 frames and returns 4096.
        const auto marc = static_cast<std::size_t>(2 * info_.channels);
        const auto marcs = static_cast<sf_count_t>(maxim / marc);
        if (marcs <= 0)
            return 0;
        const sf_count_t llegits = sf_readf_short(fitxer_, static_cast<short*>(dades), marcs);
        return llegits > 0 ? static_cast<std::size_t>(llegits) * marc : 0;
    }

private:
    FontSndfile(SNDFILE* f, const SF_INFO& info) : fitxer_(f), info_(info) {}
    SNDFILE* fitxer_;
    SF_INFO info_;
};

} // namespace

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
    // Both are read before font is moved into the stream, after which it is null.
    const qint64 durada_us = font->durada_us();
    const flux_so::Format format = font->format();
    flux_so::Flux::Refus per_que = flux_so::Flux::Refus::sortida;
    std::unique_ptr<flux_so::Flux> flux = flux_so::Flux::engegar(format, std::move(font), marge_ms * 1000, &per_que);
    if (!flux)
        return refusat(per_que == flux_so::Flux::Refus::format ? Refus::fitxer : Refus::sortida);
    std::unique_ptr<SoDirecte> s(new SoDirecte);
    s->flux_ = std::move(flux);
    s->durada_us_ = durada_us;
    if (per_sentir) {
        // What the stream has played is asked of the server from here, and told through the flag.
        s->per_sentir_ = std::move(per_sentir);
        *s->per_sentir_ = true;
        // The flag can fall about one interval late, and only while this thread's event loop runs.
        s->mirada_.setInterval(5);
        QObject::connect(&s->mirada_, &QTimer::timeout, [p = s.get()] { p->mirar_si_sentit(); });
        s->mirada_.start();
    }
    return s;
}

void SoDirecte::mirar_si_sentit()
{
    // A stream that ended early also lowers the flag, so its readers do not wait for a duration
    // that will never be reached.
    if (flux_->acabat() || flux_->sonat_us() >= durada_us_) {
        mirada_.stop();
        *per_sentir_ = false;
    }
}

bool SoDirecte::sortida_disponible() { return flux_so::sortida_disponible(espera_sortida_ms); }

SoDirecte::~SoDirecte()
{
    mirada_.stop();
    // Other holders may keep the shared flag after this object is gone, so it must not be left
    // true.
    if (per_sentir_)
        *per_sentir_ = false;
    flux_.reset(); // no more reads of the file after this
}

} // namespace so_directe
