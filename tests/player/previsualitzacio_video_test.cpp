// A video previewed from the planning window (its background sound button) plays on the main window's video
// surface, behind the planning window, which stays in front; the surface goes when the preview is stopped and
// when the planning window is left with the preview still playing.
#include "player/form1_prova.h"

#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "editor/planificar.h"
#include "player/controls_form1.h"
#include "support/modal.h"
#include "support/espera_carrega.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST_F(Form1Prova, UnVideoPrevisualitzatALEditorNoEsQuedaALaPantalla)
{
    Form1& w = jugador();
    QDir::setCurrent(carpeta.path());
    nou_exercici(m, w, dispositius);
    ASSERT_TRUE(desar_qbl(m, w, w.serveis(), cami("e.qbl").toStdString(), carpeta_treball()));
    {
        // A file that is there: the recorder plays nothing.
        QFile f(cami("v.avi"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }
    QWidget* picture1 = w.controls().Picture1;
    ASSERT_NE(picture1, nullptr);
    bool obert = false;
    en_modal<planificar>(
        [&](planificar* e) {
            obert = true;
            m.so_fons = "v.avi";
            // The General panel, through its menu, holds the background sound button.
            QMenuBar* barra = e->menus().barra();
            e->activateWindow();
            QTest::mouseClick(barra, Qt::LeftButton, {},
                              barra->actionGeometry(e->menus().accio(QStringLiteral("menu1"), 0)).center());
            QPushButton* so = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    so = e->findChild<QPushButton*>(QStringLiteral("so_0"));
                    return so && so->isVisible();
                },
                prova::espera_ms(5000)));
            QTest::mouseClick(so, Qt::LeftButton);
            EXPECT_FALSE(gravador_mci.media_obert().empty());
            EXPECT_TRUE(picture1->isVisible());
            EXPECT_EQ(picture1->window(), &w); // on the main window, not over the planning window
            EXPECT_EQ(QApplication::activeModalWidget(), e);
            // Stopped with the same button: the surface goes.
            QTest::mouseClick(so, Qt::LeftButton);
            EXPECT_TRUE(gravador_mci.media_obert().empty());
            EXPECT_FALSE(picture1->isVisible());
            // Played again and left playing: leaving the planning window takes the surface away.
            QTest::mouseClick(so, Qt::LeftButton);
            EXPECT_TRUE(picture1->isVisible());
            e->mn_sortir_Click();
        },
        60000);
    w.menus().accio("mn_FITXERS")->trigger();
    ASSERT_TRUE(obert);
    EXPECT_FALSE(picture1->isVisible());
    EXPECT_TRUE(gravador_mci.media_obert().empty());
}
