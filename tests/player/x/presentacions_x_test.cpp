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
#include "support/espera_carrega.h"
#include "text/cp1252.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// The colour at the screen's centre, as the X server shows it (0xrrggbb).
uint32_t color_centre()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    uint32_t color = 0xffffffff;
    if (!xcb_connection_has_error(c)) {
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        xcb_get_image_reply_t* r = xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, s->root, static_cast<int16_t>(s->width_in_pixels / 2),
                          static_cast<int16_t>(s->height_in_pixels / 2), 1, 1, ~0u),
            nullptr);
        if (r && xcb_get_image_data_length(r) >= 3) {
            const uint8_t* d = xcb_get_image_data(r);
            color = d[0] | d[1] << 8 | d[2] << 16;
        }
        std::free(r);
    }
    xcb_disconnect(c);
    return color;
}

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
    QElapsedTimer rellotge;
    rellotge.start();
    const bool vista = obrir_presentacio(presentacions, cp1252::de_qstring(mostra.fileName()));
    const uint32_t color = color_centre();
    qInfo("the show taken as seen after %.2f s, the screen's centre #%06x", rellotge.elapsed() / 1000.0, color);
    EXPECT_TRUE(vista) << "the show was never taken as seen";
    EXPECT_EQ(color, 0xff8000u) << "the show was taken as seen with its slide not on the screen";
    presentacions.pps_atura();
}

} // namespace
