// The program as a user starts it: a process on a command line, a demo written by the program itself, a folder
// to start in, and (for the run through a right answer) a real X server with a key pressed on it, on a machine
// without a sound server.
#include "core/fitxer_qbl.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "text/cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString programa()
{
    QString bin = qEnvironmentVariable("QUIBOLET_BIN");
    if (bin.isEmpty())
        bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    return bin + QStringLiteral("/quibolet");
}

QString llegir(const QString& fitxer)
{
    QFile f(fitxer);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The X screen as it is now.
QImage pantalla(const QProcessEnvironment& entorn)
{
    QProcess import;
    import.setProcessEnvironment(entorn);
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!import.waitForFinished(20000))
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG");
}

// The colour at the centre of the X screen, where the demo shows each item's picture.
QColor centre(const QProcessEnvironment& entorn)
{
    const QImage i = pantalla(entorn);
    return i.isNull() ? QColor() : i.pixelColor(i.width() / 2, i.height() / 2);
}

bool prop(const QColor& a, const QColor& b)
{
    return a.isValid() && std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}

class Proces : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(arrel.isValid());
        const QDir d(arrel.path());
        ASSERT_TRUE(d.mkpath(QStringLiteral("prog")) && d.mkpath(QStringLiteral("aqui")) &&
                    d.mkpath(QStringLiteral("xdg")));
        QFile::setPermissions(d.filePath(QStringLiteral("xdg")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcess demo;
        demo.start(programa(), {QStringLiteral("--demo"), d.filePath(QStringLiteral("aqui/ex"))});
        ASSERT_TRUE(demo.waitForFinished(60000));
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
        caixes = d.filePath(QStringLiteral("caixes.txt"));
        entorn = QProcessEnvironment::systemEnvironment();
        entorn.insert(QStringLiteral("QUIBOLET_CARPETA"), d.filePath(QStringLiteral("prog")));
        entorn.insert(QStringLiteral("QUIBOLET_CAIXES"), caixes);
        // No sound server can be reached.
        entorn.insert(QStringLiteral("XDG_RUNTIME_DIR"), d.filePath(QStringLiteral("xdg")));
        entorn.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + d.filePath(QStringLiteral("cap")));
        entorn.remove(QStringLiteral("QUIBOLET_MESURA"));
    }
    void TearDown() override
    {
        for (QProcess* p : {&q, &x}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }
    void engegar(const QStringList& args)
    {
        q.setProcessEnvironment(entorn);
        q.setWorkingDirectory(QDir(arrel.path()).filePath(QStringLiteral("aqui")));
        q.start(programa(), args);
        ASSERT_TRUE(q.waitForStarted(10000)) << q.errorString().toStdString();
    }

    // A real X server of 1024 x 768 for the program.
    void servidor_x()
    {
        for (const char* eina : {"Xvfb", "xdotool", "import"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(eina)).isEmpty())
                << eina << " is installed by scripts/install-deps.sh";
        x.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                         QStringLiteral("0"), QStringLiteral("1024x768x24"),
                                         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        ASSERT_TRUE(x.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return x.canReadLine(); }, 20000));
        entorn.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(x.readLine().trimmed()));
        entorn.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }

    // The pointer on the window's centre and the space key pressed, through the X server.
    void espai()
    {
        QProcess tecla;
        tecla.setProcessEnvironment(entorn);
        tecla.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("512"),
                                                QStringLiteral("384"), QStringLiteral("key"), QStringLiteral("space")});
        ASSERT_TRUE(tecla.waitForFinished(10000));
    }

    // The demo on the test's X server: its first item shows, a key pressed on it (the pointer over the window)
    // brings the second, and the program is still running.
    void demo_fins_al_segon_item()
    {
        ASSERT_NO_FATAL_FAILURE(servidor_x());
        engegar({QDir(arrel.path()).filePath(QStringLiteral("aqui/ex/demo.qbl"))});
        const QColor sol(250, 200, 40), casa(220, 80, 70);
        ASSERT_TRUE(QTest::qWaitFor([&] { return prop(centre(entorn), sol); }, 30000))
            << "the first item never showed";
        ASSERT_NO_FATAL_FAILURE(espai());
        const bool segon = QTest::qWaitFor(
            [&] { return q.state() != QProcess::Running || prop(centre(entorn), casa); }, 30000);
        ASSERT_EQ(q.state(), QProcess::Running) << "exit " << q.exitCode() << " " << q.readAllStandardError().toStdString();
        EXPECT_TRUE(segon) << "the second item never showed";
    }

    QTemporaryDir arrel;
    QString caixes;
    QProcessEnvironment entorn;
    QProcess q, x;
};

// "quibolet ex/demo.qbl" typed in the folder that holds ex/: the exercise loads and its first stimulus is asked
// for, with no box shown.
TEST_F(Proces, CamiRelatiuDesDeLaCarpetaActual)
{
    entorn.insert(QStringLiteral("QUIBOLET_MESURA"), QStringLiteral("1"));
    entorn.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    engegar({QStringLiteral("ex/demo.qbl")});
    ASSERT_TRUE(q.waitForFinished(60000));
    EXPECT_TRUE(q.readAllStandardOutput().contains("estimul"));
    EXPECT_EQ(llegir(caixes), QString());
}

// An exercise whose name the exercise files cannot keep, given on the command line: a box names the character,
// and the file is never looked up under a '?' name.
TEST_F(Proces, NomQueElFitxerNoPotGuardar)
{
    entorn.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QDir aqui(QDir(arrel.path()).filePath(QStringLiteral("aqui")));
    ASSERT_TRUE(QFile::copy(aqui.filePath(QStringLiteral("ex/demo.qbl")), aqui.filePath(QStringLiteral("ex/ελληνικά.qbl"))));
    engegar({QStringLiteral("ex/ελληνικά.qbl")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !llegir(caixes).isEmpty(); }, 30000));
    const QString text = llegir(caixes);
    EXPECT_TRUE(text.contains(QStringLiteral("U+03B5"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("No s'ha trobat"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('?'))) << text.toStdString();
}

// A file that is not there is told as not found, by its name, in the user's language; not as unreadable.
TEST_F(Proces, FitxerQueNoHiEsDitAixi)
{
    entorn.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    engegar({QStringLiteral("ex/cap.qbl")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !llegir(caixes).isEmpty(); }, 30000));
    const QString text = llegir(caixes);
    EXPECT_TRUE(text.contains(QStringLiteral("No s'ha trobat el fitxer"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("/prog/ex/cap.qbl"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("reconèixer"))) << text.toStdString();

    // A file that is there but is no exercise keeps message 45.
    q.kill();
    q.waitForFinished(5000);
    QFile::remove(caixes);
    QFile brossa(QDir(arrel.path()).filePath(QStringLiteral("aqui/brossa.qbl")));
    ASSERT_TRUE(brossa.open(QIODevice::WriteOnly));
    brossa.write("no és un exercici");
    brossa.close();
    engegar({QStringLiteral("brossa.qbl")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !llegir(caixes).isEmpty(); }, 30000));
    EXPECT_TRUE(llegir(caixes).contains(QStringLiteral("reconèixer"))) << llegir(caixes).toStdString();
}

// The README's first command on a machine without sound: the demo on a real X server, a key pressed on the
// first item; the good reaction plays its sound (silently) and the second item comes, the program still running.
TEST_F(Proces, DemoSenseServidorDeSoFinsAUnaRespostaBona)
{
    ASSERT_NO_FATAL_FAILURE(demo_fins_al_segon_item());
    const QByteArray errors = q.readAllStandardError();
    // The missing output was told once.
    EXPECT_EQ(errors.count("no sound output device"), 1) << errors.toStdString();
    EXPECT_EQ(llegir(caixes), QString());
}

// An exercise with as many zones as the file holds (32 767), each with its text, on a real X server: the
// program presents its first stimulus with the zones' texts on the screen (the last two zones' over the
// others), and a key pressed is answered by the good reaction, the program still running.
TEST_F(Proces, TantesZonesComElFitxerAdmet)
{
    ASSERT_NO_FATAL_FAILURE(servidor_x());
    const QDir d(arrel.path());
    auto imatge = [&](const char* nom, QColor color) {
        QImage im(200, 200, QImage::Format_RGB32);
        im.fill(color);
        EXPECT_TRUE(im.save(d.filePath(QString::fromLatin1(nom))));
        return cp1252::de_qstring(d.filePath(QString::fromLatin1(nom)));
    };
    const QColor sol(250, 200, 40), casa(220, 80, 70), groc(255, 255, 0);
    Model e;
    nou_exercici(e);
    e.items.resize(2);
    ItemExercici& it = e.items[1];
    it.estimuls = "1\xBB" + imatge("estimul.bmp", sol);
    it.durada_estimul = 1000; // shown until the answer
    it.temps_accio = 10000;
    it.opcions_teclat[0] = 1;
    it.reaccions_be = "1\xBB" + imatge("be.bmp", casa);
    it.temps_be = 30;
    e.color_fons = 0;
    e.lletra_exercici.nom = "DejaVu Sans";
    e.lletra_exercici.mida = 20;
    e.lletra_exercici.color = 0x00FFFF; // yellow
    const int n = 32767;
    e.zones.assign(n + 1, Zona{});
    e.zones[0].dreta = 1024;
    e.zones[0].baix = 768;
    // From y = 300 down, cells of 4 x 3, 256 to a row, each with a letter: each row's labels (filled with the
    // background) cover the rows before, and the last row's letters show. The last two zones apart, above.
    for (int i = 1; i <= n - 2; ++i) {
        Zona& z = e.zones[static_cast<size_t>(i)];
        z.esquerra = (i - 1) % 256 * 4;
        z.dalt = 300 + (i - 1) / 256 * 3;
        z.dreta = z.esquerra + 4;
        z.baix = z.dalt + 3;
        z.text = "x";
    }
    e.zones[n - 1] = {20, 20, 300, 120, "", 0, "CENTRAT_Penultima", ""};
    e.zones[n] = {704, 20, 1004, 120, "", 0, "Darrera", ""};
    const QString fitxer = d.filePath(QStringLiteral("zones.qbl"));
    ASSERT_TRUE(desar_qbl(e, cp1252::de_qstring(fitxer)));
    engegar({fitxer});

    QImage vista;
    const bool estimul = QTest::qWaitFor([&] {
        if (q.state() != QProcess::Running)
            return true;
        vista = pantalla(entorn);
        return !vista.isNull() && prop(vista.pixelColor(vista.width() / 2, vista.height() / 2), sol);
    }, 60000);
    ASSERT_EQ(q.state(), QProcess::Running) << "exit " << q.exitCode() << " " << q.readAllStandardError().toStdString();
    ASSERT_TRUE(estimul) << "the first stimulus never showed";
    // Yellow letters in both lone zones and under the small ones' last row; none in the empty band between.
    auto grocs = [&](QRect r) {
        int g = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                g += prop(vista.pixelColor(x, y), groc);
        return g;
    };
    EXPECT_GT(grocs({20, 20, 280, 100}), 20);
    EXPECT_GT(grocs({704, 20, 300, 100}), 20);
    EXPECT_GT(grocs({0, 684, 1024, 60}), 1000);
    EXPECT_EQ(grocs({0, 150, 300, 130}), 0);

    ASSERT_NO_FATAL_FAILURE(espai());
    const bool reaccio = QTest::qWaitFor([&] { return q.state() != QProcess::Running || prop(centre(entorn), casa); },
                                         60000);
    ASSERT_EQ(q.state(), QProcess::Running) << "exit " << q.exitCode() << " " << q.readAllStandardError().toStdString();
    EXPECT_TRUE(reaccio);
}

// The demo with a webcam item on a machine without any camera: the run start says once that the webcam cannot
// start, and the keyboard answers go on as before.
TEST_F(Proces, WebcamSenseCameraAvisaUnCopISegueix)
{
    const std::string demo = cp1252::de_qstring(QDir(arrel.path()).filePath(QStringLiteral("aqui/ex/demo.qbl")));
    Model m;
    nou_exercici(m);
    ASSERT_TRUE(llegir_qbl(m, demo));
    ASSERT_GE(m.n_items(), 2);
    m.items[static_cast<size_t>(m.n_items())].opcions_webcam[1] = 1;
    ASSERT_TRUE(desar_qbl(m, demo));

    ASSERT_NO_FATAL_FAILURE(demo_fins_al_segon_item());
    const QString esperat = QStringLiteral("0|") + cp1252::a_qstring(missatges_catala(72)) + QLatin1Char('\n');
    EXPECT_EQ(llegir(caixes).toStdString(), esperat.toStdString());
}

} // namespace
