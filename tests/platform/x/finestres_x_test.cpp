// The main window's keyboard on a real X server after its flags changed, as a run's start changes them to keep
// it on top (which makes its native window again): the keys held for it while an outside program's window
// closes, and the keyboard given back to it, go to the window as it is now. And an outside program's drawing in
// its own window, as the program watches it.
#include "platform/dibuix_x.h"
#include "platform/finestres.h"
#include "platform/finestres_mostrades.h"
#include "support/activacio_comptada.h"
#include "support/espera_carrega.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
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

    // A window of this client's at (x, 0), shown, with nothing drawn in it (no background either: it shows what lay
    // under it, as a show's window LibreOffice has not drawn does); XCB_NONE when it could not be shown.
    xcb_window_t finestra(int16_t x)
    {
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        const xcb_window_t w = xcb_generate_id(c_);
        const uint32_t valors[] = {XCB_BACK_PIXMAP_NONE, 1};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, s->root, x, 0, 200, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          s->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, valors);
        xcb_map_window(c_, w);
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
        const bool vista = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        return vista ? w : static_cast<xcb_window_t>(XCB_NONE);
    }
    // A window of this client's that names process `pid` as its owner, shown as a program shows its window (a
    // menu's with `menu`); not waited for.
    xcb_window_t mostrar(uint32_t pid, bool menu = false)
    {
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        const xcb_window_t w = xcb_generate_id(c_);
        const uint32_t valors[] = {menu ? 1u : 0u};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, s->root, 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          s->root_visual, XCB_CW_OVERRIDE_REDIRECT, valors);
        constexpr const char* nom = "_NET_WM_PID";
        xcb_intern_atom_reply_t* a =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(nom)), nom), nullptr);
        if (a)
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, a->atom, XCB_ATOM_CARDINAL, 32, 1, &pid);
        std::free(a);
        xcb_map_window(c_, w);
        xcb_flush(c_);
        return w;
    }
    void destruir(xcb_window_t w)
    {
        xcb_destroy_window(c_, w);
        sincronitzar();
    }
    // Once this returns, the server has done what this client asked before.
    void sincronitzar() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
    // A rectangle drawn in the window.
    void dibuixar(xcb_window_t w)
    {
        const xcb_gcontext_t gc = xcb_generate_id(c_);
        const uint32_t blanc = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->white_pixel;
        xcb_create_gc(c_, gc, w, XCB_GC_FOREGROUND, &blanc);
        const xcb_rectangle_t r{10, 10, 50, 50};
        xcb_poly_fill_rectangle(c_, w, gc, 1, &r);
        xcb_free_gc(c_, gc);
        xcb_flush(c_);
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

// Another program's window is seen drawn once the program draws into it after the watch began, and not for what it
// held before (the server counts a newly watched window as all drawn).
TEST(FinestresX, ElDibuixDUnAltreProgramaEsVeuDesDeQueEsVigila)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X display (ctest runs it on an Xvfb of its own: tests/support/amb_xvfb.sh)";
    AltreClient altre;
    ASSERT_TRUE(altre.connectat());
    const xcb_window_t a = altre.finestra(0), b = altre.finestra(300);
    ASSERT_NE(a, XCB_NONE);
    ASSERT_NE(b, XCB_NONE);
    DibuixFinestra vigila_a(a), vigila_b(b);
    ASSERT_TRUE(vigila_a.disponible()) << "the X server keeps no damage records";
    // Drawn into b only: once that is seen, anything the server had to tell about a was told before.
    altre.dibuixar(b);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vigila_b.dibuixada(); }, prova::espera_ms(5000))) << "b's drawing unseen";
    EXPECT_FALSE(vigila_a.dibuixada()) << "a window nothing drew into since the watch began is seen drawn";
    altre.dibuixar(a);
    EXPECT_TRUE(QTest::qWaitFor([&] { return vigila_a.dibuixada(); }, prova::espera_ms(5000))) << "a's drawing unseen";
    EXPECT_TRUE(vigila_a.dibuixada()) << "a drawing seen once is kept";
    EXPECT_FALSE(DibuixFinestra(0).disponible());
}

// A process started in a process group of its own, as the program starts an outside program, with a second
// process in that group; both are ended with the group.
class GrupPropi {
public:
    GrupPropi()
    {
        int tub[2];
        if (::pipe(tub) != 0)
            return;
        primer_ = ::fork();
        if (primer_ == 0) {
            ::setpgid(0, 0);
            const pid_t segon = ::fork();
            if (segon == 0)
                for (;;)
                    ::pause();
            (void)!::write(tub[1], &segon, sizeof segon);
            for (;;)
                ::pause();
        }
        if (primer_ > 0) {
            ::setpgid(primer_, primer_);
            if (::read(tub[0], &segon_, sizeof segon_) != sizeof segon_)
                segon_ = 0;
        }
        ::close(tub[0]);
        ::close(tub[1]);
    }
    ~GrupPropi()
    {
        if (primer_ <= 0)
            return;
        ::kill(-primer_, SIGKILL);
        ::waitpid(primer_, nullptr, 0);
    }
    GrupPropi(const GrupPropi&) = delete;
    GrupPropi& operator=(const GrupPropi&) = delete;

    bool engegat() const { return primer_ > 0 && segon_ > 0; }
    // The group's number, which is its first process's.
    pid_t primer() const { return primer_; }
    pid_t segon() const { return segon_; }

private:
    pid_t primer_ = -1;
    pid_t segon_ = 0;
};

// The windows another program shows are known by the program they name, from the watch's start on, and one
// that has gone again still counts; a menu's does not, nor one shown before the watch. The groups are of
// processes this test starts: its own group may be one it shares with anything (in a container, with the
// first process, or one whose number it cannot see).
TEST(FinestresX, LesFinestresMostradesEsCompten)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X display (ctest runs it on an Xvfb of its own: tests/support/amb_xvfb.sh)";
    GrupPropi grup, altre_grup;
    ASSERT_TRUE(grup.engegat() && altre_grup.engegat());
    AltreClient altre;
    ASSERT_TRUE(altre.connectat());
    const auto u = [](pid_t pid) { return static_cast<uint32_t>(pid); };
    const xcb_window_t abans = altre.mostrar(u(grup.primer()));
    altre.sincronitzar();
    FinestresMostrades mostrades;
    ASSERT_TRUE(mostrades.disponible());
    altre.mostrar(u(grup.primer()), true);
    const xcb_window_t altra = altre.mostrar(u(altre_grup.primer()));
    // Named by the group's second process, not by its first.
    const xcb_window_t propia = altre.mostrar(u(grup.segon()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mostrades.del_grup(grup.primer()) != 0; }, prova::espera_ms(5000)))
        << "the window shown was not told";
    EXPECT_EQ(mostrades.del_grup(grup.primer()), propia) << "the window before the watch, or the menu's, counted";
    EXPECT_EQ(mostrades.del_grup(altre_grup.primer()), altra);
    altre.destruir(propia);
    EXPECT_EQ(mostrades.del_grup(grup.primer()), propia) << "a window gone no longer counts";
    altre.destruir(abans);
    EXPECT_EQ(FinestresMostrades().del_grup(grup.primer()), 0u);
}

} // namespace
