// The main window's screen for a run, on offscreen widgets: what the run's parts ask of the window lands on the
// window's controls.
#include "player/escenari_prova.h"

#include "core/model.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

using prova::Escena;

// The clicks that pass on only while the window is in play: the pointer picture and a zone's shown text, not the
// text layer's empty places nor a hidden text.
TEST(PantallaForm1, EtiquetesSotaUnPunt)
{
    Escena es(400, 300, 2);
    es.c.Image1->setGeometry(10, 10, 32, 32);
    es.c.Image1->show();
    CapaTextosZona* textos = es.c.textos_zona;
    prova::mostrar_text_zona(*textos, 2, QStringLiteral("dos"), {110, 110, 30, 20});
    // As the run layout stacks them: the texts under the pointer picture.
    textos->stackUnder(es.c.Image1);
    struct Cas {
        QPoint p;
        bool etiqueta;
    };
    for (const Cas& c : {Cas{{20, 20}, true}, Cas{{120, 120}, true}, Cas{{200, 200}, false}, Cas{{5, 200}, false}})
        EXPECT_EQ(es.pantalla.etiqueta_a(c.p), c.etiqueta) << c.p.x() << "," << c.p.y();
    textos->mostrar(2, false);
    EXPECT_FALSE(es.pantalla.etiqueta_a({120, 120}));
}

// Nested batches of zone changes: the zones show what the innermost batch set once the outermost has ended.
TEST(PantallaForm1, LotsDeZonesNiats)
{
    Escena es(400, 300, 3);
    QImage vermell(10, 10, QImage::Format_RGB32);
    vermell.fill(Qt::red);
    {
        LotZones fora(es.pantalla);
        {
            LotZones dins(es.pantalla);
            es.pantalla.posar_imatge_zona(1, vermell, {0, 0, 50, 50});
        }
        es.pantalla.buidar_zona(3);
        es.pantalla.posar_imatge_zona(2, vermell, {60, 0, 50, 50});
    }
    EXPECT_EQ(es.pantalla.nombre_zones(), 3);
    EXPECT_TRUE(es.c.imatges_zona->imatge(1).visible);
    EXPECT_EQ(es.c.imatges_zona->imatge(2).lloc, QRect(60, 0, 50, 50));
    EXPECT_FALSE(es.c.imatges_zona->imatge(3).visible);
    // Closing more batches than were opened is harmless.
    es.pantalla.tancar_lot_zones();
}

// The window as the run start, a stimulus and a stop treat it: on top and filling the screen without a title,
// the menus hidden, the card reader's trap off; minimised it no longer fills the screen, and the next stimulus
// brings it back.
TEST(PantallaForm1, LaFinestraDeLaPartida)
{
    QMainWindow finestra;
    finestra.setWindowTitle(QStringLiteral("QUIBOLET"));
    auto* llenc = new QWidget(&finestra);
    finestra.setCentralWidget(llenc);
    ControlsForm1 c;
    c.finestra = &finestra;
    c.llenc = llenc;
    c.mn_opcions = finestra.menuBar()->addMenu(QStringLiteral("Opcions"));
    c.mn_Ajuda = finestra.menuBar()->addMenu(QStringLiteral("Ajuda"));
    c.forat = new QLineEdit(llenc);
    PantallaForm1 p(c);
    finestra.show();

    p.ocupar_pantalla();
    EXPECT_TRUE(finestra.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(finestra.windowTitle().isEmpty());
    EXPECT_TRUE(p.ocupa_pantalla());
    // A window manager first reports the window as it mapped it, neither maximised nor over the screen, and
    // its maximise later: the run start, which asks meanwhile, still finds the window filling the screen.
    finestra.setWindowState(Qt::WindowNoState);
    finestra.setGeometry(51, 38, 921, 691);
    EXPECT_TRUE(p.ocupa_pantalla());
    EXPECT_TRUE(p.visible());
    EXPECT_EQ(p.mida_pantalla(), finestra.screen()->size());
    EXPECT_EQ(p.a_pantalla({3, 4}), llenc->mapToGlobal(QPoint(3, 4)));

    p.mostrar_menus(false);
    EXPECT_FALSE(c.mn_opcions->menuAction()->isVisible());
    EXPECT_FALSE(c.mn_Ajuda->menuAction()->isVisible());
    p.desactivar_trampa();
    EXPECT_FALSE(c.forat->isEnabled());

    p.minimitzar();
    EXPECT_FALSE(p.ocupa_pantalla());
    EXPECT_FALSE(p.visible());
    p.mostrar_maximitzada();
    EXPECT_TRUE(p.ocupa_pantalla());
    EXPECT_EQ(p.finestra_dispositius(), &finestra);
}

} // namespace
