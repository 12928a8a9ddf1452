#pragma once
// A window manager (openbox) on a test's own X server, for the runs that the pupil's screen sees with one.
#include "support/espera_carrega.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace prova {

// What a test of the program's windows under a window manager and a real pointer needs: the X platform (ctest
// runs such binaries on an Xvfb of their own: tests/support/amb_xvfb.sh), openbox and xdotool. Without the X
// platform the test is skipped; without the tools it fails. Called through ASSERT_NO_FATAL_FAILURE, and the caller
// returns when the test IsSkipped().
inline void exigir_x_amb_eines()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X display (ctest runs it on an Xvfb of its own: tests/support/amb_xvfb.sh)";
    for (const char* eina : {"openbox", "xdotool"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(eina)).isEmpty())
            << eina << " is installed by scripts/install-deps.sh";
}

// openbox started as `gestor` on the display that `entorn` names, returning once it has taken the screen: a window
// mapped while the manager takes over may be left unmanaged and unseen. openbox runs its start-up command once it
// manages the screen; what an earlier manager left on the root window (its desktop, its check window) says nothing
// of this one.
inline void engegar_openbox(QProcess& gestor, const QProcessEnvironment& entorn)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        << "openbox is installed by scripts/install-deps.sh";
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString llest = carpeta.filePath(QStringLiteral("openbox-llest"));
    gestor.setProcessEnvironment(entorn);
    gestor.start(QStringLiteral("openbox"), {QStringLiteral("--startup"), QStringLiteral("touch '%1'").arg(llest)});
    ASSERT_TRUE(gestor.waitForStarted(prova::espera_ms(10000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(llest); }, prova::espera_ms(20000)))
        << "openbox never took the screen: " << gestor.readAllStandardError().toStdString();
}

} // namespace prova
