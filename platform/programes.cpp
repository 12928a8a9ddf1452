#include "platform/programes.h"

#include "platform/espera.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace programes {

namespace {

class ProgramesLinux : public Programes {
public:
    Handle iniciar_programa(const QString& programa, const QStringList& arguments) override
    {
        return engegar(programa, arguments, false);
    }
    Handle obrir_document(const QString& document) override
    {
        return engegar(QStringLiteral("xdg-open"), {document}, true);
    }
    bool viu(Handle h) override
    {
        auto it = processos_.find(h);
        if (it == processos_.end())
            return false;
        int estat = 0;
        const pid_t r = waitpid(it->second, &estat, WNOHANG);
        if (r == 0)
            return true;
        // Ended (and now reaped), or no child of ours any more.
        if (r == it->second)
            finals_[h] = WIFEXITED(estat) ? WEXITSTATUS(estat) : 128 + (WIFSIGNALED(estat) ? WTERMSIG(estat) : 0);
        processos_.erase(it);
        return false;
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
        auto it = processos_.find(h);
        if (it == processos_.end())
            return;
        const pid_t pid = it->second;
        ::kill(-pid, SIGTERM);
        // A well-behaved program ends at once; one that ignores the request is ended after half a second.
        for (int i = 0; i < 50 && viu(h); ++i)
            espera::esperar_sense_despatxar(10);
        if (viu(h)) {
            ::kill(-pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            processos_.erase(h);
        }
    }

private:
    std::map<Handle, pid_t> processos_;
    std::map<Handle, int> finals_; // exit statuses of the processes reaped
    Handle seguent_ = 1;

    Handle engegar(const QString& programa, const QStringList& arguments, bool buscar_al_path)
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
        pid_t pid = 0;
        // glibc reports a failed exec as the result, so the start is known to have worked when this returns 0.
        const int r = buscar_al_path ? posix_spawnp(&pid, argv[0], &accions, &atributs, argv.data(), environ)
                                     : posix_spawn(&pid, argv[0], &accions, &atributs, argv.data(), environ);
        posix_spawn_file_actions_destroy(&accions);
        posix_spawnattr_destroy(&atributs);
        if (r != 0)
            return 0;
        const Handle h = seguent_++;
        processos_[h] = pid;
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

bool obrir_document_comprovat(Programes& p, const QString& document, int espera_ms)
{
    const Handle h = p.obrir_document(document);
    if (h == 0)
        return false;
    std::optional<int> final;
    espera::esperar_despatxant_fins([&] { return (final = p.codi_final(h)).has_value(); }, espera_ms);
    return !final || *final == 0;
}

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

} // namespace programes
