// A slide show's slide on a real X server, as the program brings LibreOffice to draw it: a stand-in that starts its
// show as LibreOffice's does (only when its window gets the keyboard after the show is set up) and, as LibreOffice
// on a busy machine, reads what comes only a while later, a leave and a return read together being no change. The
// show is taken as seen only once its slide is on the screen.
#include "platform/finestres.h"
#include "platform/ini.h"
#include "platform/programes.h"
#include "player/escenari.h"
#include "player/presentacions.h"
#include "support/activacio_comptada.h"
#include "support/apilament_x.h"
#include "support/espera_carrega.h"
#include "text/cp1252.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(MostraLenta, LaDiapositivaEsAPantallaQuanLaMostraEsDonaPerVista)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (ctest runs it on an Xvfb of its own: tests/support/amb_xvfb.sh)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string ajustos = cp1252::de_qstring(dir.filePath(QStringLiteral("quibolet.ini")));
    ASSERT_TRUE(ini::escriure(ajustos, "presentacions", "programa", MOSTRA_LENTA));
    QFile mostra(dir.filePath(QStringLiteral("taronja.pps")));
    ASSERT_TRUE(mostra.open(QIODevice::WriteOnly));
    mostra.write("#ff8000\n");
    mostra.close();
    // The main window the keyboard is handed to meanwhile.
    QWidget principal;
    principal.resize(400, 300);
    principal.show();
    ActivacioComptada activacio;
    RegistreFinestres::actual().posar_principal(&principal, activacio);

    const auto sistema = programes::programes_sistema();
    PresentacionsLinux presentacions(*sistema, ajustos, dir.filePath(QStringLiteral("perfils")), nullptr);
    // What the X server shows at the screen's centre.
    prova::ApilamentX pantalla(qEnvironmentVariable("DISPLAY"));
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    QElapsedTimer rellotge;
    rellotge.start();
    const bool vista = obrir_presentacio(presentacions, cp1252::de_qstring(mostra.fileName()));
    const QString color = pantalla.color(centre.x(), centre.y()).name();
    qInfo("the show taken as seen after %.2f s, the screen's centre %s", rellotge.elapsed() / 1000.0,
          qUtf8Printable(color));
    EXPECT_TRUE(vista) << "the show was never taken as seen";
    EXPECT_EQ(color, QStringLiteral("#ff8000")) << "the show was taken as seen with its slide not on the screen";
    presentacions.pps_atura();
}

} // namespace
