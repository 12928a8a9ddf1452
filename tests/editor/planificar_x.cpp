// The planning window on a real X server, for the tests that click it with xdotool. It opens on the item overview
// with a one-entry stimulus row, placed so that the row's empty insertion cell lies where the order-cell window
// will show its Paraules button, and reports on standard output, one line each:
//   DOBLE x y          the screen point to double-click (the insertion cell), once the window is on the screen
//   INTERVAL ms        the double-click time the window system gives
//   FINESTRA class     a top-level window shown
//   PREMUDA ms         a press on a window of the program, as the window system stamped it
//   MOU x y            the pointer moved over a window of the program, to the screen point x y
// Presses and moves are told as the window system gives them, before the toolkit sees them: also those on a window
// a modal window blocks, which the toolkit drops.
// It ends by itself after a minute.
#include "core/model.h"
#include "core/textos/textos.h"
#include "devices/serveis_dispositius.h"
#include "editor/emergents.h"
#include "editor/finestra2.h"
#include "editor/planificar.h"
#include "planificar_prova.h"
#include "platform/mci.h"
#include "platform/obridors.h"
#include "platform/punter.h"
#include "support/cap_servei.h"
#include "support/finestra_exercici_gravada.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

void linia(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

class Informe : public QObject {
public:
    // The window and, in it, the cell to double-click: its point is told once the window is on the screen, when a
    // click there reaches it.
    QWindow* finestra = nullptr;
    QWidget* cel_la = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == finestra && e->type() == QEvent::Expose && finestra->isExposed() && cel_la) {
            const QPoint punt = cel_la->mapToGlobal(cel_la->rect().center());
            linia(QStringLiteral("INTERVAL %1").arg(QGuiApplication::styleHints()->mouseDoubleClickInterval()));
            linia(QStringLiteral("DOBLE %1 %2").arg(punt.x()).arg(punt.y()));
            cel_la = nullptr;
        } else if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && (w->windowFlags() & Qt::Popup) != Qt::Popup && w->windowType() != Qt::ToolTip)
                linia(QStringLiteral("FINESTRA ") + QString::fromLatin1(w->metaObject()->className()));
        }
        return false;
    }
};

// The pointer's presses and moves as the X server sends them: core events, or the input extension's (XI2), which
// the toolkit asks for where the server has it.
class EntradaX : public QAbstractNativeEventFilter {
public:
    explicit EntradaX(xcb_connection_t* c)
    {
        const char nom[] = "XInputExtension";
        xcb_query_extension_reply_t* r =
            xcb_query_extension_reply(c, xcb_query_extension(c, sizeof nom - 1, nom), nullptr);
        if (r && r->present)
            xi_ = r->major_opcode;
        std::free(r);
    }
    bool nativeEventFilter(const QByteArray& tipus, void* missatge, qintptr*) override
    {
        if (tipus != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(missatge);
        const uint8_t t = e->response_type & 0x7f;
        if (t == XCB_BUTTON_PRESS) {
            linia(QStringLiteral("PREMUDA %1").arg(reinterpret_cast<const xcb_button_press_event_t*>(e)->time));
        } else if (t == XCB_MOTION_NOTIFY) {
            const auto* m = reinterpret_cast<const xcb_motion_notify_event_t*>(e);
            linia(QStringLiteral("MOU %1 %2").arg(m->root_x).arg(m->root_y));
        } else if (t == XCB_GE_GENERIC && xi_ && reinterpret_cast<const xcb_ge_generic_event_t*>(e)->extension == xi_) {
            // A device event as xcb lays it out: its type at byte 8, its time at 12, the root point (16.16 fixed)
            // at 36 and 40.
            const auto* b = static_cast<const char*>(missatge);
            uint16_t tipus_xi = 0;
            uint32_t temps = 0;
            int32_t x = 0, y = 0;
            std::memcpy(&tipus_xi, b + 8, 2);
            std::memcpy(&temps, b + 12, 4);
            std::memcpy(&x, b + 36, 4);
            std::memcpy(&y, b + 40, 4);
            // A press comes once for the pointer and once for the device under it, with one time.
            if (tipus_xi == xi_premuda && temps != darrera_premuda_)
                linia(QStringLiteral("PREMUDA %1").arg(temps));
            if (tipus_xi == xi_premuda)
                darrera_premuda_ = temps;
            else if (tipus_xi == xi_moviment)
                linia(QStringLiteral("MOU %1 %2").arg(x >> 16).arg(y >> 16));
        }
        return false;
    }

private:
    static constexpr uint16_t xi_premuda = 4, xi_moviment = 6; // XI_ButtonPress, XI_Motion
    uint8_t xi_ = 0;
    uint32_t darrera_premuda_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    idioma() = idioma_catala;
    const std::string S = "\xBB";
    Model m;
    ServeisDispositius dispositius;
    m.items[1].estimuls = "1" + S + "gos.jpg";
    m.items[1].reaccions_be = "1" + S + "be.bmp";
    m.items[1].opcions_teclat[0] = 1;
    ObridorsFinestres obridors;
    Punter punter;
    const std::unique_ptr<mci::Mci> capa_mci = mci::mci_programa();
    planificar w(m, prova::cap_finestra(), dispositius, prova::cap_servei(), obridors, punter, *capa_mci);
    mostrar_llistes(w, m, 1);
    w.item_carregar(1);
    w.label2_Click();

    // Where the order-cell window will put its Paraules button: it centres itself on the screen.
    QPoint paraules;
    {
        Finestra2 f(m, prova::cap_servei(), w, EmergentsEditor::reals(), *capa_mci, &w);
        paraules = f.pos() + f.Canc(4)->geometry().center();
    }
    CasellaIcona* buida = w.cel_la(llista_estimuls, 32);
    w.move(paraules - buida->mapTo(&w, buida->rect().center()));
    Informe informe;
    app.installEventFilter(&informe);
    const auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return 1;
    EntradaX entrada(x11->connection());
    app.installNativeEventFilter(&entrada);
    w.winId();
    informe.finestra = w.windowHandle();
    informe.cel_la = buida;
    w.show();
    QTimer::singleShot(60000, &app, &QApplication::quit);
    return app.exec();
}
