// A run's reaction sounds as a pupil hears them: the program as a process on a real X server, keys pressed through
// it, and the sound rig's microphone listening to its loudspeaker (source scripts/sound-rig.sh).
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "platform/medis_prova.h"
#include "support/altaveu.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/espera_carrega.h"
#include "support/exercici_targeta.h"
#include "support/finestra_exercici_gravada.h"
#include "support/pantalla_x.h"
#include "support/processos.h"
#include "support/xvfb.h"
#include "text/cp1252.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include <signal.h>

using namespace medis_prova;

namespace {

constexpr double mostres_per_s = 11025;
const QColor vermell(220, 40, 40), verd(40, 200, 90), blau(40, 60, 220);

class SoProces : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!hi_ha_servidor_de_so())
            GTEST_SKIP() << "no sound server (source scripts/sound-rig.sh)";
        for (const char* eina : {"Xvfb", "xdotool", "import", "sox"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(eina)).isEmpty())
                << eina << " is installed by scripts/install-deps.sh";
        ASSERT_TRUE(arrel.isValid());
        const QDir d(arrel.path());
        ASSERT_TRUE(d.mkpath(QStringLiteral("prog")) && d.mkpath(QStringLiteral("ex")) && d.mkpath(QStringLiteral("tmp")));
        entorn = QProcessEnvironment::systemEnvironment();
        entorn.insert(QStringLiteral("QUIBOLET_CARPETA"), d.filePath(QStringLiteral("prog")));
        entorn.insert(QStringLiteral("QUIBOLET_CAIXES"), d.filePath(QStringLiteral("caixes.txt")));
        entorn.insert(QStringLiteral("TMPDIR"), d.filePath(QStringLiteral("tmp")));
        entorn.remove(QStringLiteral("QUIBOLET_MESURA"));
        ASSERT_TRUE(x.engegar(entorn));
        // Every test hears the one shared loudspeaker: those that listen take turns.
        torn.emplace();
        ASSERT_TRUE(torn->te());
        ASSERT_TRUE(mic.engegar());
        ASSERT_TRUE(QTest::qWaitFor([&] { return mic.llegir().size() > 1000; }, prova::espera_ms(5000)));
    }
    void TearDown() override { prova::acabar_programa(q, arrel.path()); }
    QString cami(const QString& nom) const { return QDir(arrel.path()).filePath(nom); }

    // One item answered by any key: a red stimulus, and a good reaction that shows a green card and plays be.wav
    // for `temps_be` s.
    void exercici(const QString& fitxer, float temps_be)
    {
        QImage targeta(200, 200, QImage::Format_RGB32);
        targeta.fill(verd);
        ASSERT_TRUE(targeta.save(cami(QStringLiteral("ex/be.bmp"))));
        const std::string sep(1, separador_element);
        ASSERT_NO_FATAL_FAILURE(prova::escriure_exercici(
            fitxer,
            cp1252::de_qstring(cami(QStringLiteral("ex/be.bmp:P100"))) + sep +
                cp1252::de_qstring(cami(QStringLiteral("ex/be.wav"))),
            [&](Model& m) {
                m.items[1].temps_accio = 60;
                m.items[1].temps_be = temps_be;
            }));
    }
    // A new take of be.wav saved over the old one, as a recorder saves it.
    // sox's own choice of format (48 kHz, 32-bit) for a tone.
    void gravar_be(double segons, int hz)
    {
        const QString nou = cami(QStringLiteral("ex/nou.wav"));
        ASSERT_TRUE(executar(QStringLiteral("sox"), {QStringLiteral("-n"), nou, QStringLiteral("synth"),
                                                     QString::number(segons), QStringLiteral("sine"),
                                                     QString::number(hz)}));
        QFile::remove(cami(QStringLiteral("ex/be.wav")));
        ASSERT_TRUE(QFile::rename(nou, cami(QStringLiteral("ex/be.wav"))));
    }
    void tecla(const char* nom)
    {
        ASSERT_TRUE(prova::xdotool(entorn, {QStringLiteral("mousemove"), QStringLiteral("512"), QStringLiteral("384"),
                                            QStringLiteral("key"), QLatin1String(nom)}));
    }
    // The menu bar over the top of the window, shown between runs.
    bool menus()
    {
        const QImage i = pantalla(entorn);
        return !i.isNull() && prop(i.pixelColor(i.width() / 2, 46), QColor(239, 239, 239));
    }
    bool al_centre(const QColor& c)
    {
        const QImage i = pantalla(entorn);
        return !i.isNull() && prop(i.pixelColor(i.width() / 2, i.height() / 2), c);
    }

    struct Sentit {
        double inici_s = -1; // from the key to the first sound heard
        double durada_s = 0; // from the first sound heard to the last
    };
    // The stimulus answered with a key: what the microphone heard of the reaction's sound, once it has been
    // silent for half a second after sounding (or the time ran out).
    Sentit respondre(double temps_be)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return al_centre(vermell); }, prova::espera_ms(30000)))
            << "the stimulus never showed";
        return escoltar_la_reaccio(temps_be);
    }
    // The key pressed now, and what the microphone heard of the reaction's sound after it.
    Sentit escoltar_la_reaccio(double temps_be)
    {
        Sentit s;
        // Where the microphone is at the key, not where the test has read it to.
        const qsizetype des_de = mic.mostra_ara();
        tecla("space");
        // The reaction's picture: the key was taken.
        EXPECT_TRUE(QTest::qWaitFor([&] { return al_centre(verd); }, prova::espera_ms(10000)))
            << "the reaction never showed";
        auto analitzar = [&] {
            const QByteArray d = mic.llegir();
            const prova::Sonor so = prova::sonor(d, des_de);
            if (so.primer >= 0) {
                s.inici_s = static_cast<double>(so.primer - des_de) / mostres_per_s;
                s.durada_s = static_cast<double>(so.darrer - so.primer) / mostres_per_s;
            }
            return so.primer >= 0 && d.size() - so.darrer > mostres_per_s / 2;
        };
        (void)QTest::qWaitFor(analitzar, prova::espera_ms(static_cast<int>(temps_be * 1000) + 3000));
        // A sound already going at the key would pass for a prompt answer to it.
        EXPECT_LE(Microfon::pic(mic.llegir(), std::max<qsizetype>(0, des_de - static_cast<qsizetype>(mostres_per_s / 2)),
                                des_de),
                  10)
            << "something sounded already before the key";
        return s;
    }

    QTemporaryDir arrel;
    QProcessEnvironment entorn;
    QProcess q;
    XvfbProva x;
    std::optional<prova::TornAltaveu> torn;
    Microfon mic;
};

} // namespace

// A sound recorded again between two runs (Esc, a new take saved over be.wav, F5) starts as promptly on its first
// play as on the next one, and is heard whole within its reaction's time; so is the first sound a program plays.
TEST_F(SoProces, ASoundsFirstPlayIsAsPromptAsTheNext)
{
    const QString fitxer = cami(QStringLiteral("ex/so.qbl"));
    constexpr float temps_be = 3;
    ASSERT_NO_FATAL_FAILURE(exercici(fitxer, temps_be));
    ASSERT_NO_FATAL_FAILURE(gravar_be(1.5, 440));
    ASSERT_TRUE(prova::engegar_programa(q, entorn, {fitxer}));

    // Each answer the first of its run, as a pupil's runs go: Esc stops one (the menus come back), F5 starts
    // the next (they go).
    auto nova_partida = [&](const std::function<void()>& entre = {}) {
        tecla("Escape");
        EXPECT_TRUE(QTest::qWaitFor([&] { return menus(); }, prova::espera_ms(10000))) << "the run did not stop";
        if (entre)
            entre();
        tecla("F5");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !menus(); }, prova::espera_ms(10000))) << "no run started";
    };
    const Sentit primer_del_programa = respondre(temps_be);
    nova_partida();
    const Sentit seguent = respondre(temps_be);
    nova_partida([&] { ASSERT_NO_FATAL_FAILURE(gravar_be(2.0, 660)); });
    const Sentit substituit = respondre(temps_be);
    nova_partida();
    const Sentit substituit_seguent = respondre(temps_be);
    ASSERT_EQ(q.state(), QProcess::Running);

    struct Cas { const char* que; Sentit s; double durada_s; Sentit referencia; };
    for (const Cas& c : {Cas{"the program's first sound", primer_del_programa, 1.5, seguent},
                         Cas{"the first play of the new take", substituit, 2.0, substituit_seguent}}) {
        SCOPED_TRACE(c.que);
        ASSERT_GE(c.referencia.inici_s, 0) << "the later play was not heard";
        ASSERT_GE(c.s.inici_s, 0) << "not heard";
        EXPECT_LT(c.s.inici_s, c.referencia.inici_s + prova::espera_ms(300) / 1000.0)
            << "started " << c.s.inici_s << " s after the key; the later play " << c.referencia.inici_s << " s after";
        EXPECT_GT(c.s.durada_s, c.durada_s - 0.15) << "cut short: heard for " << c.s.durada_s << " s";
    }
}

// The program started on an exercise file starts its run at once. A pupil who answers item 1 as soon as it shows
// hears the reaction's sound promptly, and whole within its reaction's time. Each time a program started anew.
// It tells a first sound that is lost, cut short, or later than a tenth of a second stretched by the load. It does
// not tell a sound output left to be made ready at the first answer: on a quiet machine that costs the first sound
// next to nothing (0.08-0.09 s from the key either way), and on one loaded four times over 0.2-0.35 s, within the
// bound stretched to 0.4 s.
// SoReal.TheLayerOpensTheOutputsFirstStreamBeforeItIsThere tells that at any load.
TEST_F(SoProces, TheFirstSoundOfARunStartedOnAFileIsPromptAndWhole)
{
    const QString fitxer = cami(QStringLiteral("ex/primer.qbl"));
    constexpr float temps_be = 1;
    constexpr double durada_s = 0.4;
    ASSERT_NO_FATAL_FAILURE(exercici(fitxer, temps_be));
    ASSERT_TRUE(to(cami(QStringLiteral("ex/be.wav")), durada_s, 22050, 660));

    std::vector<Sentit> sentits;
    for (int inici = 0; inici < 3; ++inici) {
        ASSERT_TRUE(prova::engegar_programa(q, entorn, {fitxer}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return prop(pixel_pantalla(entorn, 512, 384), vermell); },
                                    prova::espera_ms(30000)))
            << "item 1 never showed";
        sentits.push_back(escoltar_la_reaccio(temps_be));
        prova::acabar_programa(q, arrel.path());
    }

    for (std::size_t i = 0; i < sentits.size(); ++i) {
        const Sentit& s = sentits[i];
        std::printf("start %zu: heard %.3f s after the key, for %.3f s\n", i + 1, s.inici_s, s.durada_s);
        SCOPED_TRACE("start " + std::to_string(i + 1));
        ASSERT_GE(s.inici_s, 0) << "not heard";
        EXPECT_LT(s.inici_s, prova::espera_ms(100) / 1000.0) << "heard " << s.inici_s << " s after the key";
        EXPECT_GT(s.durada_s, durada_s - 0.03) << "cut short: heard for " << s.durada_s << " s";
    }
}

// An item's good reaction is its sound chosen whole ("Tot el so"), saved next to the exercise as be.wav:T---: a
// 0.40 s sound, shorter than its reaction's time. In each of ten runs it is the run's first sound, and it is
// heard whole. In every other run the program is held still from the moment its sound is first heard until its
// reaction's time is over (a machine too busy to schedule it: the reaction closes the sound as soon as it goes on),
// and the pupil still hears the sound whole and unbroken.
TEST_F(SoProces, AWholeSoundReactionIsHeardWholeInEveryRun)
{
    const QString fitxer = cami(QStringLiteral("ex/tot.qbl"));
    constexpr float temps_be = 1;
    constexpr double durada_s = 0.4;
    ASSERT_TRUE(to(cami(QStringLiteral("ex/be.wav")), durada_s, 22050, 660));
    ASSERT_NO_FATAL_FAILURE(prova::escriure_exercici(fitxer, "be.wav:T---", [&](Model& m) {
        m.items[1].temps_accio = 60;
        m.items[1].temps_be = temps_be;
    }));
    ASSERT_TRUE(prova::engegar_programa(q, entorn, {fitxer}));

    struct Escoltat {
        bool aturat = false;
        double des_del_primer = -1; // from the first sound heard to the last
        double sonant = 0;          // of which sounding
    };
    std::vector<Escoltat> escoltats;
    for (int partida = 1; partida <= 10; ++partida) {
        if (partida > 1) {
            tecla("Escape");
            ASSERT_TRUE(QTest::qWaitFor([&] { return menus(); }, prova::espera_ms(10000))) << "the run did not stop";
            tecla("F5");
            ASSERT_TRUE(QTest::qWaitFor([&] { return !menus(); }, prova::espera_ms(10000))) << "no run started";
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return al_centre(vermell); }, prova::espera_ms(30000)))
            << "the stimulus never showed";
        Escoltat e;
        e.aturat = partida % 2 == 0;
        const qsizetype des_de = mic.mostra_ara();
        tecla("space");
        prova::Sonor so;
        const bool sentit = QTest::qWaitFor(
            [&] { return (so = prova::sonor(mic.llegir(), des_de)).primer >= 0; }, prova::espera_ms(10000));
        if (sentit && e.aturat) {
            ASSERT_EQ(::kill(static_cast<pid_t>(q.processId()), SIGSTOP), 0);
            QTest::qWait(static_cast<int>(temps_be * 1000) + 500); // the hold's length: past the reaction's time
            ASSERT_EQ(::kill(static_cast<pid_t>(q.processId()), SIGCONT), 0);
        }
        if (sentit) {
            // Its end: half a second of silence after its last sound.
            (void)QTest::qWaitFor(
                [&] {
                    const QByteArray d = mic.llegir();
                    so = prova::sonor(d, des_de);
                    return d.size() - so.darrer > mostres_per_s / 2;
                },
                prova::espera_ms(static_cast<int>(temps_be * 1000) + 4000));
            e.des_del_primer = static_cast<double>(so.darrer - so.primer) / mostres_per_s;
            e.sonant = prova::segons_sonant(mic.llegir(), so, Microfon::mostres_per_s);
        }
        escoltats.push_back(e);
    }
    ASSERT_EQ(q.state(), QProcess::Running);

    for (std::size_t i = 0; i < escoltats.size(); ++i) {
        const Escoltat& e = escoltats[i];
        SCOPED_TRACE("run " + std::to_string(i + 1) + (e.aturat ? ", the program held still" : ""));
        ASSERT_GE(e.des_del_primer, 0) << "silent";
        EXPECT_GT(e.des_del_primer, durada_s - 0.03) << "cut short: heard for " << e.des_del_primer << " s";
        EXPECT_LT(e.des_del_primer, durada_s + 0.05) << "broken: heard over " << e.des_del_primer << " s";
        EXPECT_GE(e.sonant, durada_s - 0.03) << "sounding for only " << e.sonant << " s";
    }
}

// A whole sound ("Tot el so", be.wav:T---) as item 1's good reaction, with no reaction time of its own, then item
// 2's stimulus: a quieter sound of its own as it shows. The whole sound is heard whole, whatever its length rounds
// to in whole seconds (0.40 s rounds to none, 1.4 s to one), and item 2 follows its end at once: its sound comes
// within a tenth of a second of the reaction's last sample. Each length answered in a few cycles of
// the run (items in turn, item 2 answered in its own time).
TEST_F(SoProces, AWholeSoundIsWaitedToItsEndAndTheNextItemFollowsIt)
{
    constexpr double durada_seguent_s = 0.3;
    // The reaction at full scale, the next item's sound at a fifth: told apart by loudness alone.
    constexpr int fort = 50;
    const QString seguent = cami(QStringLiteral("ex/seguent.wav"));
    ASSERT_TRUE(executar(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"),
                                                 QStringLiteral("-c"), QStringLiteral("1"), seguent,
                                                 QStringLiteral("synth"), QString::number(durada_seguent_s),
                                                 QStringLiteral("sine"), QStringLiteral("330"), QStringLiteral("vol"),
                                                 QStringLiteral("0.2")}));
    QImage blava(200, 200, QImage::Format_RGB32);
    blava.fill(blau);
    ASSERT_TRUE(blava.save(cami(QStringLiteral("ex/seguent.bmp"))));
    const auto es_fort = [](char c) { return std::abs(static_cast<unsigned char>(c) - 128) > fort; };

    struct Cicle {
        double durada_s = 0;
        double sentit_s = -1; // the reaction's first to last loud sample
        double seguent_s = -9; // from that last loud sample to the next item's sound
    };
    std::vector<Cicle> cicles;
    for (const double durada_s : {0.4, 1.4}) {
        SCOPED_TRACE(std::to_string(durada_s) + " s");
        const QString fitxer = cami(QStringLiteral("ex/tot_%1.qbl").arg(durada_s));
        ASSERT_TRUE(to(cami(QStringLiteral("ex/be.wav")), durada_s, 22050, 660));
        ASSERT_NO_FATAL_FAILURE(prova::escriure_exercici(fitxer, "be.wav:T---", [&](Model& m) {
            m.sequencial = "1";
            m.items[1].temps_accio = 60;
            m.items[1].temps_be = 0;
            m.items.push_back(m.items[1]);
            const std::string sep(1, separador_element);
            m.items[2].estimuls = "1" + sep + cp1252::de_qstring(cami(QStringLiteral("ex/seguent.bmp"))) + sep +
                                  cp1252::de_qstring(seguent);
            m.items[2].reaccions_be.clear();
        }));
        ASSERT_TRUE(prova::engegar_programa(q, entorn, {fitxer}));
        for (int cicle = 0; cicle < 3; ++cicle) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return prop(pixel_pantalla(entorn, 512, 384), vermell); },
                                        prova::espera_ms(30000)))
                << "item 1 never showed";
            const qsizetype des_de = mic.mostra_ara();
            tecla("space");
            // Both sounds heard, and then half a second of silence.
            QByteArray d;
            prova::Sonor so;
            (void)QTest::qWaitFor(
                [&] {
                    d = mic.llegir();
                    so = prova::sonor(d, des_de);
                    return so.primer >= 0 && d.size() - so.darrer > mostres_per_s / 2 &&
                           std::any_of(d.begin() + so.primer, d.begin() + so.darrer, es_fort) &&
                           !es_fort(d[so.darrer]);
                },
                prova::espera_ms(static_cast<int>((durada_s + durada_seguent_s) * 1000) + 5000));
            Cicle c;
            c.durada_s = durada_s;
            qsizetype primer_fort = -1, darrer_fort = -1;
            for (qsizetype i = des_de; i < d.size(); ++i)
                if (es_fort(d[i])) {
                    primer_fort = primer_fort < 0 ? i : primer_fort;
                    darrer_fort = i;
                }
            if (primer_fort >= 0) {
                c.sentit_s = static_cast<double>(darrer_fort - primer_fort) / mostres_per_s;
                // Past the loud sound's last half wave.
                const prova::Sonor despres = prova::sonor(d, darrer_fort + mostres_per_s / 500);
                if (despres.primer >= 0)
                    c.seguent_s = static_cast<double>(despres.primer - darrer_fort) / mostres_per_s;
            }
            cicles.push_back(c);
            // Item 2 answered once it shows, after its sound: item 1 comes back.
            ASSERT_TRUE(QTest::qWaitFor([&] { return prop(pixel_pantalla(entorn, 512, 384), blau); },
                                        prova::espera_ms(10000)))
                << "item 2 never showed";
            tecla("space");
        }
        ASSERT_EQ(q.state(), QProcess::Running);
        prova::acabar_programa(q, arrel.path());
    }

    for (std::size_t i = 0; i < cicles.size(); ++i) {
        const Cicle& c = cicles[i];
        std::printf("%.1f-s whole sound, cycle %zu: heard %.3f s, the next item's sound %.3f s after its end\n",
                    c.durada_s, i % 3 + 1, c.sentit_s, c.seguent_s);
        SCOPED_TRACE(std::to_string(c.durada_s) + " s, cycle " + std::to_string(i % 3 + 1));
        if (c.sentit_s < 0) {
            ADD_FAILURE() << "the whole sound was not heard";
            continue;
        }
        EXPECT_GT(c.sentit_s, c.durada_s - 0.03) << "cut short: heard for " << c.sentit_s << " s";
        EXPECT_GE(c.seguent_s, 0) << "the next item's sound never came";
        EXPECT_LT(c.seguent_s, prova::espera_ms(100) / 1000.0)
            << "the next item came " << c.seguent_s << " s after the sound's end";
    }
}
