#include "platform/programes.h"

#include "platform/espera.h"
#include "platform/servidor_so.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace programes {

namespace {

// True while a process of the group runs. A member that has ended counts as gone though it is not reaped yet (a
// zombie): what the group started is reaped by the system's first process, which need not do it soon.
bool grup_amb_vius(pid_t grup)
{
    DIR* d = ::opendir("/proc");
    if (!d)
        return ::kill(-grup, 0) == 0;
    bool viu = false;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] < '1' || e->d_name[0] > '9')
            continue;
        char cami[64];
        // A name too long for the buffer is no process number.
        if (std::snprintf(cami, sizeof cami, "/proc/%s/stat", e->d_name) >= static_cast<int>(sizeof cami))
            continue;
        const int fd = ::open(cami, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char estat[512];
        const ssize_t n = ::read(fd, estat, sizeof estat - 1);
        ::close(fd);
        if (n <= 0)
            continue;
        estat[n] = '\0';
        // "pid (name) state ppid pgrp ...": the name may hold anything, the fields after its last ')' do not.
        const char* tanca = std::strrchr(estat, ')');
        char lletra = 0;
        long pare = 0, grup_proces = 0;
        if (tanca && std::sscanf(tanca + 1, " %c %ld %ld", &lletra, &pare, &grup_proces) == 3 &&
            grup_proces == grup && lletra != 'Z' && lletra != 'X') {
            viu = true;
            break;
        }
    }
    ::closedir(d);
    return viu;
}

// The desktop's opener for documents.
constexpr const char* obridor = "xdg-open";
// The room kept for an opener's output: xdg-open's own account of a failure takes a few kB.
constexpr off_t mida_sortida_obridor = 64 * 1024;

// A memory file for an opener's output (its standard output and error), of a fixed size: whatever the opener
// starts writes into it too, for as long as it runs, and its writes beyond that size fail unseen, so that a
// viewer left running holds no more than that. -1 where the system has none (the output then goes where the
// program's goes).
int sortida_obridor()
{
    const int fd = ::memfd_create("quibolet-obridor", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    if (::ftruncate(fd, mida_sortida_obridor) != 0 ||
        ::fcntl(fd, F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The last line that the opener wrote into its output file (its writes share the file's offset with ours).
QString darrera_linia(int fd)
{
    const off_t escrit = std::min<off_t>(::lseek(fd, 0, SEEK_CUR), mida_sortida_obridor);
    if (escrit <= 0)
        return {};
    QByteArray text(static_cast<qsizetype>(escrit), '\0');
    const ssize_t n = ::pread(fd, text.data(), static_cast<size_t>(text.size()), 0);
    text.truncate(n > 0 ? n : 0);
    const QList<QByteArray> linies = text.trimmed().split('\n');
    return QString::fromLocal8Bit(linies.isEmpty() ? QByteArray() : linies.last().trimmed().left(300));
}

class ProgramesLinux : public Programes {
public:
    ~ProgramesLinux() override
    {
        for (auto& [h, p] : processos_)
            deixar_de_vigilar(p);
        for (auto& [h, o] : obertures_)
            ::close(o.sortida);
    }
    Handle iniciar_programa(const QString& programa, const QStringList& arguments, const QStringList& entorn) override
    {
        return engegar(programa, arguments, entorn, false);
    }
    // The opener's own output (xdg-open names every program it tries in vain) stays out of the program's error
    // output: when the opener fails, one line there names the document, the opener and what it said last.
    Handle obrir_document(const QString& document) override
    {
        const int sortida = sortida_obridor();
        const Handle h = engegar(QString::fromLatin1(obridor), {document}, {}, true, sortida);
        if (h == 0) {
            qWarning("%s could not start to open %s", obridor, qUtf8Printable(document));
            if (sortida >= 0)
                ::close(sortida);
        } else if (sortida >= 0) {
            obertures_[h] = {sortida, document};
        }
        return h;
    }
    bool viu(Handle h) override
    {
        recollir(h);
        return processos_.count(h) != 0;
    }
    std::optional<int> codi_final(Handle h) override
    {
        if (viu(h))
            return std::nullopt;
        auto it = finals_.find(h);
        return it == finals_.end() ? std::nullopt : std::optional<int>(it->second);
    }
    void tancar(Handle h) override
    {
        auto it = grups_.find(h);
        if (it == grups_.end())
            return;
        const pid_t grup = it->second;
        grups_.erase(it);
        // An opener closed here has not failed.
        if (auto o = obertures_.find(h); o != obertures_.end()) {
            ::close(o->second.sortida);
            obertures_.erase(o);
        }
        // The process itself may have ended already (and been reaped) while what it started goes on: the group
        // is closed all the same.
        const auto grup_viu = [grup] { return grup_amb_vius(grup); };
        if (!viu(h) && !grup_viu())
            return;
        ::kill(-grup, SIGTERM);
        // A well-behaved program ends at once, and what it started with it; whatever of the group is left after
        // half a second is ended by force. Nothing of it may linger: a slide show that outlives its close still
        // holds its profile.
        if (!espera::esperar_sense_despatxar_fins([&] { return !viu(h) && !grup_viu(); }, 500)) {
            ::kill(-grup, SIGKILL);
            if (auto p = processos_.find(h); p != processos_.end()) {
                int estat = 0;
                if (waitpid(p->second.pid, &estat, 0) == p->second.pid)
                    acabar(h, estat);
            }
            // A process ended by force is gone only once the system has taken it down (a large one takes a
            // while on a busy machine); what comes next starts after it.
            espera::esperar_sense_despatxar_fins([&] { return !grup_viu(); }, 2000);
        }
    }

    int64_t grup(Handle h) override
    {
        auto it = grups_.find(h);
        return it == grups_.end() ? 0 : it->second;
    }

private:
    struct Proces {
        pid_t pid = 0;
        int pidfd = -1;                  // readable once the process has ended
        QSocketNotifier* avis = nullptr; // on pidfd
        QTimer* sondeig = nullptr;       // where the system gives no pidfd
    };
    std::map<Handle, Proces> processos_; // started and not yet reaped
    std::map<Handle, pid_t> grups_;      // process groups that tancar may still have to end
    std::map<Handle, int> finals_;       // exit statuses of the processes reaped
    struct Obertura {
        int sortida = -1; // the opener's output file
        QString document;
    };
    std::map<Handle, Obertura> obertures_; // openers still running, with their output
    Handle seguent_ = 1;

    // Reaps the process when it has ended; without blocking.
    void recollir(Handle h)
    {
        auto it = processos_.find(h);
        if (it == processos_.end())
            return;
        int estat = 0;
        const pid_t r = waitpid(it->second.pid, &estat, WNOHANG);
        if (r == it->second.pid)
            acabar(h, estat);
        else if (r < 0) // no child of ours any more
            acabar(h, -1);
    }

    void acabar(Handle h, int estat)
    {
        auto it = processos_.find(h);
        if (it == processos_.end())
            return;
        deixar_de_vigilar(it->second);
        processos_.erase(it);
        const int codi = estat < 0 ? 128
                         : WIFEXITED(estat) ? WEXITSTATUS(estat)
                                            : 128 + (WIFSIGNALED(estat) ? WTERMSIG(estat) : 0);
        finals_[h] = codi;
        if (auto o = obertures_.find(h); o != obertures_.end()) {
            if (codi != 0) {
                const QString motiu = darrera_linia(o->second.sortida);
                qWarning("%s could not open %s (exit %d)%s%s", obridor, qUtf8Printable(o->second.document), codi,
                         motiu.isEmpty() ? "" : ": ", qUtf8Printable(motiu));
            }
            ::close(o->second.sortida);
            obertures_.erase(o);
        }
        // Announced from the event loop, never from inside whoever happened to ask.
        QMetaObject::invokeMethod(this, [this, h, codi] { emit acabat(h, codi); }, Qt::QueuedConnection);
    }

    void deixar_de_vigilar(Proces& p)
    {
        if (p.avis) {
            p.avis->setEnabled(false);
            p.avis->deleteLater();
            p.avis = nullptr;
        }
        if (p.sondeig) {
            p.sondeig->stop();
            p.sondeig->deleteLater();
            p.sondeig = nullptr;
        }
        if (p.pidfd >= 0) {
            ::close(p.pidfd);
            p.pidfd = -1;
        }
    }

    // Watches a started process so that it is reaped when it ends: its pidfd turning readable, or, on a kernel
    // without pidfds, a look every 100 ms.
    void vigilar(Handle h, pid_t pid)
    {
        Proces p;
        p.pid = pid;
        p.pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        if (p.pidfd >= 0) {
            ::fcntl(p.pidfd, F_SETFD, FD_CLOEXEC);
            p.avis = new QSocketNotifier(p.pidfd, QSocketNotifier::Read, this);
            connect(p.avis, &QSocketNotifier::activated, this, [this, h] { recollir(h); });
        } else {
            p.sondeig = new QTimer(this);
            connect(p.sondeig, &QTimer::timeout, this, [this, h] { recollir(h); });
            p.sondeig->start(100);
        }
        processos_[h] = p;
        grups_[h] = pid;
    }

    // propi: "NAME=value" entries over those of entorn_programes; sortida: a file the process's standard output and
    // error go to; -1 for the program's own.
    Handle engegar(const QString& programa, const QStringList& arguments, const QStringList& propi,
                   bool buscar_al_path, int sortida = -1)
    {
        std::vector<QByteArray> bytes;
        bytes.push_back(QFile::encodeName(programa));
        for (const QString& a : arguments)
            bytes.push_back(QFile::encodeName(a));
        std::vector<char*> argv;
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        argv.push_back(nullptr);

        posix_spawnattr_t atributs;
        posix_spawn_file_actions_t accions;
        posix_spawnattr_init(&atributs);
        posix_spawn_file_actions_init(&accions);
        // Its own process group, so that closing reaches whatever it starts; default signal handling.
        posix_spawnattr_setpgroup(&atributs, 0);
        sigset_t buit;
        sigemptyset(&buit);
        posix_spawnattr_setsigmask(&atributs, &buit);
        sigset_t per_defecte;
        sigemptyset(&per_defecte);
        sigaddset(&per_defecte, SIGPIPE);
        sigaddset(&per_defecte, SIGTERM);
        sigaddset(&per_defecte, SIGINT);
        posix_spawnattr_setsigdefault(&atributs, &per_defecte);
        posix_spawnattr_setflags(&atributs, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_addchdir_np(&accions, "/");
        if (sortida >= 0) {
            posix_spawn_file_actions_adddup2(&accions, sortida, STDOUT_FILENO);
            posix_spawn_file_actions_adddup2(&accions, sortida, STDERR_FILENO);
        }
        std::vector<std::string> entorn = servidor_so::entorn_programes();
        for (const QString& e : propi) {
            const std::string variable = QFile::encodeName(e).toStdString();
            const std::size_t igual = variable.find('=');
            if (igual == 0 || igual == std::string::npos)
                continue;
            // In place of the program's own: of two of one name, which one a program reads is its own choice.
            const std::string_view nom(variable.data(), igual + 1);
            std::erase_if(entorn, [&](const std::string& v) { return v.starts_with(nom); });
            entorn.push_back(variable);
        }
        std::vector<char*> envp;
        for (std::string& e : entorn)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        // glibc reports a failed exec as the result, so the start is known to have worked when this returns 0.
        const int r = buscar_al_path ? posix_spawnp(&pid, argv[0], &accions, &atributs, argv.data(), envp.data())
                                     : posix_spawn(&pid, argv[0], &accions, &atributs, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&accions);
        posix_spawnattr_destroy(&atributs);
        if (r != 0)
            return 0;
        const Handle h = seguent_++;
        vigilar(h, pid);
        return h;
    }
};

QByteArray capcalera(const QString& cami, int n)
{
    QFile f(cami);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(n);
}

} // namespace

std::unique_ptr<Programes> programes_sistema() { return std::make_unique<ProgramesLinux>(); }

bool es_executable(const QString& cami)
{
    const QFileInfo fi(cami);
    return fi.isFile() && fi.isExecutable();
}

bool es_programa_windows(const QString& cami)
{
    const QByteArray cap = capcalera(cami, 4);
    if (cap.startsWith("MZ"))
        return true;
    const QString ext = QFileInfo(cami).suffix().toLower();
    static const QStringList windows = {QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"),
                                        QStringLiteral("cmd"), QStringLiteral("scr"), QStringLiteral("pif")};
    if (!windows.contains(ext))
        return false;
    const bool nadiu = es_executable(cami) && (cap.startsWith("\x7f" "ELF") || cap.startsWith("#!"));
    return !nadiu;
}

std::optional<bool> esperant_esdeveniments(int64_t pid)
{
    if (pid <= 0)
        return std::nullopt;
    // "running" while it runs (or is about to), else the number of the call it is blocked in.
    char cami[64];
    std::snprintf(cami, sizeof cami, "/proc/%lld/syscall", static_cast<long long>(pid));
    const int fd = ::open(cami, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char text[64];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return std::nullopt;
    text[n] = '\0';
    long crida = -1;
    if (std::sscanf(text, "%ld", &crida) != 1)
        return false;
    static const long esperes[] = {
#ifdef SYS_select
        SYS_select,
#endif
#ifdef SYS_poll
        SYS_poll,
#endif
#ifdef SYS_epoll_wait
        SYS_epoll_wait,
#endif
        SYS_pselect6, SYS_ppoll, SYS_epoll_pwait};
    return std::find(std::begin(esperes), std::end(esperes), crida) != std::end(esperes);
}

} // namespace programes
