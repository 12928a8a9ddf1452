// Takes a picture of the planning window over a sample exercise, to look at:
//   captura_planificar <catala|espanyol|galego>
//                      <panel 0 general, 1 stimuli, 2 actions, 3 good, 4 bad, 5 overview, 6 the time panel> <file.png>
// Run it on a real display or under Xvfb (xvfb-run -a -s "-screen 0 1024x768x24").
#include "text/cp1252.h"
#include "devices/serveis_dispositius.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "editor/planificar.h"
#include "planificar_prova.h"
#include "platform/obridors.h"
#include "platform/mci.h"
#include "platform/punter.h"
#include "support/cap_servei.h"
#include "support/finestra_exercici_gravada.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <string>

// Fills a Model in memory with a sample item and an instruction, opens planificar on it, picks the
// panel through the window's own click handlers and grabs the window from a timer once the event
// loop runs. The exit code is 0 when the picture was saved, 1 when saving failed and 2 when
// arguments are missing.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "captura_planificar <catala|espanyol|galego> <panel 0..5> <file.png>\n");
        return 2;
    }
    const std::string llengua = argv[1];
    idioma() = llengua == "espanyol" ? idioma_espanyol : llengua == "galego" ? idioma_galego : idioma_catala;
    const int panell = std::atoi(argv[2]);

    const std::string S = "\xBB";
    Model m;
    ServeisDispositius dispositius;
    ItemExercici& it = m.items[1];
    const std::string espera = missatge(65) + "_20";
    // The leading number is the count of lines, which | separates; S separates the entries inside
    // a line. These 3 lines hold 8, 1 and 1 entries, so the first has more than the six a row
    // shows without paging.
    it.estimuls = "3" + S + "gos.jpg" + S + "borda.wav" + S + espera + S + "Hola" + S + "peix.gif" + S + "mar.mp3" +
                  S + "ona.avi" + S + "fi.bmp|pluja.wav|" + missatge(62) + "_Arial 24";
    it.reaccions_be = "2" + S + "be.wav" + S + "estrella.gif|seguent.qbl";
    it.reaccions_mal = "1" + S + "mal.wav";
    it.opcions_teclat[0] = 1;
    it.opcions_ratoli[3] = 1;
    it.zones_ratoli = "H01H0C";
    it.opcions_joystick[4] = 1;
    it.serie = "{F1}{F2}{F3}";
    m.consigna = "titol.bmp" + S + "benvinguda.wav" + S + missatge(66) + "_";
    m.items.push_back(it);
    m.items.push_back(it);
    m.exercici_seguent = " 2";
    m.lletra_exercici = {"DejaVu Sans", 72, 0, 1, 0};
    m.color_fons = 0xC0FFFF;
    ObridorsFinestres obridors;
    Punter punter;
    const std::unique_ptr<mci::Mci> capa_mci = mci::mci_programa();
    planificar w(m, prova::cap_finestra(), dispositius, prova::cap_servei(), obridors, punter, *capa_mci);
    mostrar_llistes(w, m, 1);
    w.traduir();
    w.item_carregar(1);
    switch (panell) {
    case 1: case 2: case 3: case 4: w.et_inf_Click(panell); break;
    case 5: w.label2_Click(); break;
    // The time panel is reached by a button of the general panel, so that one is opened first.
    case 6: w.menu1_Click(0); w.general().frame6_t_Click(1); break;
    default: w.menu1_Click(0); break;
    }
    w.show();
    int rc = 1;
    // The wait gives the event loop time to paint the window; rc stays 1 unless the file is
    // written.
    QTimer::singleShot(500, [&] {
        rc = w.grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return rc;
}
