// The action dialog on a real X server, without a window manager and with one (openbox): each page opened from a
// kind chooser near the screen's bottom-right corner shows whole, at every place the X server gives it on its way
// too, and a real click at the centre of "Acceptar" lands on it; the zone editor entered from a page leaves the
// page's edits and its place as they were, whether Esc or the window manager's close (Alt+F4) reaches it, and
// covers the screen's usable area, unsqueezed, with a window manager or without one.
#include "core/model.h"
#include "core/textos/textos.h"
#include "dialogs/accions.h"
#include "dialogs/accions_zones.h"
#include "dialogs/editor_zones.h"
#include "platform/caixes.h"
#include "platform/punter.h"
#include "platform/servidor_x.h"
#include "support/caixes_enregistrades.h"
#include "support/cap_servei.h"
#include "support/dispositius_fals.h"
#include "support/espera_carrega.h"
#include "support/finestra_exercici_gravada.h"
#include "support/gestor_finestres.h"
#include "support/mci_gravador.h"
#include "support/pantalla_x.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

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

// The window's top-level ancestor under the root (the window manager's frame; the window itself without one).
xcb_window_t de_dalt(const QWidget& w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return XCB_NONE;
    auto id = static_cast<xcb_window_t>(w.winId());
    for (;;) {
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr);
        if (!t)
            return XCB_NONE;
        const bool dalt = t->parent == t->root;
        const xcb_window_t pare = t->parent;
        std::free(t);
        if (dalt)
            return id;
        id = pare;
    }
}

// Every place the X server gives the top-level windows, as it gives them, from the watch's start on: on a
// connection of its own, read when asked.
class LlocsAlServidor {
public:
    LlocsAlServidor() : c_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(c_))
            return;
        const uint32_t mascara = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root, XCB_CW_EVENT_MASK,
                                     &mascara);
        sincronitzar();
    }
    ~LlocsAlServidor() { xcb_disconnect(c_); }
    LlocsAlServidor(const LlocsAlServidor&) = delete;
    LlocsAlServidor& operator=(const LlocsAlServidor&) = delete;

    // The places of `finestra`, borders included, from the last call on (or the watch's start) to now.
    std::vector<QRect> de(xcb_window_t finestra)
    {
        sincronitzar();
        std::vector<QRect> r;
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
            if ((ev->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
                const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(ev);
                if (e->window == finestra)
                    r.emplace_back(e->x, e->y, e->width + 2 * e->border_width, e->height + 2 * e->border_width);
            }
            std::free(ev);
        }
        return r;
    }

private:
    // Once this returns, every event the server had to tell before is in the queue.
    void sincronitzar() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
    xcb_connection_t* c_;
};

// The window's frame where the X server has it now: its top-level ancestor under the root (the window manager's
// frame; the window itself without one), borders included.
QRect marc_al_servidor(const QWidget& w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    const xcb_window_t id = de_dalt(w);
    if (!c || id == XCB_NONE)
        return {};
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    const QRect r = g ? QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width) : QRect();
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

void aturar(QProcess& gestor)
{
    if (gestor.state() == QProcess::NotRunning)
        return;
    gestor.terminate();
    if (!gestor.waitForFinished(prova::espera_ms(5000)))
        gestor.kill();
    gestor.waitForFinished(prova::espera_ms(5000));
}

// A real click at a point of the screen.
bool clicar(QPoint p)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}) &&
           xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

// A 32-bit list property of the window, empty when it has none.
std::vector<uint32_t> propietat(const QWidget& w, const char* nom)
{
    xcb_connection_t* c = servidor_x::connexio_x();
    if (!c)
        return {};
    const auto id = static_cast<xcb_window_t>(w.winId());
    return servidor_x::valors(
        c, xcb_get_property(c, 0, id, servidor_x::atom_x(c, nom), XCB_GET_PROPERTY_TYPE_ANY, 0, 64));
}

// Counts the close requests the window manager sends the widget, before the widget sees them.
class PeticionsTancar : public QObject {
public:
    explicit PeticionsTancar(QObject* vigilat) : vigilat_(vigilat) { qApp->installEventFilter(this); }
    ~PeticionsTancar() override { qApp->removeEventFilter(this); }
    int n = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == vigilat_ && e->type() == QEvent::Close && e->spontaneous())
            ++n;
        return false;
    }

private:
    QObject* vigilat_;
};

} // namespace

// The dialog's collaborators, in Catalan, on an X display with xdotool and openbox at hand; a window manager
// started by a test is stopped after it.
class AccionsX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prova::exigir_x_amb_eines());
        if (IsSkipped())
            return;
        abans = idioma();
        idioma() = idioma_catala;
        canviat = true;
    }
    void TearDown() override
    {
        aturar(gestor);
        if (canviat)
            idioma() = abans;
    }

    std::string abans;
    bool canviat = false;
    Model m;
    prova::FinestraExerciciGravada principal;
    DispositiusFals d;
    CaixesEnregistrades caixes;
    Punter punter;
    mci::MciGravador gravador_mci;
    QProcess gestor;
};

TEST_F(AccionsX, CadaPaginaObertaPropDeLaCantonadaEsVeuSencera)
{
    for (const bool amb_gestor : {false, true}) {
        SCOPED_TRACE(amb_gestor ? "openbox" : "no window manager");
        if (amb_gestor) {
            ASSERT_NO_FATAL_FAILURE(prova::engegar_openbox(gestor, QProcessEnvironment::systemEnvironment()));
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

            LlocsAlServidor llocs;
            const xcb_window_t dalt = de_dalt(*w);
            w->Canc(tipus)->click();
            ASSERT_TRUE(al_seu_lloc(*w)) << text(al_servidor(*w)) << " " << text(w->geometry());
            QPushButton* acceptar = w->Canc(1);
            const bool sencera = area.contains(marc());
            EXPECT_TRUE(sencera) << "the page's frame " << text(marc()) << " leaves the usable area " << text(area);
            // Nor on its way there: a window manager, or a busy machine, may leave it at any of those places.
            for (const QRect& lloc : llocs.de(dalt))
                EXPECT_TRUE(area.contains(lloc)) << "the page's frame was placed at " << text(lloc)
                                                 << ", out of the usable area " << text(area);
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
}

TEST_F(AccionsX, EscAlEditorDeZonesNoTancaElDialegISortirElTornaOnEra)
{
    ASSERT_NO_FATAL_FAILURE(prova::engegar_openbox(gestor, QProcessEnvironment::systemEnvironment()));

    ItemExercici item;
    UsSonsItem us;
    QPointer<ACCIONS> w = new ACCIONS(m, item, us, principal, d, prova::cap_servei(), caixes, punter, gravador_mci);
    w->mostrar_tipus(5, QString(), nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.data(), prova::espera_ms(10000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return marc_al_servidor(*w) != al_servidor(*w); }, prova::espera_ms(10000)))
        << "openbox never framed the window";
    // The mouse page, its frame in the middle of the screen, "Clic dret" ticked.
    w->Canc(3)->click();
    ASSERT_TRUE(al_seu_lloc(*w)) << text(al_servidor(*w)) << " " << text(w->geometry());
    const QRect area = w->screen()->availableGeometry();
    const QRect marc_pagina = marc_al_servidor(*w);
    w->move(area.center() - QPoint(marc_pagina.width() / 2, marc_pagina.height() / 2));
    ASSERT_TRUE(al_seu_lloc(*w)) << text(al_servidor(*w)) << " " << text(w->geometry());
    const QRect abans_zones = marc_al_servidor(*w);
    ASSERT_TRUE(area.contains(abans_zones)) << text(abans_zones);
    QCheckBox* clic_dret = w->pagina_zones(0).opcio(2);
    clic_dret->click();
    ASSERT_EQ(item.opcions_ratoli[2], 1);

    w->pagina_zones(0).CREAR_ZONES()->click();
    EditorZones* editor = w->editor_zones();
    ASSERT_NE(editor, nullptr);
    QPointer<QMenu> opcions = editor->mn_opcions();
    QMenuBar* barra = editor->barra();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return al_servidor(*w).height() > abans_zones.height() && barra->isVisible() && w->isActiveWindow(); },
        prova::espera_ms(10000)))
        << "the zone editor never covered the screen: " << text(al_servidor(*w));
    ASSERT_TRUE(al_seu_lloc(*w)) << text(al_servidor(*w)) << " " << text(w->geometry());

    // A real Esc, then a real click on the zone menu: once the menu is up, the Esc before it has been handled.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    const QRect titol_opcions = barra->actionGeometry(opcions->menuAction());
    ASSERT_TRUE(clicar(al_servidor(*w).topLeft() + barra->mapTo(w.data(), titol_opcions.center())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w || !w->isVisible() || (opcions && opcions->isVisible()); },
                                prova::espera_ms(10000)))
        << "the zone menu never opened";
    ASSERT_TRUE(w && w->isVisible()) << "Esc in the zone editor closed the action dialog";
    EXPECT_TRUE(clic_dret->isChecked());
    EXPECT_EQ(item.opcions_ratoli[2], 1) << "Esc in the zone editor put the item back as it was";

    // A real "Sortir": the page back where it was, whole.
    QAction* sortir = editor->mn_zona(5);
    ASSERT_TRUE(clicar(opcions->mapToGlobal(opcions->actionGeometry(sortir).center())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->estat_zones == 0 && w->Canc(1)->isVisible(); },
                                prova::espera_ms(10000)))
        << "Sortir never left the zone editor";
    // Where Qt and the X server agree: not a place the window manager passes it through on the way.
    EXPECT_TRUE(QTest::qWaitFor([&] { return al_servidor(*w) == w->geometry() && marc_al_servidor(*w) == abans_zones; },
                                prova::espera_ms(10000)))
        << "the page's frame after Sortir " << text(marc_al_servidor(*w)) << " is not where it was, "
        << text(abans_zones);
    EXPECT_TRUE(area.contains(marc_al_servidor(*w))) << text(marc_al_servidor(*w)) << " leaves " << text(area);
    EXPECT_TRUE(clic_dret->isChecked());

    int resultat = -1;
    QObject::connect(w.data(), &QDialog::finished, [&resultat](int r) { resultat = r; });
    w->Canc(1)->click();
    EXPECT_EQ(resultat, QDialog::Accepted);
    EXPECT_EQ(item.opcions_ratoli[2], 1);
    delete w.data();
}

// Alt+F4, openbox's close, while the zone editor covers the dialog: the window manager's close request is the
// editor's, as Esc is, and the page keeps its edits; the dialog's frame offers no close of its own.
TEST_F(AccionsX, AltF4AlEditorDeZonesNoTancaElDialeg)
{
    ASSERT_NO_FATAL_FAILURE(prova::engegar_openbox(gestor, QProcessEnvironment::systemEnvironment()));

    ItemExercici item;
    UsSonsItem us;
    QPointer<ACCIONS> w = new ACCIONS(m, item, us, principal, d, prova::cap_servei(), caixes, punter, gravador_mci);
    w->mostrar_tipus(0, QString(), nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.data(), prova::espera_ms(10000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return marc_al_servidor(*w) != al_servidor(*w); }, prova::espera_ms(10000)))
        << "openbox never framed the window";
    // The dialog's own word to the window manager: Motif hints whose functions leave out closing (bit 5) and whose
    // decorations leave out the system menu (bit 4). openbox keeps its close whatever they say (its allowed actions
    // still hold _NET_WM_ACTION_CLOSE): the close request below is the dialog's to refuse.
    const std::vector<uint32_t> motif = propietat(*w, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u) << "the dialog gives the window manager no Motif hints";
    EXPECT_TRUE(motif[0] & 1u) << "the Motif hints do not name the functions";
    EXPECT_FALSE(motif[1] & (1u | 32u)) << "the Motif hints allow closing: " << motif[1];
    EXPECT_FALSE(motif[2] & (1u | 16u)) << "the Motif hints ask for a system menu: " << motif[2];

    QCheckBox* clic_dret = w->pagina_zones(0).opcio(2);
    clic_dret->click();
    ASSERT_EQ(item.opcions_ratoli[2], 1);
    w->pagina_zones(0).CREAR_ZONES()->click();
    EditorZones* editor = w->editor_zones();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isVisible() && w->isMaximized() && w->isActiveWindow(); },
                                prova::espera_ms(10000)))
        << "the zone editor never covered the screen: " << text(al_servidor(*w));

    PeticionsTancar peticions(w.data());
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return peticions.n > 0 || !w || !w->isVisible(); }, prova::espera_ms(10000)))
        << "openbox never asked the dialog to close";
    ASSERT_TRUE(w && w->isVisible()) << "Alt+F4 in the zone editor closed the action dialog";
    EXPECT_EQ(editor->estat_zones, 1) << "the zone editor was left";
    EXPECT_TRUE(clic_dret->isChecked());
    EXPECT_EQ(item.opcions_ratoli[2], 1) << "Alt+F4 in the zone editor put the item back as it was";

    // Out of the editor, the page's own closing buttons say what happens to the edits.
    editor->mn_zona(5)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Canc(1)->isVisible(); }, prova::espera_ms(10000)));
    int resultat = -1;
    QObject::connect(w.data(), &QDialog::finished, [&resultat](int r) { resultat = r; });
    w->Canc(1)->click();
    EXPECT_EQ(resultat, QDialog::Accepted);
    EXPECT_EQ(item.opcions_ratoli[2], 1);
    delete w.data();
}

namespace {

// How many pixels from `des_de` in the direction `pas` the first black pixel of `imatge` lies (a zone's box line);
// -1 when there is none.
int fins_al_negre(const QImage& imatge, QPoint des_de, QPoint pas)
{
    for (QPoint p = des_de; imatge.rect().contains(p); p += pas)
        if (prop(imatge.pixelColor(p), Qt::black))
            return (p - des_de).manhattanLength();
    return -1;
}

} // namespace

// "Crea Zones" entered from the shown mouse page takes the screen's usable area, with a window manager and
// without one (nobody maximises the window then), so that the design screen is not squeezed into the page's size;
// "Sortir" puts the page back where it was, at its size.
TEST_F(AccionsX, CreaZonesOcupaLAreaDeLaPantallaISortirTornaOnEra)
{
    // The design screen, and a square zone of 400 of its pixels.
    m.zones.assign(1, Zona{});
    m.zones[0].dreta = 1024;
    m.zones[0].baix = 768;
    Zona quadrat;
    quadrat.esquerra = 100;
    quadrat.dalt = 100;
    quadrat.dreta = 500;
    quadrat.baix = 500;
    m.zones.push_back(quadrat);
    const int costat = quadrat.dreta - quadrat.esquerra;

    for (const bool amb_gestor : {false, true}) {
        SCOPED_TRACE(amb_gestor ? "openbox" : "no window manager");
        if (amb_gestor) {
            ASSERT_NO_FATAL_FAILURE(prova::engegar_openbox(gestor, QProcessEnvironment::systemEnvironment()));
        }
        ItemExercici item;
        UsSonsItem us;
        QPointer<ACCIONS> w =
            new ACCIONS(m, item, us, principal, d, prova::cap_servei(), caixes, punter, gravador_mci);
        w->mostrar_tipus(5, QString(), nullptr);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.data(), prova::espera_ms(10000)));
        if (amb_gestor) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return marc_al_servidor(*w) != al_servidor(*w); },
                                        prova::espera_ms(10000)))
                << "openbox never framed the window";
        }
        // The mouse page, away from the screen's corner.
        w->Canc(3)->click();
        ASSERT_TRUE(al_seu_lloc(*w)) << text(al_servidor(*w)) << " " << text(w->geometry());
        const QRect area = w->screen()->availableGeometry();
        w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
        ASSERT_TRUE(al_seu_lloc(*w)) << text(al_servidor(*w)) << " " << text(w->geometry());
        const QRect pagina = w->geometry();

        w->pagina_zones(0).CREAR_ZONES()->click();
        EditorZones* editor = w->editor_zones();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return marc_al_servidor(*w) == area && al_servidor(*w) == w->geometry(); },
            prova::espera_ms(10000)))
            << "the zone editor's window " << text(marc_al_servidor(*w)) << " does not cover the usable area "
            << text(area);

        // The square zone as the screen shows it: one design pixel to a pixel across, and nearly as tall (the
        // menu bar, and a title bar, take a little of the height).
        QLabel* zona = editor->I_zona(1);
        ASSERT_NE(zona, nullptr);
        const QPoint quart = zona->mapToGlobal(QPoint(zona->width() / 4, zona->height() / 4));
        int ample = -1, alt = -1;
        (void)QTest::qWaitFor(
            [&] {
                const QImage vista = pantalla(QProcessEnvironment::systemEnvironment());
                const int e = fins_al_negre(vista, quart, {-1, 0}), dr = fins_al_negre(vista, quart, {1, 0});
                const int a = fins_al_negre(vista, quart, {0, -1}), b = fins_al_negre(vista, quart, {0, 1});
                ample = e < 0 || dr < 0 ? -1 : e + dr + 1;
                alt = a < 0 || b < 0 ? -1 : a + b + 1;
                return std::abs(ample - costat) <= 1;
            },
            prova::espera_ms(10000));
        EXPECT_NEAR(ample, costat, 1) << "a zone " << costat << " design pixels wide shows " << ample << " wide";
        EXPECT_NEAR(alt, costat, costat / 10) << "a zone " << costat << " design pixels tall shows " << alt
                                              << " tall";

        editor->mn_zona(5)->trigger();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return editor->estat_zones == 0 && w->geometry() == pagina && al_servidor(*w) == pagina; },
            prova::espera_ms(10000)))
            << "after Sortir the page is at " << text(al_servidor(*w)) << ", not where it was, " << text(pagina);
        delete w.data();
    }
}
