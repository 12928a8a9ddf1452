/*
 * Writes a .desktop file that opens an exercise with this program. fer_drecera checks the
 * exercise, then the folder, then the sub-folder in the name, and stops at the first failure with
 * its number, cause and path; nothing but a missing special folder is created on the way.
 * crear_drecera keeps only the number.
 */
#include "core/drecera.h"

#include "platform/camins.h"
#include "platform/dreceres.h"
#include "text/cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

ResultatDrecera fer_drecera(const std::string& target, const std::string& name, const std::string& folder,
                            const std::string& arguments)
{
    auto fallada = [](int32_t codi, CausaDrecera causa, const QString& cami) {
        return ResultatDrecera{codi, causa, cp1252::de_qstring(cami)};
    };
    const QFileInfo desti(camins::resoldre(target));
    if (target.empty() || !desti.isFile())
        return fallada(52, CausaDrecera::sense_exercici, desti.filePath());
    // An empty answer means the name is not a special folder; it is then taken as a path, which
    // must already exist.
    QString carpeta = dreceres::carpeta_especial(cp1252::a_qstring(folder));
    if (!carpeta.isEmpty()) {
        if (!QFileInfo(carpeta).isDir() && !QDir().mkpath(carpeta))
            return fallada(76, CausaDrecera::carpeta_no_creada, carpeta);
    } else {
        carpeta = camins::resoldre(folder);
        if (folder.empty() || !QFileInfo(carpeta).isDir())
            return fallada(52, CausaDrecera::sense_carpeta, carpeta);
    }
    QString nom = cp1252::a_qstring(name);
    // A name may hold a sub-folder: "Jocs\Sumes" becomes "Jocs/Sumes", and Jocs must exist.
    nom.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString fitxer = carpeta + QLatin1Char('/') + nom + QStringLiteral(".desktop");
    if (const QString pare = QFileInfo(fitxer).path(); !QFileInfo(pare).isDir())
        return fallada(76, CausaDrecera::sense_carpeta, pare);
    QStringList args{desti.absoluteFilePath()};
    // Split at each blank, so a single argument cannot contain one.
    for (const QString& a : cp1252::a_qstring(arguments).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        args << a;
    const QString programa = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                          : QStringLiteral("quibolet");
    const QString text = dreceres::text_desktop(QFileInfo(nom).fileName(), programa, args, desti.absolutePath());
    if (!dreceres::desar(fitxer, text))
        return fallada(76, CausaDrecera::no_escrit, QDir::cleanPath(fitxer));
    // The default codi, -1, means saved; causa has no meaning then.
    return {};
}

int32_t crear_drecera(const std::string& target, const std::string& name, const std::string& folder,
                      const std::string& arguments)
{
    return fer_drecera(target, name, folder, arguments).codi;
}
