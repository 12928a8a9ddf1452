// Takes a picture of the reader parameter window over the reader window, after its bytes were read from the
// simulated reader, to look at:
//   captura_config <file.png> [tab 0..2] [language label 0..4]
// Run it on a real display or under Xvfb (xvfb-run -a -s "-screen 0 1024x900x24").
#include "core/ajustos.h"
#include "devices/lector_rfid.h"
#include "platform/finestres.h"
#include "platform/ini.h"
#include "platform/obridors.h"
#include "rfid/frmconfig.h"
#include "rfid/frmkrd13mv2.h"
#include "support/caixes_enregistrades.h"
#include "support/lector_simulat.h"
#include "support/programes_gravats.h"
#include "support/pseudoterminal.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "captura_config <file.png> [tab 0..2] [language label 0..4]\n");
        return 2;
    }
    QTemporaryDir carpeta;
    qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
    Pseudoterminal pty;
    LectorSimulat sim(pty);
    for (int i = 1; i <= 30; ++i)
        sim.configuracio[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i * 7);
    sim.cfg_illegibles = {4};
    ini::escriure(fitxer_ajustos(), "ports", "COM3", pty.cami());
    rfid::instal_lar_missatges();

    int16_t estat = 0;
    std::string codi;
    AjustosRfid ajustos;
    rfid::ProtocolRfid protocol(estat, codi, ajustos);
    ObridorsFinestres obridors;
    CaixesEnregistrades caixes;
    programes::ProgramesGravats programes;
    QWidget jugador;
    RegistreFinestres::actual().registrar(&jugador);
    frmKRD13Mv2 w(EntornLector{estat, codi, protocol, ajustos, obridors, caixes, programes}, carpeta.path());
    if (argc > 3)
        w.cIdioma_Click(std::atoi(argv[3]));
    w.show();
    (void)QTest::qWaitForWindowExposed(&w);
    w.cEditCfg1->setText(QStringLiteral("3"));
    w.cmdOpenCom_Click();
    frmConfig c(w);
    c.Form_Load();
    if (argc > 2)
        c.SSTab1->setCurrentIndex(std::atoi(argv[2]));
    c.show();
    (void)QTest::qWaitForWindowExposed(&c);
    QTest::qWait(300);
    const bool fet = c.grab().save(QString::fromLocal8Bit(argv[1]));
    w.cmdClose_Click();
    return fet ? 0 : 1;
}
