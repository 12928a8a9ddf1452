#pragma once
// An X server of the test's own (Xvfb, on a free display number it picks itself), for outside programs that
// need a display while the test itself stays offscreen; and a screenshot of it. Ended, it leaves no socket behind.
#include "support/espera_carrega.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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
    // Ends the server. It looks for a SIGTERM just before it sleeps, and one that comes between the look and the
    // sleep waits for its screen saver's timer, minutes later: so it is told again each second while it stays,
    // and ended by force once `termini_ms` is over. A server ended by a signal it cannot handle leaves its socket
    // behind (with -displayfd it takes no lock file), which anything looking for a free display by the socket
    // then skips for good: removed once the server is gone and nobody listens on it.
    void acabar(int termini_ms = prova::espera_ms(10000))
    {
        if (servidor_.state() != QProcess::NotRunning) {
            const QDeadlineTimer limit(termini_ms);
            do
                servidor_.terminate();
            while (!servidor_.waitForFinished(static_cast<int>(std::clamp<qint64>(limit.remainingTime(), 0, 1000))) &&
                   !limit.hasExpired());
            if (servidor_.state() != QProcess::NotRunning) {
                servidor_.kill();
                servidor_.waitForFinished(prova::espera_ms(5000));
            }
        }
        // A server that ended by itself has removed its socket; the display may be another's already.
        if (servidor_.state() == QProcess::NotRunning && servidor_.exitStatus() == QProcess::CrashExit &&
            !display_.isEmpty() && ningu_hi_escolta(socol()))
            ::unlink(QFile::encodeName(socol()).constData());
    }
    ~XvfbProva() { acabar(); }
    QString display() const { return display_; }
    // Where clients reach the server's display.
    QString socol() const { return QStringLiteral("/tmp/.X11-unix/X") + display_.mid(1); }
    qint64 proces() const { return servidor_.processId(); }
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
    // True when `cami` is a socket that refuses a connection: no server listens on it. A server that has taken the
    // display since (and made the socket anew) accepts; a connection that cannot be told either way leaves it be.
    static bool ningu_hi_escolta(const QString& cami)
    {
        const QByteArray c = QFile::encodeName(cami);
        struct stat estat {};
        if (::lstat(c.constData(), &estat) != 0 || !S_ISSOCK(estat.st_mode))
            return false;
        sockaddr_un adreca{};
        adreca.sun_family = AF_UNIX;
        if (c.size() >= static_cast<qsizetype>(sizeof adreca.sun_path))
            return false;
        std::memcpy(adreca.sun_path, c.constData(), static_cast<size_t>(c.size()));
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (s < 0)
            return false;
        const bool refusat =
            ::connect(s, reinterpret_cast<const sockaddr*>(&adreca), sizeof adreca) != 0 && errno == ECONNREFUSED;
        ::close(s);
        return refusat;
    }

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
