// The demo the program writes for itself, as a teacher meets it: opened in the planning window, left unchanged
// and saved, it is the same file, its items keeping the times it gives them.
#include "player/form1_prova.h"

#include "core/fitxer_qbl.h"
#include "editor/planificar.h"
#include "player/demo.h"
#include "support/dialegs_guionats.h"
#include "support/modal.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST_F(Form1Prova, LaDemoObertaAlPlanificadorIDesadaEsElMateixFitxer)
{
    ASSERT_EQ(escriure_demo(cp1252::de_qstring(cami("demo"))), "");
    const QString qbl = cami("demo/demo.qbl");
    const QByteArray abans = llegir(qbl);
    ASSERT_FALSE(abans.isEmpty());

    Form1& w = jugador();
    auto dialegs = std::make_shared<DialegsGuionats>();
    w.serveis().dialegs = dialegs;
    dialegs->respostes_fitxer = {qbl};
    w.menus().accio("mn_disc", 1)->trigger();
    ASSERT_EQ(m.fitxer_actual, cp1252::de_qstring(qbl));
    ASSERT_EQ(m.n_items(), 2);

    bool obert = false;
    en_modal<planificar>([&](planificar* e) {
        obert = true;
        e->menus().accio(QStringLiteral("mn_sortir"))->trigger();
    });
    w.menus().accio("mn_FITXERS")->trigger();
    ASSERT_TRUE(obert);
    // Nothing was asked, nothing changed.
    EXPECT_TRUE(caixes.mostrades.empty()) << (caixes.mostrades.empty() ? "" : caixes.mostrades[0].text);
    EXPECT_EQ(m.modificat, 0);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_FLOAT_EQ(m.items[static_cast<size_t>(i)].temps_be, 2) << i;
        EXPECT_FLOAT_EQ(m.items[static_cast<size_t>(i)].temps_accio, 5) << i;
    }

    dialegs->respostes_fitxer = {qbl};
    w.menus().accio("mn_disc", 2)->trigger();
    EXPECT_EQ(llegir(qbl), abans);
}

} // namespace
