// Videos in the real program on an X server of the test's own, the exercise's first stimulus a video: the video
// fills the screen from its first frame, and the item's answer time counts from that frame on the screen.
#include "support/exercici_dos_estimuls.h"
#include "support/espera_carrega.h"
#include "support/processos.h"
#include "support/xvfb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

bool prop(const QColor& a, const QColor& b)
{
    return a.isValid() && std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

// One pixel of the X screen, off the middle where the pointer is drawn; invalid when it could not be read.
QColor pixel(const QString& display)
{
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-display"), display, QStringLiteral("-window"),
                                            QStringLiteral("root"), QStringLiteral("-crop"),
                                            QStringLiteral("1x1+341+256"), QStringLiteral("ppm:-")});
    if (!import.waitForFinished(prova::espera_ms(20000)) || import.exitCode() != 0)
        return {};
    const QImage i = QImage::fromData(import.readAllStandardOutput(), "PPM");
    return i.isNull() ? QColor() : i.pixelColor(0, 0);
}

// An MJPEG AVI of one colour, 320 × 240, `segons` long.
bool escriure_video(const QString& cami, const QColor& color, int segons)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("color=c=%1:s=320x240:d=%2").arg(color.name().replace(QLatin1Char('#'), QStringLiteral("0x")))
                      .arg(segons),
                  QStringLiteral("-c:v"), QStringLiteral("mjpeg"), cami});
    return ffmpeg.waitForFinished(prova::espera_ms(60000)) && ffmpeg.exitCode() == 0;
}

// The run's first stimulus a video whose answer time is shorter than its display time: the pupil sees the first
// video before the item's answer time runs out and the next item's video comes, and that time counts from the
// video's first frame on the screen, not from the moment the program asked for it.
TEST(VideoProces, ElPrimerVideoEsVeuIElTempsDeRespostaCompteDesQueEsVeu)
{
    for (const char* eina : {"Xvfb", "import", "ffmpeg"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(eina)).isEmpty())
            << eina << " is installed by scripts/install-deps.sh";
    XvfbProva x;
    ASSERT_TRUE(x.engegar());
    QTemporaryDir arrel;
    ASSERT_TRUE(arrel.isValid());
    const QDir d(arrel.path());
    QProcessEnvironment entorn;
    ASSERT_TRUE(prova::preparar_carpetes_programa(arrel.path(), entorn));

    const QColor primer{220, 30, 30}, segon{30, 40, 220};
    const double resposta = 4;
    const QString exercici = d.filePath(QStringLiteral("ex/videos.qbl"));
    std::array<std::string, 2> noms;
    for (int i = 1; i <= 2; ++i) {
        const QString nom = d.filePath(QStringLiteral("ex/video%1.avi").arg(i));
        ASSERT_TRUE(escriure_video(nom, i == 1 ? primer : segon, 30));
        noms[static_cast<size_t>(i) - 1] = nom.toStdString();
    }
    ASSERT_TRUE(prova::escriure_dos_estimuls(exercici.toStdString(), noms, 20, static_cast<float>(resposta), 1024, 768));

    entorn.insert(QStringLiteral("DISPLAY"), x.display());
    entorn.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QString bin = qEnvironmentVariable("QUIBOLET_BIN");
    if (bin.isEmpty())
        bin = QStringLiteral(QUIBOLET_BIN_DIR);
    QProcess q;
    q.setProcessEnvironment(entorn);
    q.start(bin + QStringLiteral("/quibolet"), {exercici});
    ASSERT_TRUE(q.waitForStarted(prova::espera_ms(10000)));

    // Each look at the screen takes a while (much longer on a busy machine): a video first seen in a look showed
    // after the start of the look before (which did not see it) and before the end of this one. The first video's
    // earliest start and the second's latest bound the time between them from above.
    QElapsedTimer rellotge;
    rellotge.start();
    double primer_vist = -1, segon_vist = -1, primer_abans = 0, inici_mirada_anterior = 0;
    QColor c;
    const int limit_ms = prova::espera_ms(60000);
    while (segon_vist < 0 && q.state() == QProcess::Running && rellotge.elapsed() < limit_ms) {
        const double inici_mirada = static_cast<double>(rellotge.elapsed()) / 1000;
        c = pixel(x.display());
        const double ara = static_cast<double>(rellotge.elapsed()) / 1000;
        if (primer_vist < 0 && prop(c, primer)) {
            primer_vist = ara;
            primer_abans = inici_mirada_anterior;
            // The first video's look, for a person to see (QUIBOLET_CAPTURES names a folder).
            if (const QString carpeta = qEnvironmentVariable("QUIBOLET_CAPTURES"); !carpeta.isEmpty())
                (void)x.captura(carpeta + QStringLiteral("/video-proces.png"));
        }
        if (prop(c, segon))
            segon_vist = ara;
        if (c.isValid()) // a failed look saw nothing either way
            inici_mirada_anterior = inici_mirada;
        QCoreApplication::processEvents();
    }
    const bool viu = q.state() == QProcess::Running;
    q.kill();
    q.waitForFinished(prova::espera_ms(5000));
    const QByteArray errors = q.readAllStandardError();
    ASSERT_TRUE(viu) << "exit " << q.exitCode() << " " << errors.toStdString();
    ASSERT_GE(primer_vist, 0) << "the first video was never seen; last " << qPrintable(c.name()) << " "
                              << errors.toStdString();
    ASSERT_GE(segon_vist, 0) << "the second item's video never showed; last " << qPrintable(c.name()) << " "
                             << errors.toStdString();
    // The second video came no sooner than the answer time after the first one showed (a fifth of a second for the
    // way from the program's first frame to the X screen).
    EXPECT_GE(segon_vist - primer_abans, resposta - 0.2)
        << "the answer time did not count from the video on the screen: first video seen at " << primer_vist
        << " s (not yet at " << primer_abans << " s), the second item's video at " << segon_vist << " s";
    std::printf("first video seen at %.2f s (not yet at %.2f s), the second at %.2f s (answer time %.1f s)\n",
                primer_vist, primer_abans, segon_vist, resposta);
}

} // namespace
