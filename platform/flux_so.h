#pragma once
// Playback streams of our own on the sound server, through libpulse's asynchronous API: the program's sampled
// sound and the speech engine's playback. Plain C++ without Qt: the program and the engine library each link it.
//
// The server's thread calls into a stream only with the connection's lock held, and ending a stream takes that lock,
// clears every callback and leaves the server before it returns: once a stream is ended nothing of it is called again,
// whatever the server still had on its way. (Qt's audio output of the Qt we build on asks the server to drain a
// stream that ran dry with the output itself as the reply's target, and does not withdraw that request when the
// output is destroyed: a reply arriving after it called into freed memory on the server's thread.)
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

struct pa_stream;
struct pa_threaded_mainloop;

namespace flux_so {

enum class Mostra { s16, u8 };

struct Format {
    int frequencia = 0;
    int canals = 0;
    Mostra mostra = Mostra::s16;
    std::size_t bytes_per_marc() const
    {
        return static_cast<std::size_t>(canals) * (mostra == Mostra::s16 ? 2u : 1u);
    }
};

// What a stream plays, asked for on the server's thread while the stream lives: it must never wait, and it is
// used by that thread alone once the stream has started.
class Font {
public:
    virtual ~Font() = default;
    // Writes up to `maxim` bytes of whole frames into `dades`; 0 once it has no more.
    virtual std::size_t llegir(void* dades, std::size_t maxim) = 0;
};

class Flux {
public:
    // Why a start gave nothing.
    enum class Refus {
        format, // the server takes no stream of this format
        sortida // no server takes streams now (none, it went away, or it has not answered yet)
    };
    // Starts what `font` gives on the default output, the output asked to hold `marge_us` ahead of what sounds
    // (the server may give less), and follows it with as much silence as the output holds, so that the last of it
    // is pushed out and heard. Never waits for the server once connected: a server that is slow to take the stream
    // delays the sound, not the caller. nullptr, with the reason in `refus`, when it can't start.
    static std::unique_ptr<Flux> engegar(const Format& format, std::unique_ptr<Font> font, int64_t marge_us,
                                         Refus* refus = nullptr);
    ~Flux(); // stops at once; neither the stream nor its font is touched by the server's thread after it
    Flux(const Flux&) = delete;
    Flux& operator=(const Flux&) = delete;

    // How much of the stream has sounded, in microseconds (what the server says it has played, less what it still
    // holds); -1 while the server has not told yet.
    int64_t sonat_us() const;
    // Everything written has played (the stream ran dry after the font's end and its silence), or the stream failed.
    bool acabat() const { return acabat_.load(); }

private:
    Flux(pa_threaded_mainloop* bucle, const Format& format, std::unique_ptr<Font> font);
    static void escriptura(pa_stream* s, std::size_t bytes, void* u);
    static void estat(pa_stream* s, void* u);
    static void buidat(pa_stream* s, void* u);
    void escriure(std::size_t bytes);

    pa_threaded_mainloop* bucle_;
    pa_stream* flux_ = nullptr;
    Format format_;
    std::unique_ptr<Font> font_;
    // The server's thread's own, under the lock.
    bool font_acabada_ = false;
    bool silenci_fixat_ = false;
    std::size_t silenci_ = 0;
    bool tot_escrit_ = false;
    std::atomic<bool> acabat_{false};
};

// Whether the default output takes a stream now: one is opened, with nothing written to it (nothing sounds), and
// closed, within `ms` in all (connecting first, when the process has no connection yet).
bool sortida_disponible(int ms);

} // namespace flux_so
