// The webcam settings read from and written to real settings files, and the four-point calibration.
#include "core/model.h"
#include "devices/ajustos_webcam.h"
#include "devices/marcador_color.h"
#include "devices/serveis_dispositius.h"
#include "platform/ini.h"
#include "support/caixes_enregistrades.h"
#include "support/finestra_exercici_gravada.h"

#include <QFile>
#include <QLibrary>
#include <QSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Writes the bytes as given, with no line-end conversion, and returns the path. The name is fixed,
// so a second call in the same folder replaces the earlier contents.
std::string escriure_fitxer(const QTemporaryDir& dir, const std::string& text)
{
    const QString cami = dir.filePath(QStringLiteral("quibolet.ini"));
    QFile f(cami);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
    return cami.toStdString();
}

// Also reads without conversion, so a comparison of the result covers the \r\n line ends.
std::string llegir_fitxer(const std::string& cami)
{
    QFile f(QString::fromStdString(cami));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll().toStdString();
}

// The start-up: the settings read into a fresh device service, then the new exercise's defaults.
AjustosWebcam arrencada(const std::string& fitxer)
{
    Model m;
    ServeisDispositius d;
    // The marker is given the service's own settings, so what it reads from the file lands in d.
    MarcadorColorMorix marcador(d.webcam(), fitxer);
    marcador.llegir_config_webcam();
    // Must follow the reading: the new exercise sets wc_modus back to 0 over the file's value and
    // leaves the others, so wc_retard=250 survives while wc_modus=1 does not.
    nou_exercici(m, prova::cap_finestra(), d);
    return d.webcam();
}

} // namespace

TEST(AjustosWebcam, StartUpReadsTheSettingsThenAppliesTheDefaults)
{
    QTemporaryDir dir;
    // Section and keys are written here in a different case from the one the writer uses, and they
    // are still found.
    const AjustosWebcam w = arrencada(escriure_fitxer(
        dir, "[webcam]\r\nWC_RETARD=250\r\nzeb_retard=400\r\nzeb_precis=60\r\nwc_modus=1\r\nweb_inv_v=1\r\n"
             "web_inv_h=-3\r\nwc_tipus=mrx\r\nzeb_sensi=7\r\n"));
    EXPECT_EQ(w.wc_retard, 250);
    EXPECT_EQ(w.zeb_retard, 400);
    EXPECT_EQ(w.zeb_precis, 60);
    EXPECT_EQ(w.zeb_sensi, 7);
    EXPECT_EQ(w.wc_modus, 0); // every new exercise starts the colour library in its first mode
    EXPECT_EQ(w.web_inv_v, 1);
    // The value is kept as read, not reduced to 0 or 1.
    EXPECT_EQ(w.web_inv_h, -3);
    EXPECT_EQ(w.motor_webcam, "mrx");

    // Neither text has the webcam section. The second holds wc_retard=5 under another section,
    // which must not be picked up: the result is the default 100.
    for (const std::string text : {"", "[altres]\r\nwc_retard=5\r\n"}) {
        const AjustosWebcam d = arrencada(escriure_fitxer(dir, text));
        EXPECT_EQ(d.wc_retard, 100);
        EXPECT_EQ(d.zeb_retard, 100);
        EXPECT_EQ(d.zeb_sensi, 2);
        EXPECT_EQ(d.zeb_precis, 80);
        EXPECT_EQ(d.wc_modus, 0);
        EXPECT_EQ(d.web_inv_v, 0);
        EXPECT_EQ(d.web_inv_h, 0);
        EXPECT_EQ(d.motor_webcam, "");
    }
    // No file at all.
    EXPECT_EQ(arrencada(dir.filePath(QStringLiteral("cap.ini")).toStdString()).wc_retard, 100);
}

TEST(AjustosWebcam, NumbersAreTheLeadingNumberRoundedHalfToEven)
{
    struct Cas {
        std::string valor;
        int16_t esperat;
    };
    // Zero, text without a leading number and an empty value all end at the default 100, and so
    // does 99999, which does not fit in 16 bits. A negative number is kept. Halves go to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4.
    const std::vector<Cas> casos = {{"0", 100},   {"abc", 100}, {"", 100},      {"12ms", 12},   {"2.5", 2},
                                    {"3.5", 4},   {" 250", 250}, {"-7", -7},    {"99999", 100}, {"\"30\"", 30}};
    QTemporaryDir dir;
    for (const Cas& c : casos) {
        const AjustosWebcam w = arrencada(escriure_fitxer(dir, "[WEBCAM]\nwc_retard=" + c.valor + "\n"));
        EXPECT_EQ(w.wc_retard, c.esperat) << c.valor;
    }
}

TEST(AjustosWebcam, TheWriterAfterAStartUpWithoutTheSection)
{
    QTemporaryDir dir;
    const std::string fitxer = escriure_fitxer(dir, "[scan]\r\ninterval=3\r\n");
    const AjustosWebcam w = arrencada(fitxer);
    ASSERT_TRUE(desar_config_webcam(fitxer, w));
    // The missing section is added at the end with its keys in a fixed order, and the section
    // already there keeps its bytes. The empty wc_tipus is written too.
    EXPECT_EQ(llegir_fitxer(fitxer), "[scan]\r\ninterval=3\r\n[WEBCAM]\r\nweb_inv_v=0\r\nweb_inv_h=0\r\nwc_modus=0\r\n"
                                     "wc_retard=100\r\nwc_tipus=\r\nzeb_sensi=2\r\nzeb_retard=100\r\nzeb_precis=80\r\n");

    // Written and read back.
    AjustosWebcam canviat = w;
    // The second write meets a section that already exists, so this part covers replacing values
    // rather than adding them.
    canviat.web_inv_v = 1;
    canviat.wc_retard = 250;
    canviat.motor_webcam = "zeb";
    canviat.zeb_sensi = -4;
    ASSERT_TRUE(desar_config_webcam(fitxer, canviat));
    // A new object, so the changed values checked below can only have come from the file.
    AjustosWebcam llegit;
    llegir_config_webcam(fitxer, llegit);
    EXPECT_EQ(llegit.web_inv_v, 1);
    EXPECT_EQ(llegit.wc_retard, 250);
    EXPECT_EQ(llegit.motor_webcam, "zeb");
    EXPECT_EQ(llegit.zeb_sensi, -4);
    EXPECT_EQ(llegit.zeb_precis, 80);
}

TEST(Calibratge, CoefficientsTakeEachPointToItsCorner)
{
    struct Cas {
        const char* nom;
        PuntsCalibratge p;
        std::vector<double> esperat; // a..h, empty: only the corners checked
    };
    // Shrinking the source to 638 by 478 only needs scaling: the first coefficient is 640/638 and
    // the fifth 480/478, which takes the point (638, 478) to (640, 480). The skewed shapes have no
    // listed coefficients and are judged by where their corners land.
    const std::vector<Cas> casos = {
        {"identity", {0, 0, 640, 0, 640, 480, 0, 480}, {1, 0, 0, 0, 1, 0, 0, 0}},
        {"638 by 478", {0, 0, 638, 0, 638, 478, 0, 478}, {640.0 / 638, 0, 0, 0, 480.0 / 478, 0, 0, 0}},
        {"general", {37, 21, 601, 45, 588, 463, 12, 430}, {}},
        {"another", {100, 50, 500, 80, 620, 470, 40, 300}, {}},
    };
    // The corners go round from the origin in the same order as points 1 to 4; another order would
    // ask for a different transform.
    const double cantons[4][2] = {{0, 0}, {640, 0}, {640, 480}, {0, 480}};
    for (const Cas& c : casos) {
        const auto k = coeficients_calibratge(c.p);
        ASSERT_TRUE(k) << c.nom;
        // Coefficients are numbered from 1 and slot 0 stays at zero, hence the i + 1 in the
        // comparison below.
        EXPECT_EQ((*k)[0], 0);
        for (size_t i = 0; i < c.esperat.size(); ++i)
            EXPECT_NEAR((*k)[i + 1], c.esperat[i], 1e-12) << c.nom << " coefficient " << i + 1;
        const double punts[4][2] = {{double(c.p.x1), double(c.p.y1)},
                                    {double(c.p.x2), double(c.p.y2)},
                                    {double(c.p.x3), double(c.p.y3)},
                                    {double(c.p.x4), double(c.p.y4)}};
        for (int n = 0; n < 4; ++n) {
            const double x = punts[n][0], y = punts[n][1];
            // The transform is a projective one: both coordinates are divided by this common term,
            // whose constant part is fixed at 1. For the identity, coefficients 7 and 8 are zero,
            // so the term is 1 and the point stays put.
            const double w = (*k)[7] * x + (*k)[8] * y + 1;
            EXPECT_NEAR(((*k)[1] * x + (*k)[2] * y + (*k)[3]) / w, cantons[n][0], 1e-9) << c.nom << " point " << n + 1;
            EXPECT_NEAR(((*k)[4] * x + (*k)[5] * y + (*k)[6]) / w, cantons[n][1], 1e-9) << c.nom << " point " << n + 1;
        }
    }
}

TEST(Calibratge, PointsThatDefineNoTransformFail)
{
    // Coinciding points, or four on one line as in the second case, cannot be stretched to the
    // corners of a rectangle, so the result is empty rather than a set of meaningless numbers.
    for (const PuntsCalibratge p : {PuntsCalibratge{5, 5, 5, 5, 5, 5, 5, 5}, PuntsCalibratge{10, 10, 20, 20, 30, 30, 40, 40},
                                    PuntsCalibratge{}})
        EXPECT_FALSE(coeficients_calibratge(p));
    MatriuCalibratge infinit = matriu_calibratge({0, 0, 640, 0, 640, 480, 0, 480});
    // Starting from a matrix that gives the identity, one infinite entry is enough for the
    // inversion to report failure.
    infinit[1][1] = INFINITY;
    EXPECT_FALSE(invertir_matriu(infinit));
}

TEST(Calibratge, TheStoredCalibration)
{
    QTemporaryDir dir;
    const std::string fitxer = escriure_fitxer(dir, "[WEBCAM]\r\nwc_retard=250\r\n");
    CaixesEnregistrades caixes;
    AjustosWebcam w;
    CoeficientsCalibratge k{};
    // A recognisable value, so that a failed calculation that still wrote to the coefficients
    // would be noticed.
    k[1] = 7;

    // No date stored: nothing computed, nothing shown.
    EXPECT_FALSE(calcular_calibratge(fitxer, w, k, caixes));
    EXPECT_EQ(k[1], 7);
    EXPECT_TRUE(caixes.mostrades.empty());

    // Saving the points also stores the "data" entry, without which the calculation above stopped
    // early.
    desar_punts_calibratge(fitxer, {0, 0, 638, 0, 638, 478, 0, 478});
    EXPECT_FALSE(ini::llegir(fitxer, "WEBCAM", "data").empty());
    ASSERT_TRUE(calcular_calibratge(fitxer, w, k, caixes));
    EXPECT_NEAR(k[1], 640.0 / 638, 1e-12);
    EXPECT_NEAR(k[5], 480.0 / 478, 1e-12);
    EXPECT_EQ(w.wc_retard, 250); // the stored settings read again
    EXPECT_TRUE(caixes.mostrades.empty());

    // Degenerate points: the message, and the coefficients stay.
    desar_punts_calibratge(fitxer, {10, 10, 20, 20, 30, 30, 40, 40});
    EXPECT_FALSE(calcular_calibratge(fitxer, w, k, caixes));
    EXPECT_NEAR(k[1], 640.0 / 638, 1e-12);
    // The whole list is compared, so exactly one message has been shown, and the earlier
    // successful calculation added none.
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{missatge_calibratge});
}

TEST(MarcadorColor, PositionsOnTheScreen)
{
    struct Cas {
        int16_t px, py, inv_h, inv_v;
        QSize pantalla;
        int16_t x, y;
    };
    // Camera positions on a 640 by 480 grid are scaled to the screen: 320 * 1024 / 640 = 512.
    // Fractions are cut, so 479 * 1024 / 480 = 1021.87 gives 1021. Inversion mirrors the axis,
    // taking 100 to 540 on a screen 640 wide. Positions off the grid stop at 0 or at the full
    // screen size, so 900 gives 1024, not 1023.
    const std::vector<Cas> casos = {
        {320, 240, 0, 0, {1024, 768}, 512, 384},   {640, 480, 1, 1, {1024, 768}, 0, 0},
        {639, 479, 0, 0, {1280, 1024}, 1278, 1021}, {100, 50, 1, 1, {640, 480}, 540, 430},
        {-5, 700, 0, 0, {1024, 768}, 0, 768},      {900, -1, 0, 0, {1024, 768}, 1024, 0},
    };
    for (const Cas& c : casos) {
        AjustosWebcam w;
        w.web_inv_h = c.inv_h;
        w.web_inv_v = c.inv_v;
        // No expected position is negative, so an output left unwritten would show.
        int16_t x = -1, y = -1;
        posicio_pantalla(c.px, c.py, w, c.pantalla, x, y);
        EXPECT_EQ(x, c.x) << c.px << "," << c.py;
        EXPECT_EQ(y, c.y) << c.px << "," << c.py;
    }
}

TEST(MarcadorColor, TheColourLibraryByNameFromTheProgramFolder)
{
    QTemporaryDir dir;
    qputenv("QUIBOLET_CARPETA", dir.path().toLocal8Bit());
    AjustosWebcam w;
    {
        // No library: nothing starts, no marker.
        MarcadorColorMorix m(w, "", [] { return QSize(1024, 768); });
        EXPECT_EQ(m.iniciar_mrx(1), 0);
        int16_t x = 3, y = 4;
        // The row comes before the column in this call. With no marker found the two variables
        // keep their values, here 3 and 4.
        EXPECT_EQ(m.posicio_mrx(y, x), 0);
        EXPECT_EQ(x, 3);
        EXPECT_EQ(y, 4);
        // Ending must also be possible when no start succeeded.
        m.MRXFinalitza();
    }
    ASSERT_TRUE(QFile::copy(QStringLiteral(MORIX_PROVA), dir.filePath(QStringLiteral("libmorix.so"))));
    MarcadorColorMorix m(w, "", [] { return QSize(1024, 768); });
    EXPECT_EQ(m.iniciar_mrx(1), 1);
    // Opening the same file again gives the copy already loaded in the process, so the test
    // helpers below act on the very state the marker uses.
    QLibrary prova(dir.filePath(QStringLiteral("libmorix.so")));
    ASSERT_TRUE(prova.load());
    const auto posar = reinterpret_cast<void (*)(int16_t, int16_t, int16_t)>(prova.resolve("MorixProvaPosicio"));
    const auto crides = reinterpret_cast<int32_t (*)()>(prova.resolve("MorixProvaCrides"));
    const auto modus = reinterpret_cast<int16_t (*)()>(prova.resolve("MorixProvaModus"));
    EXPECT_EQ(modus(), 1);
    // The arguments are whether the marker is seen, then its row, then its column; the position
    // (320, 240) becomes (512, 384) on the 1024 by 768 screen.
    posar(1, 240, 320);
    int16_t x = 0, y = 0;
    EXPECT_EQ(m.posicio_mrx(y, x), 1);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 384);
    posar(0, 10, 10); // not seen: untouched
    EXPECT_EQ(m.posicio_mrx(y, x), 0);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 384);
    // One start and two position requests; the earlier marker, which had no library, added
    // nothing.
    EXPECT_EQ(crides(), 3);
    qunsetenv("QUIBOLET_CARPETA");
}

TEST(MarcadorColor, AFailedStartIsNotTriedAgain)
{
    QTemporaryDir dir;
    qputenv("QUIBOLET_CARPETA", dir.path().toLocal8Bit());
    AjustosWebcam w;
    ServeisDispositius serveis;
    // The marker is made before the library file is copied in, and the start below still reaches
    // the library, so building the marker does not need the file.
    serveis.instal_lar(std::make_unique<MarcadorColorMorix>(w, ""));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MORIX_PROVA), dir.filePath(QStringLiteral("libmorix.so"))));
    QLibrary prova(dir.filePath(QStringLiteral("libmorix.so")));
    ASSERT_TRUE(prova.load());
    // Makes the library's own start answer 0, so the failure comes from a library that is present
    // and was called.
    reinterpret_cast<void (*)(int16_t)>(prova.resolve("MorixProvaInici"))(0);
    const auto crides = reinterpret_cast<int32_t (*)()>(prova.resolve("MorixProvaCrides"));
    // The count is compared with this reading rather than with a fixed number, so calls made
    // earlier do not matter.
    const int32_t abans = crides();
    EXPECT_EQ(serveis.iniciar_mrx(0), 0);
    EXPECT_EQ(serveis.estat().estat_webcam, 1);
    EXPECT_EQ(serveis.iniciar_mrx(0), 0);
    // Both starts returned 0, but only the first reached the library; the service answered the
    // second from its recorded state.
    EXPECT_EQ(crides(), abans + 1);
    // Puts the library's start back to succeeding, since its state lasts as long as it stays
    // loaded.
    reinterpret_cast<void (*)(int16_t)>(prova.resolve("MorixProvaInici"))(1);
    qunsetenv("QUIBOLET_CARPETA");
}
