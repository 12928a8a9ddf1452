// A change of film as the pupil sees it, in the real program on an X server of the test's own: films of their own
// colours follow one another, nobody answering, and the screen, read every millisecond or so, shows only the run's
// grey, the film window's black and the films, never white (a film player's stage before its film's first frame).
#include "support/apilament_x.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/espera_carrega.h"
#include "support/finestra_exercici_gravada.h"
#include "support/pantalla_x.h"
#include "support/processos.h"
#include "support/xvfb.h"
#include "web/swf_prova.h"

#include "core/fitxer_qbl.h"
#include "core/model.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace {

class CanviDeFilm : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFile::exists(QStringLiteral(QUIBOLET_BIN_DIR "/ruffle/ruffle.js")))
            GTEST_SKIP() << "Ruffle is not next to the program (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(arrel.isValid());
        ASSERT_TRUE(prova::preparar_carpetes_programa(arrel.path(), entorn));
        ASSERT_TRUE(x.engegar(entorn)) << "Xvfb did not start";
        entorn.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
        if (geteuid() == 0)
            entorn.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        pantalla = std::make_unique<prova::ApilamentX>(x.display());
    }
    void TearDown() override { prova::acabar_programa(q, arrel.path()); }

    // The films in order on the run's grey, each over the whole screen in its own colour for `durada` seconds, with
    // as long to answer: the next one comes as the one before ends, round and round.
    void escriure_exercici(float durada)
    {
        const QDir d(arrel.path());
        Model e;
        nou_exercici(e, prova::cap_finestra(), prova::cap_dispositiu());
        e.sequencial = "1";
        e.items.resize(films.size() + 1);
        for (size_t i = 0; i < films.size(); ++i) {
            const QString nom = d.filePath(QStringLiteral("ex/f%1.swf").arg(i));
            QFile swf(nom);
            ASSERT_TRUE(swf.open(QIODevice::WriteOnly));
            swf.write(prova::swf_fons(1024, 768, films[i]));
            ItemExercici& it = e.items[i + 1];
            it.estimuls = "1\xBB" + nom.toStdString();
            it.durada_estimul = durada;
            it.temps_accio = durada;
        }
        e.color_fons = 0xC0C0C0;
        e.zones[0].dreta = 1024;
        e.zones[0].baix = 768;
        exercici = d.filePath(QStringLiteral("ex/films.qbl"));
        ASSERT_TRUE(desar_qbl(e, prova::cap_finestra(), prova::cap_servei(), exercici.toStdString()));
    }

    // The film (0 or 1) whose colour c is, or -1.
    int film_vist(const QColor& c) const { return quin_color(c, films); }
    // Looks at the screen (at a third of it, off the pointer) until `fi` takes its colour, the program ends, or
    // `ms` pass; the last colour seen.
    template <typename Fi>
    QColor fins(Fi fi, int ms)
    {
        return mirar_fins([&] { return pantalla->color(341, 256); }, q, fi, ms);
    }

    const QColor gris{0xC0, 0xC0, 0xC0};
    const std::array<QColor, 2> films{QColor(32, 96, 192), QColor(200, 40, 120)};
    QTemporaryDir arrel;
    QProcessEnvironment entorn;
    XvfbProva x;
    QProcess q;
    std::unique_ptr<prova::ApilamentX> pantalla;
    QString exercici;
};

// Films one after another, half a second each: over 40 changes of film (the run's first film, which the film
// player loads ahead, aside), the screen shows the run's grey and then the film window's black before each film's
// first frame, nothing else. A white spell of up to 70 ms before a film came at a fifth to a third of the changes
// here, when the page told a film drawn before its player's first tick had drawn it.
TEST_F(CanviDeFilm, AbansDelPrimerFotogramaNoEsVeuBlanc)
{
    ASSERT_NO_FATAL_FAILURE(escriure_exercici(0.5F));
    ASSERT_TRUE(prova::engegar_programa(q, entorn, {exercici})) << q.errorString().toStdString();
    int film = film_vist(fins([&](const QColor& c) { return film_vist(c) >= 0; }, prova::espera_ms(60000)));
    ASSERT_GE(film, 0) << "the first film never showed " << q.readAllStandardError().toStdString();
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
    const QByteArray errors = q.readAllStandardError();
    ASSERT_EQ(vistos, canvis) << "the films stopped changing; last film " << film << " " << errors.toStdString();
    EXPECT_TRUE(altres.isEmpty()) << altres.size() << " of " << canvis << " changes of film showed another colour: "
                                  << qPrintable(altres.join(QStringLiteral("; ")));
    std::cout << canvis << " changes of film in " << rellotge.elapsed() << " ms\n";
}

} // namespace
