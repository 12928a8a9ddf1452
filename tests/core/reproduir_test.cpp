#include "core/model.h"
#include "core/rellotge.h"
#include "core/reproduir.h"
#include "core/textos/textos.h"
#include "platform/mci.h"
#include "support/entorn_gravat.h"
#include "support/espera_carrega.h"
#include "support/globals_prova.h"
#include "support/mci_gravador.h"
#include "text/cp1252.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class Reproduir : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each command with the clock's next reading at that moment: the program's waits are told as values.
        gravador.en_ordre = [this](const std::string& o) {
            log.push_back(o);
            moments.emplace_back(o, rellotge.ara);
        };
        entorn.log = &log;
        gravador.posar_entorn(&entorn);
        idioma() = idioma_catala;
    }
    std::string fitxer(const char* nom, int64_t ms = 1000)
    {
        const QString c = dir.path() + QLatin1Char('/') + QString::fromUtf8(nom);
        QFile f(c);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        f.close();
        const std::string cami = cp1252::de_qstring(c);
        gravador.durades_ms[mci::nom_curt(cami)] = ms;
        return cami;
    }
    // The clock's next reading when the command was first sent since the list was emptied; -1 if it was not.
    double moment(const std::string& ordre) const
    {
        for (const auto& [o, t] : moments)
            if (o == ordre)
                return t;
        return -1;
    }
    // The clock moves an eighth of a second at each reading (a step a double holds exactly): a wait's length is
    // the program's own count of readings, whatever the machine's load.
    static constexpr double pas = 1.0 / 8;
    RellotgeLecturesInstallat rellotge{pas};
    QTemporaryDir dir;
    mci::MciGravador gravador;
    EntornGravat entorn;
    std::vector<std::string> log;
    std::vector<std::pair<std::string, double>> moments;
};

} // namespace

// A timed part waits its whole seconds on the clock's whole seconds (":T1E", thirty tenths, is three: within half a
// second of three from the play), serving events meanwhile; then it is closed.
TEST_F(Reproduir, TimedPartPausesTheEngineWaitsServingEventsAndCloses)
{
    const std::string a = fitxer("a.wav"), abans = fitxer("abans.wav");
    const std::string ta = mci::nom_curt(a), tabans = mci::nom_curt(abans);
    gravador.media_obert() = tabans;
    // Due before the call: only a wait that serves events runs it.
    QTimer::singleShot(0, [&] { log.push_back("tic"); });
    reproduir_fitxer(gravador, a + ":T1E");
    const double esperat = moment("close " + ta) - moment("play " + ta);
    EXPECT_GE(esperat, 2.5);
    EXPECT_LE(esperat, 3.5 + 2 * pas);
    // The wait served events while the part played: the call ran between its start and its close.
    const auto tocat = std::find(log.begin(), log.end(), "play " + ta);
    const auto tancat = std::find(tocat, log.end(), "close " + ta);
    EXPECT_NE(std::find(tocat, tancat, "tic"), tancat);
    log.erase(std::remove(log.begin(), log.end(), "tic"), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"PararReconeixement", "FinalitzarCapturaNivellDeSo", "close " + tabans,
                                             "play " + ta, "close " + ta, "IniciarReconeixement",
                                             "IniciarCapturaNivellDeSo"}));
    EXPECT_EQ(gravador.media_obert(), "");
}

TEST_F(Reproduir, OptionsDecideTheWait)
{
    const std::string a = fitxer("a.wav");
    const std::string ta = mci::nom_curt(a);
    entorn.reconeixement = 0;
    entorn.nivell = 0;
    // A wait of whole seconds (":T5", five tenths, is one), told from the play to the close; none at all (":T4" rounds
    // to none) handles no events and leaves the medium open.
    struct Cas { std::string opcio; std::optional<int> segons; };
    for (const Cas& c : {Cas{":T4", std::nullopt}, Cas{":T5", 1}, Cas{":P050", std::nullopt}, Cas{"", std::nullopt}}) {
        SCOPED_TRACE(c.opcio);
        log.clear();
        moments.clear();
        gravador.media_obert().clear();
        const prova::MarcaALaCua marca;
        reproduir_fitxer(gravador, a + c.opcio);
        EXPECT_EQ(log.front(), "play " + ta);
        EXPECT_EQ(marca.despatxada(), c.segons.has_value());
        EXPECT_EQ(gravador.media_obert(), c.segons ? "" : ta);
        if (c.segons) {
            const double esperat = moment("close " + ta) - moment("play " + ta);
            EXPECT_GE(esperat, *c.segons - 0.5);
            EXPECT_LE(esperat, *c.segons + 0.5 + 2 * pas);
        } else {
            EXPECT_EQ(moment("close " + ta), -1);
        }
    }
    // An option that is no hexadecimal number stops the call before anything happens.
    log.clear();
    reproduir_fitxer(gravador, a + ":TZZ");
    EXPECT_TRUE(log.empty());
    // A missing file: the wait still happens, nothing is named.
    gravador.media_obert() = "x";
    reproduir_fitxer(gravador, cp1252::de_qstring(dir.path()) + "/cap.wav:T5");
    EXPECT_EQ(gravador.media_obert(), "");
}

// The whole sound waits its own length, not that length in whole seconds (0.4 s rounds to none, 2.6 s to three):
// the layer is first asked whether it still plays at the first reading of the clock past the length; then on
// while it says so (a sound heard later than it was asked for), and the sound is closed at the look that finds it
// stopped.
TEST_F(Reproduir, AWholeSoundWaitsItsExactLengthAndOnToItsEnd)
{
    struct Cas { int64_t ms; int sonant_encara; };
    for (const Cas& c : {Cas{400, 0}, Cas{1400, 0}, Cas{2600, 0}, Cas{400, 3}}) {
        SCOPED_TRACE(std::to_string(c.ms) + " ms, " + std::to_string(c.sonant_encara) + " looks still playing");
        const std::string a = fitxer("a.wav", c.ms);
        const std::string ta = mci::nom_curt(a);
        log.clear();
        moments.clear();
        gravador.sonant_encara = c.sonant_encara;
        reproduir_fitxer(gravador, a + ":T---");
        std::vector<double> mirades;
        for (const auto& [o, t] : moments)
            if (o == "status " + ta + " mode")
                mirades.push_back(t);
        ASSERT_EQ(mirades.size(), static_cast<size_t>(c.sonant_encara + 1)) << "looks at whether it still plays";
        // The clock's last reading before the first look, from the play: the length, to a step.
        const double llargada = static_cast<double>(c.ms) / 1000;
        const double esperat = mirades.front() - pas - moment("play " + ta);
        EXPECT_GE(esperat, llargada - pas);
        EXPECT_LE(esperat, llargada + pas);
        EXPECT_EQ(moment("close " + ta), mirades.back()) << "closed later than the look that found it stopped";
        const auto tocat = std::find(log.begin(), log.end(), "play " + ta);
        const auto tancat = std::find(tocat, log.end(), "close " + ta);
        ASSERT_NE(tancat, log.end());
        EXPECT_EQ(std::count(tocat, tancat, "status " + ta + " mode"), c.sonant_encara + 1);
        EXPECT_EQ(gravador.sonant_encara, 0);
        EXPECT_EQ(gravador.media_obert(), "");
    }
}

TEST_F(Reproduir, EmptyEntryClosesAndWholeSoundIsMeasured)
{
    QDir().mkpath(dir.path() + QStringLiteral("/x y"));
    const std::string b2 = fitxer("x y/b b.wav", 2400);
    const std::string tb = mci::nom_curt(b2);
    ASSERT_EQ(tb.find(' '), std::string::npos);
    reproduir_fitxer(gravador, b2 + ":T---");
    EXPECT_EQ(log[0], "Open " + tb + " alias SoundFile");
    EXPECT_EQ(log[2], "Status SoundFile length");
    EXPECT_EQ(log[3], "Close SoundFile");
    EXPECT_EQ(log[6], "play " + tb);
    EXPECT_EQ(log[7], "status " + tb + " mode");
    EXPECT_EQ(log[8], "close " + tb);
    log.clear();
    // Unmeasurable: the measure is closed all the same; nothing is paused, closed or played.
    gravador.media_obert() = "abc";
    reproduir_fitxer(gravador, cp1252::de_qstring(dir.path()) + "/cap.wav:T---");
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log.back(), "Close SoundFile");
    EXPECT_EQ(gravador.media_obert(), "abc");
    log.clear();
    reproduir_fitxer(gravador, "");
    EXPECT_EQ(log, (std::vector<std::string>{"PararReconeixement", "FinalitzarCapturaNivellDeSo", "close abc",
                                             "play ", "IniciarReconeixement", "IniciarCapturaNivellDeSo"}));
    EXPECT_EQ(gravador.media_obert(), "");
}

// An answer closes the medium a stimulus left open as the empty entry does; with none open nothing is sent, not
// even the engine's pause.
TEST_F(Reproduir, ClosingTheOpenMediumOnlyWhenOneIs)
{
    tancar_medi_obert(gravador);
    EXPECT_TRUE(log.empty());
    gravador.media_obert() = "abc";
    tancar_medi_obert(gravador);
    EXPECT_EQ(log, (std::vector<std::string>{"PararReconeixement", "FinalitzarCapturaNivellDeSo", "close abc",
                                             "play ", "IniciarReconeixement", "IniciarCapturaNivellDeSo"}));
    EXPECT_EQ(gravador.media_obert(), "");
}

TEST_F(Reproduir, NestedCallKeepsItsMediumNamed)
{
    const std::string a = fitxer("a.wav"), b = fitxer("b.wav");
    QTimer::singleShot(30, [&] { reproduir_fitxer(gravador, b); });
    reproduir_fitxer(gravador, a + ":T14");
    EXPECT_EQ(gravador.media_obert(), mci::nom_curt(b));
}

TEST_F(Reproduir, VideoCoversTheWindowAndTheNextCallClosesIt)
{
    entorn.reconeixement = 0;
    entorn.nivell = 0;
    QWidget finestra;
    QWidget picture(&finestra);
    entorn.picture = &picture;
    finestra.show();
    const std::string v = fitxer("v.AVI");
    const std::string tv = mci::nom_curt(v);
    reproduir_fitxer(gravador, v + ":T1E");
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "open " + tv + " type AVIVideo alias animation parent " + std::to_string(picture.winId()) +
                           " style 1073741824",
                       "put animation window at 1 1 " + std::to_string(s.width() - 2) + " " + std::to_string(s.height() - 2),
                       "play animation"}));
    EXPECT_TRUE(picture.isVisible());
    EXPECT_EQ(picture.geometry(), QRect(0, 0, s.width(), s.height()));
    EXPECT_EQ(gravador.media_obert(), tv);
    log.clear();
    reproduir_fitxer(gravador, "");
    EXPECT_EQ(log[0], "close animation");
    EXPECT_EQ(log[1], "close " + tv);
    EXPECT_FALSE(picture.isVisible());
}

// A video whose file is missing opens nothing in the real layer: no black surface comes over the window, and
// there is no video whose first frame a presentation would wait for.
TEST_F(Reproduir, AMissingVideoLeavesNoSurface)
{
    const std::unique_ptr<mci::Mci> real = mci::mci_programa();
    real->posar_entorn(&entorn);
    QWidget finestra;
    QWidget picture(&finestra);
    entorn.picture = &picture;
    picture.hide();
    finestra.show();
    reproduir_fitxer(*real, cp1252::de_qstring(dir.path()) + "/cap.avi");
    EXPECT_FALSE(picture.isVisible());
    std::string llest;
    EXPECT_NE(real->enviar("status animation ready", &llest), mci::correcte);
}

TEST_F(Reproduir, LineLengthsInWholeSeconds)
{
    // Real files measured by the real layer.
    const std::unique_ptr<mci::Mci> real = mci::mci_programa();
    const QString a = dir.path() + QStringLiteral("/a.wav"), b = dir.path() + QStringLiteral("/b.wav");
    for (auto [f, s] : {std::pair{a, "1"}, std::pair{b, "2.4"}})
        ASSERT_EQ(QProcess::execute(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"),
                                                            f, QStringLiteral("synth"), QLatin1String(s), QStringLiteral("sine"), QStringLiteral("440")}),
                  0);
    const std::string da = cp1252::de_qstring(a), db = cp1252::de_qstring(b);
    const std::string s = "\xBB";
    struct Cas { std::string linia; std::optional<int16_t> segons; };
    for (const Cas& c : {Cas{da + ":T1E" + s + "ESPERA_20" + s + db + ":T---", 7},
                         Cas{da + ":T1E" + s + s + db + ":T14", 3},
                         Cas{da + ":T123", 29},
                         Cas{da + ":T1234", 0},
                         Cas{da + ":T0105", 26},          // written by the chooser: 261 tenths
                         Cas{da + ":T01E", 3},
                         Cas{"ESPERA_15" + s + "ESPERA_15", 4}, // 1.5 -> 2, 2 + 1.5 -> 4
                         Cas{"x.wav:T---", std::nullopt}}) {
        EXPECT_EQ(durada_llista(*real, c.linia), c.segons) << c.linia;
    }
    idioma() = idioma_galego;
    EXPECT_EQ(durada_llista(*real, "ESPERAR_20"), 2);
    EXPECT_EQ(durada_llista(*real, "ESPERA_20"), 0);
    // An absolute entry is found from any current folder, the root included.
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral("/")));
    EXPECT_EQ(durada_llista(*real, da + ":T1E"), 3);
}
