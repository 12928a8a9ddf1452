// Takes a picture of the expected-action dialog over a sample item, to look at:
//   captura_accions <catala|espanyol|galego> <kind 0 mouse, 1 keys, 2 joystick, 3 sounds, 5 chooser, 6 webcam,
//                   7 scan, 8 cards, 9 card library> <file.png>
// Run it on a real display or under Xvfb (xvfb-run -a -s "-screen 0 1024x768x24").
#include "core/model.h"
#include "core/textos/textos.h"
#include "devices/serveis_dispositius.h"
#include "dialogs/accions_rfid.h"
#include "dialogs/accions.h"
#include "platform/caixes.h"
#include "platform/mci.h"
#include "platform/punter.h"
#include "support/cap_servei.h"
#include "support/finestra_exercici_gravada.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "captura_accions <catala|espanyol|galego> <kind> <file.png>\n");
        return 2;
    }
    const std::string llengua = argv[1];
    // Any other word is a language without a table: the design's own captions.
    idioma() = llengua == "espanyol" ? idioma_espanyol
               : llengua == "galego" ? idioma_galego
               : llengua == "catala" ? idioma_catala
                                     : llengua;
    const int tipus = std::atoi(argv[2]);

    Model m;

    ItemExercici editat;
    UsSonsItem us;
    m.zones.resize(6);
    const int rects[5][4] = {{10, 10, 300, 200}, {0, 0, 0, 0}, {400, 100, 800, 400}, {50, 450, 500, 700},
                             {600, 500, 1000, 750}};
    for (int k = 1; k <= 5; ++k) {
        Zona& z = m.zones[static_cast<size_t>(k)];
        z.esquerra = rects[k - 1][0];
        z.dalt = rects[k - 1][1];
        z.dreta = rects[k - 1][2];
        z.baix = rects[k - 1][3];
    }
    ItemExercici& it = editat;
    it.opcions_teclat = {1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1};
    it.llista_codis = "{F1}ab";
    it.serie = "{F1}{Zona 003}{Joystick Amunt}{Veu 002}ab{Clic esquerre}";
    it.opcions_ratoli = {0, 1, 0, 1};
    it.zones_ratoli = "H01H03";
    it.zones_webcam = "W05";
    it.zones_escaneig = "N04";
    it.opcions_joystick[0] = 1;
    it.opcions_joystick[4] = 1;
    it.veus[2] = 1;
    m.llista_sons = "sol,lluna,mar";
    m.decimes_reconeixement = 8;
    ServeisDispositius d;
    const std::unique_ptr<Caixes> caixes = caixes_qt();
    Punter punter;
    const std::unique_ptr<mci::Mci> capa_mci = mci::mci_programa();
    ACCIONS w(m, editat, us, prova::cap_finestra(), d, prova::cap_servei(), *caixes, punter, *capa_mci);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    if (tipus == 9) {
        // The card library, as its button on the cards' frame opens it.
        w.mostrar_tipus(8, QString(), nullptr);
        w.pagina_rfid().Command3_Click();
    } else {
        w.mostrar_tipus(tipus, QString(), nullptr);
    }
    w.show();
    int rc = 1;
    QTimer::singleShot(500, [&] {
        rc = w.grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return rc;
}
