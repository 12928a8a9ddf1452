#include "platform/instancia.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

namespace instancia {

bool adquirir(const QString& carpeta_programa)
{
    static std::unique_ptr<QLockFile> bloqueig;
    if (bloqueig)
        return true;
    QString lloc = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (lloc.isEmpty())
        lloc = QDir::tempPath();
    const QByteArray clau =
        QCryptographicHash::hash(QDir::cleanPath(carpeta_programa).toUtf8(), QCryptographicHash::Sha1).toHex();
    auto fitxer = std::make_unique<QLockFile>(lloc + QStringLiteral("/quibolet-") + QString::fromLatin1(clau.left(16)) +
                                              QStringLiteral(".lock"));
    // A lock left by a copy that died is taken over (QLockFile checks the process id).
    fitxer->setStaleLockTime(0);
    if (!fitxer->tryLock(0))
        return false;
    bloqueig = std::move(fitxer);
    return true;
}

} // namespace instancia
