#include "platform/desament_atomic.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace desament {

namespace {

namespace fs = std::filesystem;

constexpr int maxim_enllacos = 40; // as the system's own limit on a chain of links

// The file a save must replace: a link's target (followed through a bounded chain), else the path itself.
bool resoldre(fs::path& cami, int& error)
{
    std::error_code e;
    for (int salts = 0; salts < maxim_enllacos; ++salts) {
        if (!fs::is_symlink(fs::symlink_status(cami, e)))
            return true;
        const fs::path desti = fs::read_symlink(cami, e);
        if (e) {
            error = e.value();
            return false;
        }
        cami = desti.is_absolute() ? desti : cami.parent_path() / desti;
    }
    error = ELOOP;
    return false;
}

bool escriure_tot(int fd, const char* dades, std::size_t mida, int& error)
{
    while (mida > 0) {
        const ssize_t n = ::write(fd, dades, mida);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            return false;
        }
        dades += n;
        mida -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

Resultat desar_bytes(const std::string& cami, const char* dades, std::size_t mida)
{
    using R = Resultat;
    if (cami.empty())
        return {R::NoCreat, ENOENT};
    fs::path desti(cami);
    int error = 0;
    if (!resoldre(desti, error))
        return {R::NoCreat, error};
    if (desti.filename().empty())
        return {R::NoCreat, EISDIR};
    struct stat actual {};
    const bool existeix = ::stat(desti.c_str(), &actual) == 0;
    if (existeix && !S_ISREG(actual.st_mode))
        return {R::NoCreat, S_ISDIR(actual.st_mode) ? EISDIR : EINVAL};
    // A file its owner made read-only is not replaced behind its back (the rename would allow it).
    if (existeix && ::faccessat(AT_FDCWD, desti.c_str(), W_OK, AT_EACCESS) != 0)
        return {R::NoCreat, errno};

    // A short name in the target's folder (the rename must not cross file systems), whatever the target's length.
    static std::atomic<unsigned> comptador{0};
    const fs::path temporal = desti.parent_path() /
                              (".desament-" + std::to_string(::getpid()) + "-" + std::to_string(comptador++));
    const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return {R::NoCreat, errno};
    if (existeix)
        (void)::fchmod(fd, actual.st_mode & 07777);
    bool ok = escriure_tot(fd, dades, mida, error);
    if (ok && ::fsync(fd) != 0) {
        error = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (ok && ::rename(temporal.c_str(), desti.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temporal.c_str());
        return {R::NoEscrit, error};
    }
    return {};
}

} // namespace desament
