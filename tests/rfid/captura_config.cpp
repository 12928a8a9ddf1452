// Takes a picture of the reader parameter window over the reader window, after its bytes were read from the
// simulated reader, to look at:
//   captura_config <file.png> [tab 0..2] [language label 0..4]
// Run it on a real display or under Xvfb (xvfb-run -a -s "-screen 0 1024x900x24").
#include "support/escena_lector.h"
#include "support/espera_carrega.h"
#include "rfid/frmconfig.h"

#include <QApplication>
#include <QPixmap>
#include <QTabWidget>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "captura_config <file.png> [tab 0..2] [language label 0..4]\n");
        return 2;
    }
    EscenaLector e;
    for (int i = 1; i <= 30; ++i)
        e.sim.configuracio[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i * 7);
    e.sim.cfg_illegibles = {4};
    frmKRD13Mv2& w = e.obrir(argc > 3 ? std::atoi(argv[3]) : -1);
    frmConfig c(w);
    c.Form_Load();
    if (argc > 2)
        c.SSTab1->setCurrentIndex(std::atoi(argv[2]));
    c.show();
    (void)QTest::qWaitForWindowExposed(&c, prova::espera_ms(5000));
    prova::despatxar_la_cua(); // what the showing posted: layouts, paints
    const bool fet = c.grab().save(QString::fromLocal8Bit(argv[1]));
    return fet ? 0 : 1;
}
