// The main window's keyboard on a real X server after its flags changed, as a run's start changes them to keep
// it on top (which makes its native window again): the keys held for it while an outside program's window
// closes, and the keyboard given back to it, go to the window as it is now.
#include "platform/finestres.h"
#include "support/activacio_comptada.h"
#include "support/espera_carrega.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Another client of the X server, as an outside program is.
class AltreClient {
public:
    AltreClient() : c_(xcb_connect(nullptr, nullptr)) {}
    ~AltreClient() { xcb_disconnect(c_); }
    AltreClient(const AltreClient&) = delete;
    AltreClient& operator=(const AltreClient&) = delete;

    bool connectat() const { return xcb_connection_has_error(c_) == 0; }
    xcb_window_t focus()
    {
        xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
        const xcb_window_t f = r ? r->focus : static_cast<xcb_window_t>(XCB_NONE);
        std::free(r);
        return f;
    }
    // The keyboard left on no window, as a program that had it leaves it when it ends.
    void treure_focus()
    {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_NONE, XCB_NONE, XCB_CURRENT_TIME);
        xcb_flush(c_);
    }
    // True when this client could take the keyboard (then it lets it go at once).
    bool pot_agafar_el_teclat()
    {
        const xcb_window_t arrel = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        xcb_grab_keyboard_reply_t* r = xcb_grab_keyboard_reply(
            c_, xcb_grab_keyboard(c_, 1, arrel, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
        const bool ok = r && r->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(r);
        if (ok) {
            xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
            xcb_flush(c_);
        }
        return ok;
    }

private:
    xcb_connection_t* c_;
};

TEST(FinestresX, ElTeclatRetingutIRetornatVaALaFinestraDespresDeCanviarElsIndicadors)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X display (ctest runs it on an Xvfb of its own: tests/support/amb_xvfb.sh)";
    auto principal = std::make_unique<QWidget>();
    ActivacioComptada activacio;
    RegistreFinestres::actual().posar_principal(principal.get(), activacio);
    principal->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.get(), prova::espera_ms(5000)));
    principal->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    principal->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.get(), prova::espera_ms(5000)));
    const auto finestra = static_cast<xcb_window_t>(principal->windowHandle()->winId());

    AltreClient altre;
    ASSERT_TRUE(altre.connectat());
    altre.treure_focus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return altre.focus() == XCB_NONE; }, prova::espera_ms(5000)));

    // While the keys are held, no other program can take the keyboard.
    RegistreFinestres::actual().retenir_teclat();
    EXPECT_FALSE(altre.pot_agafar_el_teclat()) << "the keys were not held for the main window";
    RegistreFinestres::actual().donar_focus_principal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return altre.focus() == finestra; }, prova::espera_ms(5000)))
        << "the keyboard is on " << altre.focus() << ", the main window is " << finestra;
    // Once the main window has the keyboard back, the keys are let go.
    EXPECT_TRUE(QTest::qWaitFor([&] { return altre.pot_agafar_el_teclat(); }, prova::espera_ms(10000)));

    RegistreFinestres::actual().posar_principal(nullptr, activacio);
}

} // namespace
