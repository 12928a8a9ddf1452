// The tracking library's test window offscreen, on a recording tracker.
#include "core/model.h"
#include "devices/form_zeb.h"
#include "devices/mdll_calib.h"
#include "support/caixes_enregistrades.h"
#include "support/dispositius_fals.h"
#include "support/tics_a_ma.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(FormZEB, EachControlReachesTheTracker)
{
    RegistreCrides crides;
    SeguidorFals s(crides);
    s.handle = 3;
    s.amplada = 320;
    s.alcada = 240;
    AjustosWebcam w;
    CaixesEnregistrades caixes;
    {
        FormZEB f(s, w, caixes, "/carpeta");
        const prova::TicsAMa a_ma{f.Timer1()}; // ticked by hand below
        EXPECT_EQ(w.handle_zeb, 3);
        EXPECT_EQ(crides, (RegistreCrides{"ZEBCreate", "ZEBInitializeWebcam 3 0 0 0"}));

        f.Command1(0)->click();
        EXPECT_TRUE(f.Timer1()->isActive());
        EXPECT_EQ(f.Timer1()->interval(), 67);
        EXPECT_FALSE(f.Command1(0)->isEnabled());
        EXPECT_TRUE(f.Command1(1)->isEnabled());
        crides.clear();
        s.pixels = 320 * 240 / 2;
        f.Timer1_Timer();
        EXPECT_EQ(crides, (RegistreCrides{"ZEBCaptureFrame 3 320 240", "ZEBGetFrameSize 3", "ZEBCalculateMovement 3",
                                          "ZEBGetPixelsNoZero 3 1 1 319 239", "ZEBGetWindowsPicture 3 2 0"}));
        EXPECT_EQ(f.Label1()->text(), QStringLiteral("50"));
        f.Command1(1)->click();
        EXPECT_FALSE(f.Timer1()->isActive());

        crides.clear();
        f.HScroll1()->setValue(200);
        QTest::mouseClick(f.Picture1(), Qt::LeftButton, {}, QPoint(10, 20));
        EXPECT_EQ(crides, (RegistreCrides{"ZEBSetMoveThreshold 3 200", "ZEBCreateHistogram 3 10 20 0",
                                          "ZEBSaveHistFile 3 /carpeta/kk.xml 0"}));
        crides.clear();
        s.color_x = 12;
        s.color_y = 34;
        f.Command5_Click();
        EXPECT_EQ(crides[2], "ZEBCalculateColorBackground 3 color_groc.xml 1 640 480 10 10 30 20");
        EXPECT_EQ(crides[3], "ZEBCalculateColorBackground 3 /carpeta/kk.xml 0 640 480 10 10 30 20");
        EXPECT_EQ(caixes.textos(), (std::vector<std::string>{"12 34", "12 34"}));
        crides.clear();
        f.Command4_Click(0);
        f.Command4_Click(1);
        EXPECT_EQ(crides, (RegistreCrides{"ZEBSourceDlgProperties 3", "ZEBFormatDlgProperties 3"}));
        crides.clear();
    }
    EXPECT_EQ(crides, RegistreCrides{"ZEBDestroy 3"});
}
