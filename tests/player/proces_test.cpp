// The program as a user starts it: a process on a command line, a demo written by the program itself, a folder
// to start in, and (for the runs through answers) a real X server with keys pressed on it, on a machine without a
// sound server; slide shows in the real LibreOffice, and the program ended by a signal during a show.
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "platform/ini.h"
#include "player/diapositives_prova.h"
#include "support/apilament_x.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/espera_carrega.h"
#include "support/exercici_targeta.h"
#include "support/finestra_exercici_gravada.h"
#include "support/gestor_finestres.h"
#include "support/informe_menu.h"
#include "support/pantalla_x.h"
#include "support/processos.h"
#include "support/xvfb.h"
#include "text/cp1252.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <set>

namespace {

using prova::lila;
using prova::programa;
using prova::taronja;

QString llegir(const QString& fitxer)
{
    QFile f(fitxer);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The colour at the centre of the X screen, where the demo shows each item's picture.
QColor centre(const QProcessEnvironment& entorn)
{
    const QImage i = pantalla(entorn);
    return i.isNull() ? QColor() : i.pixelColor(i.width() / 2, i.height() / 2);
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
        ASSERT_TRUE(prova::acaba_a_temps(demo, prova::espera_ms(60000)));
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
        caixes = d.filePath(QStringLiteral("caixes.txt"));
        entorn = QProcessEnvironment::systemEnvironment();
        entorn.insert(QStringLiteral("QUIBOLET_CARPETA"), d.filePath(QStringLiteral("prog")));
        entorn.insert(QStringLiteral("QUIBOLET_CAIXES"), caixes);
        // No sound server can be reached.
        entorn.insert(QStringLiteral("XDG_RUNTIME_DIR"), d.filePath(QStringLiteral("xdg")));
        entorn.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + d.filePath(QStringLiteral("cap")));
        entorn.remove(QStringLiteral("QUIBOLET_MESURA"));
        // The program's temporary folders and its cache (its shows' profiles) under the test's own.
        ASSERT_TRUE(d.mkpath(QStringLiteral("tmp")));
        entorn.insert(QStringLiteral("TMPDIR"), d.filePath(QStringLiteral("tmp")));
        entorn.insert(QStringLiteral("XDG_CACHE_HOME"), d.filePath(QStringLiteral("cau")));
    }
    void TearDown() override { prova::acabar_programa(q, arrel.path()); }
    QString cami(const QString& nom) const { return QDir(arrel.path()).filePath(nom); }

    void engegar(const QStringList& args)
    {
        ASSERT_TRUE(prova::engegar_programa(q, entorn, args, cami(QStringLiteral("aqui"))))
            << q.errorString().toStdString();
    }

    // A tool run on the test's X server; its output.
    QByteArray eina(const QString& programa, const QStringList& args)
    {
        QProcess p;
        p.setProcessEnvironment(entorn);
        p.start(programa, args);
        p.waitForFinished(prova::espera_ms(20000));
        return p.readAllStandardOutput();
    }
    bool finestra_amb_titol(const QString& inici)
    {
        return !eina(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                                  QLatin1Char('^') + QRegularExpression::escape(inici)})
                    .trimmed()
                    .isEmpty();
    }
    // The program's shows still running: their command lines name a profile under the test's folder. Their
    // temporary folders are noted.
    std::vector<pid_t> mostres_vives()
    {
        std::vector<pid_t> r = prova::processos_amb(QStringLiteral("UserInstallation=file://") + arrel.path());
        temporals.notar(r);
        return r;
    }
    prova::TemporalsLibreOffice temporals;
    // The first show's profile, kept in the user's cache for the next run; nothing in the temporary folder.
    bool perfil_conservat()
    {
        return QFileInfo::exists(cami(QStringLiteral("cau/Quibolet/presentacions/0/0/user"))) &&
               QDir(cami(QStringLiteral("tmp"))).entryList({QStringLiteral("quibolet-*")}, QDir::Dirs).isEmpty();
    }
    // An exercise in aqui/ex, beside the demo's pictures, written by the program's own writer: a zone over the
    // whole screen and the items given (1 on), in their order, each answered by any key.
    QString exercici(const std::vector<ItemExercici>& items, int32_t color_fons = 0)
    {
        Model m;
        nou_exercici(m, prova::cap_finestra(), prova::cap_dispositiu());
        m.color_fons = color_fons;
        m.sequencial = "1";
        m.zones.assign(1, Zona{});
        m.zones[0].dreta = 1024;
        m.zones[0].baix = 768;
        m.items.assign(1, ItemExercici{});
        for (ItemExercici it : items) {
            it.opcions_teclat[0] = 1;
            m.items.push_back(it);
        }
        const QString fitxer = cami(QStringLiteral("aqui/ex/mostres.qbl"));
        EXPECT_TRUE(desar_qbl(m, prova::cap_finestra(), prova::cap_servei(), cp1252::de_qstring(fitxer),
                              carpeta_treball()));
        return fitxer;
    }
    // A list of one line, its entries joined by 187.
    static std::string llista(const std::vector<QString>& entrades)
    {
        std::string r = "1";
        for (const QString& e : entrades)
            r += '\xBB' + cp1252::de_qstring(e);
        return r;
    }

    // The shows dues.pps (one orange slide) and tres.pps (one purple slide) beside the demo, made by the real
    // LibreOffice; skipped without it.
    void mostres_reals() { prova::mostres_dues_i_tres(cami(QStringLiteral("aqui/ex/"))); }

    // A real X server of 1024 x 768 for the program.
    void servidor_x()
    {
        for (const char* eina : {"Xvfb", "xdotool", "import"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(eina)).isEmpty())
                << eina << " is installed by scripts/install-deps.sh";
        ASSERT_TRUE(x.engegar(entorn));
    }

    // The pointer on the window's centre and the space key pressed, through the X server.
    void espai()
    {
        ASSERT_TRUE(prova::xdotool(entorn, {QStringLiteral("mousemove"), QStringLiteral("512"), QStringLiteral("384"),
                                            QStringLiteral("key"), QStringLiteral("space")}));
    }
    // xdotool on the test's X server.
    void xdotool(const QStringList& args) { ASSERT_TRUE(prova::xdotool(entorn, args)); }

    // The demo on the test's X server: its first item shows, a key pressed on it (the pointer over the window)
    // brings the second, and the program is still running.
    void demo_fins_al_segon_item()
    {
        ASSERT_NO_FATAL_FAILURE(servidor_x());
        engegar({QDir(arrel.path()).filePath(QStringLiteral("aqui/ex/demo.qbl"))});
        const QColor sol(250, 200, 40), casa(220, 80, 70);
        ASSERT_TRUE(QTest::qWaitFor([&] { return prop(centre(entorn), sol); }, prova::espera_ms(30000)))
            << "the first item never showed";
        ASSERT_NO_FATAL_FAILURE(espai());
        const bool segon = QTest::qWaitFor(
            [&] { return q.state() != QProcess::Running || prop(centre(entorn), casa); }, prova::espera_ms(30000));
        ASSERT_EQ(q.state(), QProcess::Running) << "exit " << q.exitCode() << " " << q.readAllStandardError().toStdString();
        EXPECT_TRUE(segon) << "the second item never showed";
    }

    QTemporaryDir arrel;
    QString caixes;
    QProcessEnvironment entorn;
    QProcess q;
    XvfbProva x;
};

// "quibolet ex/demo.qbl" typed in the folder that holds ex/: the exercise loads and its first stimulus is asked
// for, with no box shown.
TEST_F(Proces, CamiRelatiuDesDeLaCarpetaActual)
{
    entorn.insert(QStringLiteral("QUIBOLET_MESURA"), QStringLiteral("1"));
    entorn.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    engegar({QStringLiteral("ex/demo.qbl")});
    ASSERT_TRUE(prova::acaba_a_temps(q, prova::espera_ms(60000)));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return !llegir(caixes).isEmpty(); }, prova::espera_ms(30000)));
    const QString text = llegir(caixes);
    EXPECT_TRUE(text.contains(QStringLiteral("U+03B5"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("No s'ha trobat"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('?'))) << text.toStdString();
}

// A command line naming an exercise that cannot be loaded: the message names the file as the user gave it, in the
// user's language (not found; message 45 for a file that is there but is no exercise), and the main window then
// stands with its menus, as after any failed load: no run starts on the empty exercise.
TEST_F(Proces, CarregaFallidaDesDeLaLiniaDOrdres)
{
    QFile brossa(cami(QStringLiteral("aqui/brossa.qbl")));
    ASSERT_TRUE(brossa.open(QIODevice::WriteOnly) && brossa.write("no és un exercici") > 0);
    brossa.close();
    const struct {
        QString argument, missatge, fitxer, cap_altre;
    } casos[] = {
        {QStringLiteral("ex/cap.qbl"), QStringLiteral("No s'ha trobat el fitxer"), QStringLiteral("/aqui/ex/cap.qbl"),
         QStringLiteral("reconèixer")},
        {QStringLiteral("brossa.qbl"), QStringLiteral("reconèixer"), QStringLiteral("/aqui/brossa.qbl"),
         QStringLiteral("No s'ha trobat")},
    };
    ASSERT_NO_FATAL_FAILURE(servidor_x());
    for (const auto& cas : casos) {
        SCOPED_TRACE(cas.argument.toStdString());
        QFile::remove(caixes);
        engegar({cas.argument});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !llegir(caixes).isEmpty(); }, prova::espera_ms(30000)));
        const QString text = llegir(caixes);
        EXPECT_TRUE(text.contains(cas.missatge)) << text.toStdString();
        EXPECT_TRUE(text.contains(cas.fitxer)) << text.toStdString();
        EXPECT_FALSE(text.contains(cas.cap_altre)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("/prog/"))) << text.toStdString();
        // The menu bar across the top of the window, which stands at a twentieth of the screen; nothing of a run
        // (the pointer picture) in the middle.
        QImage i;
        auto clars = [&](int y) {
            int n = 0;
            for (int x = 0; x < i.width(); ++x)
                n += qGray(i.pixel(x, y)) > 200 ? 1 : 0;
            return n;
        };
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                i = pantalla(entorn);
                return !i.isNull() && clars(47) > 500;
            },
            prova::espera_ms(15000)))
            << "no menu bar";
        int punts_centre = 0;
        for (int y = 364; y < 404 && !i.isNull(); ++y)
            for (int x = 492; x < 532; ++x)
                punts_centre += qGray(i.pixel(x, y)) > 200 ? 1 : 0;
        EXPECT_EQ(punts_centre, 0) << "the pointer picture of a run";
        q.kill();
        q.waitForFinished(prova::espera_ms(5000));
    }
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
    nou_exercici(e, prova::cap_finestra(), prova::cap_dispositiu());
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
    e.zones[n - 1] = {20, 20, 300, 120, "", "CENTRAT_Penultima", ""};
    e.zones[n] = {704, 20, 1004, 120, "", "Darrera", ""};
    const QString fitxer = d.filePath(QStringLiteral("zones.qbl"));
    ASSERT_TRUE(desar_qbl(e, prova::cap_finestra(), prova::cap_servei(), cp1252::de_qstring(fitxer),
                          carpeta_treball()));
    engegar({fitxer});

    QImage vista;
    const bool estimul = QTest::qWaitFor([&] {
        if (q.state() != QProcess::Running)
            return true;
        vista = pantalla(entorn);
        return !vista.isNull() && prop(vista.pixelColor(vista.width() / 2, vista.height() / 2), sol);
    }, prova::espera_ms(60000));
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
                                         prova::espera_ms(60000));
    ASSERT_EQ(q.state(), QProcess::Running) << "exit " << q.exitCode() << " " << q.readAllStandardError().toStdString();
    EXPECT_TRUE(reaccio);
}

// The demo with a webcam item on a machine without any camera: the run start says once that the webcam cannot
// start, and the keyboard answers go on as before.
TEST_F(Proces, WebcamSenseCameraAvisaUnCopISegueix)
{
    const std::string demo = cp1252::de_qstring(QDir(arrel.path()).filePath(QStringLiteral("aqui/ex/demo.qbl")));
    Model m;
    nou_exercici(m, prova::cap_finestra(), prova::cap_dispositiu());
    ASSERT_TRUE(llegir_qbl(m, prova::cap_finestra(), prova::cap_dispositiu(), prova::cap_servei(), demo));
    ASSERT_GE(m.n_items(), 2);
    m.items[static_cast<size_t>(m.n_items())].opcions_webcam[1] = 1;
    ASSERT_TRUE(desar_qbl(m, prova::cap_finestra(), prova::cap_servei(), demo, carpeta_treball()));

    ASSERT_NO_FATAL_FAILURE(demo_fins_al_segon_item());
    const QString esperat = QStringLiteral("0|") + cp1252::a_qstring(missatges_catala(72)) + QLatin1Char('\n');
    EXPECT_EQ(llegir(caixes).toStdString(), esperat.toStdString());
}

// The box around the yellow text pixels (the texts' colour) between two heights of a screenshot.
QRect text_groc(const QImage& i, int dalt, int baix)
{
    QRect r;
    for (int y = std::max(0, dalt); y < std::min(i.height(), baix); ++y)
        for (int x = 0; x < i.width(); ++x) {
            const QColor c = i.pixelColor(x, y);
            if (c.red() > 180 && c.green() > 180 && c.blue() < 100)
                r |= QRect(x, y, 1, 1);
        }
    return r;
}

// A text that follows a picture or a sound in a good reaction is on the screen while the reaction lasts, whole and
// where its order puts it (the rest of the reaction's time passes without handling events).
TEST_F(Proces, TextDUnaReaccioALaPantalla)
{
    const std::string sep(1, separador_element);
    const std::string carpeta = cp1252::de_qstring(cami(QStringLiteral("aqui/")));
    {
        QImage be(256, 256, QImage::Format_RGB32);
        be.fill(QColor(120, 200, 90));
        ASSERT_TRUE(be.save(cami(QStringLiteral("aqui/be.bmp"))));
        QFile buit(cami(QStringLiteral("aqui/buit.wav")));
        ASSERT_TRUE(buit.open(QIODevice::WriteOnly));
        QFile fals(cami(QStringLiteral("aqui/fals.wav")));
        ASSERT_TRUE(fals.open(QIODevice::WriteOnly) && fals.write("no és cap so\n") > 0);
        QProcess sox;
        sox.start(QStringLiteral("sox"), {QStringLiteral("-n"), cami(QStringLiteral("aqui/to.wav")),
                                          QStringLiteral("synth"), QStringLiteral("0.4"), QStringLiteral("sine"),
                                          QStringLiteral("660")});
        ASSERT_TRUE(sox.waitForFinished(prova::espera_ms(20000)) && sox.exitCode() == 0);
    }
    // The header text sits at a tenth of the height; a centred one in the middle.
    const int capcalera = 77, centrat = 366;
    const struct {
        std::string linia;
        int dalt;
    } casos[] = {
        {carpeta + "be.bmp:P030" + sep + "CAPÇALERA_Molt bé!"_cp + sep + carpeta + "to.wav", capcalera},
        {"CAPÇALERA_Molt bé!"_cp + sep + carpeta + "to.wav", capcalera},
        {carpeta + "nohi.wav" + sep + "CENTRAT_Be 1" + sep + carpeta + "to.wav", centrat},
        {carpeta + "buit.wav" + sep + "CENTRAT_Be 1", centrat},
        {carpeta + "fals.wav" + sep + "CENTRAT_Be 1", centrat},
        {"CENTRAT_Be 1", centrat},
    };
    ASSERT_NO_FATAL_FAILURE(servidor_x());
    for (const auto& cas : casos) {
        SCOPED_TRACE(cp1252::a_utf8(cas.linia));
        ASSERT_NO_FATAL_FAILURE(prova::escriure_exercici(cami(QStringLiteral("aqui/r.qbl")), cas.linia));
        engegar({cami(QStringLiteral("aqui/r.qbl"))});
        ASSERT_TRUE(QTest::qWaitFor([&] { return prop(centre(entorn), QColor(220, 40, 40)); }, prova::espera_ms(30000)))
            << "the stimulus never showed";
        // The reaction's eight seconds count from the key at the earliest: any look that has ended before eight
        // seconds after it looked at the reaction. Looked at when the text first shows (the program paints it
        // before the rest of the reaction's time, which passes without handling events), and again three seconds
        // after the key at the earliest, past the sound.
        QElapsedTimer rellotge;
        rellotge.start();
        ASSERT_NO_FATAL_FAILURE(espai());
        auto mirar = [&] { return text_groc(pantalla(entorn), cas.dalt - 10, cas.dalt + 50); };
        QRect text;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                text = mirar();
                return !text.isEmpty();
            },
            prova::espera_ms(8000)))
            << "no text after the key";
        for (int vegada = 0; vegada < 2 && !text.isEmpty(); ++vegada) {
            SCOPED_TRACE(vegada == 0 ? "first sight" : "three seconds after the key");
            EXPECT_NEAR(text.center().x(), 512, 12) << "cut or out of place";
            EXPECT_GT(text.width(), 50) << "cut";
            if (vegada == 1)
                break;
            // Paces the second look to a later part of the reaction; what it sees is judged below only when the
            // look was surely within the reaction.
            QTest::qWait(std::max<int>(0, 3000 - static_cast<int>(rellotge.elapsed())));
            text = mirar();
            if (rellotge.elapsed() >= 8000)
                break; // a look this late may see the reaction's end: nothing to judge
            EXPECT_FALSE(text.isEmpty()) << "the text went before the reaction's time was over";
        }
        q.kill();
        q.waitForFinished(prova::espera_ms(5000));
    }
}

// Double clicks on zones through the window system: the second press of a double click is no answer, also when
// the first one's reaction is still playing when it comes; two clicks further apart are two answers. The report,
// asked for from the menu with the keyboard, counts them.
TEST_F(Proces, DobleClicUnaRespostaAlInforme)
{
    ASSERT_NO_FATAL_FAILURE(prova::escriure_exercici(cami(QStringLiteral("aqui/z.qbl")), "CENTRAT_Be", [](Model& m) {
        m.zones.assign(3, Zona{});
        m.zones[0].dreta = 1024;
        m.zones[0].baix = 768;
        m.zones[1] = Zona{};
        m.zones[1].esquerra = 100;
        m.zones[1].dalt = 300;
        m.zones[1].dreta = 400;
        m.zones[1].baix = 600;
        m.zones[2] = m.zones[1];
        m.zones[2].esquerra = 624;
        m.zones[2].dreta = 924;
        ItemExercici& it = m.items[1];
        it.opcions_teclat[0] = 0;
        it.opcions_ratoli[3] = 1;
        it.zones_ratoli = "H01";
        it.temps_be = 1;
        it.reaccions_mal = "1" + std::string(1, separador_element) + "CENTRAT_Torna-hi";
    }));
    ASSERT_TRUE(QDir().mkpath(cami(QStringLiteral("informe"))));
    entorn.insert(QStringLiteral("QUIBOLET_EDITOR"), prova::editor_que_s_endu(cami(QStringLiteral("informe"))));
    ASSERT_NO_FATAL_FAILURE(servidor_x());
    engegar({cami(QStringLiteral("aqui/z.qbl"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return prop(centre(entorn), QColor(220, 40, 40)); }, prova::espera_ms(30000)))
        << "the stimulus never showed";
    // The screen's centre pixel, read in one request to the X server: on a busy machine a look through an outside
    // program can take longer than a reaction of a second, and miss it between two looks.
    prova::ApilamentX apilament(x.display());
    ASSERT_TRUE(apilament.connectat());
    const auto pixel_centre = [&] { return apilament.color(512, 384); };
    const QColor vermell(220, 40, 40);
    const QString fora = QStringLiteral("774"), dins = QStringLiteral("250");
    const struct {
        QString x, pausa_ms;
    } clics[] = {{fora, QStringLiteral("80")}, {dins, QStringLiteral("80")}, {fora, QStringLiteral("1500")}};
    for (const auto& c : clics) {
        xdotool({QStringLiteral("mousemove"), c.x, QStringLiteral("450"), QStringLiteral("click"),
                 QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"), c.pausa_ms,
                 QStringLiteral("1")});
        if (&c == &clics[std::size(clics) - 1])
            break; // the keys below come after these clicks in the X server's queue
        // The answer's reaction covers the card for its second; the card is back when the run waits for the next
        // answer.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QColor c = pixel_centre();
                return c.isValid() && !prop(c, vermell);
            },
            prova::espera_ms(10000)))
            << "no reaction to the clicks at " << c.x.toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return prop(pixel_centre(), vermell); }, prova::espera_ms(10000)))
            << "the card did not come back after the clicks at " << c.x.toStdString();
    }
    const QString informe = prova::informe_des_del_menu(entorn, cami(QStringLiteral("informe")));
    ASSERT_FALSE(informe.isEmpty()) << "no report";
    EXPECT_EQ(informe.count(QStringLiteral("| BE ")), 1) << informe.toStdString();
    EXPECT_EQ(informe.count(QStringLiteral("| mal ")), 3) << informe.toStdString();
    EXPECT_TRUE(informe.contains(cp1252::a_qstring(missatge(25)) + QStringLiteral(" =\t 4"))) << informe.toStdString();
}

// Ended by a signal during a slide show (the session closed, Ctrl+C, a hang-up), the program ends its show with
// it: nothing is left running to take the next run's shows, whose profiles are kept for them.
TEST_F(Proces, UnSenyalAcabaLaMostraAmbElPrograma)
{
    // A launcher standing for LibreOffice: it writes down its own number and its child's, and waits.
    const QString pids = cami(QStringLiteral("pids.txt"));
    const QString llancador = cami(QStringLiteral("bin/soffice"));
    ASSERT_TRUE(QDir().mkpath(cami(QStringLiteral("bin"))));
    QFile guio(llancador);
    ASSERT_TRUE(guio.open(QIODevice::WriteOnly));
    guio.write(QStringLiteral("#!/bin/sh\nsleep 300 &\necho \"$$ $!\" > '%1.tmp'\nmv '%1.tmp' '%1'\nwait\n")
                   .arg(pids)
                   .toUtf8());
    guio.close();
    guio.setPermissions(guio.permissions() | QFile::ExeOwner);
    ASSERT_TRUE(ini::escriure(cp1252::de_qstring(cami(QStringLiteral("prog/quibolet.ini"))), "presentacions",
                              "programa", cp1252::de_qstring(llancador)));
    QFile mostra(cami(QStringLiteral("aqui/ex/x.pps")));
    ASSERT_TRUE(mostra.open(QIODevice::WriteOnly) && mostra.write("x") == 1);
    mostra.close();
    ItemExercici it;
    it.estimuls = llista({mostra.fileName()});
    it.durada_estimul = 600;
    it.temps_accio = 600;
    const QString ex = exercici({it});
    entorn.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    for (const int senyal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(senyal);
        QFile::remove(pids);
        engegar({ex});
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(pids); }, prova::espera_ms(60000))) << "the show never started";
        const QStringList processos = llegir(pids).trimmed().split(QLatin1Char(' '));
        ASSERT_EQ(processos.size(), 2);
        ::kill(static_cast<pid_t>(q.processId()), senyal);
        ASSERT_TRUE(prova::acaba_a_temps(q, prova::espera_ms(15000)));
        EXPECT_EQ(q.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(q.exitCode(), 128 + senyal);
        for (const QString& pid : processos) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !prova::proces_viu(pid.toInt()); }, prova::espera_ms(3000))) << pid.toStdString();
            ::kill(pid.toInt(), SIGKILL);
        }
        EXPECT_TRUE(perfil_conservat());
    }
}

// Item 1's good reaction is a slide show and item 2's stimulus another, in the real LibreOffice on a real X server,
// with five seconds each, without a window manager (the show's window keeps itself on top) and with one (openbox puts
// it in the full-screen state): each shows its own file, the reaction's show has ended and left the screen before item
// 2's starts, and each is in front of the run's window (seen in the X server's stacking order, not merely mapped), and
// its slide seen drawn there, for its whole time counted from then (LibreOffice's first start on the test's new profile
// takes seconds, and more on a busy machine): the screen's centre shows the slide's own colour, orange then purple (a
// show's window left undrawn shows what lay under it: LibreOffice's grey, or the run's background). Once item 2's show
// is over the pupil's next key is answered, with nobody focusing the window by hand; a SIGTERM during a later show ends
// that show too, and nothing is left of the shows' temporary folders. LibreOffice started again makes the same
// windows in the same order, and on an idle machine the X server often gives item 2's show the window id item 1's
// had: it is given way to all the same. Under openbox no window is seen framed with a title bar meanwhile:
// LibreOffice maps its document's window, titled in English, seconds before its show's.
TEST_F(Proces, DuesMostresSeguidesCadaUnaLaSevaIElSeuTempsDesDeLaFinestra)
{
    ASSERT_NO_FATAL_FAILURE(mostres_reals());
    if (IsSkipped())
        return;
    const QString ex = cami(QStringLiteral("aqui/ex/"));
    constexpr int temps_mostra_s = 5;
    ItemExercici u, dos, tres;
    u.estimuls = llista({ex + QStringLiteral("sol.bmp:P025")});
    u.temps_accio = 600;
    u.reaccions_be = llista({ex + QStringLiteral("dues.pps")});
    u.temps_be = temps_mostra_s;
    dos.estimuls = llista({ex + QStringLiteral("tres.pps")});
    dos.durada_estimul = temps_mostra_s;
    dos.temps_accio = 600;
    dos.reaccions_be = llista({ex + QStringLiteral("be.bmp:P030")});
    dos.temps_be = 1;
    tres.estimuls = llista({ex + QStringLiteral("dues.pps")});
    tres.durada_estimul = 600;
    tres.temps_accio = 600;
    // The run's background teal, neither slide's colour.
    const QString fitxer = exercici({u, dos, tres}, 0x808000);
    ASSERT_NO_FATAL_FAILURE(servidor_x());

    for (const bool amb_gestor : {false, true}) {
        SCOPED_TRACE(amb_gestor ? "openbox" : "no window manager");
        QProcess gestor;
        if (amb_gestor) {
            ASSERT_NO_FATAL_FAILURE(prova::engegar_openbox(gestor, entorn));
        }
        engegar({fitxer});
        const QColor sol(250, 200, 40);
        ASSERT_TRUE(QTest::qWaitFor([&] { return prop(centre(entorn), sol); }, prova::espera_ms(120000)))
            << "the first item never showed " << llegir(caixes).toStdString();
        ASSERT_NO_FATAL_FAILURE(espai());

        // The screen and the shows' processes looked at over and over, until item 2's show has ended. Each look
        // takes a while: a show was in front for less than from the start of the look before it was first seen
        // there to the end of the look that first missed it.
        struct Vista {
            qint64 abans = 0;    // the start of the look before the first that saw it
            qint64 primer = -1;  // the end of the first look that saw it
            qint64 darrer = -1;  // the start of the last look that saw it
            qint64 despres = -1; // the end of the first look that missed it after
            qint64 abans_dibuix = -1; // the start of the look before the first that saw its slide's colour there
            bool engegada = false, acabada = false; // its processes seen, and then gone
            QColor centre;        // the last colour seen there while it was in front
        };
        const QStringList noms = {QStringLiteral("dues"), QStringLiteral("tres")};
        const std::map<QString, QColor> diapositiva = {{noms[0], taronja}, {noms[1], lila}};
        std::map<QString, Vista> vistes;
        bool finestres_juntes = false, processos_junts = false;
        // The windows seen framed with a title bar, whose words the pupil would read.
        std::set<QString> amb_titol;
        prova::ApilamentX apilament(x.display());
        ASSERT_TRUE(apilament.connectat());
        QElapsedTimer rellotge;
        rellotge.start();
        qint64 inici_anterior = 0;
        // Each show's processes, followed from when they are first seen: its launcher hands over to LibreOffice
        // within the same process, and the command line reads empty meanwhile.
        std::map<QString, prova::ProcessosSeguits> processos;
        for (const QString& n : noms)
            processos.emplace(n, prova::ProcessosSeguits(ex + n + QStringLiteral(".pps")));
        auto mirar = [&] {
            const qint64 a = rellotge.elapsed();
            std::map<QString, bool> vius;
            for (const QString& n : noms)
                vius[n] = processos.at(n).algun_viu();
            mostres_vives(); // notes the running shows' temporary folders
            // Seen: in front at the screen's middle, over the run's window (a show under it is mapped all the same).
            const QString davant = apilament.davant(512, 384);
            const QColor color = apilament.color(512, 384);
            const QStringList mostrades = apilament.visibles().filter(QRegularExpression(QStringLiteral("^Presenting: ")));
            for (const QString& t : apilament.amb_titol())
                amb_titol.insert(t);
            const qint64 b = rellotge.elapsed();
            for (const QString& n : noms) {
                Vista& v = vistes[n];
                if (davant == QStringLiteral("Presenting: ") + n) {
                    if (v.primer < 0) {
                        v.primer = b;
                        v.abans = inici_anterior;
                    }
                    v.darrer = a;
                    v.despres = -1;
                    if (v.abans_dibuix < 0 && prop(color, diapositiva.at(n)))
                        v.abans_dibuix = inici_anterior;
                    v.centre = color;
                } else if (v.primer >= 0 && v.despres < 0) {
                    v.despres = b;
                }
                v.acabada = v.acabada || (v.engegada && !vius[n]);
                v.engegada = v.engegada || vius[n];
            }
            finestres_juntes = finestres_juntes || mostrades.size() > 1;
            processos_junts = processos_junts || (vius[noms[0]] && vius[noms[1]]);
            inici_anterior = a;
            // Ended, and its window seen gone: a busy X server may still list the window of a process that has
            // just ended, until it has handled the closed connection.
            const Vista& ultima = vistes[noms[1]];
            return ultima.acabada && (ultima.primer < 0 || ultima.despres >= 0);
        };
        ASSERT_TRUE(QTest::qWaitFor(mirar, prova::espera_ms(180000))) << "item 2's show never ended";
        EXPECT_FALSE(processos_junts) << "the reaction's show was still running when item 2's started";
        EXPECT_FALSE(finestres_juntes) << "both shows were on the screen at once";
        QStringList titols;
        for (const QString& t : amb_titol)
            titols << (t.isEmpty() ? QStringLiteral("one not named yet") : QLatin1Char('"') + t + QLatin1Char('"'));
        EXPECT_TRUE(amb_titol.empty()) << "windows framed with their title in front of the pupil: "
                                       << titols.join(QStringLiteral(", ")).toStdString();
        for (const QString& n : noms) {
            SCOPED_TRACE(n.toStdString());
            const Vista& v = vistes[n];
            qInfo("%s in front from %.2f-%.2f s to %.2f-%.2f s, its slide drawn from %.2f s, its centre last %s",
                  qUtf8Printable(n), v.abans / 1000.0, v.primer / 1000.0, v.darrer / 1000.0, v.despres / 1000.0,
                  v.abans_dibuix / 1000.0, qUtf8Printable(v.centre.name()));
            ASSERT_GE(v.primer, 0) << "the show was never seen";
            ASSERT_GE(v.despres, 0) << "the show never left the screen";
            EXPECT_GE(v.despres - v.abans, temps_mostra_s * 1000) << "seen for less than its time";
            EXPECT_GE(v.abans_dibuix, 0) << "the show's window in front never showed its slide ("
                                         << diapositiva.at(n).name().toStdString() << "), its centre last "
                                         << v.centre.name().toStdString();
            if (v.abans_dibuix >= 0) {
                EXPECT_GE(v.despres - v.abans_dibuix, temps_mostra_s * 1000) << "its slide seen for less than its time";
            }
        }
        EXPECT_LT(vistes[noms[0]].darrer, vistes[noms[1]].primer) << "item 2's show came before item 1's went";
        if (qEnvironmentVariableIsSet("QUIBOLET_CAPTURES"))
            eina(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"),
                  qEnvironmentVariable("QUIBOLET_CAPTURES") + QStringLiteral("/dues-mostres.png")});

        // Item 2's time over: no show runs.
        ASSERT_TRUE(QTest::qWaitFor([&] { return mostres_vives().empty(); }, prova::espera_ms(10000)));
        EXPECT_FALSE(finestra_amb_titol(QStringLiteral("Presenting:")));
        if (!amb_gestor) {
            // The window system gives the keyboard to the program's window again (nobody clicks it). A key
            // answers item 2, and item 3's show comes; nothing else brings it.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return eina(QStringLiteral("xdotool"),
                                {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")})
                               .trimmed() == "Quibolet";
                },
                prova::espera_ms(10000)))
                << "no window has the keyboard";
            eina(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("space")});
            ASSERT_TRUE(QTest::qWaitFor([&] { return finestra_amb_titol(QStringLiteral("Presenting: dues")); },
                                        prova::espera_ms(180000)))
                << "the key got no answer";
        }

        // The session ends (during item 3's show, without a window manager).
        ::kill(static_cast<pid_t>(q.processId()), SIGTERM);
        ASSERT_TRUE(prova::acaba_a_temps(q, prova::espera_ms(15000)));
        EXPECT_EQ(q.exitCode(), 128 + SIGTERM);
        EXPECT_TRUE(QTest::qWaitFor([&] { return mostres_vives().empty(); }, prova::espera_ms(5000)));
        EXPECT_TRUE(perfil_conservat());
        // Nothing left of the shows' temporary folders however each ended: the program's TMPDIR is in the test's
        // folder, and so was every show's LibreOffice's.
        const QString deixat = temporals.deixat(arrel.path());
        EXPECT_TRUE(deixat.isEmpty()) << deixat.toStdString();
        if (amb_gestor) {
            gestor.kill();
            gestor.waitForFinished(prova::espera_ms(5000));
        }
    }
}

// Item 1's good reaction and item 2's stimulus are slide shows in the real LibreOffice on a real X server; the
// shows' windows have the keyboard while they show, and a key pressed a fifth of a second after the program
// closed them (a switch user presses at once) answers item 2, with nobody focusing the program's window by hand.
TEST_F(Proces, UnaTeclaJustDespresDeTancarLaMostraTeResposta)
{
    ASSERT_NO_FATAL_FAILURE(mostres_reals());
    if (IsSkipped())
        return;
    const QString ex = cami(QStringLiteral("aqui/ex/"));
    QImage be(256, 256, QImage::Format_RGB32);
    const QColor verd(120, 200, 90);
    be.fill(verd);
    ASSERT_TRUE(be.save(ex + QStringLiteral("be_verd.bmp")));
    // A few seconds each: a show's time counts from its window, however long LibreOffice's first start (a new
    // profile, as every test has) takes on a busy machine.
    constexpr int16_t segons_reaccio = 2, segons_mostra = 3;
    ItemExercici u, it;
    u.estimuls = llista({ex + QStringLiteral("sol.bmp:P025")});
    u.temps_accio = 600;
    u.reaccions_be = llista({ex + QStringLiteral("dues.pps")});
    u.temps_be = segons_reaccio;
    it.estimuls = llista({ex + QStringLiteral("tres.pps")});
    it.durada_estimul = segons_mostra;
    // The answer time outlasts the show, whose close the key follows.
    it.temps_accio = segons_mostra + 30;
    it.reaccions_be = llista({ex + QStringLiteral("be_verd.bmp:P030")});
    it.temps_be = 30;
    const QString fitxer = exercici({u, it});
    ASSERT_NO_FATAL_FAILURE(servidor_x());
    engegar({fitxer});
    ASSERT_TRUE(QTest::qWaitFor([&] { return prop(centre(entorn), QColor(250, 200, 40)); }, prova::espera_ms(30000)))
        << "the first item never showed";
    ASSERT_NO_FATAL_FAILURE(espai());
    // Both shows' starts, each waited for by the program up to its limit, and the reaction's time between.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finestra_amb_titol(QStringLiteral("Presenting: tres")); },
                                prova::espera_ms(90000)))
        << "the show was never seen";
    // The key 0.2 s after the show's window went, watched as closely as the tools allow.
    QProcess tecla;
    tecla.setProcessEnvironment(entorn);
    tecla.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("while xdotool search --name '^Presenting: tres' >/dev/null; do :; "
                                                      "done; sleep 0.2; xdotool key space")});
    ASSERT_TRUE(tecla.waitForFinished(prova::espera_ms(segons_mostra * 1000 + 30000)))
        << "the show was never closed";
    EXPECT_TRUE(QTest::qWaitFor([&] { return prop(centre(entorn), verd); }, prova::espera_ms(10000)))
        << "the key got no answer";
}

// A second copy started while the first runs an exercise over the whole screen, on a real X server without a
// window manager and with one (openbox): its message 31 is seen on top, also after the run raises its window (as
// it does at each stimulus), takes the Return key, and the second copy ends.
TEST_F(Proces, SegonaCopiaSobreUnaPartidaMostra31AlDavant)
{
    ASSERT_NO_FATAL_FAILURE(servidor_x());
    for (const bool amb_gestor : {false, true}) {
        SCOPED_TRACE(amb_gestor ? "openbox" : "no window manager");
        QProcess gestor;
        if (amb_gestor) {
            ASSERT_NO_FATAL_FAILURE(prova::engegar_openbox(gestor, entorn));
        }
        engegar({QDir(arrel.path()).filePath(QStringLiteral("aqui/ex/demo.qbl"))});
        ASSERT_TRUE(QTest::qWaitFor([&] { return prop(centre(entorn), QColor(250, 200, 40)); }, prova::espera_ms(30000)))
            << "the first item never showed " << q.readAllStandardError().toStdString();
        QProcessEnvironment amb_caixes = entorn;
        amb_caixes.remove(QStringLiteral("QUIBOLET_CAIXES"));
        QProcess segona;
        segona.setProcessEnvironment(amb_caixes);
        segona.start(programa(), {});
        ASSERT_TRUE(segona.waitForStarted(prova::espera_ms(10000)));
        QByteArray caixa;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                caixa = eina(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                          QStringLiteral("--pid"), QString::number(segona.processId())})
                            .trimmed();
                return !caixa.isEmpty();
            },
            prova::espera_ms(30000)))
            << "no box";
        caixa = caixa.split('\n').last();
        // The run raises its window, as at each stimulus.
        for (const QByteArray& w : eina(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--pid"),
                                                                     QString::number(q.processId())})
                                       .split('\n'))
            if (!w.trimmed().isEmpty())
                eina(QStringLiteral("xdotool"), {QStringLiteral("windowraise"), QString::fromLatin1(w.trimmed())});
        // The box's area of the screen shows the box's grey, not the run's picture, again soon after.
        const QByteArray geometria =
            eina(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                                             QString::fromLatin1(caixa)});
        QRect r;
        for (const QByteArray& l : geometria.split('\n')) {
            const QList<QByteArray> kv = l.split('=');
            if (kv.size() != 2)
                continue;
            const int v = kv[1].toInt();
            if (kv[0] == "X") r.moveLeft(v);
            if (kv[0] == "Y") r.moveTop(v);
            if (kv[0] == "WIDTH") r.setWidth(v);
            if (kv[0] == "HEIGHT") r.setHeight(v);
        }
        ASSERT_TRUE(r.isValid()) << geometria.toStdString();
        QImage i;
        int grisos = 0, tots = 0;
        const bool vista = QTest::qWaitFor(
            [&] {
                i = pantalla(entorn);
                grisos = tots = 0;
                for (int y = r.top(); y <= r.bottom() && y < i.height(); y += 2)
                    for (int x = r.left(); x <= r.right() && x < i.width(); x += 2, ++tots) {
                        const QColor c = i.pixelColor(x, y);
                        grisos += std::abs(c.red() - 239) < 4 && std::abs(c.green() - 239) < 4 &&
                                  std::abs(c.blue() - 239) < 4;
                    }
                return grisos * 2 > tots;
            },
            prova::espera_ms(3000));
        EXPECT_TRUE(vista) << "the box is hidden: " << grisos << " of " << tots << " points its grey";
        if (qEnvironmentVariableIsSet("QUIBOLET_CAPTURES"))
            i.save(qEnvironmentVariable("QUIBOLET_CAPTURES") + QStringLiteral("/missatge31-%1.png").arg(amb_gestor));
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        EXPECT_TRUE(prova::acaba_a_temps(segona, prova::espera_ms(10000))) << "the second copy goes on";
        segona.kill();
        segona.waitForFinished(prova::espera_ms(5000));
        q.kill();
        q.waitForFinished(prova::espera_ms(5000));
        gestor.kill();
        gestor.waitForFinished(prova::espera_ms(5000));
    }
}

} // namespace
