#include "player/perfils_presentacions.h"

#include "platform/processos_sistema.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

// This user's LibreOffices left running on the set's profiles (by a copy that was ended by force) ended; false
// when one of them could not be.
bool acabar_mostres_deixades(const QString& joc)
{
    const uint32_t uid = programes::usuari_propi();
    std::vector<programes::ProcesSistema> deixades;
    for (programes::ProcesSistema& p : programes::llistar_processos(uid))
        if (mostra_del_joc(p, joc, uid))
            deixades.push_back(std::move(p));
    if (deixades.empty())
        return true;
    qWarning("slide show: ending the LibreOffice left running on %s by a run ended by force (%zu processes)",
             qUtf8Printable(joc), deixades.size());
    const std::vector<programes::ProcesSistema> vius = programes::acabar_processos(deixades);
    for (const programes::ProcesSistema& p : vius)
        qWarning("slide show: LibreOffice (process %lld) left running on %s could not be ended; another set of "
                 "profiles is taken",
                 static_cast<long long>(p.pid), qUtf8Printable(joc));
    return vius.empty();
}

} // namespace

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
        // A LibreOffice that stays would take this copy's shows: the next set is taken, and this one's lock let go
        // (the next copy tries again).
        if (!acabar_mostres_deixades(joc))
            continue;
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

QString argument_perfil(const QString& perfil)
{
    return QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil).toString(QUrl::FullyEncoded);
}

bool mostra_del_joc(const programes::ProcesSistema& p, const QString& joc, uint32_t uid)
{
    if (p.uid_real != uid || p.uid_efectiu != uid)
        return false;
    const QString davant = argument_perfil(joc + QLatin1Char('/'));
    // The program's own name is no argument.
    for (qsizetype i = 1; i < p.arguments.size(); ++i) {
        const QString& a = p.arguments[i];
        if (!a.startsWith(davant))
            continue;
        // The profile's number as a show is given it: a folder named otherwise (0x, 01, a deeper one) is not one.
        bool numero = false;
        const int n = QStringView(a).mid(davant.size()).toInt(&numero);
        if (numero && n >= 0 && a == argument_perfil(joc + QLatin1Char('/') + QString::number(n)))
            return true;
    }
    return false;
}
