#pragma once
// The reader window against the simulated reader, as the screenshot programs and the benchmarks use it: a
// program folder of their own whose settings map COM 3 to a pseudo-terminal with the simulated reader on its
// master side, a window standing for the player, and the reader window loaded with its link open.
#include "core/ajustos.h"
#include "devices/lector_rfid.h"
#include "platform/finestres.h"
#include "platform/ini.h"
#include "platform/obridors.h"
#include "rfid/frmkrd13mv2.h"
#include "support/caixes_enregistrades.h"
#include "support/dialegs_guionats.h"
#include "support/lector_simulat.h"
#include "support/programes_gravats.h"
#include "support/pseudoterminal.h"
#include "support/espera_carrega.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

struct EscenaLector {
    EscenaLector()
    {
        qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
        ini::escriure(fitxer_ajustos(), "ports", "COM3", pty.cami());
        rfid::instal_lar_missatges();
        RegistreFinestres::actual().registrar(&jugador);
    }
    ~EscenaLector()
    {
        if (finestra) {
            finestra->cmdClose_Click();
            RegistreFinestres::actual().descarregar(finestra.get());
            finestra.reset();
        }
        RegistreFinestres::actual().descarregar(&jugador);
        qunsetenv("QUIBOLET_CARPETA");
    }

    // The reader window loaded in the given language label (none: the default), shown if asked, its link to
    // COM 3 open.
    frmKRD13Mv2& obrir(int idioma = -1, bool mostrar = true)
    {
        EntornLector e{estat, codi, protocol, ajustos, obridors, caixes, programes};
        e.dialegs = &dialegs;
        finestra = std::make_unique<frmKRD13Mv2>(e, carpeta.path());
        RegistreFinestres::actual().registrar(finestra.get());
        if (idioma >= 0)
            finestra->cIdioma_Click(idioma);
        if (mostrar) {
            finestra->show();
            (void)QTest::qWaitForWindowExposed(finestra.get(), prova::espera_ms(5000));
        }
        finestra->cEditCfg1->setText(QStringLiteral("3"));
        finestra->cmdOpenCom_Click();
        return *finestra;
    }

    QTemporaryDir carpeta;
    Pseudoterminal pty;
    LectorSimulat sim{pty};
    int16_t estat = 0;
    std::string codi;
    AjustosRfid ajustos;
    rfid::ProtocolRfid protocol{estat, codi, ajustos};
    ObridorsFinestres obridors;
    CaixesEnregistrades caixes;
    DialegsGuionats dialegs;
    programes::ProgramesGravats programes;
    QWidget jugador; // the first window loaded stands for the player
    std::unique_ptr<frmKRD13Mv2> finestra;
};
