// Takes a picture of the reader window after a few exchanges with the simulated reader, to look at:
//   captura_lector <file.png> [language label 0..4]
// Run it on a real display or under Xvfb (xvfb-run -a -s "-screen 0 1024x768x24").
#include "support/escena_lector.h"
#include "support/espera_carrega.h"

#include <QApplication>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "captura_lector <file.png> [language label 0..4]\n");
        return 2;
    }
    EscenaLector e;
    // The language is chosen as a teacher does, by a click on its label once the window is up.
    frmKRD13Mv2& w = e.obrir();
    if (argc > 2)
        w.cIdioma_Click(std::atoi(argv[2]));
    w.cTestLink_Click();
    w.cGetFWVersion_Click();
    w.cLedGreen_Click();
    // The card is in the picture once the window's log shows it.
    const int linies = w.listInfo->count();
    e.sim.posar_targeta();
    (void)QTest::qWaitFor([&] { return w.listInfo->count() > linies; }, prova::espera_ms(5000));
    prova::despatxar_la_cua();
    // The whole screen as it shows the window: a control beyond the screen's edge is cut here.
    const bool fet = w.screen()->grabWindow(0).save(QString::fromLocal8Bit(argv[1]));
    return fet ? 0 : 1;
}
