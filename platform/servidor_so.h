#pragma once
// The sound server, asked once at the start with a limit of our own. libpulse gives a server that takes the
// connection but never answers (held still, hung) 30 s before it fails, and every library of the process that
// reaches it (Qt Multimedia's outputs, inputs and media players, FluidSynth, the speech engine's wave input) would
// wait that long, on the thread that asked: the window thread at the start, and again at each of Qt's retries.
#include <string>
#include <vector>

namespace servidor_so {

enum class Resposta {
    respon,   // it answered
    cap,      // no server, or one that turned us away: every library finds the same at once
    no_respon // it took the connection but did not answer in time
};

// Connects to the server the process's libraries would reach (never starting one), gives it at most `ms` to answer,
// and leaves it.
Resposta preguntar(int ms);

// From now on every connection of this process, in any library, finds no server at once, as with none at all.
// Before any library has reached the server: one already connected keeps its connection.
void amagar();

// The environment for the programs this process starts: its own, with the server named as it was before amagar()
// hid it, so that they reach the server, or fail on it, on their own terms.
std::vector<std::string> entorn_programes();

} // namespace servidor_so
