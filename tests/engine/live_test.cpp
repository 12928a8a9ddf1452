// The real audio path: Qt's audio input on the test rig's private PulseAudio server, whose microphone hears what
// is played on its loudspeaker. Without a server the start must fail at once with the engine's message.
#include "motor_prova.h"
#include "paraules_prova.h"
#include "support/altaveu.h"
#include "support/espera_carrega.h"
#include "support/processos.h"

#include "engine/experimentacio.h"
#include "engine/finestres.h"
#include "engine/text8.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace sorvin;

namespace {

bool hi_ha_servidor() { return prova::executar(QStringLiteral("pactl"), {QStringLiteral("info")}) == 0; }

class Live : public ::testing::Test {
protected:
    void SetUp() override
    {
        establir_ui(&ui);
        establir_fabrica_entrada({}); // the real input
        m = prova::motor_sense_splash();
        ASSERT_NE(m, nullptr);
    }
    void TearDown() override
    {
        m->PararReconeixement();
        establir_ui(nullptr);
    }
    prova::UiRegistre ui;
    prova::Host host;
    Motor* m = nullptr;
};

// Plays u8 samples on the default loudspeaker, in the background.
std::unique_ptr<QProcess> tocar(const std::vector<uint8_t>& mostres, const QString& cami)
{
    QFile f(cami);
    if (!f.open(QIODevice::WriteOnly))
        return nullptr;
    f.write(reinterpret_cast<const char*>(mostres.data()), qint64(mostres.size()));
    f.close();
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral("paplay"), {QStringLiteral("--raw"), QStringLiteral("--format=u8"),
                                        QStringLiteral("--rate=11025"), QStringLiteral("--channels=1"), cami});
    return p;
}

} // namespace

TEST_F(Live, WithoutASoundServerTheStartFailsAtOnce)
{
    if (hi_ha_servidor()) {
        // The rig's server is up: this test runs again in a process of its own pointed at a server that is not
        // there, so that the path without one is taken on every run of the suite.
        ASSERT_FALSE(qEnvironmentVariableIsSet("QUIBOLET_SENSE_SERVIDOR")) << "the server is reached all the same";
        QTemporaryDir carpeta;
        ASSERT_TRUE(carpeta.isValid());
        QProcessEnvironment entorn = QProcessEnvironment::systemEnvironment();
        entorn.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + carpeta.filePath(QStringLiteral("cap")));
        entorn.insert(QStringLiteral("QUIBOLET_SENSE_SERVIDOR"), QStringLiteral("1"));
        QProcess fill;
        fill.setProcessEnvironment(entorn);
        fill.setProcessChannelMode(QProcess::MergedChannels);
        fill.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=Live.WithoutASoundServerTheStartFailsAtOnce")});
        ASSERT_TRUE(prova::acaba_a_temps(fill, prova::espera_ms(60000)));
        const QByteArray sortida = fill.readAll();
        EXPECT_EQ(fill.exitCode(), 0) << sortida.toStdString();
        EXPECT_TRUE(sortida.contains("[  PASSED  ] 1 test.")) << sortida.toStdString();
        return;
    }
    // At once: without a wait for a device that cannot come (the engine's waits handle events).
    const prova::MarcaALaCua marca;
    EXPECT_EQ(m->IniciarCapturaNivellDeSo(host.id()), 1);
    EXPECT_FALSE(marca.despatxada());
    ASSERT_FALSE(ui.textos.empty());
    EXPECT_EQ(ui.textos.back().substr(0, 30), "No és possible obrir el dispos"_w);
}

TEST_F(Live, LevelsAndATrainedWordThroughTheMicrophone)
{
    if (!hi_ha_servidor())
        GTEST_SKIP() << "no sound server (source scripts/sound-rig.sh)";
    if (!prova::eines_de_veu())
        GTEST_SKIP() << "espeak-ng or sox missing";
    prova::TornAltaveu torn;
    ASSERT_TRUE(torn.te());
    QTemporaryDir dir;
    const auto p = prova::paraula(QStringLiteral("hola"));
    const auto so = prova::enunciat(p, 0.8, 0.8);

    ASSERT_EQ(m->IniciarCapturaNivellDeSo(host.id()), 0) << (ui.textos.empty() ? "" : ui.textos.back());
    auto reproductor = tocar(so, dir.filePath(QStringLiteral("a.raw")));
    int32_t maxim = 0;
    const bool fort = QTest::qWaitFor(
        [&] {
            for (auto [w, l] : host.missatges)
                maxim = std::max(maxim, l);
            return maxim >= 40;
        },
        prova::espera_ms(10000));
    EXPECT_TRUE(fort) << "loudest level " << maxim;
    reproductor->waitForFinished(prova::espera_ms(5000));
    m->FinalitzarCapturaNivellDeSo();

    // One utterance collected from the live stream ends a one-word training.
    host.missatges.clear();
    ASSERT_EQ(m->IniciarUnitReconeixementDeSons(host.id(), 1, "hola", false), 0);
    ASSERT_EQ(m->IniciarEntrenament(), 0);
    // The word is played once the capture delivers: its first level has reached the host.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.nivells() > 0; }, prova::espera_ms(10000)));
    reproductor = tocar(so, dir.filePath(QStringLiteral("b.raw")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m->dades().Entrenat; }, prova::espera_ms(10000)));
    EXPECT_EQ(host.paraules(), std::vector<int32_t>{kEntrenamentAcabat});
    reproductor->waitForFinished(prova::espera_ms(5000));
}

TEST_F(Live, AnExperimentTrialThroughTheMicrophone)
{
    if (!hi_ha_servidor())
        GTEST_SKIP() << "no sound server (source scripts/sound-rig.sh)";
    if (!prova::eines_de_veu())
        GTEST_SKIP() << "espeak-ng or sox missing";
    prova::TornAltaveu torn;
    ASSERT_TRUE(torn.te());
    QTemporaryDir dir;
    const auto so = prova::enunciat(prova::paraula(QStringLiteral("hola")), 0.8, 0.8);
    ASSERT_EQ(m->IniciarUnitReconeixementDeSons(host.id(), 1, "hola", false), 0);
    host.missatges.clear();
    ASSERT_EQ(m->IniciarEntrenament(), 0);
    // The word is played once the capture delivers: its first level has reached the host.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.nivells() > 0; }, prova::espera_ms(10000)));
    auto reproductor = tocar(so, dir.filePath(QStringLiteral("a.raw")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->dades().Entrenat; }, prova::espera_ms(10000)));
    reproductor->waitForFinished(prova::espera_ms(5000));

    // The window open (shown without blocking), one trial spoken: it is booked there, not sent to the host.
    ui.mostrar_modals = true;
    ASSERT_EQ(m->Experimentacio(), 0);
    FormExperimentacio* e = m->experimentacio();
    ASSERT_TRUE(e->isVisible());
    host.missatges.clear();
    e->MenuExperimentacioExperimentarClick();
    ASSERT_FALSE(e->MenuExperimentacioExperimentar->isEnabled()) << (ui.textos.empty() ? "" : ui.textos.back());
    EXPECT_EQ(m->prompt()->LabelParaula->text(), QStringLiteral("hola"));
    // The trial's capture delivers (its levels go to the window, each one the engine's latest result) before the
    // word is played.
    m->UltimResultat = -99;
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->RetornarReconeixement() == kInformeDeNivell; },
                                prova::espera_ms(10000)));
    reproductor = tocar(so, dir.filePath(QStringLiteral("b.raw")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return e->estat.TotalProves >= 1; }, prova::espera_ms(10000)));
    e->MenuExperimentacioPararClick();
    reproductor->waitForFinished(prova::espera_ms(5000));
    EXPECT_EQ(e->estat.Encerts, e->estat.TotalProves);
    EXPECT_FALSE(e->cela(e->GridErrors, 3, 4).isEmpty()); // the microphone's level in the grid
    EXPECT_TRUE(host.missatges.empty());
    e->close();
}
