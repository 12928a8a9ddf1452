/*
 * Ends the process on request or on a signal, after the registered final steps. The steps sit in
 * one shared map; ending empties it, runs them in order of their numbers, then calls the given
 * Final. A signal goes through a pipe first, so the steps run from the event loop, not inside the
 * handler.
 */
#include "platform/final.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace {
class FinalProces : public Final {
public:
    void acabar(int codi) override
    {
        // _Exit runs no atexit handlers or static destructors, so buffered output is written out
        // here.
        std::fflush(nullptr);
        std::_Exit(codi);
    }
};

std::map<int, std::function<void()>>& passos_finals()
{
    static std::map<int, std::function<void()>> p;
    return p;
}
// The signal handler only writes the signal's number here; the event loop reads it and ends the program.
int tub_senyals[2] = {-1, -1};

extern "C" void en_senyal(int senyal)
{
    // write may change errno under the code the signal interrupted.
    const int errno_abans = errno;
    const unsigned char n = static_cast<unsigned char>(senyal);
    [[maybe_unused]] const ssize_t escrit = ::write(tub_senyals[1], &n, 1);
    errno = errno_abans;
}
} // namespace

Final& final_proces()
{
    static FinalProces f;
    return f;
}

void acabar_programa(Final& final, int codi)
{
    // Taken out first: a step may end in a nested wait that asks to end again.
    auto passos = std::move(passos_finals());
    // A moved-from map has unspecified contents; cleared, it gives a nested call no steps to
    // repeat.
    passos_finals().clear();
    for (auto& [numero, pas] : passos)
        if (pas)
            pas();
    final.acabar(codi);
}

int afegir_pas_final(std::function<void()> pas)
{
    static int seguent = 0;
    passos_finals()[++seguent] = std::move(pas);
    return seguent;
}

void treure_pas_final(int numero) { passos_finals().erase(numero); }

void acabar_amb_senyals(Final& final)
{
    // Non-blocking, so a full pipe cannot stall the handler.
    if (tub_senyals[0] >= 0 || ::pipe2(tub_senyals, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* avis = new QSocketNotifier(tub_senyals[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(avis, &QSocketNotifier::activated, avis, [&final] {
        unsigned char n = 0;
        // SIGTERM is 15, giving exit code 143.
        if (::read(tub_senyals[0], &n, 1) == 1)
            acabar_programa(final, 128 + n);
    });
    struct sigaction accio = {};
    accio.sa_handler = en_senyal;
    sigemptyset(&accio.sa_mask);
    accio.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &accio, nullptr);
}
