// The player's tests see one fixed 1024×768 screen on the offscreen platform: set before the test main makes
// its QApplication.
#include <QByteArray>
#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

struct PantallaFixa {
    PantallaFixa()
    {
        const QString fitxer = QDir::tempPath() + QStringLiteral("/quibolet-pantalla-%1.json").arg(::getpid());
        QFile f(fitxer);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens":[{"name":"S1","x":0,"y":0,"width":1024,"height":768,"logicalDpi":96}]})");
        f.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + fitxer.toUtf8());
    }
};

const PantallaFixa pantalla;

} // namespace
