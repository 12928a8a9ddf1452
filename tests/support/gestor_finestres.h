#pragma once
// A window manager (openbox) on a test's own X server, for the runs that the pupil's screen sees with one.
#include "support/espera_carrega.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

namespace prova {

// openbox started as `gestor` on the display that `entorn` names, returning once it has taken the screen: a window
// mapped while the manager takes over may be left unmanaged and unseen.
inline void engegar_openbox(QProcess& gestor, const QProcessEnvironment& entorn)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        << "openbox is installed by scripts/install-deps.sh";
    gestor.setProcessEnvironment(entorn);
    gestor.start(QStringLiteral("openbox"), {});
    ASSERT_TRUE(gestor.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The desktop the manager keeps: only a manager that runs gives one, late in its start.
            QProcess escriptori;
            escriptori.setProcessEnvironment(entorn);
            escriptori.start(QStringLiteral("xdotool"), {QStringLiteral("get_desktop")});
            return escriptori.waitForFinished(20000) && escriptori.exitStatus() == QProcess::NormalExit &&
                   escriptori.exitCode() == 0;
        },
        prova::espera_ms(20000)))
        << "openbox never took the screen: " << gestor.readAllStandardError().toStdString();
}

} // namespace prova
