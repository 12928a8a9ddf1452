#pragma once
// Shortcuts as freedesktop .desktop files. "Desktop" is the user's desktop folder and "Programs" the user's
// applications folder. The Exec line quotes every argument by the Desktop Entry rules, so no file name can
// change the command the desktop runs.
#include <QString>
#include <QStringList>

namespace dreceres {

// The folder of a special name ("Desktop", "Programs", any case); "" for any other name.
QString carpeta_especial(const QString& nom);
// One argument of an Exec line: double-quoted, with "\"", "`", "$" and "\\" escaped and "%" doubled.
QString citar_exec(const QString& argument);
// The whole file text.
QString text_desktop(const QString& nom, const QString& programa, const QStringList& arguments,
                     const QString& carpeta_treball);
// Writes the file atomically; false when it could not be written (a missing folder included).
bool desar(const QString& fitxer, const QString& text);

} // namespace dreceres
