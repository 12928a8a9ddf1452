#include "platform/desament.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace desament {

namespace {

constexpr int maxim_enllacos = 40; // as the system's own limit on a chain of links

// The file a save writes: a symbolic link is followed, link by link, to its target (which may not exist yet),
// so that the link stays and the file it names gets the new bytes. Empty when the links loop.
QString desti(const QString& cami)
{
    QString actual = cami;
    for (int i = 0; i < maxim_enllacos; ++i) {
        const QFileInfo fi(actual);
        if (!fi.isSymLink())
            return actual;
        actual = fi.symLinkTarget();
    }
    return {};
}

// A target that exists and is not a regular file (a folder, a device, a pipe, a socket) is never replaced.
bool es_reemplacable(const QString& cami)
{
    struct stat st{};
    if (::lstat(QFile::encodeName(cami).constData(), &st) != 0)
        return true; // nothing there yet
    return S_ISREG(st.st_mode);
}

} // namespace

bool desar_atomic(const QString& cami, const char* dades, qint64 mida)
{
    if (cami.isEmpty())
        return false;
    const QString fitxer = desti(cami);
    if (fitxer.isEmpty() || !es_reemplacable(fitxer))
        return false;
    QSaveFile f(fitxer);
    // Unbuffered: a short write (full disk, size limit) shows in write()'s count. Through the buffer it
    // would only fail the final flush, and QSaveFile::commit() ignores that and renames a truncated file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (f.write(dades, mida) != mida) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace desament
