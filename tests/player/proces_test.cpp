// The program as a user starts it: a process on a command line, a demo written by the program itself, a folder
// to start in, and (for the run through a right answer) a real X server with a key pressed on it, on a machine
// without a sound server.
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

// The colour at the centre of the X screen, where the demo shows each item's picture.
QColor centre(const QProcessEnvironment& entorn)
{
    QProcess import;
    import.setProcessEnvironment(entorn);
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!import.waitForFinished(20000))
        return {};
    const QImage i = QImage::fromData(import.readAllStandardOutput(), "PNG");
    return i.isNull() ? QColor() : i.pixelColor(i.width() / 2, i.height() / 2);
}

bool prop(const QColor& a, const QColor& b)
{
    return a.isValid() && std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}

// The README's first command on a machine without sound: the demo on a real X server, a key pressed on the
// first item; the good reaction plays its sound (silently) and the second item comes, the program still running.
TEST_F(Proces, DemoSenseServidorDeSoFinsAUnaRespostaBona)
{
    for (const char* eina : {"Xvfb", "xdotool", "import"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(eina)).isEmpty())
            << eina << " is installed by scripts/install-deps.sh";
    x.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                     QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                     QStringLiteral("tcp")});
    ASSERT_TRUE(x.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return x.canReadLine(); }, 20000));
    const QString pantalla = QStringLiteral(":") + QString::fromLatin1(x.readLine().trimmed());
    entorn.insert(QStringLiteral("DISPLAY"), pantalla);
    entorn.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    engegar({QDir(arrel.path()).filePath(QStringLiteral("aqui/ex/demo.qbl"))});

    const QColor sol(250, 200, 40), casa(220, 80, 70);
    ASSERT_TRUE(QTest::qWaitFor([&] { return prop(centre(entorn), sol); }, 30000)) << "the first item never showed";
    QProcess tecla;
    tecla.setProcessEnvironment(entorn);
    tecla.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("512"), QStringLiteral("384"),
                                            QStringLiteral("key"), QStringLiteral("space")});
    ASSERT_TRUE(tecla.waitForFinished(10000));
    const bool segon = QTest::qWaitFor([&] { return q.state() != QProcess::Running || prop(centre(entorn), casa); },
                                       30000);
    const QByteArray errors = q.readAllStandardError();
    ASSERT_EQ(q.state(), QProcess::Running) << "exit " << q.exitCode() << " " << errors.toStdString();
    EXPECT_TRUE(segon) << errors.toStdString();
    // The missing output was told once.
    EXPECT_EQ(errors.count("no sound output device"), 1) << errors.toStdString();
    EXPECT_EQ(llegir(caixes), QString());
}

} // namespace
