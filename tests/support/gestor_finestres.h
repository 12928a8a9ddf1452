#pragma once
// A window manager (openbox) on a test's own X server, for the runs that the pupil's screen sees with one.
#include "support/espera_carrega.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace prova {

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
