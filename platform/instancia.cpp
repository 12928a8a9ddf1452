#include "platform/instancia.h"

#include "platform/final.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

namespace instancia {

namespace {
std::unique_ptr<QLockFile>& bloqueig()
{
    static std::unique_ptr<QLockFile> b;
    return b;
}
} // namespace

bool adquirir(const QString& carpeta_programa)
{
    std::unique_ptr<QLockFile>& b = bloqueig();
    if (b)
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
    b = std::move(fitxer);
    // The program ends with _Exit, which runs no destructor: the lock goes with the final steps, so that no
    // file naming a dead process is left behind.
    afegir_pas_final([] {
        if (std::unique_ptr<QLockFile>& l = bloqueig())
            l->unlock();
    });
    return true;
}

} // namespace instancia
