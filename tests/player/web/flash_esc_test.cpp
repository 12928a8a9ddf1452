// Esc and Shift+Esc while a film of the run is on its way, in the real program on an X server of the test's own,
// with a window manager (openbox) and without one. The film player's page is held still (its renderer process
// stopped) while the key comes, as on a machine too busy to get the film ready, and let go once the key was
// handled: nothing of the stopped run's films reaches the screen afterwards, and the run started again plays its
// film. Shift+Esc ends the program without the film showing. A run's first film held back longer than a busy
// machine's web engine has taken is waited for; and at a change of film the screen never shows white.
#include "core/llistes.h"
#include "support/apilament_x.h"
#include "support/espera_carrega.h"
#include "support/exercici_dos_estimuls.h"
#include "support/gestor_finestres.h"
#include "support/pantalla_x.h"
#include "support/processos.h"
#include "support/xvfb.h"
#include "web/swf_prova.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <iostream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

class FlashEsc : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        for (const char* eina : {"xdotool", "openbox"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(eina)).isEmpty())
                << eina << " is installed by scripts/install-deps.sh";
        if (!QFile::exists(QStringLiteral(QUIBOLET_BIN_DIR "/ruffle/ruffle.js")))
            GTEST_SKIP() << "Ruffle is not next to the program (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(arrel.isValid());
        ASSERT_TRUE(prova::preparar_carpetes_programa(arrel.path(), entorn));
        ASSERT_TRUE(x.engegar(entorn)) << "Xvfb did not start";
        entorn.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
        if (geteuid() == 0)
            entorn.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        // Two items in order, each a film of its own colour for 2 s; the second item comes 3 s after the first
        // film showed. Enter alone answers: Shift's own key-down, the first half of Shift+Esc, would answer an item
        // that takes any key, and its reaction (the film again, whose page is held) would keep the Esc for its end.
        const QDir d(arrel.path());
        for (size_t i = 0; i < films.size(); ++i) {
            const QString nom = d.filePath(QStringLiteral("ex/f%1.swf").arg(i));
            QFile swf(nom);
            ASSERT_TRUE(swf.open(QIODevice::WriteOnly));
            swf.write(prova::swf_fons(1024, 768, films[i]));
            noms[i] = nom.toStdString();
        }
        exercici = d.filePath(QStringLiteral("ex/films.qbl"));
        ASSERT_TRUE(prova::escriure_dos_estimuls(exercici.toStdString(), noms, 2, 3, 1024, 768, false));
        if (GetParam()) {
            ASSERT_NO_FATAL_FAILURE(prova::engegar_openbox(gestor, entorn));
        }
        pantalla = std::make_unique<prova::ApilamentX>(x.display());
    }
    void TearDown() override
    {
        acabar();
        if (gestor.state() != QProcess::NotRunning) {
            gestor.kill();
            gestor.waitForFinished(prova::espera_ms(5000));
        }
    }

    // The page let go, and the program ended with its windows gone from the screen (the next case looks at it).
    void acabar()
    {
        deixar_anar();
        if (pantalla)
            prova::acabar_programa(q, arrel.path(), *pantalla);
        else
            prova::acabar_programa(q, arrel.path());
    }
    // The film player's page held still: its renderer stopped.
    void retenir()
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !(retinguts = prova::processos_web(static_cast<pid_t>(q.processId()), false)).empty(); },
            prova::espera_ms(30000)))
            << "the film player's page never started";
        for (const pid_t pid : retinguts)
            ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    }
    void deixar_anar()
    {
        for (const pid_t pid : retinguts)
            ::kill(pid, SIGCONT);
        retinguts.clear();
    }

    // The film (0 or 1) whose colour the screen shows, or -1.
    int film_vist(const QColor& c) const { return quin_color(c, films); }
    // Looks at the screen (at a third of it, off the pointer) until `fi` takes its colour, the program ends, or
    // `ms` pass; the last colour seen.
    template <typename Fi>
    QColor fins(Fi fi, int ms)
    {
        return mirar_fins([&] { return pantalla->color(341, 256); }, q, fi, ms);
    }
    bool tecla(const QString& nom) { return prova::xdotool(entorn, {QStringLiteral("key"), nom}); }
    std::string errors() { return q.readAllStandardError().toStdString(); }

    const QColor gris{0xC0, 0xC0, 0xC0};
    const std::array<QColor, 2> films{QColor(32, 96, 192), QColor(200, 40, 120)};
    QTemporaryDir arrel;
    QProcessEnvironment entorn;
    XvfbProva x;
    QProcess gestor, q;
    std::unique_ptr<prova::ApilamentX> pantalla;
    QString exercici;
    std::array<std::string, 2> noms; // the films' files
    std::vector<pid_t> retinguts;
};

// The program started on the exercise, whose run starts at once: Esc as soon as the run's grey shows, while the
// first film waits for its player; Esc, and Shift+Esc, while the second item's film loads in its (black) window.
TEST_P(FlashEsc, DespresDEscNoEsVeuCapFilmDeLaPartidaAturada)
{
    struct Cas {
        const char* nom;
        bool primer_film; // else while the second film loads
        bool sortir;      // Shift+Esc, else Esc
        // How long the screen is looked at once the page is let go, on an idle machine: the film player's start
        // (some 2 s) or a film's load (some 0.5 s), and the film's first frame, with room to spare.
        int mirada_ms;
    };
    for (const Cas& c : {Cas{"Esc during the first film's wait", true, false, 8000},
                         Cas{"Esc while a later film loads", false, false, 4000},
                         Cas{"Shift+Esc while a later film loads", false, true, 0}}) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(prova::engegar_programa(q, entorn, {exercici})) << q.errorString().toStdString();
        if (c.primer_film) {
            ASSERT_NO_FATAL_FAILURE(retenir());
            const QColor vist = fins([&](const QColor& v) { return prop(v, gris) || film_vist(v) >= 0; },
                                     prova::espera_ms(30000));
            ASSERT_TRUE(prop(vist, gris)) << "the run never showed: " << qPrintable(vist.name()) << " " << errors();
        } else {
            ASSERT_EQ(film_vist(fins([&](const QColor& v) { return film_vist(v) >= 0; }, prova::espera_ms(60000))), 0)
                << "the first film never showed " << errors();
            ASSERT_NO_FATAL_FAILURE(retenir());
            // The first film leaves for the run's grey, then the second one's window comes, black.
            ASSERT_TRUE(prop(fins([&](const QColor& v) { return prop(v, gris); }, prova::espera_ms(30000)), gris))
                << errors();
            const QColor negre = fins(
                [&](const QColor& v) { return prop(v, Qt::black) && pantalla->visibles().contains(QStringLiteral("Flash")); },
                prova::espera_ms(30000));
            ASSERT_TRUE(prop(negre, Qt::black)) << "the second film's window never came: " << qPrintable(negre.name())
                                                << "; shown, topmost first: "
                                                << qPrintable(pantalla->visibles().join(QStringLiteral(", "))) << " "
                                                << errors();
        }
        ASSERT_TRUE(tecla(c.sortir ? QStringLiteral("shift+Escape") : QStringLiteral("Escape")));
        if (c.sortir) {
            // Until the program has ended, its screen shows no film.
            const QColor vist = fins([&](const QColor& v) { return film_vist(v) >= 0; }, prova::espera_ms(15000));
            EXPECT_EQ(q.state(), QProcess::NotRunning) << "Shift+Esc did not end the program " << errors();
            EXPECT_LT(film_vist(vist), 0) << "a film showed before the end";
            acabar();
            continue;
        }
        // Esc handled: the window, back to its menus, no longer covers the screen (nor does the film's window).
        ASSERT_TRUE(QTest::qWaitFor([&] { return pantalla->davant(10, 10).isEmpty(); }, prova::espera_ms(30000)))
            << "Esc was never handled: " << qPrintable(pantalla->davant(10, 10));
        ASSERT_EQ(q.state(), QProcess::Running) << errors();
        // The page let go gets ready for films, and has what it was asked for the stopped run: the screen shows
        // none of it for as long as the film player would take to start and the film to play.
        deixar_anar();
        QElapsedTimer rellotge;
        rellotge.start();
        const QColor vist = fins([&](const QColor& v) { return film_vist(v) >= 0; }, prova::espera_ms(c.mirada_ms));
        EXPECT_LT(film_vist(vist), 0) << "the stopped run's film " << film_vist(vist) << " showed over the menus "
                                      << rellotge.elapsed() << " ms after the page was let go " << errors();
        ASSERT_EQ(q.state(), QProcess::Running) << errors();
        // The run started again plays its first film.
        ASSERT_TRUE(tecla(QStringLiteral("F5")));
        EXPECT_EQ(film_vist(fins([&](const QColor& v) { return film_vist(v) >= 0; }, prova::espera_ms(60000))), 0)
            << "the run started again showed no film " << errors();
        acabar();
    }
}

INSTANTIATE_TEST_SUITE_P(Gestor, FlashEsc, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "openbox" : "sense_gestor"; });

class FilmLent : public FlashEsc {};

// The run's first film slower to reach the screen than a busy machine's web engine has taken (its page held still
// for 25 s, longer than both of the film's waits together once were): the run waits for it, the pupil sees the
// film, and the item's answer time (3 s) counts from the film on the screen, so the second item's film comes no
// sooner than that after.
TEST_P(FilmLent, UnFilmQueTardaEsVeuIElTempsCompteDesQueEsVeu)
{
    ASSERT_TRUE(prova::engegar_programa(q, entorn, {exercici})) << q.errorString().toStdString();
    ASSERT_NO_FATAL_FAILURE(retenir());
    // Nothing of the film while its page is held; the run's grey.
    QColor vist = fins([&](const QColor& v) { return film_vist(v) >= 0; }, 25000);
    ASSERT_LT(film_vist(vist), 0) << "a film showed while its page was held still";
    EXPECT_TRUE(prop(vist, gris)) << "the run never showed: " << qPrintable(vist.name()) << " " << errors();
    deixar_anar();
    // Each look takes a while (longer on a busy machine): a film first seen in a look showed after the start of the
    // look before, which did not see it.
    QElapsedTimer rellotge;
    rellotge.start();
    double primer_abans = -1, segon_vist = -1, inici_mirada_anterior = 0;
    const int limit_ms = prova::espera_ms(120000);
    while (segon_vist < 0 && q.state() == QProcess::Running && rellotge.elapsed() < limit_ms) {
        const double inici_mirada = static_cast<double>(rellotge.elapsed()) / 1000;
        vist = pantalla->color(341, 256);
        const int film = film_vist(vist);
        if (film == 0 && primer_abans < 0)
            primer_abans = inici_mirada_anterior;
        if (film == 1)
            segon_vist = static_cast<double>(rellotge.elapsed()) / 1000;
        if (vist.isValid())
            inici_mirada_anterior = inici_mirada;
        QCoreApplication::processEvents();
    }
    ASSERT_GE(segon_vist, 0) << "the second film never showed; last " << qPrintable(vist.name()) << " " << errors();
    ASSERT_GE(primer_abans, 0) << "the first film was never seen: the run gave it up " << errors();
    // A fifth of a second for the way from the film's first frame to the X screen.
    EXPECT_GE(segon_vist - primer_abans, 3 - 0.2)
        << "the answer time did not count from the film on the screen: first film not yet seen at " << primer_abans
        << " s after the page was let go, the second at " << segon_vist << " s " << errors();
}

INSTANTIATE_TEST_SUITE_P(SenseGestor, FilmLent, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>&) { return "sense_gestor"; });

class CanviDeFilm : public FlashEsc {};

// Films one after another, half a second each: over 40 changes of film (the run's first film, which the film
// player loads ahead, aside), the screen shows the run's grey and then the film window's black before each film's
// first frame, nothing else. A white spell of up to 70 ms before a film came at a fifth to a third of the changes
// here, when the page told a film drawn before its player's first tick had drawn it.
TEST_P(CanviDeFilm, AbansDelPrimerFotogramaNoEsVeuBlanc)
{
    // The two films in order on the run's grey, half a second each with as long to answer: the next one comes as
    // the one before ends, round and round.
    Model e = prova::estimuls_en_ordre({noms.begin(), noms.end()}, 0.5F, 0.5F);
    e.color_fons = 0xC0C0C0;
    e.zones[0].dreta = 1024;
    e.zones[0].baix = 768;
    exercici = QDir(arrel.path()).filePath(QStringLiteral("ex/canvis.qbl"));
    ASSERT_TRUE(desar_qbl(e, prova::cap_finestra(), prova::cap_servei(), exercici.toStdString(), carpeta_treball()));
    ASSERT_TRUE(prova::engegar_programa(q, entorn, {exercici})) << q.errorString().toStdString();
    int film = film_vist(fins([&](const QColor& c) { return film_vist(c) >= 0; }, prova::espera_ms(60000)));
    ASSERT_GE(film, 0) << "the first film never showed " << errors();
    // Each spell of another colour: what it was, how long it lasted, when it began (from the first film), and the
    // films before and after it.
    const int canvis = 40;
    int vistos = 0;
    QStringList altres;
    QElapsedTimer rellotge;
    rellotge.start();
    qint64 altre_des_de = -1;
    QColor altre;
    const int limit_ms = prova::espera_ms(canvis * 5000);
    while (vistos < canvis && q.state() == QProcess::Running && rellotge.elapsed() < limit_ms) {
        const QColor c = pantalla->color(341, 256);
        const qint64 ara = rellotge.elapsed();
        QCoreApplication::processEvents();
        if (!c.isValid())
            continue;
        const int f = film_vist(c);
        const bool esperat = f >= 0 || prop(c, gris) || prop(c, Qt::black);
        if (!esperat && altre_des_de < 0) {
            altre_des_de = ara;
            altre = c;
        }
        if (esperat && altre_des_de >= 0) {
            altres << QStringLiteral("%1 %2 ms at %3 ms, after film %4, before %5")
                          .arg(prop(altre, Qt::white) ? QStringLiteral("white") : altre.name())
                          .arg(ara - altre_des_de)
                          .arg(altre_des_de)
                          .arg(film)
                          .arg(f);
            altre_des_de = -1;
        }
        if (f >= 0 && f != film) {
            film = f;
            ++vistos;
        }
    }
    if (altre_des_de >= 0)
        altres << QStringLiteral("%1 from %2 ms on, after film %3").arg(altre.name()).arg(altre_des_de).arg(film);
    ASSERT_EQ(vistos, canvis) << "the films stopped changing; last film " << film << " " << errors();
    EXPECT_TRUE(altres.isEmpty()) << altres.size() << " of " << canvis << " changes of film showed another colour: "
                                  << qPrintable(altres.join(QStringLiteral("; ")));
    std::cout << canvis << " changes of film in " << rellotge.elapsed() << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(SenseGestor, CanviDeFilm, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool>&) { return "sense_gestor"; });

} // namespace
