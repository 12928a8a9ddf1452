#pragma once
// Whole-file saves: the old file stays whole unless every byte of the new one reached the disk.
#include <QByteArray>
#include <QString>

namespace desament {

// Writes dades to cami through a temporary file and a rename. A symbolic link is followed to the file it names,
// which is written in its place. false (and the old file untouched) when the folder cannot take the file, a
// write falls short (full disk, size limit), the rename fails, the links loop, or the target exists and is not
// a regular file (a folder, a device such as /dev/null, a pipe) or may not be written. The new file keeps the old
// one's permissions. The work is desament::desar_bytes (platform/desament_atomic.h), which the libraries share.
bool desar_atomic(const QString& cami, const char* dades, qint64 mida);
inline bool desar_atomic(const QString& cami, const QByteArray& dades)
{
    return desar_atomic(cami, dades.constData(), dades.size());
}

} // namespace desament
