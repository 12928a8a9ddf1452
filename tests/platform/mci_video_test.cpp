// A video made with OpenCV plays in a real (offscreen) window through the "animation" commands.
#include "platform/espera.h"
#include "platform/mci.h"
#include "support/espera_carrega.h"
#include "text/cp1252.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <QWidget>
#include <gtest/gtest.h>
#include <opencv2/videoio.hpp>

TEST(MciVideo, AviPlaysInsideTheParentWidgetAndCloses)
{
    // Made first, as the program makes it, so that it outlives the window it plays in.
    const std::unique_ptr<mci::Mci> capa = mci::mci_programa();
    QTemporaryDir dir;
    const QString avi = dir.path() + QStringLiteral("/peli.avi");
    {
        cv::VideoWriter w(avi.toStdString(), cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10, {320, 240});
        ASSERT_TRUE(w.isOpened());
        for (int i = 0; i < 10; ++i)
            w.write(cv::Mat(240, 320, CV_8UC3, cv::Scalar(i * 25, 100, 255 - i * 25)));
    }
    QWidget finestra;
    finestra.resize(640, 480);
    QWidget picture1(&finestra);
    picture1.setGeometry(0, 0, 640, 480);
    finestra.show();

    mci::Mci& m = *capa;
    const std::string tok = mci::nom_curt(cp1252::de_qstring(avi));
    ASSERT_EQ(m.enviar("open " + tok + " type AVIVideo alias animation parent " + std::to_string(picture1.winId()) +
                       " style 1073741824"),
              0);
    ASSERT_EQ(m.enviar("put animation window at 1 1 638 478"), 0);
    auto* video = picture1.findChild<QVideoWidget*>();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->geometry(), QRect(1, 1, 638, 478));
    int quadres = 0;
    QObject::connect(video->videoSink(), &QVideoSink::videoFrameChanged, video,
                     [&](const QVideoFrame& q) { quadres += q.isValid() ? 1 : 0; });
    ASSERT_EQ(m.enviar("play animation"), 0);
    EXPECT_TRUE(video->isVisible());
    // Ready once the first frame reached the surface, not before.
    std::string llest;
    QElapsedTimer rellotge;
    rellotge.start();
    EXPECT_TRUE(espera::esperar_despatxant_fins(
        [&] {
            EXPECT_EQ(m.enviar("status animation ready", &llest), 0);
            EXPECT_TRUE(llest == "true" || quadres == 0) << llest;
            return llest == "true";
        },
        prova::espera_ms(5000)));
    EXPECT_GE(quadres, 1);
    std::printf("first frame %lld ms after play\n", static_cast<long long>(rellotge.elapsed()));
    EXPECT_TRUE(espera::esperar_despatxant_fins([&] { return quadres >= 3; }, prova::espera_ms(5000)))
        << quadres << " frames";

    EXPECT_EQ(m.enviar("close animation"), 0);
    EXPECT_NE(m.enviar("status animation ready", &llest), 0);
    espera::esperar_despatxant(50);
    EXPECT_EQ(picture1.findChild<QVideoWidget*>(), nullptr);
    EXPECT_NE(m.enviar("play animation"), 0);
    // A parent that is no window of ours opens nothing.
    EXPECT_NE(m.enviar("open " + tok + " type AVIVideo alias animation parent 12345 style 1073741824"), 0);
}
