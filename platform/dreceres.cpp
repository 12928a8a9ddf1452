#include "platform/dreceres.h"

#include "platform/desament.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace dreceres {

namespace {
// The general escapes of a string value: backslash, newline, tab, carriage return.
QString escapar_valor(const QString& v)
{
    QString r;
    for (QChar c : v) {
        if (c == QLatin1Char('\\'))
            r += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            r += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            r += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            r += QStringLiteral("\\r");
        else
            r += c;
    }
    return r;
}
} // namespace

QString carpeta_especial(const QString& nom)
{
    if (nom.compare(QLatin1String("Desktop"), Qt::CaseInsensitive) == 0)
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (nom.compare(QLatin1String("Programs"), Qt::CaseInsensitive) == 0)
        return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    return {};
}

QString citar_exec(const QString& argument)
{
    QString r = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            r += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            r += QLatin1Char('%');
        r += c;
    }
    return r + QLatin1Char('"');
}

QString text_desktop(const QString& nom, const QString& programa, const QStringList& arguments,
                     const QString& carpeta_treball)
{
    QStringList exec{citar_exec(programa)};
    for (const QString& a : arguments)
        exec << citar_exec(a);
    QString t = QStringLiteral("[Desktop Entry]\nType=Application\n");
    t += QStringLiteral("Name=") + escapar_valor(nom) + QLatin1Char('\n');
    t += QStringLiteral("Exec=") + escapar_valor(exec.join(QLatin1Char(' '))) + QLatin1Char('\n');
    t += QStringLiteral("Path=") + escapar_valor(carpeta_treball) + QLatin1Char('\n');
    t += QStringLiteral("Icon=quibolet\nTerminal=false\n");
    return t;
}

bool desar(const QString& fitxer, const QString& text)
{
    if (!QFileInfo(QFileInfo(fitxer).path()).isDir())
        return false;
    if (!desament::desar_atomic(fitxer, text.toUtf8()))
        return false;
    // Desktops run a launcher from the desktop folder only when it is executable.
    QFile::setPermissions(fitxer, QFile::permissions(fitxer) | QFileDevice::ExeOwner);
    return true;
}

} // namespace dreceres
