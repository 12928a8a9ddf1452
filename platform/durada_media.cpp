/*
 * Works out how long a media file lasts from the file alone, without playing it. The extension
 * picks the path: a MIDI file is read into memory and walked chunk by chunk, gathering tempo
 * changes and the latest tick from its tracks, and ticks become seconds only once those are all
 * known. Other files are opened with libsndfile just for their frame count and sample rate.
 * Failures on either path come back as nullopt.
 */
#include "platform/durada_media.h"

#include <QFile>
#include <QFileInfo>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace durada_media {

namespace {

// A bounded reader over the file's bytes: every read checks what is left.
struct Lector {
    std::string_view d;
    std::size_t p = 0;
    bool ok = true;

    // The position is compared first because the subtraction is unsigned and would wrap. Once ok
    // is false every later read fails too, so a caller can read several fields and test ok once.
    bool queden(std::size_t n) const { return ok && p <= d.size() && d.size() - p >= n; }
    uint32_t be(int n)
    {
        if (!queden(static_cast<std::size_t>(n))) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | static_cast<unsigned char>(d[p++]);
        return v;
    }
    // Variable-length quantity: at most four bytes.
    uint32_t vlq()
    {
        // Each byte gives seven bits and its high bit says that another follows: 0x83 0x60 gives 3
        // * 128 + 96 = 480. A fourth byte with that bit still set is a failure.
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            if (!queden(1)) {
                ok = false;
                return 0;
            }
            const auto b = static_cast<unsigned char>(d[p++]);
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return v;
        }
        ok = false;
        return 0;
    }
    void saltar(std::size_t n)
    {
        if (!queden(n))
            ok = false;
        else
            p += n;
    }
};

// A tempo in microseconds per quarter note, in force from tic, which counts from the start of its
// track.
struct CanviTempo {
    uint64_t tic;
    uint32_t us_negra;
};

} // namespace

std::optional<double> durada_midi_s(std::string_view dades)
{
    Lector l{dades};
    if (l.be(4) != 0x4D546864) // "MThd"
        return std::nullopt;
    const uint32_t llargada_cap = l.be(4);
    if (!l.ok || llargada_cap < 6)
        return std::nullopt;
    // The header may declare more than the six bytes read here; jumping to its declared end passes
    // over the rest.
    const std::size_t fi_cap = l.p + llargada_cap;
    l.be(2); // format
    const uint32_t n_pistes = l.be(2);
    const uint32_t divisio = l.be(2);
    if (!l.ok || divisio == 0 || fi_cap > dades.size())
        return std::nullopt;
    l.p = fi_cap;

    std::vector<CanviTempo> tempos;
    uint64_t darrer_tic = 0;
    uint32_t pistes_llegides = 0;
    // Running out of chunks early is no error: a file with fewer tracks than announced is measured
    // by those it has.
    while (pistes_llegides < n_pistes && l.queden(8)) {
        const uint32_t tipus = l.be(4);
        const uint32_t llargada = l.be(4);
        if (!l.ok || llargada > l.d.size() - l.p)
            return std::nullopt;
        const std::size_t fi = l.p + llargada;
        if (tipus != 0x4D54726B) { // not "MTrk": skip the unknown chunk
            l.p = fi;
            continue;
        }
        ++pistes_llegides;
        // The view is cut at the track's end but still starts at the file's first byte, so
        // positions stay file offsets and no read can enter the next chunk.
        Lector t{dades.substr(0, fi), l.p};
        uint64_t tic = 0;
        unsigned estat = 0;
        while (t.ok && t.p < fi) {
            tic += t.vlq();
            if (!t.queden(1))
                break;
            // Only looked at, not consumed: under running status this byte is already the event's
            // first data byte and must be left for the skip below.
            unsigned b = static_cast<unsigned char>(t.d[t.p]);
            if (b & 0x80) {
                ++t.p;
                if (b < 0xF0)
                    estat = b; // running status survives only channel messages
            } else {
                if (estat == 0)
                    return std::nullopt;
                b = estat; // running status: the byte read is data
            }
            if (b == 0xFF) {
                const uint32_t meta = t.be(1);
                const uint32_t n = t.vlq();
                if (meta == 0x51 && n == 3) {
                    const uint32_t us = t.be(3);
                    if (us > 0)
                        tempos.push_back({tic, us});
                } else {
                    t.saltar(n);
                }
                estat = 0;
                if (meta == 0x2F) {
                    // The end-of-track mark counts as an event, so silence before it is part of
                    // the length.
                    darrer_tic = std::max(darrer_tic, tic);
                    break;
                }
            } else if (b == 0xF0 || b == 0xF7) {
                t.saltar(t.vlq());
                estat = 0;
            } else if (b >= 0x80 && b < 0xF0) {
                // Program change and channel pressure carry one data byte, the other channel
                // messages two.
                const unsigned ordre = b & 0xF0;
                t.saltar(ordre == 0xC0 || ordre == 0xD0 ? 1 : 2);
            } else {
                return std::nullopt; // system common bytes have no place in a file
            }
            if (t.ok)
                darrer_tic = std::max(darrer_tic, tic);
        }
        if (!t.ok)
            return std::nullopt;
        l.p = fi;
    }
    if (pistes_llegides == 0)
        return std::nullopt;

    if (divisio & 0x8000) { // SMPTE time: frames per second × ticks per frame
        // The high byte is the frame rate negated: 0xE728 means 25 frames of 40 ticks, so 1000
        // ticks last one second and tempos play no part.
        const int fps = -static_cast<int8_t>(divisio >> 8);
        const int per_frame = static_cast<int>(divisio & 0xFF);
        if (fps <= 0 || per_frame <= 0)
            return std::nullopt;
        return static_cast<double>(darrer_tic) / (fps * per_frame);
    }
    // Tempos of all tracks share one timeline. Among equal ticks the last one read wins, since
    // those before it span zero ticks.
    std::stable_sort(tempos.begin(), tempos.end(), [](const CanviTempo& a, const CanviTempo& b) { return a.tic < b.tic; });
    double segons = 0;
    uint64_t tic = 0;
    uint32_t us = 500000; // 120 beats a minute until a tempo says otherwise
    for (const CanviTempo& c : tempos) {
        if (c.tic >= darrer_tic)
            break;
        // With 480 ticks to the quarter note, 960 ticks at 500000 us add 960 * 500000 / (1e6 *
        // 480) = 1 second.
        segons += static_cast<double>(c.tic - tic) * us / (1e6 * divisio);
        tic = c.tic;
        us = c.us_negra;
    }
    segons += static_cast<double>(darrer_tic - tic) * us / (1e6 * divisio);
    return segons;
}

bool es_midi(const QString& cami)
{
    const QString ext = QFileInfo(cami).suffix().toLower();
    return ext == QLatin1String("mid") || ext == QLatin1String("midi") || ext == QLatin1String("rmi");
}

std::optional<int64_t> durada_midi_ms(const QString& cami)
{
    QFile f(cami);
    if (!f.open(QIODevice::ReadOnly) || f.size() > (64 << 20))
        return std::nullopt;
    const QByteArray b = f.readAll();
    const auto s = durada_midi_s(std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
    if (!s)
        return std::nullopt;
    // The tiny addition keeps a whole millisecond that floating point left just below its value
    // from being rounded down to the one before.
    return static_cast<int64_t>(std::floor(*s * 1000.0 + 1e-6));
}

std::optional<int64_t> durada_so_ms(const QString& cami)
{
    SF_INFO info{};
    const QByteArray nom = QFile::encodeName(cami);
    SNDFILE* f = sf_open(nom.constData(), SFM_READ, &info);
    if (!f)
        return std::nullopt;
    sf_close(f);
    if (info.samplerate <= 0 || info.frames < 0)
        return std::nullopt;
    return static_cast<int64_t>(info.frames * 1000 / info.samplerate);
}

std::optional<int64_t> durada_ms(const QString& cami)
{
    if (cami.isEmpty())
        return std::nullopt;
    if (es_midi(cami))
        return durada_midi_ms(cami);
    return durada_so_ms(cami);
}

} // namespace durada_media
