#pragma once
// The machine's processes as the system lists them, and the end of some of them: programs of ours that outlived
// the run that started them (a run ended by force leaves its slide show running). A process is named by its number
// and its start together, as a number alone may have gone to another process since it was listed.
#include <QStringList>

#include <cstdint>
#include <vector>

namespace programes {

struct ProcesSistema {
    int64_t pid = 0;
    uint64_t inici = 0; // its start, in clock ticks since the machine's: with pid, this process alone
    uint32_t uid_real = 0;
    uint32_t uid_efectiu = 0;
    QStringList arguments; // its command line, the program first
};

// The running processes of the user `uid` (as its real or effective user) whose command line can be read; those
// that have ended and wait to be reaped are left out. Other users' command lines are not read: one whose program is
// stuck in the system may hold its command line for long.
std::vector<ProcesSistema> llistar_processos(uint32_t uid);

// The processes given ended, each one that is still the process listed: asked to end (SIGTERM), then those still
// running after half a second ended by force (SIGKILL) and waited for up to two seconds more. Each is signalled
// through a handle to it (a pidfd) taken before it is checked again, so that a number given to another process
// meanwhile is never signalled. Returns those still running after that.
std::vector<ProcesSistema> acabar_processos(const std::vector<ProcesSistema>& processos);

// The user the program runs as (its real user).
uint32_t usuari_propi();

} // namespace programes
