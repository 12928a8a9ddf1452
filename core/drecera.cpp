#include "core/drecera.h"

#include "platform/camins.h"
#include "platform/dreceres.h"
#include "text/cp1252.h"

#include <QCoreApplication>
#include <QFileInfo>

int32_t crear_drecera(const std::string& target, const std::string& name, const std::string& folder,
                      const std::string& arguments)
{
    const QFileInfo desti(camins::resoldre(target));
    if (target.empty() || !desti.isFile())
        return 52;
    QString carpeta = dreceres::carpeta_especial(cp1252::a_qstring(folder));
    if (carpeta.isEmpty()) {
        carpeta = camins::resoldre(folder);
        if (folder.empty() || !QFileInfo(carpeta).isDir())
            return 52;
    }
    QString nom = cp1252::a_qstring(name);
    nom.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString fitxer = carpeta + QLatin1Char('/') + nom + QStringLiteral(".desktop");
    QStringList args{desti.absoluteFilePath()};
    for (const QString& a : cp1252::a_qstring(arguments).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        args << a;
    const QString programa = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                          : QStringLiteral("quibolet");
    const QString text = dreceres::text_desktop(QFileInfo(nom).fileName(), programa, args, desti.absolutePath());
    return dreceres::desar(fitxer, text) ? -1 : 76;
}
