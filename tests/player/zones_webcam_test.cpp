// Movement by zone in a run, on screens of several sizes: the real main window, the real tracking library on a
// camera made of a lossless picture sequence, and an exercise whose zones were drawn on a 1024 x 768 screen.
// Each screen is its own process (this binary again, on an offscreen screen of that size).
#include "player/form1_prova.h"

#include "core/ajustos.h"
#include "devices/marcador_color.h"
#include "devices/seguidor_zeb.h"
#include "support/captura_falsa.h"
#include "player/zones_prova.h"
#include "support/espera_carrega.h"
#include "support/processos.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <cstdio>
#include <ostream>

namespace {

// Frames in which small squares come and go inside one part of the camera's view (top-down, camera pixels):
// every other frame shows them, so that every movement step sees each square's outline move.
std::vector<QImage> quadrats_que_es_mouen(const QRect& part, int fotogrames)
{
    std::vector<QImage> fotos;
    for (int n = 0; n < fotogrames; ++n) {
        QImage f(640, 480, QImage::Format_RGB888);
        f.fill(QColor(100, 100, 100));
        if (n % 2 == 1) {
            QPainter p(&f);
            for (int y = part.top(); y + 4 <= part.bottom(); y += 8)
                for (int x = part.left(); x + 4 <= part.right(); x += 8)
                    p.fillRect(QRect(x, y, 4, 4), Qt::white);
        }
        fotos.push_back(f);
    }
    return fotos;
}

// The movement the table names: the top-left part of the view, or a part well inside its bottom-right quarter.
QRect part_moviment(const QString& nom)
{
    return nom == QStringLiteral("dalt_esquerra") ? QRect(QPoint(0, 0), QPoint(359, 269))
                                                  : QRect(QPoint(340, 260), QPoint(619, 459));
}

class ZonesWebcam : public Form1Prova {};

} // namespace

// One screen: the size the process was given, the movement named in QUIBOLET_MOVIMENT_PROVA. Item 1 expects
// movement in zone 4 (the design screen's bottom-right quarter): its good reaction ("Be webcam") or its bad one
// ("Malament") follows each answer. The look ends at the first right answer, or once three answers were judged
// wrong (a zone scaled to the wrong screen takes the movement as right at once); the counts are printed for the
// table below.
TEST_F(ZonesWebcam, DISABLED_UnaPantalla)
{
    const QString moviment = qEnvironmentVariable("QUIBOLET_MOVIMENT_PROVA");
    ASSERT_FALSE(moviment.isEmpty());
    const std::vector<QImage> fotos = quadrats_que_es_mouen(part_moviment(moviment), 120);
    for (size_t i = 0; i < fotos.size(); ++i)
        ASSERT_TRUE(fotos[i].save(cami(QStringLiteral("foto%1.png").arg(i, 3, 10, QLatin1Char('0')).toLatin1().constData())));
    qputenv("ZEB_CAMERA", cami("foto%03d.png").toLocal8Bit());
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("QUIBOLET_BIN") + QStringLiteral("/libZEB.so"), cami("libZEB.so")));
    // The capture check finds a driver (no camera Qt can use is on the test machine); the tracker reads the
    // picture sequence.
    std::vector<std::string> registre_captura;
    auto captura = std::make_unique<CapturaFalsa>(registre_captura);
    captura->connecten = {0};
    dispositius.instal_lar(std::make_unique<MarcadorColorMorix>(dispositius.webcam(), fitxer_ajustos(), nullptr, std::move(captura)));
    dispositius.instal_lar(std::make_unique<SeguidorZEB>());

    Form1& w = jugador();
    w.menus().mostrar_menus(false);
    prova::posar_zones(m, w.torn().execucio, {{0, 0, 512, 384}, {512, 0, 1024, 384}, {0, 384, 512, 768}, {512, 384, 1024, 768}});
    m.zones[0] = prova::zona_rect(0, 0, 1024, 768);
    amb_estimul(1);
    ItemExercici& it = m.items[1];
    it.opcions_webcam[11] = 1;
    it.zones_webcam = "W04";
    // The reactions do not wait on the test's clock.
    it.temps_be = 0;
    it.temps_mal = 0;
    dispositius.webcam().motor_webcam = "zeb";
    dispositius.webcam().zeb_retard = 60;
    dispositius.webcam().zeb_sensi = 2;
    dispositius.webcam().zeb_precis = 50;
    dispositius.webcam().web_inv_v = 0;
    dispositius.webcam().web_inv_h = 0;
    w.execucio().engegar_exercici();
    ASSERT_EQ(dispositius.estat().estat_webcam, -2) << "the tracker did not start";
    const InformeTorn& informe = w.estat().informe;
    // Each answer takes the tracker's steps, which a busy machine (or the sanitizer build) slows: the look waits
    // for the answers themselves, as few as show the zone wrong.
    EXPECT_TRUE(QTest::qWaitFor([&] { return informe.n_be > 0 || informe.n_mal >= 3; }, prova::espera_ms(60000)))
        << "right " << informe.n_be << ", wrong " << informe.n_mal;
    std::printf("pantalla %dx%d be %d mal %d\n", w.screen()->size().width(), w.screen()->size().height(),
                int(informe.n_be), int(informe.n_mal));
    std::fflush(stdout);
    w.execucio().exercici_atura();
}

// The same exercise and the same camera on every screen: movement in the top-left of the view is a wrong
// answer, movement in its bottom-right quarter a right one, whatever the screen's size. One case a test, each in
// a process of its own, with the long limit of the tests that start processes.
struct PantallaMoviment {
    const char* pantalla;
    const char* moviment;
    bool be;
};

void PrintTo(const PantallaMoviment& c, std::ostream* os) { *os << c.pantalla << " " << c.moviment; }

class ZonesWebcamPantalles : public ::testing::TestWithParam<PantallaMoviment> {};

TEST_P(ZonesWebcamPantalles, LaZonaEsLaMateixaACadaPantalla)
{
    const PantallaMoviment& c = GetParam();
    QProcess p;
    QProcessEnvironment entorn = QProcessEnvironment::systemEnvironment();
    entorn.insert(QStringLiteral("QUIBOLET_PANTALLA_PROVA"), QString::fromLatin1(c.pantalla));
    entorn.insert(QStringLiteral("QUIBOLET_MOVIMENT_PROVA"), QString::fromLatin1(c.moviment));
    p.setProcessEnvironment(entorn);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=ZonesWebcam.DISABLED_UnaPantalla"),
             QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(prova::acaba_a_temps(p, prova::espera_ms(120000)));
    const QString sortida = QString::fromLocal8Bit(p.readAllStandardOutput());
    ASSERT_EQ(p.exitCode(), 0) << sortida.toStdString() << p.readAllStandardError().toStdString();
    const QRegularExpressionMatch r =
        QRegularExpression(QStringLiteral("pantalla (\\d+x\\d+) be (\\d+) mal (\\d+)")).match(sortida);
    ASSERT_TRUE(r.hasMatch()) << sortida.toStdString();
    EXPECT_EQ(r.captured(1), QString::fromLatin1(c.pantalla));
    EXPECT_EQ(r.captured(2).toInt() > 0, c.be) << "right " << r.captured(2).toStdString() << ", wrong "
                                               << r.captured(3).toStdString();
}

INSTANTIATE_TEST_SUITE_P(, ZonesWebcamPantalles,
                         ::testing::Values(PantallaMoviment{"1024x768", "dalt_esquerra", false},
                                           PantallaMoviment{"1024x768", "baix_dreta", true},
                                           PantallaMoviment{"1280x1024", "dalt_esquerra", false},
                                           PantallaMoviment{"1280x1024", "baix_dreta", true},
                                           PantallaMoviment{"800x600", "dalt_esquerra", false},
                                           PantallaMoviment{"800x600", "baix_dreta", true},
                                           PantallaMoviment{"1920x1080", "dalt_esquerra", false},
                                           PantallaMoviment{"1920x1080", "baix_dreta", true}),
                         [](const ::testing::TestParamInfo<PantallaMoviment>& i) {
                             return "p" + std::string(i.param.pantalla) + "_" + i.param.moviment;
                         });
