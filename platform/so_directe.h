#pragma once
// A sampled sound file (WAV, MP3 and what else libsndfile reads) played straight from the file: libsndfile
// decodes it as the audio output asks for samples. Starting one takes no more than opening the file and an
// output stream, the same on its first play as on any later one, whatever file was there before. (A media player
// of the FFmpeg back-end opens a file it has not played yet through threads of its own, and a reaction's sound was
// heard late and cut short on its first play.) Made, played and ended on one thread; starting or stopping one may
// handle that thread's events.
// The sound server starts a stream only once it holds a start-up margin of it, and starts one that ran dry again
// only once it holds that margin anew. So the output is asked to hold two seconds ahead of what sounds (the
// server may give it less), and every sound is followed by as much silence as the output holds: a sound is heard
// down to its last sample, however short, and one that fits the output (a reaction's sound) is all there before
// it is heard, and plays whole even while its thread, on a busy machine, handles nothing; a longer one needs its
// thread at least once per output's worth.
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>

class QAudioSink;

namespace so_directe {

class FontSndfile;

class SoDirecte {
public:
    // Why a start gave nothing.
    enum class Refus {
        fitxer, // libsndfile does not read the file, or the output takes no stream of its format: the caller may
                // play it another way
        sortida // the output takes no stream (no sound server, or it went away): nothing else will play it either
    };
    // Whether the file's own samples are still to be heard, for other threads to read: true from the start until
    // the output has played them all (not the silence after them), or until the sound stops.
    using PerSentir = std::shared_ptr<std::atomic<bool>>;
    // What the output is asked to hold ahead of what sounds (the server may give less).
    static constexpr qint64 marge_ms = 2000;
    // Starts the file from its beginning on the default output; nullptr, with the reason in refus, when it can't
    // (per_sentir is then left as it was).
    static std::unique_ptr<SoDirecte> engegar(const QString& cami, Refus* refus = nullptr, PerSentir per_sentir = {});
    // Whether the default output takes a stream now. A media player must not be started on an output that takes
    // none: its render thread writes to the stream it never got, and the program ends.
    static bool sortida_disponible();
    ~SoDirecte(); // stops at once

private:
    SoDirecte() = default;
    void mirar_si_sentit();

    std::unique_ptr<FontSndfile> font_;
    std::unique_ptr<QAudioSink> sortida_;
    qint64 durada_us_ = 0;
    PerSentir per_sentir_;
    QTimer mirada_;
};

} // namespace so_directe
