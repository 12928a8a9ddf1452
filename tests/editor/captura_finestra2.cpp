// Takes a picture of the order-cell window (or of the zone-text dialog) over the planning window, to look at:
//   captura_finestra2 <catala|espanyol|galego> <finestra2|paraules|menu> <file.png>
// "menu" opens the order menu and its item submenu too. Run it on a real display or under Xvfb
// (xvfb-run -a -s "-screen 0 1024x768x24"); with "menu" take the picture of the whole screen instead.
#include "core/model.h"
#include "devices/serveis_dispositius.h"
#include "core/textos/textos.h"
#include "editor/emergents.h"
#include "editor/finestra2.h"
#include "dialogs/paraules.h"
#include "editor/planificar.h"
#include "planificar_prova.h"
#include "platform/obridors.h"
#include "platform/mci.h"
#include "platform/punter.h"
#include "text/cp1252.h"
#include "support/cap_servei.h"
#include "support/finestra_exercici_gravada.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "captura_finestra2 <catala|espanyol|galego> <finestra2|paraules|menu> <file.png>\n");
        return 2;
    }
    const std::string llengua = argv[1];
    idioma() = llengua == "espanyol" ? idioma_espanyol : llengua == "galego" ? idioma_galego : idioma_catala;
    const std::string que = argv[2];

    const std::string S = "\xBB";
    Model m;
    ServeisDispositius dispositius;
    m.items.resize(4);
    m.zones.resize(3);
    dispositius.dispositius().placa_num_p = 2;
    m.items[1].estimuls = "1" + S + "gos.jpg" + S + "borda.wav";
    ObridorsFinestres obridors;
    Punter punter;
    const std::unique_ptr<mci::Mci> capa_mci = mci::mci_programa();
    planificar w(m, prova::cap_finestra(), dispositius, prova::cap_servei(), obridors, punter, *capa_mci);
    mostrar_llistes(w, m, 1);
    w.et_inf_Click(1);
    w.show();

    Finestra2 f(m, prova::cap_servei(), w, EmergentsEditor::reals(), *capa_mci, &w);
    f.setWindowTitle(w.etiqueta()->text());
    paraules p(m, f.Text1(), &w);
    QWidget* objectiu = &f;
    if (que == "paraules") {
        p.Combo1()->setEditText(cp1252::a_qstring(missatge(6)));
        p.Text1()->setPlainText(QStringLiteral("Hola!"));
        p.show();
        objectiu = &p;
    } else {
        f.show();
        if (que == "menu")
            QTimer::singleShot(300, [&f] {
                f.mn_op()->popup(f.mapToGlobal(QPoint(10, 10)));
                f.submenu("mn_item")->popup(f.mapToGlobal(QPoint(10, 10)) + QPoint(f.mn_op()->width(), 100));
            });
    }
    int rc = 1;
    QTimer::singleShot(900, [&] {
        const QPixmap foto = que == "menu" ? f.screen()->grabWindow(0) : objectiu->grab();
        rc = foto.save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return rc;
}
