#pragma once
// A process's peak memory as the kernel keeps it: what the program's own measure reports of itself, read from
// outside while it runs.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace prova {

// The peak resident memory of the process `pid` so far, in kB (VmHWM); -1 when it cannot be read.
inline qint64 memoria_maxima_kb(qint64 pid)
{
    QFile estat(QStringLiteral("/proc/%1/status").arg(pid));
    if (!estat.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linia : estat.readAll().split('\n'))
        if (linia.startsWith("VmHWM:"))
            return linia.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace prova
