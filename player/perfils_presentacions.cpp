#include "player/perfils_presentacions.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

PerfilsPresentacions::PerfilsPresentacions(const QString& carpeta)
{
    if (carpeta.isEmpty() || !QDir().mkpath(carpeta))
        return;
    const QDir d(carpeta);
    for (int i = 0; i < maxim_jocs; ++i) {
        auto bloqueig = std::make_unique<QLockFile>(d.filePath(QString::number(i) + QStringLiteral(".lock")));
        // A lock left by a copy that died is taken over (QLockFile checks its process).
        bloqueig->setStaleLockTime(0);
        if (!bloqueig->tryLock(0))
            continue;
        const QString joc = d.filePath(QString::number(i));
        if (!QDir().mkpath(joc))
            return;
        bloqueig_ = std::move(bloqueig);
        cami_ = joc;
        return;
    }
}

PerfilsPresentacions::~PerfilsPresentacions() = default;

QString carpeta_perfils_usuari()
{
    const QString cau = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return cau.isEmpty() ? QString() : cau + QStringLiteral("/presentacions");
}
