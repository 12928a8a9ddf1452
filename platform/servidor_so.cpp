#include "platform/servidor_so.h"

#include <QByteArray>

#include <pulse/context.h>
#include <pulse/mainloop.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace servidor_so {

namespace {
constexpr const char* variable = "PULSE_SERVER";

// Set once the server is hidden: the variable as it was before (empty optional: it was not set).
std::optional<std::optional<QByteArray>>& abans_damagar()
{
    static std::optional<std::optional<QByteArray>> a;
    return a;
}
} // namespace

Resposta preguntar(int ms)
{
    using rellotge = std::chrono::steady_clock;
    const rellotge::time_point fi = rellotge::now() + std::chrono::milliseconds(ms);
    pa_mainloop* bucle = pa_mainloop_new();
    if (!bucle)
        return Resposta::cap;
    pa_context* c = pa_context_new(pa_mainloop_get_api(bucle), "Quibolet");
    Resposta r = Resposta::cap;
    if (c && pa_context_connect(c, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        // libpulse's own loop, run here until the connection is ready or has failed, or the time is up: the start
        // waits for nothing else meanwhile.
        for (;;) {
            const pa_context_state_t estat = pa_context_get_state(c);
            if (estat == PA_CONTEXT_READY) {
                r = Resposta::respon;
                break;
            }
            if (!PA_CONTEXT_IS_GOOD(estat))
                break;
            const auto resta = std::chrono::duration_cast<std::chrono::microseconds>(fi - rellotge::now()).count();
            // A loop that fails is no answer either.
            if (resta <= 0 || pa_mainloop_prepare(bucle, static_cast<int>(resta)) < 0 || pa_mainloop_poll(bucle) < 0 ||
                pa_mainloop_dispatch(bucle) < 0) {
                r = Resposta::no_respon;
                break;
            }
        }
    }
    if (c) {
        pa_context_disconnect(c);
        pa_context_unref(c);
    }
    pa_mainloop_free(bucle);
    return r;
}

void amagar()
{
    if (!abans_damagar())
        abans_damagar() = qEnvironmentVariableIsSet(variable) ? std::optional<QByteArray>(qgetenv(variable))
                                                              : std::nullopt;
    // A path no server can ever listen at (nothing lives under /dev/null): a connection fails at once, and a server
    // named outright is never started in its place.
    qputenv(variable, QByteArrayLiteral("unix:/dev/null/quibolet-sense-servidor"));
}

std::vector<std::string> entorn_programes()
{
    const std::string prefix = std::string(variable) + '=';
    std::vector<std::string> entorn;
    for (char** e = environ; *e; ++e) {
        if (!abans_damagar() || std::strncmp(*e, prefix.c_str(), prefix.size()) != 0)
            entorn.emplace_back(*e);
    }
    if (abans_damagar() && *abans_damagar())
        entorn.push_back(prefix + (*abans_damagar())->toStdString());
    return entorn;
}

} // namespace servidor_so
