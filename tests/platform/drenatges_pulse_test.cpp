// The server's answer to a drain reaches its caller while the stream is still there, and never once the stream has
// been left: the answer a left stream gets (the server's refusal, or its late success) would call into an object its
// caller has destroyed with the stream, as Qt's outputs are.
#include "medis_prova.h"
#include "platform/drenatges_pulse.h"
#include "support/espera_carrega.h"

#include <QTest>
#include <gtest/gtest.h>

#include <pulse/pulseaudio.h>

#include <atomic>
#include <vector>

namespace {

TEST(DrenatgesPulse, ElsDelProgramaSonElsQueTrobenLesBiblioteques)
{
    EXPECT_TRUE(drenatges_pulse::installat()) << "the program's pa_stream_drain is not the one libraries reach";
}

// A connection of the test's own, on a thread of libpulse's, as Qt's outputs have.
class Connexio {
public:
    Connexio()
    {
        bucle_ = pa_threaded_mainloop_new();
        pa_threaded_mainloop_start(bucle_);
        pa_threaded_mainloop_lock(bucle_);
        context_ = pa_context_new(pa_threaded_mainloop_get_api(bucle_), "prova");
        pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
        pa_threaded_mainloop_unlock(bucle_);
    }
    ~Connexio()
    {
        pa_threaded_mainloop_stop(bucle_);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        pa_threaded_mainloop_free(bucle_);
    }
    template <typename F> auto amb_bloqueig(F f)
    {
        pa_threaded_mainloop_lock(bucle_);
        auto r = f();
        pa_threaded_mainloop_unlock(bucle_);
        return r;
    }
    bool llesta()
    {
        return QTest::qWaitFor([&] { return amb_bloqueig([&] { return pa_context_get_state(context_); }) ==
                                            PA_CONTEXT_READY; },
                               prova::espera_ms(5000));
    }
    // A stream that holds half a second, not yet all played: of silence, which the tests that listen to the rig's
    // loudspeaker do not hear.
    pa_stream* flux_amb_so()
    {
        const pa_sample_spec s{PA_SAMPLE_U8, 11025, 1};
        pa_stream* f = amb_bloqueig([&] {
            pa_stream* n = pa_stream_new(context_, "prova", &s, nullptr);
            pa_stream_connect_playback(n, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr);
            return n;
        });
        if (!QTest::qWaitFor([&] { return estat(f) == PA_STREAM_READY; }, prova::espera_ms(5000)))
            return f;
        const std::vector<uint8_t> so(11025 / 2, 128);
        amb_bloqueig([&] { return pa_stream_write(f, so.data(), so.size(), nullptr, 0, PA_SEEK_RELATIVE); });
        return f;
    }
    pa_stream_state_t estat(pa_stream* f)
    {
        return amb_bloqueig([&] { return pa_stream_get_state(f); });
    }

private:
    pa_threaded_mainloop* bucle_;
    pa_context* context_;
};

struct Respostes {
    std::atomic<int> totes{0};
    std::atomic<int> exits{0};
};

void respondre(pa_stream*, int exit, void* u)
{
    auto* r = static_cast<Respostes*>(u);
    ++r->totes;
    if (exit)
        ++r->exits;
}

TEST(DrenatgesPulse, LaRespostaArribaAlFluxQueHiEsINoAlQueSHaDeixat)
{
    if (!medis_prova::hi_ha_servidor_de_so())
        GTEST_SKIP() << "no sound server (source scripts/sound-rig.sh)";
    Connexio c;
    ASSERT_TRUE(c.llesta());

    // Drained to its end while it is there: the answer comes, a success.
    {
        pa_stream* f = c.flux_amb_so();
        ASSERT_EQ(c.estat(f), PA_STREAM_READY);
        Respostes r;
        c.amb_bloqueig([&] {
            pa_operation_unref(pa_stream_drain(f, &respondre, &r));
            return 0;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return r.totes.load() > 0; }, prova::espera_ms(5000)));
        EXPECT_EQ(r.totes.load(), 1);
        EXPECT_EQ(r.exits.load(), 1);
        c.amb_bloqueig([&] {
            pa_stream_disconnect(f);
            pa_stream_unref(f);
            return 0;
        });
    }
    // Left while its drain is still on its way, under the connection's lock as Qt leaves it: the server answers
    // the drain before it confirms the stream's end, and that answer must not come.
    {
        pa_stream* f = c.flux_amb_so();
        ASSERT_EQ(c.estat(f), PA_STREAM_READY);
        Respostes r;
        c.amb_bloqueig([&] {
            pa_operation_unref(pa_stream_drain(f, &respondre, &r));
            pa_stream_disconnect(f);
            return 0;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.estat(f) == PA_STREAM_TERMINATED; }, prova::espera_ms(5000)));
        EXPECT_EQ(r.totes.load(), 0) << "a left stream's drain was answered (" << r.exits.load() << " successes)";
        c.amb_bloqueig([&] {
            pa_stream_unref(f);
            return 0;
        });
    }
}

} // namespace
