/*
 * Checks the arguments and passes the save to desar_bytes, with the name in the file system's own
 * encoding.
 */
#include "platform/desament.h"

#include "platform/desament_atomic.h"

#include <QFile>

namespace desament {

bool desar_atomic(const QString& cami, const char* dades, qint64 mida)
{
    if (cami.isEmpty() || mida < 0)
        return false;
    return desar_bytes(QFile::encodeName(cami).toStdString(), dades, static_cast<std::size_t>(mida)).fet();
}

} // namespace desament
