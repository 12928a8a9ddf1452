/*
 * Converts a path from Windows-1252 bytes to the file system's own encoding, then hands the save
 * on.
 */
#include "engine/platform/desament_motor.h"

#include "engine/text8.h"

#include <QFile>

namespace sorvin {

ResultatDesament desar_atomic(const std::string& cami, const char* dades, size_t mida)
{
    return desament::desar_bytes(QFile::encodeName(text8::a_qstring(cami)).toStdString(), dades, mida);
}

} // namespace sorvin
