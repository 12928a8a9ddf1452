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
#include "support/focus_x.h"
#include "support/gestor_finestres.h"
#include "text/cp1252.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Without a window manager and with one (openbox, under which LibreOffice's show is a window in the full-screen state).
// Under openbox the keyboard's leaves from the show's window never go to the main window, which the window manager
// would then activate, taking the show out of the layer it keeps over every other window: seen in the focus events
// of the windows, whatever the moment the show draws at.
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
    const auto sistema = programes::programes_sistema();
    // What the X server shows at the screen's centre.
    prova::ApilamentX pantalla(qEnvironmentVariable("DISPLAY"));
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();

    for (const bool amb_gestor : {false, true}) {
        SCOPED_TRACE(amb_gestor ? "openbox" : "no window manager");
        QProcess gestor;
        if (amb_gestor) {
            ASSERT_NO_FATAL_FAILURE(prova::engegar_openbox(gestor, QProcessEnvironment::systemEnvironment()));
        }
        // The main window the keyboard is handed to meanwhile.
        QWidget principal;
        principal.resize(400, 300);
        principal.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal, prova::espera_ms(10000)));
        ActivacioComptada activacio;
        RegistreFinestres::actual().posar_principal(&principal, activacio);
        prova::FocusX focus(qEnvironmentVariable("DISPLAY"));
        ASSERT_TRUE(focus.connectat());
        const auto id_principal = static_cast<xcb_window_t>(principal.windowHandle()->winId());
        focus.seguir(id_principal);

        PresentacionsLinux presentacions(*sistema, ajustos, dir.filePath(QStringLiteral("perfils")), nullptr);
        QElapsedTimer rellotge;
        rellotge.start();
        const bool vista = obrir_presentacio(presentacions, cp1252::de_qstring(mostra.fileName()));
        const QString color = pantalla.color(centre.x(), centre.y()).name();
        // The keyboard's moves since the show started: those of the show's window, and the main window's.
        const std::optional<FinestresPrograma> f =
            presentacions.aplicacio_pps().empty()
                ? std::nullopt
                : finestres_programa(sistema->grup(presentacions.aplicacio_pps().back()));
        const xcb_window_t id_mostra = f ? f->presentacio : 0;
        int sortides = 0, a_principal = 0;
        for (const prova::FocusX::Canvi& c : focus.canvis()) {
            sortides += c.finestra == id_mostra && !c.entra;
            a_principal += c.finestra == id_principal && c.entra;
        }
        qInfo("the show taken as seen after %.2f s, the screen's centre %s; the keyboard left the show's window %d "
              "times, and came to the main window %d times",
              rellotge.elapsed() / 1000.0, qUtf8Printable(color), sortides, a_principal);
        EXPECT_TRUE(vista) << "the show was never taken as seen";
        EXPECT_EQ(color, QStringLiteral("#ff8000")) << "the show was taken as seen with its slide not on the screen";
        if (amb_gestor) {
            ASSERT_NE(id_mostra, 0u) << "the show's window was not found";
            // The stand-in has the keyboard before it is set up: its slide comes only after a leave and a return.
            EXPECT_GT(sortides, 0) << "the keyboard never left the show's window";
            EXPECT_EQ(a_principal, 0) << "the keyboard's leave from the show's window went to the main window "
                                      << a_principal << " times of " << sortides
                                      << ": openbox activates that window, and the show leaves its full-screen layer";
        }
        presentacions.pps_atura();
        if (amb_gestor) {
            gestor.kill();
            gestor.waitForFinished(prova::espera_ms(5000));
        }
    }
}

} // namespace
