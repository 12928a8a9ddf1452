#pragma once
// An X server of the test's own (Xvfb, on a free display number it picks itself), for outside programs that
// need a display while the test itself stays offscreen; and a screenshot of it.
#include "support/espera_carrega.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class XvfbProva {
public:
    // False when Xvfb is not installed or did not start.
    bool engegar(int amplada = 1024, int alcada = 768)
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        // -noreset: by default the server resets when its last client leaves, and drops a client whose
        // connection it was setting up meanwhile (a program started as a screenshot ends never gets a display).
        servidor_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(amplada).arg(alcada),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!servidor_.waitForStarted(prova::espera_ms(10000)))
            return false;
        // The display number, written once the server takes connections: slow to come on a busy machine.
        const QDeadlineTimer limit(prova::espera_ms(20000));
        QByteArray sortida;
        while (!sortida.contains('\n') && !limit.hasExpired() &&
               servidor_.waitForReadyRead(static_cast<int>(limit.remainingTime())))
            sortida += servidor_.readAllStandardOutput();
        bool ok = false;
        const int n = sortida.trimmed().toInt(&ok);
        if (!ok)
            return false;
        display_ = QStringLiteral(":%1").arg(n);
        return true;
    }
    // engegar, and `entorn` made the environment of a program shown on this server: Qt's X platform on its
    // display.
    bool engegar(QProcessEnvironment& entorn)
    {
        if (!engegar())
            return false;
        entorn.insert(QStringLiteral("DISPLAY"), display_);
        entorn.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return true;
    }
    ~XvfbProva()
    {
        if (servidor_.state() != QProcess::NotRunning) {
            servidor_.terminate();
            if (!servidor_.waitForFinished(prova::espera_ms(3000)))
                servidor_.kill();
            servidor_.waitForFinished(prova::espera_ms(1000));
        }
    }
    QString display() const { return display_; }
    // The whole screen through ImageMagick's import; a null image when it failed.
    QImage captura(const QString& cami) const
    {
        QProcess import;
        import.start(QStringLiteral("import"),
                     {QStringLiteral("-display"), display_, QStringLiteral("-window"), QStringLiteral("root"), cami});
        if (!import.waitForFinished(prova::espera_ms(15000)) || import.exitCode() != 0)
            return {};
        return QImage(cami);
    }

private:
    QProcess servidor_;
    QString display_;
};

namespace prova {

// xdotool on the X server `entorn` names (DISPLAY); false when it did not end.
inline bool xdotool(const QProcessEnvironment& entorn, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(entorn);
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(prova::espera_ms(10000));
}

} // namespace prova
