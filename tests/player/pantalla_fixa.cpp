// The player's tests see one fixed 1024×768 screen on the offscreen platform: set before the test main makes
// its QApplication. A test that runs this binary again for another screen names that screen's size in
// QUIBOLET_PANTALLA_PROVA ("1280x1024").
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <unistd.h>

namespace {

struct PantallaFixa {
    PantallaFixa()
    {
        int amplada = 1024, alcada = 768;
        const QList<QByteArray> mida = qgetenv("QUIBOLET_PANTALLA_PROVA").split('x');
        if (mida.size() == 2 && mida[0].toInt() > 0 && mida[1].toInt() > 0) {
            amplada = mida[0].toInt();
            alcada = mida[1].toInt();
        }
        const QString fitxer = QDir::tempPath() + QStringLiteral("/quibolet-pantalla-%1.json").arg(::getpid());
        QFile f(fitxer);
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral(R"({"screens":[{"name":"S1","x":0,"y":0,"width":%1,"height":%2,"logicalDpi":96}]})")
                        .arg(amplada)
                        .arg(alcada)
                        .toUtf8());
        f.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + fitxer.toUtf8());
    }
};

const PantallaFixa pantalla;

} // namespace
