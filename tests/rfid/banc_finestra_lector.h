#pragma once
// The reader window's bench: the window on the simulated reader of BancLector (a pseudo-terminal mapped to a
// COM number), its log read back, and a script that plays the user and the reader inside the sequence's waits.
#include "rfid/frmkrd13mv2.h"

#include "core/ajustos.h"
#include "devices/lector_rfid.h"
#include "platform/encabir_textos.h"
#include "platform/finestres.h"
#include "platform/obridors.h"
#include "rfid/enllac_lector.h"
#include "rfid/sequencia_lector.h"
#include "rfid/tooltip.h"
#include "support/banc_lector.h"
#include "support/caixes_enregistrades.h"
#include "support/espera_carrega.h"
#include "support/programes_gravats.h"
#include "text/cp1252.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace rfid;

class FinestraLectorTest : public BancLector {
protected:
    void SetUp() override
    {
        BancLector::SetUp();
        ASSERT_TRUE(instal_lar_missatges());
        // The player is the first window loaded; the reader window the second.
        carregar(std::make_unique<QWidget>());
    }

    void TearDown() override
    {
        if (w) {
            w->close();
            delete w.data();
        }
        BancLector::TearDown();
    }

    EntornLector entorn()
    {
        return EntornLector{estat, codi_targeta, *protocol, ajustos, obridors, caixes, programes};
    }

    frmKRD13Mv2& obrir_finestra()
    {
        w = new frmKRD13Mv2(entorn(), carpeta.path());
        RegistreFinestres::actual().registrar(w);
        w->show();
        return *w;
    }

    frmKRD13Mv2& obrir_com()
    {
        frmKRD13Mv2& f = obrir_finestra();
        f.cEditCfg1->setText(QString::number(port_lector));
        f.cmdOpenCom_Click();
        EXPECT_EQ(estat, 1);
        return f;
    }

    std::vector<std::string> linies() const
    {
        std::vector<std::string> r;
        for (int i = 0; i < w->listInfo->count(); ++i)
            r.push_back(cp1252::de_qstring(w->listInfo->item(i)->text()));
        return r;
    }
    bool te_linia(const std::string& l) const
    {
        const auto v = linies();
        return std::find(v.begin(), v.end(), l) != v.end();
    }
    bool esperar_linia(const std::string& l, int ms = 3000)
    {
        return QTest::qWaitFor([&] { return te_linia(l); }, prova::espera_ms(ms));
    }
    // The lines logged after `des_de` lines.
    std::vector<std::string> linies_des_de(std::size_t des_de) const
    {
        auto v = linies();
        return {v.begin() + static_cast<std::ptrdiff_t>(std::min(des_de, v.size())), v.end()};
    }
    // The user (and the reader) while the sequence runs inside Start: `pas` is called every 20 ms from within
    // the sequence's waits until it answers true.
    void guio(std::function<bool()> pas)
    {
        auto* t = new QTimer(w);
        t->setInterval(20);
        QObject::connect(t, &QTimer::timeout, t, [t, pas = std::move(pas)] {
            if (pas())
                t->stop();
        });
        t->start();
    }
    // One card: it comes at the first card wait (`des_de` then takes the count of frames sent so far), and Stop is
    // clicked at the second.
    void una_targeta_i_aturar(std::size_t& des_de)
    {
        guio([this, &des_de] {
            if (compte(esperant) == 1 && des_de == 0) {
                des_de = sim.ordres.size();
                sim.posar_targeta();
            } else if (compte(esperant) == 2) {
                QTest::mouseClick(w->cmdStop, Qt::LeftButton);
                return true;
            }
            return false;
        });
    }
    int64_t compte(const std::string& l) const
    {
        const auto v = linies();
        return std::count(v.begin(), v.end(), l);
    }
    static constexpr const char* esperant = "--------------------- ESPERANDO TARJETA ---------------------";

    ObridorsFinestres obridors;
    CaixesEnregistrades caixes;
    programes::ProgramesGravats programes;
    QPointer<frmKRD13Mv2> w;
};

