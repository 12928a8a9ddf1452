/*
 * Turns stored file names into paths that open on a file system that tells letter case apart, and
 * finds the program folder. resoldre tries the name as written, then rebuilds it folder by folder
 * from the real entries.
 */
#include "platform/camins.h"

#include "text/cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cctype>

namespace camins {

bool es_absolut(std::string_view c)
{
    if (!c.empty() && (c[0] == '/' || c[0] == '\\'))
        return true;
    // The separator is required: "C:" and "C:dades" do not count as absolute. The cast keeps
    // isalpha defined for bytes above 127.
    return c.size() >= 3 && std::isalpha(static_cast<unsigned char>(c[0])) && c[1] == ':' &&
           (c[2] == '\\' || c[2] == '/');
}

QString resoldre(std::string_view cami)
{
    QString nom = cp1252::a_qstring(cami);
    nom.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (nom.isEmpty() || QFileInfo::exists(nom))
        return nom;
    const bool absolut = nom.startsWith(QLatin1Char('/'));
    const QStringList parts = nom.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Empty stands for the current folder, so that a relative name comes back relative.
    QString actual = absolut ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        QDir dir(actual.isEmpty() ? QStringLiteral(".") : actual);
        QString trobat;
        // The exact spelling wins over another that differs only in case. "." and ".." pass as
        // they are, since the listing below leaves them out.
        if (part == QLatin1String(".") || part == QLatin1String("..") || QFileInfo::exists(dir.filePath(part))) {
            trobat = part;
        } else {
            const QStringList entrades = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                       QDir::NoDotAndDotDot);
            for (const QString& e : entrades)
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    trobat = e;
                    break;
                }
            // One unmatched part undoes the earlier matches too: with a folder "dades" and no such
            // file in it, "DADES/nou.txt" comes back as "DADES/nou.txt".
            if (trobat.isEmpty())
                return nom;
        }
        actual = actual.isEmpty() ? trobat : (actual.endsWith(QLatin1Char('/')) ? actual + trobat : actual + QLatin1Char('/') + trobat);
    }
    return actual;
}

std::string carpeta_programa()
{
    const QString env = qEnvironmentVariable("QUIBOLET_CARPETA");
    if (!env.isEmpty())
        return cp1252::de_qstring(QDir::cleanPath(env));
    // The executable's folder can be asked for only once the application object exists; before
    // that the data folder is used.
    if (QCoreApplication::instance()) {
        const QString exe = QCoreApplication::applicationDirPath();
        QFileInfo fi(exe);
        if (fi.isDir() && fi.isWritable())
            return cp1252::de_qstring(QDir::cleanPath(exe));
    }
    QString dades = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dades.isEmpty())
        dades = QDir::homePath() + QStringLiteral("/.quibolet");
    QDir().mkpath(dades);
    return cp1252::de_qstring(QDir::cleanPath(dades));
}

} // namespace camins
