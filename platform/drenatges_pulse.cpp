#include "platform/drenatges_pulse.h"

#include <pulse/operation.h>
#include <pulse/stream.h>

#include <dlfcn.h>

#include <mutex>
#include <unordered_set>

namespace {

using Drenar = pa_operation* (*)(pa_stream*, pa_stream_success_cb_t, void*);
using Deixar = int (*)(pa_stream*);

// libpulse's own, found past the program's.
template <typename F> F de_libpulse(const char* nom)
{
    void* f = dlvsym(RTLD_NEXT, nom, "PULSE_0");
    if (!f)
        f = dlsym(RTLD_NEXT, nom);
    return reinterpret_cast<F>(f);
}

// A drain whose answer is still to come: its caller's callback, for as long as the stream has not been left.
struct Pendent {
    pa_stream* flux;
    pa_stream_success_cb_t resposta;
    void* dades;
    bool deixat = false;
};

// Guards the set, and the flag of each drain in it: the answers of several connections (Qt's, the MIDI player's,
// ours) come on threads of their own.
std::mutex& guarda()
{
    static std::mutex* m = new std::mutex; // never destroyed: answers may come up to the process's very end
    return *m;
}
std::unordered_set<Pendent*>& pendents()
{
    static auto* p = new std::unordered_set<Pendent*>;
    return *p;
}

void resposta(pa_stream* s, int exit, void* u)
{
    auto* p = static_cast<Pendent*>(u);
    pa_stream_success_cb_t r = nullptr;
    void* dades = nullptr;
    {
        const std::lock_guard<std::mutex> g(guarda());
        if (!p->deixat) {
            r = p->resposta;
            dades = p->dades;
        }
    }
    // Outside the guard: the caller's callback may drain again.
    if (r)
        r(s, exit, dades);
}

// The drain is over, answered or withdrawn (libpulse withdraws what a stream still awaits when it ends).
void estat(pa_operation* o, void* u)
{
    if (pa_operation_get_state(o) == PA_OPERATION_RUNNING)
        return;
    auto* p = static_cast<Pendent*>(u);
    {
        const std::lock_guard<std::mutex> g(guarda());
        pendents().erase(p);
    }
    delete p;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) pa_operation* pa_stream_drain(pa_stream* s, pa_stream_success_cb_t cb,
                                                                       void* userdata)
{
    static const Drenar drenar = de_libpulse<Drenar>("pa_stream_drain");
    if (!drenar)
        return nullptr;
    if (!cb)
        return drenar(s, cb, userdata);
    auto* p = new Pendent{s, cb, userdata};
    {
        const std::lock_guard<std::mutex> g(guarda());
        pendents().insert(p);
    }
    pa_operation* o = drenar(s, &resposta, p);
    if (!o) {
        {
            const std::lock_guard<std::mutex> g(guarda());
            pendents().erase(p);
        }
        delete p;
        return nullptr;
    }
    pa_operation_set_state_callback(o, &estat, p);
    return o;
}

__attribute__((visibility("default"))) int pa_stream_disconnect(pa_stream* s)
{
    static const Deixar deixar = de_libpulse<Deixar>("pa_stream_disconnect");
    {
        const std::lock_guard<std::mutex> g(guarda());
        for (Pendent* p : pendents())
            if (p->flux == s)
                p->deixat = true;
    }
    return deixar ? deixar(s) : -1;
}

} // extern "C"

namespace drenatges_pulse {

bool installat()
{
    return dlsym(RTLD_DEFAULT, "pa_stream_drain") == reinterpret_cast<void*>(&pa_stream_drain) &&
           dlsym(RTLD_DEFAULT, "pa_stream_disconnect") == reinterpret_cast<void*>(&pa_stream_disconnect);
}

} // namespace drenatges_pulse
