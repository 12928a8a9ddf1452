#include "engine/platform/desament_motor.h"

#include "engine/text8.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvin {

namespace {

namespace fs = std::filesystem;

// The file a save must replace: a link's target (followed through a bounded chain), else the path itself.
bool resoldre(fs::path& cami, int& error)
{
    std::error_code e;
    for (int salts = 0; salts < 40; ++salts) {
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

bool escriure_tot(int fd, const char* dades, size_t mida, int& error)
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
        mida -= size_t(n);
    }
    return true;
}

} // namespace

ResultatDesament desar_atomic(const std::string& cami, const char* dades, size_t mida)
{
    using R = ResultatDesament;
    if (cami.empty())
        return {R::NoCreat, ENOENT};
    fs::path desti(QFile::encodeName(text8::a_qstring(cami)).toStdString());
    int error = 0;
    if (!resoldre(desti, error))
        return {R::NoCreat, error};
    struct stat actual {};
    const bool existeix = ::stat(desti.c_str(), &actual) == 0;
    if (existeix && !S_ISREG(actual.st_mode))
        return {R::NoCreat, S_ISDIR(actual.st_mode) ? EISDIR : EINVAL};

    static std::atomic<unsigned> comptador{0};
    fs::path temporal = desti;
    temporal += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(comptador++);
    const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return {R::NoCreat, errno};
    // The new file keeps the permissions of the one it replaces.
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

} // namespace sorvin
