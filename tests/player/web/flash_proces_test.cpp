// Films in the real program on an X server of the test's own, the exercise's first stimulus a film: the film
// plays full screen where the web view can run; as root without the web engine's sandbox switch, and with the
// film player module missing, the Flash window is black for the film's time, the reason is told once, and the
// run goes on to the pupil's answer.
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "player/reproductor_web.h"
#include "support/apilament_x.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/espera_carrega.h"
#include "support/exercici_dos_estimuls.h"
#include "support/finestra_exercici_gravada.h"
#include "support/gestor_finestres.h"
#include "support/informe_menu.h"
#include "support/pantalla_x.h"
#include "support/processos.h"
#include "support/xvfb.h"
#include "web/swf_prova.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <iostream>
#include <memory>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

QColor centre(const QProcessEnvironment& entorn)
{
    const QImage i = pantalla(entorn);
    // The last look, for a person to see (QUIBOLET_CAPTURES names a folder).
    if (const QByteArray carpeta = qgetenv("QUIBOLET_CAPTURES"); !carpeta.isEmpty() && !i.isNull())
        i.save(QString::fromUtf8(carpeta) + QStringLiteral("/flash-proces.png"));
    // Off the middle, where the pointer is drawn.
    return i.isNull() ? QColor() : i.pixelColor(i.width() / 3, i.height() / 3);
}

// The fixture of every test here; those written with TEST_P run twice, each time a test of its own (which CTest
// runs side by side with the rest): with a window manager (openbox) and without one.
class FlashProces : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        for (const char* eina : {"Xvfb", "xdotool", "import"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(eina)).isEmpty())
                << eina << " is installed by scripts/install-deps.sh";
        ASSERT_TRUE(arrel.isValid());
        const QDir d(arrel.path());
        ASSERT_TRUE(d.mkpath(QStringLiteral("prog")) && d.mkpath(QStringLiteral("ex")) &&
                    d.mkpath(QStringLiteral("xdg")));
        QFile::setPermissions(d.filePath(QStringLiteral("xdg")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        entorn = QProcessEnvironment::systemEnvironment();
        ASSERT_TRUE(x.engegar(entorn)) << "Xvfb did not start";
        entorn.insert(QStringLiteral("QUIBOLET_CARPETA"), d.filePath(QStringLiteral("prog")));
        entorn.insert(QStringLiteral("QUIBOLET_CAIXES"), d.filePath(QStringLiteral("caixes.txt")));
        entorn.insert(QStringLiteral("XDG_RUNTIME_DIR"), d.filePath(QStringLiteral("xdg")));
        entorn.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + d.filePath(QStringLiteral("cap")));
        entorn.remove(QStringLiteral("QUIBOLET_MESURA"));
        entorn.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        entorn.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    }
    // The exercise: one item, a film of its own colour for `durada` seconds, then any key is right and shows a
    // green picture.
    void escriure_exercici(float durada)
    {
        const QDir d(arrel.path());
        QFile swf(d.filePath(QStringLiteral("ex/film.swf")));
        EXPECT_TRUE(swf.open(QIODevice::WriteOnly));
        swf.write(prova::swf_fons(1024, 768, film));
        swf.close();
        QImage be(400, 300, QImage::Format_RGB32);
        be.fill(verd);
        EXPECT_TRUE(be.save(d.filePath(QStringLiteral("ex/be.jpg"))));
        Model e;
        nou_exercici(e, prova::cap_finestra(), prova::cap_dispositiu());
        e.items.resize(2);
        ItemExercici& it = e.items[1];
        const std::string sep(1, '\xBB');
        it.estimuls = "1" + sep + d.filePath(QStringLiteral("ex/film.swf")).toStdString();
        it.durada_estimul = durada;
        it.temps_accio = 60;
        it.opcions_teclat[0] = 1;
        it.reaccions_be = "1" + sep + d.filePath(QStringLiteral("ex/be.jpg")).toStdString();
        it.temps_be = 30;
        e.color_fons = 0xC0C0C0; // grey: neither the film's black window nor the film
        e.zones[0].dreta = 1024;
        e.zones[0].baix = 768;
        exercici = d.filePath(QStringLiteral("ex/film.qbl"));
        EXPECT_TRUE(desar_qbl(e, prova::cap_finestra(), prova::cap_servei(), exercici.toStdString(),
                              carpeta_treball()));
    }
    void TearDown() override
    {
        for (QProcess* p : {&q, &gestor}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(prova::espera_ms(5000));
            }
        }
        x.acabar();
    }
    // A TEST_P's case: with a window manager, started on the test's display (as `gestor`) before the program.
    bool amb_gestor() const { return GetParam(); }
    void engegar_gestor()
    {
        if (amb_gestor()) {
            ASSERT_NO_FATAL_FAILURE(prova::engegar_openbox(gestor, entorn));
        }
    }
    // Two items in order, each a film of its own colour for `durada` seconds; the first one's answer time is
    // `resposta` seconds, then the second item comes.
    void escriure_dos_films(float durada, float resposta, int w, int h)
    {
        const QDir d(arrel.path());
        std::array<std::string, 2> noms;
        for (int i = 1; i <= 2; ++i) {
            const QString nom = d.filePath(QStringLiteral("ex/film%1.swf").arg(i));
            QFile swf(nom);
            EXPECT_TRUE(swf.open(QIODevice::WriteOnly));
            swf.write(prova::swf_fons(w, h, i == 1 ? film : film2));
            noms[static_cast<size_t>(i) - 1] = nom.toStdString();
        }
        exercici = d.filePath(QStringLiteral("ex/films.qbl"));
        EXPECT_TRUE(prova::escriure_dos_estimuls(exercici.toStdString(), noms, durada, resposta, w, h));
    }
    // The program as built (QUIBOLET_BIN names another build's folder), or a copy of it alone in a folder (no
    // module, no Ruffle beside it).
    QString programa(bool sol)
    {
        const QString bin = qEnvironmentVariable("QUIBOLET_BIN");
        const QString construit = (bin.isEmpty() ? QStringLiteral(QUIBOLET_BIN_DIR) : bin) + QStringLiteral("/quibolet");
        if (!sol)
            return construit;
        const QString copia = QDir(arrel.path()).filePath(QStringLiteral("sol/quibolet"));
        QDir().mkpath(QFileInfo(copia).path());
        QFile::copy(construit, copia);
        QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return copia;
    }
    // The film's time on the screen: the middle's colour seen first.
    QColor durant_el_film(QColor esperat, int ms)
    {
        QColor c;
        (void)QTest::qWaitFor(
            [&] {
                c = centre(entorn);
                return q.state() != QProcess::Running || prop(c, esperat);
            },
            ms);
        return c;
    }

    // The program started on the exercise, as built or alone (see programa).
    void engegar(bool sol)
    {
        q.setProcessEnvironment(entorn);
        q.start(programa(sol), {exercici});
        ASSERT_TRUE(q.waitForStarted(prova::espera_ms(10000)));
    }
    // The pixel at a third of the screen, where centre() looks, read in one request to the X server: on a busy
    // machine a look through an outside program can take longer than a reaction's picture stays.
    QColor pixel()
    {
        if (!pantalla_x)
            pantalla_x = std::make_unique<prova::ApilamentX>(entorn.value(QStringLiteral("DISPLAY")));
        return pantalla_x->color(341, 256);
    }
    // The exercise on the grey that is neither a film nor the Flash window's black, over the whole screen, saved.
    void desar_exercici(Model& e, const QString& nom)
    {
        e.color_fons = 0xC0C0C0;
        e.zones[0].dreta = 1024;
        e.zones[0].baix = 768;
        exercici = QDir(arrel.path()).filePath(nom);
        EXPECT_TRUE(desar_qbl(e, prova::cap_finestra(), prova::cap_servei(), exercici.toStdString(),
                              carpeta_treball()));
    }

    // An exercise of the three films in order, each a film of its own colour over the whole screen for `durada`
    // seconds with an answer time of `resposta` seconds, for the test to complete and save.
    Model tres_films(float durada, float resposta)
    {
        const QDir d(arrel.path());
        std::vector<std::string> noms;
        for (size_t i = 0; i < films.size(); ++i) {
            const QString nom = d.filePath(QStringLiteral("ex/f%1.swf").arg(i));
            QFile swf(nom);
            EXPECT_TRUE(swf.open(QIODevice::WriteOnly));
            swf.write(prova::swf_fons(1024, 768, films[i]));
            noms.push_back(nom.toStdString());
        }
        return prova::estimuls_en_ordre(noms, durada, resposta);
    }

    // The film a colour is (0 to 2), or -1.
    int quin(const QColor& c) const { return quin_color(c, films); }
    // The first colour seen at pixel() that `fi` takes, or the last one seen.
    template <typename Fi>
    QColor fins(Fi fi)
    {
        return mirar_fins([&] { return pixel(); }, q, fi, prova::espera_ms(60000));
    }
    // A picture of one colour in the exercise's folder, as a reaction list of one line.
    std::string imatge_reaccio(const QString& nom, const QColor& color)
    {
        const QDir d(arrel.path());
        QImage i(400, 300, QImage::Format_RGB32);
        i.fill(color);
        EXPECT_TRUE(i.save(d.filePath(nom)));
        return "1\xBB" + d.filePath(nom).toStdString();
    }

    const QColor film{32, 96, 192}, film2{200, 40, 120}, film3{40, 160, 160}, verd{40, 200, 60};
    const std::array<QColor, 3> films{film, film2, film3};
    QTemporaryDir arrel;
    QString exercici;
    QProcessEnvironment entorn;
    XvfbProva x;
    QProcess q, gestor;
    std::unique_ptr<prova::ApilamentX> pantalla_x;
};

TEST_F(FlashProces, SenseVistaWebLaFinestraEsNegraUnCopIElJocContinua)
{
    struct Cas {
        const char* nom;
        bool root_sense_interruptor, sol;
        const char* missatge;
    };
    for (const Cas& c : {Cas{"as root without the sandbox switch", true, false, "does not run as root"},
                         Cas{"the module missing", false, true, "cannot load"}}) {
        SCOPED_TRACE(c.nom);
        escriure_exercici(4);
        if (c.root_sense_interruptor && geteuid() != 0)
            continue;
        if (c.root_sense_interruptor)
            entorn.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        else
            entorn.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        ASSERT_NO_FATAL_FAILURE(engegar(c.sol));
        // The Flash window covers the screen, black.
        const QColor negre = durant_el_film(Qt::black, prova::espera_ms(30000));
        ASSERT_EQ(q.state(), QProcess::Running) << "exit " << q.exitCode() << " "
                                                << q.readAllStandardError().toStdString();
        EXPECT_TRUE(prop(negre, Qt::black)) << qPrintable(negre.name());
        // Past the film's time the run waits for the pupil, whose key is right: the green picture (a key that
        // comes while the film is still in front is answered all the same, the film taken down). The start's
        // black and the film's may be two, with the exercise's grey a moment between them (the main window's
        // first paint and the film window reach the X server apart on a loaded machine), and the film window's end
        // and the main window's return also reach the X server one after the other: once the screen is other than
        // black, the key is pressed again and again until the answer's picture shows, a second apart at least.
        ASSERT_TRUE(QTest::qWaitFor([&] { return q.state() != QProcess::Running || !prop(centre(entorn), Qt::black); },
                                    prova::espera_ms(30000)))
            << "the film never ended";
        ASSERT_EQ(q.state(), QProcess::Running) << "exit " << q.exitCode() << " "
                                                << q.readAllStandardError().toStdString();
        QColor despres;
        QElapsedTimer temps;
        temps.start();
        const int limit_ms = prova::espera_ms(60000);
        do {
            QProcess tecla;
            tecla.setProcessEnvironment(entorn);
            tecla.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("512"),
                                                    QStringLiteral("384"), QStringLiteral("key"), QStringLiteral("space")});
            ASSERT_TRUE(tecla.waitForFinished(prova::espera_ms(10000)));
            despres = durant_el_film(verd, 1000);
        } while (!prop(despres, verd) && q.state() == QProcess::Running && temps.elapsed() < limit_ms);
        QByteArray errors = q.readAllStandardError();
        ASSERT_EQ(q.state(), QProcess::Running) << "exit " << q.exitCode() << " " << errors.toStdString();
        EXPECT_TRUE(prop(despres, verd)) << qPrintable(despres.name()) << " " << errors.toStdString();
        // A key the pupil gave before the film came is answered first: the reason is told when the film comes,
        // once the reaction (which handles no events) is over.
        (void)QTest::qWaitFor(
            [&] {
                errors += q.readAllStandardError();
                return q.state() != QProcess::Running || errors.contains("films stay black");
            },
            prova::espera_ms(60000));
        EXPECT_EQ(errors.count("films stay black"), 1) << errors.toStdString();
        EXPECT_EQ(errors.count(c.missatge), 1) << errors.toStdString();
        q.kill();
        q.waitForFinished(prova::espera_ms(5000));
    }
}

// A key while the stimulus's film is in front is a right answer, and its reaction, a green picture on the run's
// window, shows: the film is taken down for it, though its own time (ten minutes) is far from over. The reaction
// handles no events for its time: under openbox too, whose frame around the film leaves the screen after the film
// itself, it reaches the screen. The module missing: the film's window is black.
TEST_P(FlashProces, LaReaccioAUnaRespostaDurantElFilmEsVeu)
{
    escriure_exercici(600);
    entorn.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // The film's window shown on the screen.
    auto flash_visible = [&] {
        QProcess cerca;
        cerca.setProcessEnvironment(entorn);
        cerca.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--name"), QStringLiteral("^Flash$")});
        return cerca.waitForFinished(prova::espera_ms(10000)) && !cerca.readAllStandardOutput().trimmed().isEmpty();
    };
    ASSERT_NO_FATAL_FAILURE(engegar_gestor());
    ASSERT_NO_FATAL_FAILURE(engegar(true));
    // The film's window on the screen: mapped, then its black seen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return q.state() != QProcess::Running || flash_visible(); },
                                prova::espera_ms(30000)))
        << "the film's window never showed";
    ASSERT_EQ(q.state(), QProcess::Running) << q.readAllStandardError().toStdString();
    const QColor negre = durant_el_film(Qt::black, prova::espera_ms(30000));
    ASSERT_TRUE(prop(negre, Qt::black)) << qPrintable(negre.name());
    // A busy machine's window manager: held while the film closes, it takes the frame down late.
    if (amb_gestor()) {
        ASSERT_EQ(::kill(static_cast<pid_t>(gestor.processId()), SIGSTOP), 0);
    }
    ASSERT_TRUE(prova::xdotool(entorn, {QStringLiteral("key"), QStringLiteral("space")}));
    if (amb_gestor()) {
        const bool tancat = QTest::qWaitFor([&] { return q.state() != QProcess::Running || !flash_visible(); },
                                            prova::espera_ms(30000));
        ASSERT_EQ(::kill(static_cast<pid_t>(gestor.processId()), SIGCONT), 0);
        ASSERT_TRUE(tancat) << "the film's window never closed";
    }
    const QColor despres = durant_el_film(verd, prova::espera_ms(30000));
    ASSERT_EQ(q.state(), QProcess::Running) << q.readAllStandardError().toStdString();
    EXPECT_TRUE(prop(despres, verd)) << "the reaction stayed under the film: " << qPrintable(despres.name());
}

// The run's first stimulus a film, its answer time shorter than the web engine's start: the pupil sees the film
// before the item's time runs out, and that time counts from the film's first frame on the screen, not from the
// moment the program asked for the film. The program runs on the test's own X display, whose pixel the test reads
// every few milliseconds.
TEST_F(FlashProces, ElPrimerFilmEsVeuIElTempsDeRespostaCompteDesQueEsVeu)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X display (ctest runs it on an Xvfb of its own: tests/support/amb_xvfb.sh)";
    if (!QFile::exists(QStringLiteral(QUIBOLET_BIN_DIR "/ruffle/ruffle.js")))
        GTEST_SKIP() << "Ruffle is not next to the program (scripts/install-deps.sh installs it)";
    if (geteuid() == 0)
        entorn.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    entorn.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    QScreen* pantalla = QGuiApplication::primaryScreen();
    const int w = pantalla->size().width(), h = pantalla->size().height();
    const double resposta = 4;
    escriure_dos_films(20, static_cast<float>(resposta), w, h);
    ASSERT_NO_FATAL_FAILURE(engegar(false));
    // Each look at the screen takes a while (longer on a busy machine): a film first seen in a look showed after the
    // start of the look before (which did not see it) and before the end of this one. The first film's earliest
    // start and the second's latest bound the time between them from above.
    QElapsedTimer rellotge;
    rellotge.start();
    double primer_vist = -1, segon_vist = -1, primer_abans = 0, inici_mirada_anterior = 0;
    QColor c;
    const int limit_ms = prova::espera_ms(90000);
    while (segon_vist < 0 && q.state() == QProcess::Running && rellotge.elapsed() < limit_ms) {
        const double inici_mirada = static_cast<double>(rellotge.elapsed()) / 1000;
        const QImage im = pantalla->grabWindow(0, w / 3, h / 3, 1, 1).toImage();
        c = im.isNull() ? QColor() : im.pixelColor(0, 0);
        const double ara = static_cast<double>(rellotge.elapsed()) / 1000;
        if (primer_vist < 0 && prop(c, film)) {
            primer_vist = ara;
            primer_abans = inici_mirada_anterior;
        }
        if (prop(c, film2))
            segon_vist = ara;
        if (c.isValid()) // a failed look saw nothing either way
            inici_mirada_anterior = inici_mirada;
        QCoreApplication::processEvents();
    }
    const QByteArray errors = q.readAllStandardError();
    ASSERT_GE(segon_vist, 0) << "the second item's film never showed; last " << qPrintable(c.name()) << " "
                             << errors.toStdString();
    ASSERT_GE(primer_vist, 0) << "the first film was never seen: the second item's came first "
                              << errors.toStdString();
    // The second film came no sooner than the answer time after the first one showed (a fifth of a second for the
    // way from the film's first frame to the X screen).
    EXPECT_GE(segon_vist - primer_abans, resposta - 0.2)
        << "the answer time did not count from the film on the screen: first film seen at " << primer_vist
        << " s (not yet at " << primer_abans << " s), the second item's film at " << segon_vist << " s";
}

// The pupil's keys and clicks while a film is in front reach the run as on the main window, with a window
// manager (openbox) and without one: a key and a click during the stimulus's film are right answers, whose
// reaction is a film of another colour; under openbox the film stays in front when the run's window is activated;
// Esc stops the run and takes the film off the screen; the run started again (F5) shows the film again, in the same
// program, and Shift+Esc during it ends the program. The film is on the screen far longer than the test waits for
// any of these.
TEST_P(FlashProces, TeclesIClicsDavantDUnFilmArribenALaPartida)
{
    if (!QFile::exists(QStringLiteral(QUIBOLET_BIN_DIR "/ruffle/ruffle.js")))
        GTEST_SKIP() << "Ruffle is not next to the program (scripts/install-deps.sh installs it)";
    if (geteuid() == 0)
        entorn.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    {
        const QDir d(arrel.path());
        std::array<std::string, 2> noms;
        for (int i = 0; i < 2; ++i) {
            const QString nom = d.filePath(QStringLiteral("ex/f%1.swf").arg(i));
            QFile swf(nom);
            ASSERT_TRUE(swf.open(QIODevice::WriteOnly));
            swf.write(prova::swf_fons(1024, 768, i == 0 ? film : film2));
            noms[static_cast<size_t>(i)] = nom.toStdString();
        }
        Model e;
        nou_exercici(e, prova::cap_finestra(), prova::cap_dispositiu());
        e.items.resize(2);
        ItemExercici& it = e.items[1];
        const std::string sep(1, '\xBB');
        it.estimuls = "1" + sep + noms[0];
        it.durada_estimul = 600;
        it.temps_accio = 600;
        it.opcions_teclat[0] = 1; // any key
        it.opcions_ratoli[1] = 1; // any left click
        it.reaccions_be = "1" + sep + noms[1];
        it.temps_be = 6;
        desar_exercici(e, QStringLiteral("ex/tecles.qbl"));
    }
    // What a tool run on the test's display prints.
    auto sortida = [&](const QStringList& ordre) {
        QProcess p;
        p.setProcessEnvironment(entorn);
        p.start(ordre.first(), ordre.mid(1));
        return p.waitForFinished(prova::espera_ms(10000)) ? p.readAllStandardOutput() : QByteArray();
    };
    auto xdotool = [&](const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(entorn);
        p.start(QStringLiteral("xdotool"), args);
        return p.waitForFinished(prova::espera_ms(10000)) && p.exitCode() == 0;
    };
    // The colour seen at the screen's middle within the wait, or the last one seen.
    auto esperar = [&](QColor esperat, bool igual = true) {
        QColor c;
        (void)QTest::qWaitFor(
            [&] {
                c = centre(entorn);
                return q.state() != QProcess::Running || prop(c, esperat) == igual;
            },
            prova::espera_ms(30000));
        return prop(c, esperat) == igual;
    };
    auto error = [&] { return q.readAllStandardError().toStdString(); };
    ASSERT_NO_FATAL_FAILURE(engegar_gestor());
    ASSERT_NO_FATAL_FAILURE(engegar(false));
    struct Pas {
        const char* nom;
        QStringList xdotool;
    };
    for (const Pas& r : {Pas{"a key", {QStringLiteral("key"), QStringLiteral("space")}},
                         Pas{"a click", {QStringLiteral("click"), QStringLiteral("1")}}}) {
        SCOPED_TRACE(r.nom);
        ASSERT_TRUE(esperar(film)) << "the stimulus's film never showed " << error();
        ASSERT_TRUE(xdotool(r.xdotool));
        EXPECT_TRUE(esperar(film2)) << "the answer during the film was lost " << error();
    }
    ASSERT_TRUE(esperar(film)) << "the stimulus's film never showed " << error();
    if (amb_gestor()) {
        // The window manager hands the keyboard to the run's window again while the film is in front (as when it
        // reaches that window late on a busy machine, or another window went away): the film stays in front. The
        // window manager answers the next request, a second desktop, after that one.
        ASSERT_TRUE(xdotool({QStringLiteral("getactivewindow"), QStringLiteral("windowactivate"),
                             QStringLiteral("set_num_desktops"), QStringLiteral("2")}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return sortida({QStringLiteral("xprop"), QStringLiteral("-root"),
                                                           QStringLiteral("_NET_NUMBER_OF_DESKTOPS")})
                                                 .trimmed()
                                                 .endsWith(" 2"); },
                                    prova::espera_ms(20000)));
        const QByteArray pila = sortida({QStringLiteral("xprop"), QStringLiteral("-root"),
                                         QStringLiteral("_NET_CLIENT_LIST_STACKING")});
        const QByteArray davant = pila.mid(pila.lastIndexOf(' ') + 1).trimmed();
        EXPECT_TRUE(sortida({QStringLiteral("xprop"), QStringLiteral("-id"), QString::fromLatin1(davant),
                             QStringLiteral("WM_NAME")})
                        .contains("\"Flash\""))
            << "the run's window went in front of the film: " << pila.toStdString();
        EXPECT_TRUE(esperar(film)) << "the film left the screen " << error();
    }
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(esperar(film, false)) << "Esc during the film did not take it off " << error();
    ASSERT_EQ(q.state(), QProcess::Running) << error();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("F5")}));
    ASSERT_TRUE(esperar(film)) << "the run started again never showed its film " << error();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("shift+Escape")}));
    EXPECT_TRUE(prova::acaba_a_temps(q, prova::espera_ms(15000))) << "Shift+Esc during the film was lost";
}

// Three items in order, each a film of its own colour shown for 4 s with 8 s to answer: any key is right (a yellow
// picture for 2 s), a click wrong (a red picture for 1 s, and the item's film again). On every film the pupil
// clicks and then, on the film shown again, presses a key, film after film: each click and each key is judged,
// with a window manager (openbox) and without one. Each answer's reaction and the next film play inside the
// handling of the answer before, and so on down: answers judged one inside another must not run out.
TEST_P(FlashProces, CadaClicICadaTeclaDavantDelsFilmsEsJutgen)
{
    if (!QFile::exists(QStringLiteral(QUIBOLET_BIN_DIR "/ruffle/ruffle.js")))
        GTEST_SKIP() << "Ruffle is not next to the program (scripts/install-deps.sh installs it)";
    if (geteuid() == 0)
        entorn.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    const QColor groc{230, 210, 40}, vermell{210, 40, 40};
    {
        Model e = tres_films(4, 8);
        for (size_t i = 0; i < films.size(); ++i) {
            ItemExercici& it = e.items[i + 1];
            it.opcions_teclat[0] = 1; // any key; a click is wrong
            it.reaccions_be = imatge_reaccio(QStringLiteral("ex/groc.jpg"), groc);
            it.temps_be = 2;
            it.reaccions_mal = imatge_reaccio(QStringLiteral("ex/vermell.jpg"), vermell);
            it.temps_mal = 1;
        }
        desar_exercici(e, QStringLiteral("ex/tres.qbl"));
    }
    auto xdotool = [&](const QStringList& args) { return prova::xdotool(entorn, args); };
    const int rondes = 5;
    ASSERT_NO_FATAL_FAILURE(engegar_gestor());
    ASSERT_NO_FATAL_FAILURE(engegar(false));
    int clics = 0, clics_jutjats = 0, tecles = 0, tecles_jutjades = 0;
    int actual = quin(fins([&](const QColor& c) { return quin(c) >= 0; }));
    ASSERT_GE(actual, 0) << "no film showed " << q.readAllStandardError().toStdString();
    for (int ronda = 0; ronda < rondes; ++ronda) {
        SCOPED_TRACE(ronda);
        // Judged, the click takes the film down for the red picture and the same film comes back; lost, the film
        // goes on to its end, and after the answer time the next item's film comes.
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        ++clics;
        (void)fins([&](const QColor& c) { return !prop(c, films[static_cast<size_t>(actual)]); });
        int seguent = quin(fins([&](const QColor& c) { return quin(c) >= 0; }));
        ASSERT_GE(seguent, 0) << "no film came back " << q.readAllStandardError().toStdString();
        if (seguent != actual) {
            actual = seguent;
            continue;
        }
        ++clics_jutjats;
        // Judged, the key shows the yellow picture and then the next item's film; lost, the film goes on to its
        // end, and the next item's film comes after the answer time.
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("space")}));
        ++tecles;
        bool groc_vist = false;
        auto altre_film = [&](const QColor& c) { return quin(c) >= 0 && quin(c) != actual; };
        (void)fins([&](const QColor& c) { return (groc_vist = prop(c, groc)) || altre_film(c); });
        if (groc_vist)
            ++tecles_jutjades;
        seguent = quin(fins(altre_film));
        ASSERT_GE(seguent, 0) << "the next film never came " << q.readAllStandardError().toStdString();
        actual = seguent;
    }
    EXPECT_EQ(clics_jutjats, clics) << "clicks judged of those given";
    EXPECT_EQ(tecles_jutjades, tecles) << "keys judged of those given";
    std::cout << "clicks " << clics_jutjats << "/" << clics << " judged, keys " << tecles_jutjades << "/" << tecles
              << " judged\n";
}

// A click on the film is right, and a key 0.3 s later comes while its reaction (a yellow picture for 2 s) plays, with
// a window manager (openbox) and without one: the next item's film shows and waits for its own answer, and the
// report holds the one answer.
TEST_P(FlashProces, UnaTeclaMentreReaccionaAUnClicAlFilmNoRespon)
{
    if (!QFile::exists(QStringLiteral(QUIBOLET_BIN_DIR "/ruffle/ruffle.js")))
        GTEST_SKIP() << "Ruffle is not next to the program (scripts/install-deps.sh installs it)";
    if (geteuid() == 0)
        entorn.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    const QColor groc{230, 210, 40};
    Model e = tres_films(4, 60);
    for (size_t i = 0; i < films.size(); ++i) {
        ItemExercici& it = e.items[i + 1];
        it.opcions_teclat[0] = 1;
        it.opcions_ratoli[1] = 1; // any left click
        it.reaccions_be = imatge_reaccio(QStringLiteral("ex/groc.jpg"), groc);
        it.temps_be = 2;
    }
    desar_exercici(e, QStringLiteral("ex/tres.qbl"));
    const QString carpeta = QDir(arrel.path()).filePath(QStringLiteral("informe"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    entorn.insert(QStringLiteral("QUIBOLET_EDITOR"), prova::editor_que_s_endu(carpeta));
    ASSERT_NO_FATAL_FAILURE(engegar_gestor());
    ASSERT_NO_FATAL_FAILURE(engegar(false));
    ASSERT_EQ(quin(fins([&](const QColor& c) { return quin(c) >= 0; })), 0)
        << "the first film never showed " << q.readAllStandardError().toStdString();
    ASSERT_TRUE(prova::xdotool(entorn, {QStringLiteral("mousemove"), QStringLiteral("512"), QStringLiteral("384"),
                                        QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("sleep"),
                                        QStringLiteral("0.3"), QStringLiteral("key"), QStringLiteral("space")}));
    EXPECT_TRUE(prop(fins([&](const QColor& c) { return prop(c, groc); }), groc)) << "no reaction to the click";
    // The film after the reaction; had the key answered it, the third would come in its place.
    const int seguent = quin(fins([&](const QColor& c) { return quin(c) >= 0; }));
    EXPECT_EQ(seguent, 1) << "after the reaction";
    const QString text = prova::informe_des_del_menu(entorn, carpeta);
    ASSERT_FALSE(text.isEmpty()) << "no report";
    std::cout << "the report\n" << text.toStdString() << "\n";
    EXPECT_EQ(text.count(QStringLiteral("| BE ")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("NOU ESTIMUL")), 2) << text.toStdString();
    EXPECT_GT(text.lastIndexOf(QStringLiteral("| ESTIMUL ")), text.lastIndexOf(QStringLiteral("| BE ")))
        << text.toStdString();
}

// A run of films, one after another with nobody answering, with a window manager (openbox) and without one: each
// film fills the screen with its own colour, and the program's error output holds none of the lines that would
// hide a real message among them (the web engine's account of its start, a film's window asked to take the keyboard it never
// takes, the page's player called after its end at a change of film). Each film is seen on the screen before the
// output is read.
TEST_P(FlashProces, UnaTandaDeFilmsNoDeixaSorollALaSortidaDErrors)
{
    if (!QFile::exists(QStringLiteral(QUIBOLET_BIN_DIR "/ruffle/ruffle.js")))
        GTEST_SKIP() << "Ruffle is not next to the program (scripts/install-deps.sh installs it)";
    if (geteuid() == 0)
        entorn.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    entorn.remove(QStringLiteral("QUIBOLET_FLASH_REGISTRE"));
    Model e = tres_films(3, 1);
    desar_exercici(e, QStringLiteral("ex/tanda.qbl"));
    ASSERT_NO_FATAL_FAILURE(engegar_gestor());
    ASSERT_NO_FATAL_FAILURE(engegar(false));
    QByteArray errors;
    // Every film in its turn, and the first again: a change of film each time.
    for (size_t i = 0; i <= films.size(); ++i) {
        const QColor esperat = films[i % films.size()];
        const QColor vist = durant_el_film(esperat, prova::espera_ms(60000));
        errors += q.readAllStandardError();
        ASSERT_EQ(q.state(), QProcess::Running) << errors.toStdString();
        ASSERT_TRUE(prop(vist, esperat)) << "film " << i << " never showed: " << qPrintable(vist.name()) << " "
                                         << errors.toStdString();
    }
    q.kill();
    q.waitForFinished(prova::espera_ms(5000));
    errors += q.readAllStandardError();
    for (const char* soroll : {"qt.webenginecontext", "initialized from a plugin", "must be set before QCoreApplication",
                               "requestActivate", "closure invoked recursively"})
        EXPECT_FALSE(errors.contains(soroll)) << soroll << " in:\n" << errors.toStdString();
}

// Films that cannot play before a film that plays: a file of random bytes (the run's first film, loaded ahead), a
// missing file, and random bytes again. From the first broken film's window on, the pupil sees black for each one's
// time (the run's grey between them), never the film player's own error panel with its text and links, and then
// the fourth film; each broken film is named once on the error output, with why (or, where Ruffle had not
// decided on it by the end of its time, as not shown).
TEST_F(FlashProces, UnFilmQueNoEsPotReproduirEsNegreDuranteElSeuTemps)
{
    if (!QFile::exists(QStringLiteral(QUIBOLET_BIN_DIR "/ruffle/ruffle.js")))
        GTEST_SKIP() << "Ruffle is not next to the program (scripts/install-deps.sh installs it)";
    if (geteuid() == 0)
        entorn.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    const float durada = 2;
    Model e = tres_films(durada, 3);
    // The third film plays fourth, after a third broken one.
    e.items.push_back(e.items[3]);
    const QDir d(arrel.path());
    const QString brossa = d.filePath(QStringLiteral("ex/f0.swf")), absent = d.filePath(QStringLiteral("ex/f1.swf")),
                  brossa2 = d.filePath(QStringLiteral("ex/brossa.swf"));
    e.items[3].estimuls = "1\xBB" + brossa2.toStdString();
    std::mt19937 atzar(70);
    for (const QString& nom : {brossa, brossa2}) {
        QFile f(nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray bytes(20000, '\0');
        for (char& b : bytes)
            b = static_cast<char>(atzar());
        f.write(bytes);
    }
    ASSERT_TRUE(QFile::remove(absent));
    desar_exercici(e, QStringLiteral("ex/trencats.qbl"));
    ASSERT_NO_FATAL_FAILURE(engegar(false));
    // Each look takes a while: a black spell began after the start of the look before its first, and ended before
    // the end of the first look after it. Those that end in the run's grey are the broken films'; the window of the
    // film that plays is black a moment before it.
    struct Tram {
        double des_de, fins_a = -1;
    };
    std::vector<Tram> negres;
    const QColor gris(0xC0, 0xC0, 0xC0);
    QElapsedTimer rellotge;
    rellotge.start();
    auto ara = [&] { return static_cast<double>(rellotge.elapsed()) / 1000; };
    QColor c, altre;
    double altre_a = 0, inici_anterior = 0;
    bool gris_vist = false, era_negre = false, bo = false;
    const int limit_ms = prova::espera_ms(90000);
    while (!bo && q.state() == QProcess::Running && rellotge.elapsed() < limit_ms) {
        const double inici = ara();
        c = pixel();
        QCoreApplication::processEvents();
        if (!c.isValid())
            continue;
        bo = prop(c, film3);
        const bool negre = prop(c, Qt::black);
        if (gris_vist && negre && !era_negre)
            negres.push_back({inici_anterior});
        if (!negres.empty() && era_negre && prop(c, gris))
            negres.back().fins_a = ara();
        if (gris_vist && !negre && !bo && !prop(c, gris) && !altre.isValid()) {
            altre = c;
            altre_a = inici;
        }
        gris_vist = gris_vist || prop(c, gris);
        era_negre = negre;
        inici_anterior = inici;
    }
    QByteArray errors = q.readAllStandardError();
    std::string trams;
    for (const Tram& t : negres)
        trams += QStringLiteral(" %1-%2 s")
                     .arg(t.des_de, 0, 'f', 2)
                     .arg(t.fins_a < 0 ? QString() : QString::number(t.fins_a, 'f', 2))
                     .toStdString();
    EXPECT_FALSE(altre.isValid()) << "the broken films' screen showed " << qPrintable(altre.name()) << " at "
                                  << altre_a << " s; black" << trams;
    ASSERT_TRUE(bo) << "the film after the broken ones never showed; last " << qPrintable(c.name()) << "\n"
                        << errors.toStdString();
    std::erase_if(negres, [](const Tram& t) { return t.fins_a < 0; });
    ASSERT_EQ(negres.size(), 3u) << "black" << trams;
    for (const Tram& t : negres)
        EXPECT_GE(t.fins_a - t.des_de, durada - 0.1) << "a broken film's black ended before its time: black" << trams;
    std::cout << "black" << trams << ", the film that plays at " << ara() << " s\n";
    q.kill();
    q.waitForFinished(prova::espera_ms(5000));
    errors += q.readAllStandardError();
    QList<QByteArray> linies;
    for (const QByteArray& l : errors.split('\n'))
        if (l.startsWith("Flash:"))
            linies << l;
    EXPECT_EQ(linies.size(), 3) << errors.toStdString();
    struct Cas {
        QString film;
        const char* per_que;
    };
    for (const Cas& cas : {Cas{brossa, "not a Flash film"}, Cas{absent, "no such file"},
                           Cas{brossa2, "not a Flash film"}}) {
        SCOPED_TRACE(cas.film.toStdString());
        // On a busy machine Ruffle may not have turned the film down by the end of its time: it is named as not
        // shown then.
        const auto n = std::count_if(linies.begin(), linies.end(), [&](const QByteArray& l) {
            return l.contains(cas.film.toUtf8()) && (l.contains(cas.per_que) || l.contains("did not show in its time"));
        });
        EXPECT_EQ(n, 1) << errors.toStdString();
    }
}

// With the film's diagnostics asked for (QUIBOLET_FLASH_REGISTRE), the web engine's account of its start is on the
// error output too, as the program prepares the exercise's film.
TEST_F(FlashProces, ElRegistreDelFilmDiuComEsPosaEnMarxaElMotor)
{
    if (!QFile::exists(QStringLiteral(QUIBOLET_BIN_DIR "/ruffle/ruffle.js")))
        GTEST_SKIP() << "Ruffle is not next to the program (scripts/install-deps.sh installs it)";
    if (geteuid() == 0)
        entorn.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    entorn.insert(QStringLiteral("QUIBOLET_FLASH_REGISTRE"), QStringLiteral("1"));
    escriure_exercici(600);
    ASSERT_NO_FATAL_FAILURE(engegar(false));
    QByteArray errors;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            errors += q.readAllStandardError();
            return errors.contains("qt.webenginecontext") || q.state() != QProcess::Running;
        },
        prova::espera_ms(60000)));
    EXPECT_TRUE(errors.contains("qt.webenginecontext")) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Gestor, FlashProces, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "openbox" : "sense_gestor"; });

} // namespace
