// Real playback through the sound rig's null loudspeaker, heard at its microphone. Skipped without the rig.
#include "medis_prova.h"
#include "platform/espera.h"
#include "platform/mci.h"
#include "platform/so_directe.h"
#include "text/cp1252.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include "support/altaveu.h"
#include "support/espera_carrega.h"
#include "support/estres_so.h"
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <signal.h>

using namespace medis_prova;

namespace {

class SoReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!hi_ha_servidor_de_so())
            GTEST_SKIP() << "no sound server (source scripts/sound-rig.sh)";
        // Every test hears the one shared loudspeaker: those that listen take turns.
        ASSERT_TRUE(torn.te());
        ASSERT_TRUE(mic.engegar());
        // The first capture stream takes a while to deliver: wait for its first bytes.
        ASSERT_TRUE(
            espera::esperar_despatxant_fins([&] { return mic.llegir().size() > 1000; }, prova::espera_ms(5000)));
    }
    QString f(const char* nom) const { return dir.path() + QLatin1Char('/') + QLatin1String(nom); }

    // Plays the token, listens while it should sound and a little after; returns the fraction of its length
    // during which the microphone heard something, and the position the layer answers after the end.
    double escoltar(const std::string& token, double segons, std::string* posicio_final)
    {
        const qsizetype inici = mic.llegir().size();
        EXPECT_EQ(capa->enviar("play " + token), 0);
        espera::esperar_despatxant(static_cast<int>(segons * 1000) + prova::espera_ms(600));
        capa->enviar("Status " + token + " position", posicio_final);
        const QByteArray d = mic.llegir();
        return Microfon::centesimes(d, inici, 7) * 0.01 / segons;
    }

    prova::TornAltaveu torn;
    QTemporaryDir dir;
    Microfon mic;
    const std::unique_ptr<mci::Mci> capa = mci::mci_programa();
};

} // namespace

TEST_F(SoReal, WavMp3AndMidiPlayToTheirEndAndAreHeard)
{
    ASSERT_TRUE(to(f("t a.wav"), 1.5, 22050, 660));
    ASSERT_TRUE(to(f("t.mp3"), 1.5, 44100, 520));
    ASSERT_TRUE(escriure(f("m.mid"), midi_amb_canvis_de_tempo()));
    struct Cas { const char* nom; double minim; };
    // A piano note fades, so the MIDI file is heard for less of its length.
    // Each twice: a sound closed and played again (its player kept from the first time) is heard whole again.
    for (const Cas& c : {Cas{"t a.wav", 0.85}, Cas{"t.mp3", 0.85}, Cas{"m.mid", 0.5}}) {
        for (int vegada = 1; vegada <= 2; ++vegada) {
            const std::string tok = mci::nom_curt(cp1252::de_qstring(f(c.nom)));
            std::string posicio;
            EXPECT_GE(escoltar(tok, 1.5, &posicio), c.minim) << c.nom << " #" << vegada;
            EXPECT_EQ(posicio, "0") << c.nom << ": an ended medium reads position 0";
            EXPECT_EQ(capa->enviar("close " + tok), 0);
        }
    }
}

TEST_F(SoReal, PositionRunsWhilePlayingAndCloseStopsTheSound)
{
    ASSERT_TRUE(to(f("llarg.wav"), 3.0));
    const std::string tok = mci::nom_curt(cp1252::de_qstring(f("llarg.wav")));
    mci::Mci& m = *capa;
    // The position counts from the play with the time: never ahead of the time since just before it, however long
    // a busy machine takes between the looks.
    QElapsedTimer des_d_abans;
    des_d_abans.start();
    ASSERT_EQ(m.enviar("play " + tok), 0);
    std::string p;
    EXPECT_EQ(m.enviar("Status " + tok + " position", &p), 0);
    EXPECT_LE(std::stoi(p), des_d_abans.elapsed());
    espera::esperar_despatxant(500);
    EXPECT_EQ(m.enviar("status " + tok + " position", &p), 0);
    EXPECT_GE(std::stoi(p), 400);
    EXPECT_LE(std::stoi(p), des_d_abans.elapsed());
    // Sound goes on while the window thread sleeps without handling anything.
    const qsizetype antes = mic.llegir().size();
    espera::esperar_sense_despatxar(600);
    espera::esperar_despatxant(100);
    const QByteArray d = mic.llegir();
    EXPECT_GT(Microfon::pic(d, antes), 20);
    EXPECT_EQ(m.enviar("close " + tok), 0);
    espera::esperar_despatxant(prova::espera_ms(400));
    const qsizetype despres = mic.llegir().size();
    espera::esperar_despatxant(500);
    EXPECT_LT(Microfon::pic(mic.llegir(), despres), 4) << "closed but still heard";
}

// A teacher records a sound again under the same name between two runs: the next play is the new recording,
// whether the recorder wrote a new file over the name or rewrote the old one in place. The kept player of the
// first play must not bring the old one back.
TEST_F(SoReal, ASoundRecordedAgainPlaysItsNewContent)
{
    for (const bool al_lloc : {false, true}) {
        SCOPED_TRACE(al_lloc ? "rewritten in place" : "a new file renamed over the name");
        const QString be = f(al_lloc ? "be_lloc.wav" : "be.wav");
        ASSERT_TRUE(to(be, 0.4, 22050, 440));
        const std::string tok = mci::nom_curt(cp1252::de_qstring(be));
        std::string posicio;
        EXPECT_GE(escoltar(tok, 0.4, &posicio), 0.6);
        EXPECT_EQ(capa->enviar("close " + tok), 0);

        const QString nou = f("nou.wav");
        ASSERT_TRUE(to(nou, 2.0, 22050, 880));
        if (al_lloc) {
            QFile n(nou);
            ASSERT_TRUE(n.open(QIODevice::ReadOnly));
            ASSERT_TRUE(escriure(be, n.readAll()));
        } else {
            ASSERT_TRUE(QFile::remove(be));
            ASSERT_TRUE(QFile::rename(nou, be));
        }
        const double heard = escoltar(tok, 2.0, &posicio);
        std::string durada;
        EXPECT_EQ(capa->enviar("Status " + tok + " length", &durada), 0);
        EXPECT_EQ(durada, "2000");
        EXPECT_GE(heard, 0.85) << "the old 0.4 s recording played";
        EXPECT_EQ(capa->enviar("close " + tok), 0);
    }
}

// Output streams this process holds at the sound server.
int fluxos_propis()
{
    QProcess p;
    p.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    if (!p.waitForFinished(prova::espera_ms(5000)))
        return -1;
    const QString pid = QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    return static_cast<int>(QString::fromUtf8(p.readAllStandardOutput()).count(pid));
}

// A run plays a sound at every answer and closes it at the next: played and closed quickly one after the other,
// each sound ends its stream at the server, and nothing of them is left once the last is closed.
TEST_F(SoReal, SoundsPlayedInQuickSuccessionLeaveNoStreamBehind)
{
    ASSERT_TRUE(to(f("r.wav"), 0.4, 22050, 660));
    const std::string tok = mci::nom_curt(cp1252::de_qstring(f("r.wav")));
    int maxim = 0;
    for (int i = 0; i < 40; ++i) {
        capa->enviar("close " + tok);
        ASSERT_EQ(capa->enviar("play " + tok), 0);
        espera::esperar_despatxant(30);
        if (i % 10 == 9)
            maxim = std::max(maxim, fluxos_propis());
    }
    EXPECT_LE(maxim, 3) << "streams pile up while sounds follow each other";
    EXPECT_EQ(capa->enviar("close " + tok), 0);
    EXPECT_TRUE(espera::esperar_despatxant_fins([] { return fluxos_propis() == 0; }, prova::espera_ms(5000)))
        << fluxos_propis() << " streams left behind";
}

// A sound started straight from its file is heard whole and unbroken even when the thread that started it handles
// nothing from the moment it is heard until after its end (a busy machine leaves the program's threads unscheduled
// for that long): the output holds it before it sounds. A sound shorter than the output's start-up margin is heard
// too.
TEST_F(SoReal, ASoundOnceHeardPlaysWholeWhileItsThreadIsKeptBusy)
{
    for (const double segons : {0.1, 0.4}) {
        SCOPED_TRACE(std::to_string(segons) + " s");
        const QString cami = f(qPrintable(QStringLiteral("s%1.wav").arg(segons * 1000)));
        ASSERT_TRUE(to(cami, segons, 22050, 660));
        const qsizetype des_de = mic.mostra_ara();
        std::unique_ptr<so_directe::SoDirecte> so = so_directe::SoDirecte::engegar(cami);
        ASSERT_TRUE(so);
        const bool sentit = espera::esperar_despatxant_fins(
            [&] { return prova::sonor(mic.llegir(), des_de).primer >= 0; }, prova::espera_ms(3000));
        EXPECT_TRUE(sentit) << "never heard";
        if (!sentit)
            continue;
        // The thread is busy elsewhere for longer than the sound.
        espera::esperar_sense_despatxar(static_cast<int>(segons * 1000) + 400);
        // Its end: half a second of silence after the last sound.
        prova::Sonor s;
        EXPECT_TRUE(espera::esperar_despatxant_fins(
            [&] {
                const QByteArray d = mic.llegir();
                s = prova::sonor(d, des_de);
                return d.size() - s.darrer > Microfon::mostres_per_s / 2;
            },
            prova::espera_ms(3000)));
        const double des_del_primer = static_cast<double>(s.darrer - s.primer) / Microfon::mostres_per_s;
        const double sonant = prova::segons_sonant(mic.llegir(), s, Microfon::mostres_per_s);
        EXPECT_GT(des_del_primer, segons - 0.03) << "cut short: heard for " << des_del_primer << " s";
        EXPECT_LT(des_del_primer, segons + 0.05) << "broken: heard over " << des_del_primer << " s";
        EXPECT_GE(sonant, segons - 0.03) << "sounding for only " << sonant << " s";
    }
}

// A sound server slow to take the program's first stream (held still for a second while the layer is made, as a
// busy machine holds it, within the 2 s the start gives the server) delays the layer's making, which comes before any window, and not the first sound: a
// sound played as soon as the layer is there starts as promptly as any later one, and is heard whole.
TEST_F(SoReal, AServerSlowToTakeTheFirstStreamDelaysTheStartNotTheFirstSound)
{
    const QString cami = f("primer.wav");
    ASSERT_TRUE(to(cami, 0.4, 22050, 660));
    const std::string tok = mci::nom_curt(cp1252::de_qstring(cami));
    QFile fitxer_pid(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pulse/pid"));
    ASSERT_TRUE(fitxer_pid.open(QIODevice::ReadOnly)) << "the rig's server names itself there";
    const auto servidor = static_cast<pid_t>(fitxer_pid.readAll().trimmed().toInt());
    ASSERT_GT(servidor, 0);

    // The server let go a second later (the hold's length, not a wait for anything) by a process of its own, which
    // outlives this one should it end meanwhile.
    QProcess deixar;
    deixar.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 1; kill -CONT %1").arg(servidor)});
    ASSERT_TRUE(deixar.waitForStarted(prova::espera_ms(5000)));
    QElapsedTimer feta;
    feta.start();
    ASSERT_EQ(::kill(servidor, SIGSTOP), 0);
    std::unique_ptr<mci::Mci> nova = mci::mci_programa();
    const qint64 feta_ms = feta.elapsed();
    // Played at once, whether the server is still held or not.
    const qsizetype des_de = mic.mostra_ara();
    const int tocat = nova->enviar("play " + tok);
    ASSERT_TRUE(deixar.waitForFinished(prova::espera_ms(10000)));
    ASSERT_EQ(tocat, 0);
    prova::Sonor s;
    (void)espera::esperar_despatxant_fins(
        [&] {
            const QByteArray d = mic.llegir();
            s = prova::sonor(d, des_de);
            return s.primer >= 0 && d.size() - s.darrer > Microfon::mostres_per_s / 2;
        },
        prova::espera_ms(5000));
    ASSERT_GE(s.primer, 0) << "never heard";
    const double inici_s = static_cast<double>(s.primer - des_de) / Microfon::mostres_per_s;
    const double durada_s = static_cast<double>(s.darrer - s.primer) / Microfon::mostres_per_s;
    EXPECT_LT(inici_s, prova::espera_ms(100) / 1000.0)
        << "heard " << inici_s << " s after its play; the layer was made in " << feta_ms << " ms";
    EXPECT_GT(durada_s, 0.4 - 0.03) << "cut short: heard for " << durada_s << " s";
}

// The layer opens the output's first stream, and closes it, before it is there: the server sees a playback stream
// made while the layer is made, so that a pupil's first answer finds the output ready. (A first stream takes
// a few tenths of a second on a busy machine. The first sound itself tells that apart from a later one only on a
// quiet machine, and a server held still while the layer is made no longer tells it: the start's bounded question
// to the server pays for the hold before the output is reached.)
TEST_F(SoReal, TheLayerOpensTheOutputsFirstStreamBeforeItIsThere)
{
    ASSERT_TRUE(to(f("marca.wav"), 0.05));
    // What changes at the server, a line each, in the order it happened there.
    QProcess canvis;
    canvis.start(QStringLiteral("pactl"), {QStringLiteral("subscribe")});
    ASSERT_TRUE(canvis.waitForStarted(prova::espera_ms(5000)));
    QByteArray vist;
    auto llegit = [&] {
        canvis.waitForReadyRead(0);
        vist += canvis.readAllStandardOutput();
        return vist;
    };
    // A sample the test keeps at the server marks points in that order. Uploaded until the server tells it (the
    // subscription may not be on for the first): what comes after is told too.
    const QString marca = QStringLiteral("quibolet-marca-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(espera::esperar_despatxant_fins(
        [&] {
            if (llegit().contains("on sample-cache"))
                return true;
            (void)executar(QStringLiteral("pactl"), {QStringLiteral("upload-sample"), f("marca.wav"), marca});
            return false;
        },
        prova::espera_ms(10000)))
        << "the server told no change";
    const qsizetype abans = llegit().size();
    std::unique_ptr<mci::Mci> nova = mci::mci_programa();
    ASSERT_TRUE(executar(QStringLiteral("pactl"), {QStringLiteral("remove-sample"), marca}));
    ASSERT_TRUE(espera::esperar_despatxant_fins([&] { return llegit().contains("'remove' on sample-cache"); },
                                                prova::espera_ms(10000)));
    canvis.kill();
    canvis.waitForFinished(prova::espera_ms(5000));
    const QByteArray mentre = vist.mid(abans, vist.indexOf("'remove' on sample-cache", abans) - abans);
    EXPECT_GE(mentre.count("'new' on sink-input"), 1) << "no stream while the layer was made:\n"
                                                       << mentre.toStdString();
}

// Sounds started and ended at every moment of their lives (before their end, at it, and anywhere up to well past the
// silence after it, where their stream runs dry), several at once, while the server now and then holds still and
// then answers in a burst: an answer of the server for a sound already ended would be taken on the server's thread by
// an object already gone, and end the program. The layer plays and ends them all, and leaves no stream behind.
TEST_F(SoReal, SoundsEndedAtEveryMomentWhileTheServerStallsLeaveNothingBehind)
{
    prova::EstresSo::Opcions o;
    o.veus = 24;
    o.aturar_servidor = true;
    prova::EstresSo estres(*capa, o);
    ASSERT_EQ(estres.preparar(dir.path()), QString());
    QElapsedTimer rellotge;
    rellotge.start();
    // The stress's own length: how long it goes on is what it is asked to do, not a wait for anything.
    while (rellotge.elapsed() < 12000) {
        estres.pas(rellotge.elapsed());
        espera::esperar_despatxant(5);
    }
    estres.acabar();
    EXPECT_GT(estres.engegats(), 100);
    EXPECT_EQ(estres.engegats(), estres.tancats());
    EXPECT_TRUE(estres.errors().empty()) << estres.errors().front();
    EXPECT_TRUE(espera::esperar_despatxant_fins([] { return fluxos_propis() == 0; }, prova::espera_ms(5000)))
        << fluxos_propis() << " streams left behind";
}
