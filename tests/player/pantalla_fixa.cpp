// The player's tests see one fixed 1024×768 screen on the offscreen platform: set before the test main makes
// its QApplication. A test that runs this binary again for another screen names that screen's size in
// QUIBOLET_PANTALLA_PROVA ("1280x1024").
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QList>
#include <QString>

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
        // One file per screen size, shared by every test process: written whole under its name (the same bytes
        // whoever writes it), so that a process reading it never sees half of it, and none is left per process.
        const QString fitxer =
            QDir::tempPath() + QStringLiteral("/quibolet-pantalla-%1x%2.json").arg(amplada).arg(alcada);
        const QByteArray json =
            QStringLiteral(R"({"screens":[{"name":"S1","x":0,"y":0,"width":%1,"height":%2,"logicalDpi":96}]})")
                .arg(amplada)
                .arg(alcada)
                .toUtf8();
        QFile llegit(fitxer);
        if (!llegit.open(QIODevice::ReadOnly) || llegit.readAll() != json) {
            QSaveFile f(fitxer);
            if (f.open(QIODevice::WriteOnly)) {
                f.write(json);
                f.commit();
            }
        }
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + fitxer.toUtf8());
    }
};

const PantallaFixa pantalla;

} // namespace
