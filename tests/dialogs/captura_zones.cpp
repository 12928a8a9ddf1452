// Takes a picture of the zone editor over a background picture with several zones, one of them selected, to
// look at:
//   captura_zones <catala|espanyol|galego> <file.png> [menu]
// With "menu" the zone menu is open. Run it on a real display or under Xvfb
// (xvfb-run -a -s "-screen 0 1024x768x24").
#include "core/model.h"
#include "core/textos/textos.h"
#include "devices/serveis_dispositius.h"
#include "dialogs/accions.h"
#include "dialogs/editor_zones.h"
#include "platform/caixes.h"
#include "platform/mci.h"
#include "platform/punter.h"
#include "text/cp1252.h"
#include "support/cap_servei.h"
#include "support/finestra_exercici_gravada.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <string>

// Draws a background and two small pictures into a temporary folder, fills a Model with five zones
// that use them, and opens the dialog straight in its zone editor. Two timers then drive the event
// loop: the first selects zone 4 and may open the menu, the second grabs the window, saves it and
// quits. The exit code is 2 for missing arguments, 1 when the picture could not be saved and 0 on
// success.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "captura_zones <catala|espanyol|galego> <file.png> [menu]\n");
        return 2;
    }
    const std::string llengua = argv[1];
    // Any word other than the first two falls back to Catalan.
    idioma() = llengua == "espanyol" ? idioma_espanyol : llengua == "galego" ? idioma_galego : idioma_catala;
    const bool menu = argc > 3 && std::string(argv[3]) == "menu";

    // A background and two zone pictures, made here.
    QTemporaryDir carpeta;
    // Set before the dialog exists, so that files the editor writes to the program folder land in
    // the temporary one.
    qputenv("QUIBOLET_CARPETA", carpeta.path().toLocal8Bit());
    QImage fons(640, 480, QImage::Format_RGB32);
    {
        QPainter p(&fons);
        QLinearGradient g(0, 0, 0, 480);
        // The stops at 0.6 and 0.61 lie so close that they make a horizon, at about y = 288 to 293
        // of 480.
        g.setColorAt(0, QColor(120, 180, 230));
        g.setColorAt(0.6, QColor(200, 230, 250));
        g.setColorAt(0.61, QColor(90, 160, 80));
        g.setColorAt(1, QColor(50, 110, 40));
        p.fillRect(fons.rect(), g);
        p.setBrush(QColor(250, 220, 60));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(540, 80), 45, 45);
    }
    fons.save(carpeta.filePath(QStringLiteral("fons.bmp")), "BMP");
    auto quadre = [&](const char* nom, QColor c) {
        QImage i(60, 60, QImage::Format_RGB32);
        i.fill(c);
        QPainter p(&i);
        p.setBrush(Qt::white);
        p.drawEllipse(15, 15, 30, 30);
        i.save(carpeta.filePath(QString::fromLatin1(nom)), "BMP");
    };
    quadre("casa.bmp", QColor(200, 60, 60));
    quadre("arbre.bmp", QColor(40, 120, 40));

    Model m;

    ItemExercici editat;
    UsSonsItem us;
    const std::string dir = cp1252::de_qstring(carpeta.path()) + "/";
    m.fitxer_fons = dir + "fons.bmp";
    // Zone 0 is the design screen: the rectangles below are in its 1024 x 720 units, not in window
    // pixels.
    m.zones[0].dreta = 1024;
    m.zones[0].baix = 720;
    struct {
        int e, d, r, b;
        const char* imatge;
        const char* text;
    } zones[] = {{40, 60, 300, 260, "casa.bmp", "PEU_Casa"},
                 {340, 60, 600, 260, "", "CENTRAT_Sol"},
                 {640, 60, 960, 260, "arbre.bmp", ""},
                 {40, 320, 480, 620, "", ""},
                 {520, 320, 960, 620, "", "CAPÇALERA_Camp"}};
    for (const auto& z : zones) {
        Zona zona;
        zona.esquerra = z.e;
        zona.dalt = z.d;
        zona.dreta = z.r;
        zona.baix = z.b;
        // Without a picture the field must stay empty; joining the names would leave the bare
        // folder path.
        zona.imatge = *z.imatge ? dir + z.imatge : "";
        zona.text = cp1252::de_utf8(z.text);
        m.zones.push_back(zona);
    }
    m.lletra_exercici.mida = 16;
    ServeisDispositius d;
    const std::unique_ptr<Caixes> caixes = caixes_qt();
    Punter punter;
    const std::unique_ptr<mci::Mci> capa_mci = mci::mci_programa();
    ACCIONS w(m, editat, us, prova::cap_finestra(), d, prova::cap_servei(), *caixes, punter, *capa_mci);
    // The dialog lives on the stack, so Qt must not delete it on closing.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.CREAR_ZONES_Click(1);
    w.setWindowTitle(cp1252::a_qstring(missatge(78)));
    w.Frame1(5)->hide();
    w.show();
    w.Form_Activate();
    EditorZones* ed = w.editor_zones();
    int rc = 1;
    QTimer::singleShot(300, [&] {
        ed->zona_seleccionar(4);
        if (menu)
            ed->mn_opcions()->popup(ed->mapToGlobal(ed->a_pixels(300, 400).toPoint()));
    });
    // The 600 ms after the first timer let the selection and the menu get painted.
    QTimer::singleShot(900, [&] {
        QPixmap foto = w.grab();
        // The menu is a window of its own and is missing from the dialog's grab, so it is painted
        // in at its place.
        if (menu) {
            QPainter p(&foto);
            p.drawPixmap(w.mapFromGlobal(ed->mn_opcions()->pos()), ed->mn_opcions()->grab());
        }
        rc = foto.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return rc;
}
