#include "platform/processos_sistema.h"

#include "platform/espera.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace programes {

namespace {

// A command line is read up to this size: arguments past it are not looked at.
constexpr std::size_t mida_maxima_arguments = 128 * 1024;
// How long the processes asked to end are given before they are ended by force, and how long those are waited
// for then (a large process takes a while to be taken down on a busy machine).
constexpr int espera_demanada_ms = 500;
constexpr int espera_forcada_ms = 2000;

// The file's bytes, up to `maxim`; empty when it cannot be read.
std::string llegir(const std::string& cami, std::size_t maxim)
{
    std::string r;
    const int fd = ::open(cami.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return r;
    char tros[4096];
    for (;;) {
        const ssize_t n = ::read(fd, tros, sizeof tros);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        r.append(tros, static_cast<std::size_t>(n));
        if (r.size() >= maxim) {
            r.resize(maxim);
            break;
        }
    }
    ::close(fd);
    return r;
}

std::string cami_proc(int64_t pid, const char* fitxer)
{
    return "/proc/" + std::to_string(pid) + '/' + fitxer;
}

struct Estat {
    char lletra = 0;
    uint64_t inici = 0;
};

// "pid (name) state ppid ... starttime ...": the name may hold anything, the fields after its last ')' do not;
// the start is the 20th of those.
std::optional<Estat> llegir_estat(int64_t pid)
{
    const std::string text = llegir(cami_proc(pid, "stat"), 4096);
    const std::size_t tanca = text.rfind(')');
    if (tanca == std::string::npos)
        return std::nullopt;
    Estat e;
    const char* p = text.c_str() + tanca + 1;
    for (int camp = 0; camp < 20; ++camp) {
        while (*p == ' ')
            ++p;
        if (*p == '\0')
            return std::nullopt;
        if (camp == 0)
            e.lletra = *p;
        if (camp == 19) {
            char* fi = nullptr;
            e.inici = std::strtoull(p, &fi, 10);
            return fi != p ? std::optional<Estat>(e) : std::nullopt;
        }
        while (*p != ' ' && *p != '\0')
            ++p;
    }
    return std::nullopt;
}

// Still the process listed, and running (an ended one waiting to be reaped is gone).
bool mateix_i_viu(const ProcesSistema& p)
{
    const std::optional<Estat> e = llegir_estat(p.pid);
    return e && e->inici == p.inici && e->lletra != 'Z' && e->lletra != 'X';
}

// Its real and effective users, from the "Uid:" line of its status.
bool llegir_usuaris(int64_t pid, uint32_t& real, uint32_t& efectiu)
{
    const std::string text = llegir(cami_proc(pid, "status"), 16384);
    const std::size_t lloc = text.find("\nUid:");
    unsigned long r = 0, e = 0;
    if (lloc == std::string::npos || std::sscanf(text.c_str() + lloc + 5, "%lu %lu", &r, &e) != 2)
        return false;
    real = static_cast<uint32_t>(r);
    efectiu = static_cast<uint32_t>(e);
    return true;
}

// Each argument ends with a zero byte: a last one without it was cut short (or rewritten by its program) and is
// left out, so that no argument is read as another.
QStringList llegir_arguments(int64_t pid)
{
    const std::string text = llegir(cami_proc(pid, "cmdline"), mida_maxima_arguments);
    QStringList r;
    std::size_t inici = 0;
    for (std::size_t zero = text.find('\0'); zero != std::string::npos; zero = text.find('\0', inici)) {
        r << QFile::decodeName(QByteArray(text.data() + inici, static_cast<qsizetype>(zero - inici)));
        inici = zero + 1;
    }
    return r;
}

// A process to end, with a handle to it where the system gives one (-1 where it does not).
struct Objectiu {
    ProcesSistema proces;
    int pidfd = -1;
};

void enviar(const Objectiu& o, int senyal)
{
#ifdef SYS_pidfd_send_signal
    if (o.pidfd >= 0) {
        ::syscall(SYS_pidfd_send_signal, o.pidfd, senyal, nullptr, 0);
        return;
    }
#endif
    // Without a handle: checked again just before, which leaves only a moment for its number to go to another.
    if (mateix_i_viu(o.proces))
        ::kill(static_cast<pid_t>(o.proces.pid), senyal);
}

} // namespace

std::vector<ProcesSistema> llistar_processos(uint32_t uid)
{
    std::vector<ProcesSistema> r;
    DIR* d = ::opendir("/proc");
    if (!d)
        return r;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] < '1' || e->d_name[0] > '9')
            continue;
        char* fi = nullptr;
        const long long pid = std::strtoll(e->d_name, &fi, 10);
        if (*fi != '\0' || pid <= 0)
            continue;
        ProcesSistema p;
        p.pid = pid;
        const std::optional<Estat> estat = llegir_estat(pid);
        if (!estat || estat->lletra == 'Z' || estat->lletra == 'X')
            continue;
        p.inici = estat->inici;
        if (!llegir_usuaris(pid, p.uid_real, p.uid_efectiu) || (p.uid_real != uid && p.uid_efectiu != uid))
            continue;
        p.arguments = llegir_arguments(pid);
        // The system's own threads have none.
        if (!p.arguments.isEmpty())
            r.push_back(std::move(p));
    }
    ::closedir(d);
    return r;
}

std::vector<ProcesSistema> acabar_processos(const std::vector<ProcesSistema>& processos)
{
    std::vector<Objectiu> objectius;
    for (const ProcesSistema& p : processos) {
        Objectiu o{p, -1};
#ifdef SYS_pidfd_open
        o.pidfd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(p.pid), 0));
        if (o.pidfd < 0 && errno == ESRCH)
            continue;
#endif
        // Checked once the handle is taken: the handle holds this very process then, or one that has ended.
        if (!mateix_i_viu(p)) {
            if (o.pidfd >= 0)
                ::close(o.pidfd);
            continue;
        }
        objectius.push_back(o);
    }
    const auto cap_viu = [&] {
        return std::none_of(objectius.begin(), objectius.end(),
                            [](const Objectiu& o) { return mateix_i_viu(o.proces); });
    };
    for (const Objectiu& o : objectius)
        enviar(o, SIGTERM);
    if (!espera::esperar_sense_despatxar_fins(cap_viu, espera_demanada_ms)) {
        for (const Objectiu& o : objectius)
            if (mateix_i_viu(o.proces))
                enviar(o, SIGKILL);
        espera::esperar_sense_despatxar_fins(cap_viu, espera_forcada_ms);
    }
    std::vector<ProcesSistema> vius;
    for (const Objectiu& o : objectius) {
        if (mateix_i_viu(o.proces))
            vius.push_back(o.proces);
        if (o.pidfd >= 0)
            ::close(o.pidfd);
    }
    return vius;
}

uint32_t usuari_propi() { return static_cast<uint32_t>(::getuid()); }

} // namespace programes
