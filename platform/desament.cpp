#include "platform/desament.h"

#include <QSaveFile>

namespace desament {

bool desar_atomic(const QString& cami, const char* dades, qint64 mida)
{
    if (cami.isEmpty())
        return false;
    QSaveFile f(cami);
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
