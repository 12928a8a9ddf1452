// The planning window on a real X server, for the tests that click it with xdotool. It opens on the item overview
// with a one-entry stimulus row, placed so that the row's empty insertion cell lies where the order-cell window
// will show its Paraules button, and reports on standard output, one line each:
//   DOBLE x y          the screen point to double-click (the insertion cell), once the window is on the screen
//   INTERVAL ms        the double-click time the window system gives
//   FINESTRA class     a top-level window shown
//   PREMUDA ms         a press as the window system stamped it
//   MOU class          the pointer moved over a window (its top-level widget's class)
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

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstdio>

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
        } else if (o->isWindowType() && e->type() == QEvent::MouseButtonPress) {
            linia(QStringLiteral("PREMUDA %1").arg(static_cast<QMouseEvent*>(e)->timestamp()));
        } else if (o->isWindowType() && e->type() == QEvent::MouseMove) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == o)
                    linia(QStringLiteral("MOU ") + QString::fromLatin1(w->metaObject()->className()));
        }
        return false;
    }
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
    w.winId();
    informe.finestra = w.windowHandle();
    informe.cel_la = buida;
    w.show();
    QTimer::singleShot(60000, &app, &QApplication::quit);
    return app.exec();
}
