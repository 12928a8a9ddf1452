// The action dialog on a real X server, without a window manager and with one (openbox): each page opened from a
// kind chooser near the screen's bottom-right corner shows whole, and a real click at the centre of "Acceptar"
// lands on it.
#include "core/model.h"
#include "core/textos/textos.h"
#include "dialogs/accions.h"
#include "platform/caixes.h"
#include "platform/punter.h"
#include "support/caixes_enregistrades.h"
#include "support/cap_servei.h"
#include "support/dispositius_fals.h"
#include "support/espera_carrega.h"
#include "support/finestra_exercici_gravada.h"
#include "support/mci_gravador.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// xdotool on this display; false when it failed or did not end.
bool xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(prova::espera_ms(10000)) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The window's client area where the X server has it now (the window manager moves and sizes it in its own time).
QRect al_servidor(const QWidget& w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return {};
    const auto id = static_cast<xcb_window_t>(w.winId());
    const xcb_window_t arrel = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, arrel, 0, 0), nullptr);
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    const QRect r = t && g ? QRect(t->dst_x, t->dst_y, g->width, g->height) : QRect();
    std::free(t);
    std::free(g);
    return r;
}

// Waits until the X server has the window where Qt put it.
bool al_seu_lloc(const QWidget& w)
{
    return QTest::qWaitFor([&] { return al_servidor(w) == w.geometry(); }, prova::espera_ms(10000));
}

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

} // namespace

TEST(AccionsX, CadaPaginaObertaPropDeLaCantonadaEsVeuSencera)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X display (ctest runs it on an Xvfb of its own: tests/support/amb_xvfb.sh)";
    for (const char* eina : {"openbox", "xdotool"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(eina)).isEmpty())
            << eina << " is installed by scripts/install-deps.sh";
    const std::string abans = idioma();
    idioma() = idioma_catala;
    Model m;
    prova::FinestraExerciciGravada principal;
    DispositiusFals d;
    CaixesEnregistrades caixes;
    Punter punter;
    mci::MciGravador gravador_mci;
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());

    QProcess gestor;
    for (const bool amb_gestor : {false, true}) {
        SCOPED_TRACE(amb_gestor ? "openbox" : "no window manager");
        if (amb_gestor) {
            // openbox runs its start-up command once it manages the screen.
            const QString llest = QDir(carpeta.path()).filePath(QStringLiteral("openbox-llest"));
            gestor.start(QStringLiteral("openbox"),
                         {QStringLiteral("--startup"), QStringLiteral("touch '%1'").arg(llest)});
            ASSERT_TRUE(gestor.waitForStarted(prova::espera_ms(10000)));
            ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(llest); }, prova::espera_ms(20000)))
                << "openbox never started";
        }
        // The kind buttons: keyboard, mouse, joystick, sound, webcam, scan, cards.
        for (int tipus = 2; tipus <= 8; ++tipus) {
            SCOPED_TRACE(tipus);
            ItemExercici item;
            UsSonsItem us;
            QPointer<ACCIONS> w = new ACCIONS(m, item, us, principal, d, prova::cap_servei(), caixes, punter,
                                              gravador_mci);
            w->mostrar_tipus(5, QString(), nullptr);
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w.data(), prova::espera_ms(10000)));
            auto marc = [&w] { return w->geometry().marginsAdded(w->windowHandle()->frameMargins()); };
            if (amb_gestor) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return marc() != w->geometry(); }, prova::espera_ms(10000)))
                    << "openbox never framed the window";
            }
            // The chooser whole, its frame 8 pixels from the usable area's right and bottom edges.
            const QRect area = w->screen()->availableGeometry();
            const QPoint vora = w->geometry().topLeft() - marc().topLeft();
            w->setGeometry(QRect(area.bottomRight() - QPoint(7, 7) - QPoint(marc().width(), marc().height()) + vora,
                                 w->size()));
            ASSERT_TRUE(area.contains(marc())) << text(marc());
            ASSERT_TRUE(al_seu_lloc(*w)) << text(al_servidor(*w)) << " " << text(w->geometry());

            w->Canc(tipus)->click();
            ASSERT_TRUE(al_seu_lloc(*w)) << text(al_servidor(*w)) << " " << text(w->geometry());
            QPushButton* acceptar = w->Canc(1);
            const bool sencera = area.contains(marc());
            EXPECT_TRUE(sencera) << "the page's frame " << text(marc()) << " leaves the usable area " << text(area);
            // A real click at the button's centre: the pointer is over it once the window is where it was put
            // and the button is on top there.
            const QPoint centre = al_servidor(*w).topLeft() + acceptar->mapTo(w.data(), acceptar->rect().center());
            ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(centre.x()),
                                 QString::number(centre.y())}));
            const bool a_sobre = sencera && QTest::qWaitFor([&] { return acceptar->underMouse(); }, prova::espera_ms(10000));
            EXPECT_TRUE(a_sobre || !sencera) << "the pointer at " << centre.x() << "," << centre.y() << " is not over Acceptar";
            if (a_sobre) {
                int resultat = -1;
                QObject::connect(w.data(), &QDialog::finished, [&resultat](int r) { resultat = r; });
                ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
                EXPECT_TRUE(QTest::qWaitFor([&] { return resultat != -1; }, prova::espera_ms(10000)));
                EXPECT_EQ(resultat, QDialog::Accepted);
            }
            delete w.data();
            // Off the dialog, so that the next one's button is entered afresh.
            ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")}));
        }
    }
    if (gestor.state() != QProcess::NotRunning) {
        gestor.terminate();
        if (!gestor.waitForFinished(prova::espera_ms(5000)))
            gestor.kill();
        gestor.waitForFinished(prova::espera_ms(5000));
    }
    idioma() = abans;
}
