// A second press during an answer's reaction, as a pupil's double press, a switch's bounce or a tremor gives it:
// the real program on a real X server, keys and clicks through the X server (xdotool), the screen's centre read
// from the X server and the report asked for from the menu with the keyboard.
#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "support/apilament_x.h"
#include "support/espera_carrega.h"
#include "support/exercici_targeta.h"
#include "support/informe_menu.h"
#include "support/pantalla_x.h"
#include "support/processos.h"
#include "support/tecla_retinguda.h"
#include "support/xvfb.h"
#include "text/cp1252.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

const QColor vermell(220, 40, 40), blau(40, 40, 220);

class RespostesProces : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* eina : {"Xvfb", "xdotool"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(eina)).isEmpty())
                << eina << " is installed by scripts/install-deps.sh";
        ASSERT_TRUE(arrel.isValid());
        const QDir d(arrel.path());
        for (const char* c : {"prog", "aqui", "xdg", "tmp"})
            ASSERT_TRUE(d.mkpath(QString::fromLatin1(c)));
        QFile::setPermissions(cami("xdg"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        entorn = QProcessEnvironment::systemEnvironment();
        entorn.insert(QStringLiteral("QUIBOLET_CARPETA"), cami("prog"));
        // The report's log box is written down, not shown.
        entorn.insert(QStringLiteral("QUIBOLET_CAIXES"), cami("caixes.txt"));
        // No sound server can be reached.
        entorn.insert(QStringLiteral("XDG_RUNTIME_DIR"), cami("xdg"));
        entorn.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + cami("cap"));
        entorn.insert(QStringLiteral("TMPDIR"), cami("tmp"));
        entorn.insert(QStringLiteral("XDG_CACHE_HOME"), cami("cau"));
        entorn.remove(QStringLiteral("QUIBOLET_MESURA"));
        ASSERT_TRUE(x.engegar(entorn));
        apilament.emplace(x.display());
        ASSERT_TRUE(apilament->connectat());
        ASSERT_NO_FATAL_FAILURE(exercici());
    }
    void TearDown() override { prova::acabar_programa(q, arrel.path()); }
    QString cami(const char* nom) const { return QDir(arrel.path()).filePath(QString::fromUtf8(nom)); }

    // Two items in their order, the red card and a blue one at the screen's centre: each is answered right by any
    // key or by a click on zone 1 (left of the card), wrong by a click elsewhere; either answer's reaction is a text
    // for two seconds.
    void exercici()
    {
        QImage targeta(200, 200, QImage::Format_RGB32);
        targeta.fill(blau);
        const QString blava = cami("aqui/blau.bmp");
        ASSERT_TRUE(targeta.save(blava));
        ASSERT_NO_FATAL_FAILURE(prova::escriure_exercici(cami("aqui/r.qbl"), "CENTRAT_Be", [&](Model& m) {
            m.sequencial = "1";
            m.zones.resize(2);
            m.zones[1].esquerra = 100;
            m.zones[1].dalt = 300;
            m.zones[1].dreta = 400;
            m.zones[1].baix = 600;
            ItemExercici& it = m.items[1];
            it.opcions_ratoli[3] = 1;
            it.zones_ratoli = "H01";
            it.temps_be = 2;
            it.temps_mal = 2;
            it.reaccions_mal = "1" + std::string(1, separador_element) + "CENTRAT_Torna-hi";
            m.items.push_back(it);
            m.items[2].estimuls = "1" + std::string(1, separador_element) + cp1252::de_qstring(blava);
        }));
    }

    void xdotool(const QStringList& args) { ASSERT_TRUE(prova::xdotool(entorn, args)); }
    QColor centre() { return apilament->color(512, 384); }

    // The program started on the exercise, with the report's copies going into `carpeta`, until its first item shows.
    void engegar(const QString& carpeta)
    {
        ASSERT_TRUE(QDir().mkpath(carpeta));
        entorn.insert(QStringLiteral("QUIBOLET_EDITOR"), prova::editor_que_s_endu(carpeta));
        ASSERT_TRUE(prova::engegar_programa(q, entorn, {cami("aqui/r.qbl")}, cami("aqui")))
            << q.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return prop(centre(), vermell); }, prova::espera_ms(30000)))
            << "the first item never showed";
    }
    void esperar_reaccio()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !prop(centre(), vermell); }, prova::espera_ms(10000)))
            << "no reaction to the answer";
    }
    // The program started, `premudes` through the X server once its first item shows, and the answer's reaction.
    void respondre(const QString& carpeta, const QStringList& premudes)
    {
        ASSERT_NO_FATAL_FAILURE(engegar(carpeta));
        xdotool(premudes);
        ASSERT_NO_FATAL_FAILURE(esperar_reaccio());
    }
    // What shows after the reaction, the next item or the same one again; invalid when none came.
    QColor seguent()
    {
        QColor c;
        const bool vist = QTest::qWaitFor(
            [&] {
                c = centre();
                return prop(c, blau) || prop(c, vermell);
            },
            prova::espera_ms(20000));
        return vist ? c : QColor();
    }
    // The run stopped, its report asked for and the program ended: `be` answers right and `mal` wrong, each item's
    // start, and nothing answered on the item shown last.
    void comprovar_informe(const char* cas, const QString& carpeta, int be, int mal)
    {
        const QString text = prova::informe_des_del_menu(entorn, carpeta);
        q.kill();
        q.waitForFinished(prova::espera_ms(5000));
        ASSERT_FALSE(text.isEmpty()) << "no report";
        qInfo("%s: the report\n%s", cas, qUtf8Printable(text));
        EXPECT_EQ(text.count(QStringLiteral("| BE ")), be) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("| mal ")), mal) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("NOU ESTIMUL")), 1 + be) << text.toStdString();
        EXPECT_TRUE(text.contains(cp1252::a_qstring(missatge(25)) + QStringLiteral(" =\t 1"))) << text.toStdString();
        EXPECT_GT(text.lastIndexOf(QStringLiteral("| ESTIMUL ")),
                  std::max(text.lastIndexOf(QStringLiteral("| BE ")), text.lastIndexOf(QStringLiteral("| mal "))))
            << text.toStdString();
    }

    QTemporaryDir arrel;
    QProcessEnvironment entorn;
    XvfbProva x;
    std::optional<prova::ApilamentX> apilament;
    QProcess q;
};

// An answer, then a second press 0.2-0.3 s later while its reaction plays (two presses of a key; a click on the
// item, then a key; a wrong click, then a key): the item that shows after the reaction, the next one or the same one
// again, waits for its own answer, and the report holds the one answer.
TEST_F(RespostesProces, UnaSegonaPremudaDurantLaReaccioNoRespon)
{
    const auto premudes = [](const char* x, const char* y, const char* primera, const char* espera) {
        QStringList r{QStringLiteral("mousemove"), QString::fromLatin1(x), QString::fromLatin1(y)};
        r << QString::fromLatin1(primera).split(QLatin1Char(' '));
        r << QStringLiteral("sleep") << QString::fromLatin1(espera) << QStringLiteral("key") << QStringLiteral("space");
        return r;
    };
    const struct {
        const char* cas;
        QStringList premudes;
        QColor despres;
        int be, mal;
    } casos[] = {
        {"two presses of a key", premudes("512", "384", "key space", "0.2"), blau, 1, 0},
        {"a click on the item, then a key", premudes("250", "450", "click 1", "0.3"), blau, 1, 0},
        // The same item is shown again after a wrong answer's reaction; the key the reaction's wait held back is
        // handled while the answers are still shut.
        {"a wrong click, then a key", premudes("774", "450", "click 1", "0.3"), vermell, 0, 1},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cas);
        const QString carpeta = cami("informe") + QString::number(++n);
        ASSERT_NO_FATAL_FAILURE(respondre(carpeta, c.premudes));
        // Had the second press answered, another item would come in place of this one.
        const QColor despres = seguent();
        ASSERT_TRUE(despres.isValid()) << "no item after the reaction";
        EXPECT_TRUE(prop(despres, c.despres)) << "after the reaction " << despres.name().toStdString();
        EXPECT_NO_FATAL_FAILURE(comprovar_informe(c.cas, carpeta, c.be, c.mal));
    }
}

// A second press of the key stamped by the X server during the answer's reaction, and handed to the program only
// once the next item shows, as a busy machine can deliver it: the item waits for its own answer.
TEST_F(RespostesProces, UnaPremudaLliuradaEnObrirNoRespon)
{
    const QString carpeta = cami("informe");
    ASSERT_NO_FATAL_FAILURE(engegar(carpeta));
    {
        prova::TeclaRetinguda espai(x.display(), 0x20);
        ASSERT_TRUE(espai.retinguda());
        // Both presses are on the server, each stamped, once xdotool has had the answer to its question after them:
        // the second was stamped before the first reached the program, so before the answers could open again.
        xdotool({QStringLiteral("key"), QStringLiteral("space"), QStringLiteral("space"),
                 QStringLiteral("getmouselocation")});
        ASSERT_TRUE(espai.premuda(10000)) << "the answer did not reach the X server";
        espai.deixar_passar();
        ASSERT_TRUE(espai.premuda(10000)) << "the second press did not reach the X server";
        ASSERT_NO_FATAL_FAILURE(esperar_reaccio());
        // The next item shows once the answers are open again.
        const QColor despres = seguent();
        ASSERT_TRUE(prop(despres, blau)) << "after the reaction " << despres.name().toStdString();
        espai.deixar_passar();
    }
    // The report is asked for with keys sent after the second press: the program has handled it by then.
    EXPECT_NO_FATAL_FAILURE(comprovar_informe("a press stamped before the item showed", carpeta, 1, 0));
}

// Esc or Shift+Esc pressed 0.3 s after a right answer, while its reaction plays: once the reaction ends, Esc stops
// the run (the menus come back) and Shift+Esc ends the program, and the next item does not show first.
TEST_F(RespostesProces, EscDurantLaReaccioFaElSeuEfecteEnAcabar)
{
    const struct {
        const char* cas;
        const char* tecla;
        bool acaba;
    } casos[] = {{"Esc", "Escape", false}, {"Shift+Esc", "shift+Escape", true}};
    // The main window is named after its exercise while its menus show.
    const auto menus = [&] {
        const QStringList v = apilament->visibles();
        return std::any_of(v.begin(), v.end(),
                           [](const QString& n) { return n.startsWith(QStringLiteral("QUIBOLET - ")); });
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cas);
        const QString carpeta = cami("informe_") + QString::fromLatin1(c.tecla);
        ASSERT_NO_FATAL_FAILURE(respondre(carpeta, {QStringLiteral("mousemove"), QStringLiteral("512"),
                                                    QStringLiteral("384"), QStringLiteral("key"),
                                                    QStringLiteral("space"), QStringLiteral("sleep"),
                                                    QStringLiteral("0.3"), QStringLiteral("key"),
                                                    QString::fromLatin1(c.tecla)}));
        bool seguent = false;
        const bool fet = QTest::qWaitFor(
            [&] {
                seguent = seguent || prop(centre(), blau);
                return c.acaba ? q.state() == QProcess::NotRunning : menus();
            },
            prova::espera_ms(20000));
        EXPECT_TRUE(fet) << c.cas << " during the reaction was lost";
        EXPECT_FALSE(seguent) << "the next item showed";
        if (c.acaba || !fet)
            continue;
        // Stopped after the one answer: the report holds it, and the first item's start alone.
        const QString text = prova::informe_des_del_menu(entorn, carpeta);
        q.kill();
        q.waitForFinished(prova::espera_ms(5000));
        EXPECT_EQ(text.count(QStringLiteral("| BE ")), 1) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("NOU ESTIMUL")), 1) << text.toStdString();
    }
}

} // namespace
