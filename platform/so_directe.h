#pragma once
// A sampled sound file (WAV, MP3 and what else libsndfile reads) played straight from the file: libsndfile
// decodes it as the sound server asks for samples, on the server's thread (flux_so). Starting one takes no more than
// opening the file and a stream, the same on its first play as on any later one, whatever file was there before. (A
// media player of the FFmpeg back-end opens a file it has not played yet through threads of its own, and a
// reaction's sound was heard late and cut short on its first play.) Made and ended on one thread.
// The sound server starts a stream only once it holds a start-up margin of it, and starts one that ran dry again
// only once it holds that margin anew. So the stream is asked to hold two seconds ahead of what sounds (the server
// may give it less), and every sound is followed by as much silence as the stream holds: a sound is heard down to its
// last sample, however short, and one that fits the stream (a reaction's sound) is all there before it is heard. The
// server's thread feeds the stream: a sound plays whole while the thread that started it, on a busy machine, handles
// nothing.
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>

namespace flux_so {
class Flux;
}

namespace so_directe {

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
    // The longest sortida_disponible waits for the server.
    static constexpr int espera_sortida_ms = 2000;
    // Starts the file from its beginning on the default output; nullptr, with the reason in refus, when it can't
    // (per_sentir is then left as it was).
    static std::unique_ptr<SoDirecte> engegar(const QString& cami, Refus* refus = nullptr, PerSentir per_sentir = {});
    // Whether the default output takes a stream now (a stream opened and closed, nothing heard), within
    // espera_sortida_ms. A media player must not be started on an output that takes none: its render thread writes
    // to the stream it never got, and the program ends.
    static bool sortida_disponible();
    ~SoDirecte(); // stops at once

private:
    SoDirecte() = default;
    void mirar_si_sentit();

    std::unique_ptr<flux_so::Flux> flux_;
    qint64 durada_us_ = 0;
    PerSentir per_sentir_;
    QTimer mirada_;
};

} // namespace so_directe
