#include "platform/flux_so.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace flux_so {

namespace {

using rellotge = std::chrono::steady_clock;

// How long a start waits for a connection that is not ready (the first, or one made anew after the server went
// away): a stream is never held longer by a server that does not answer.
constexpr int espera_connexio_ms = 250;

// The lock of the connection's thread, held for a scope.
class Bloqueig {
public:
    explicit Bloqueig(pa_threaded_mainloop* b) : b_(b) { pa_threaded_mainloop_lock(b_); }
    ~Bloqueig() { pa_threaded_mainloop_unlock(b_); }
    Bloqueig(const Bloqueig&) = delete;
    Bloqueig& operator=(const Bloqueig&) = delete;

private:
    pa_threaded_mainloop* b_;
};

// Reads `estat` under the lock every 2 ms until `fet` holds for what it read or the time `fi` has come; the last
// state read.
template <typename Estat, typename Fet>
auto esperar_estat(pa_threaded_mainloop* bucle, Estat estat, Fet fet, rellotge::time_point fi)
{
    for (;;) {
        decltype(estat()) e;
        {
            Bloqueig b(bucle);
            e = estat();
        }
        if (fet(e) || rellotge::now() >= fi)
            return e;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The process's one connection to the server, on a thread of libpulse's. Made at the first use and never ended:
// streams may be ended from any thread up to the process's very end. A connection the server dropped is made anew
// at the next use.
class Connexio {
public:
    static Connexio* una()
    {
        static Connexio* c = [] {
            pa_threaded_mainloop* b = pa_threaded_mainloop_new();
            if (!b)
                return static_cast<Connexio*>(nullptr);
            if (pa_threaded_mainloop_start(b) < 0) {
                pa_threaded_mainloop_free(b);
                return static_cast<Connexio*>(nullptr);
            }
            return new Connexio(b);
        }();
        return c;
    }

    pa_threaded_mainloop* bucle() const { return bucle_; }

    // Whether the connection is ready within `ms` (0: only if it is ready now), made anew first when it is not
    // good. Called with the lock free; returns with it free.
    bool preparar(int ms)
    {
        {
            Bloqueig b(bucle_);
            if (!context_ || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)))
                connectar();
        }
        const rellotge::time_point fi = rellotge::now() + std::chrono::milliseconds(std::max(0, ms));
        const pa_context_state_t e = esperar_estat(
            bucle_, [this] { return context_ ? pa_context_get_state(context_) : PA_CONTEXT_FAILED; },
            [](pa_context_state_t e) { return e == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(e); }, fi);
        return e == PA_CONTEXT_READY;
    }

    // Under the lock: the ready connection, or nullptr.
    pa_context* context_llest() const
    {
        return context_ && pa_context_get_state(context_) == PA_CONTEXT_READY ? context_ : nullptr;
    }

private:
    explicit Connexio(pa_threaded_mainloop* b) : bucle_(b) {}

    // Under the lock.
    void connectar()
    {
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        context_ = pa_context_new(pa_threaded_mainloop_get_api(bucle_), "Quibolet");
        // Never starts a server: the one the process was given, or none.
        if (context_ && pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            pa_context_unref(context_);
            context_ = nullptr;
        }
    }

    pa_threaded_mainloop* bucle_;
    pa_context* context_ = nullptr;
};

pa_sample_spec especificacio(const Format& f)
{
    pa_sample_spec s{};
    s.format = f.mostra == Mostra::s16 ? PA_SAMPLE_S16NE : PA_SAMPLE_U8;
    s.rate = static_cast<uint32_t>(std::max(0, f.frequencia));
    s.channels = static_cast<uint8_t>(std::clamp(f.canals, 0, 255));
    return s;
}

// A stream of the format on the connection, with no callbacks yet; nullptr when the server takes none of it.
pa_stream* nou_flux(pa_context* c, const Format& f)
{
    const pa_sample_spec s = especificacio(f);
    // Files keep their channels in the order of Windows' wave format, which the server knows by that name.
    pa_channel_map mapa;
    if (!pa_channel_map_init_extend(&mapa, s.channels, f.canals > 2 ? PA_CHANNEL_MAP_WAVEEX : PA_CHANNEL_MAP_DEFAULT))
        return nullptr;
    return pa_stream_new(c, "Quibolet", &s, &mapa);
}

} // namespace

Flux::Flux(pa_threaded_mainloop* bucle, const Format& format, std::unique_ptr<Font> font)
    : bucle_(bucle), format_(format), font_(std::move(font))
{
}

std::unique_ptr<Flux> Flux::engegar(const Format& format, std::unique_ptr<Font> font, int64_t marge_us, Refus* refus)
{
    const auto refusat = [refus](Refus r) {
        if (refus)
            *refus = r;
        return nullptr;
    };
    const pa_sample_spec format_pa = especificacio(format);
    if (!font || format.canals < 1 || format.canals > static_cast<int>(PA_CHANNELS_MAX) ||
        !pa_sample_spec_valid(&format_pa))
        return refusat(Refus::format);
    Connexio* c = Connexio::una();
    if (!c || !c->preparar(espera_connexio_ms))
        return refusat(Refus::sortida);
    std::unique_ptr<Flux> f(new Flux(c->bucle(), format, std::move(font)));
    Bloqueig b(c->bucle());
    pa_context* context = c->context_llest();
    if (!context)
        return refusat(Refus::sortida);
    f->flux_ = nou_flux(context, format);
    if (!f->flux_)
        return refusat(Refus::format);
    pa_stream_set_state_callback(f->flux_, &Flux::estat, f.get());
    pa_stream_set_write_callback(f->flux_, &Flux::escriptura, f.get());
    pa_stream_set_underflow_callback(f->flux_, &Flux::buidat, f.get());
    pa_buffer_attr demanat;
    demanat.maxlength = static_cast<uint32_t>(-1);
    demanat.tlength =
        static_cast<uint32_t>(pa_usec_to_bytes(static_cast<pa_usec_t>(std::max<int64_t>(0, marge_us)), &format_pa));
    demanat.prebuf = static_cast<uint32_t>(-1);
    demanat.minreq = static_cast<uint32_t>(-1);
    demanat.fragsize = static_cast<uint32_t>(-1);
    const auto senyals = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE |
                                                         PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(f->flux_, nullptr, &demanat, senyals, nullptr, nullptr) < 0) {
        // Ended here, its callbacks withdrawn, as the destructor would.
        f.reset();
        return refusat(Refus::sortida);
    }
    return f;
}

Flux::~Flux()
{
    if (flux_) {
        Bloqueig b(bucle_);
        pa_stream_set_state_callback(flux_, nullptr, nullptr);
        pa_stream_set_write_callback(flux_, nullptr, nullptr);
        pa_stream_set_underflow_callback(flux_, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(flux_)))
            pa_stream_disconnect(flux_);
        pa_stream_unref(flux_);
        flux_ = nullptr;
    }
    // Only now: until the callbacks were withdrawn, the server's thread could be reading it.
    font_.reset();
}

int64_t Flux::sonat_us() const
{
    Bloqueig b(bucle_);
    pa_usec_t t = 0;
    if (!flux_ || pa_stream_get_state(flux_) != PA_STREAM_READY || pa_stream_get_time(flux_, &t) < 0)
        return -1;
    return static_cast<int64_t>(t);
}

void Flux::escriptura(pa_stream*, std::size_t bytes, void* u) { static_cast<Flux*>(u)->escriure(bytes); }

void Flux::estat(pa_stream* s, void* u)
{
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(s)))
        static_cast<Flux*>(u)->acabat_ = true;
}

void Flux::buidat(pa_stream*, void* u)
{
    Flux* f = static_cast<Flux*>(u);
    if (f->tot_escrit_)
        f->acabat_ = true;
}

void Flux::escriure(std::size_t bytes)
{
    const std::size_t marc = format_.bytes_per_marc();
    if (!silenci_fixat_) {
        // As much silence as the output holds, now that the server has said how much that is.
        const pa_buffer_attr* a = pa_stream_get_buffer_attr(flux_);
        silenci_ = a ? a->tlength / marc * marc : 0;
        silenci_fixat_ = true;
    }
    while (bytes > 0 && !tot_escrit_) {
        void* dades = nullptr;
        std::size_t n = bytes;
        if (pa_stream_begin_write(flux_, &dades, &n) < 0 || !dades)
            return;
        n = n / marc * marc;
        if (n == 0) {
            pa_stream_cancel_write(flux_);
            return;
        }
        std::size_t fet = 0;
        if (!font_acabada_) {
            fet = std::min(n, font_->llegir(dades, n)) / marc * marc;
            font_acabada_ = fet == 0;
        }
        if (font_acabada_ && fet < n) {
            const std::size_t zeros = std::min(n - fet, silenci_);
            std::memset(static_cast<char*>(dades) + fet, format_.mostra == Mostra::u8 ? 0x80 : 0, zeros);
            silenci_ -= zeros;
            fet += zeros;
        }
        if (fet == 0) {
            pa_stream_cancel_write(flux_);
            tot_escrit_ = true;
            return;
        }
        if (pa_stream_write(flux_, dades, fet, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        bytes -= std::min(bytes, fet);
    }
}

bool sortida_disponible(int ms)
{
    const rellotge::time_point fi = rellotge::now() + std::chrono::milliseconds(std::max(0, ms));
    Connexio* c = Connexio::una();
    if (!c || !c->preparar(ms))
        return false;
    pa_stream* s = nullptr;
    {
        Bloqueig b(c->bucle());
        pa_context* context = c->context_llest();
        if (!context)
            return false;
        s = nou_flux(context, Format{44100, 2, Mostra::s16});
        if (!s)
            return false;
        if (pa_stream_connect_playback(s, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
            pa_stream_unref(s);
            return false;
        }
    }
    const pa_stream_state_t e = esperar_estat(
        c->bucle(), [s] { return pa_stream_get_state(s); },
        [](pa_stream_state_t e) { return e != PA_STREAM_CREATING && e != PA_STREAM_UNCONNECTED; }, fi);
    Bloqueig b(c->bucle());
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(s)))
        pa_stream_disconnect(s);
    pa_stream_unref(s);
    return e == PA_STREAM_READY;
}

} // namespace flux_so
