/*
 * Drives the speech engine in-process through its calls for starting a unit, training,
 * recognising, metering and its settings, with the microphone, message boxes and host window
 * replaced by recording doubles. A test loads bytes into the scripted microphone, starts a run and
 * then waits in the event loop, because both the sample delivery and the engine's messages need it
 * turning. Results are read from the messages the host collected, the texts the UI double kept,
 * and the engine's own data. The engine is a single object for the whole binary, so settings and
 * training outlive a test; each test therefore starts by setting the state it depends on.
 */
#include "motor_prova.h"
#include "paraules_prova.h"
#include "support/espera_carrega.h"

#include "engine/finestres.h"
#include "engine/text8.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace sorvin;
using prova::micro;

namespace {

// Puts the doubles around the shared engine and leaves it stopped on both sides of a test. The UI
// double and the host are members, new for each test, while the engine outlives them.
class MotorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m = prova::motor_de_prova(ui);
        ASSERT_NE(m, nullptr);
        m->PararReconeixement();
        // The threshold lives in the shared engine and a test may have moved it: the track bar
        // test leaves 35 behind, and the sample counts below are worked out for 20.
        m->ValorMinimAGrabar = 20;
        // Cleared again after the stop, since closing an input also writes to this shared state.
        micro() = prova::Micro{};
    }
    void TearDown() override
    {
        // Stop first, while the UI double is still installed; then detach it, because it is
        // destroyed with the fixture and the engine would keep a pointer to it.
        m->PararReconeixement();
        establir_ui(nullptr);
    }
    // A quiet start: the false last argument asks for no conditions window.
    int16_t iniciar(const std::string& sons, int n)
    {
        return m->IniciarUnitReconeixementDeSons(host.id(), n, sons, false);
    }
    // Runs the event loop until the condition holds or the time, scaled by espera_ms, is up. A
    // plain sleep would not do: the scripted microphone delivers on a timer of this same thread.
    bool esperar(const std::function<bool()>& c, int ms = 10000) { return QTest::qWaitFor(c, prova::espera_ms(ms)); }
    // Searches the whole list, as level reports are mixed in with the end-of-training message.
    bool acabat() const
    {
        for (auto [w, l] : host.missatges)
            if (w == kEntrenamentAcabat)
                return true;
        return false;
    }

    prova::UiRegistre ui;
    prova::Host host;
    Motor* m = nullptr;
};

// The engine's message of that number, in its 8-bit text so that it compares directly with what
// the UI double recorded. The empty entries keep index and number equal; n must be 3 to 6 to get a
// text.
std::string text_missatge(int n)
{
    static const char* t[] = {
        "", "", "",
        "No es possible realitzar l'entrenament perquè no s'ha inicialitzat la unitat correctament. Cal cridar a la "
        "funció \"IniciarUnitReconeixementDeParaules\" i aquesta ha de retornar 0.",
        "No és possible efectuar el reconeixement de paraules sense haver prèviament realitzat l'entrenament",
        "No és possible obrir el dispositiu d'entrada de so. O no hi ha tarja de so o hi ha una altre aplicació que "
        "la fa servir. Si és així pareu aquesta aplicació i torneu-ho a provar.",
        "No és possible obrir el dispositiu d'entrada de so. Probablement hi ha una altre aplicació que el fa "
        "servir. Pareu aquesta aplicació i torneu-ho a provar.",
    };
    return text8::de_utf8(t[n]);
}

} // namespace

// The count decides how the list is cut: the last name takes all that is left, commas included, so
// 3 names from "A,B,C,D" give "A", "B" and "C,D". An empty name is accepted at the end but refused
// with 3 in the middle, too few names give 2, a count below 1 gives 1, and a name is cut to 32
// characters.
TEST_F(MotorTest, SoundStartParsing)
{
    struct Cas {
        int n;
        std::string sons;
        int resultat;
        std::vector<std::string> noms;
    } casos[] = {
        {3, "A,B,C,D", 0, {"A", "B", "C,D"}},
        {2, "A,", 0, {"A", ""}},
        {3, "A,,B", 3, {}},
        {2, "A", 2, {}},
        {0, "A", 1, {}},
        {-5, "A", 1, {}},
        {1, std::string(40, 'x'), 0, {std::string(32, 'x')}},
        {3, "A,È,É"_w, 0, {"A", "È"_w, "É"_w}},
        {33, "A", 4, {}},
    };
    for (const Cas& c : casos) {
        ui.textos.clear();
        EXPECT_EQ(iniciar(c.sons, c.n), c.resultat) << c.sons;
        if (c.resultat == 0) {
            // Fatal on purpose: the loop below indexes by the expected names. The engine numbers
            // words from 1, so name k is in slot k + 1.
            ASSERT_EQ(m->dades().NumeroDeParaules, int(c.noms.size()));
            for (size_t k = 0; k < c.noms.size(); ++k)
                EXPECT_EQ(m->dades().ParaulesAReconeixer[k + 1], c.noms[k]) << c.sons;
            EXPECT_EQ(m->dades().Nom, "SorvinSpeechRecognitionEngineSDK");
            EXPECT_TRUE(m->dades().Configuracio.IncremetBufferFFTConstant);
            EXPECT_EQ(m->dades().Configuracio.NumeroDeBuffersDeEntrada, 3);
            EXPECT_EQ(m->dades().TipusDeReconeixement, 1);
            EXPECT_TRUE(m->UnitatIniciada);
        }
        // The count is refused before the names are looked at: "A" is also too short a list for
        // 33, yet the result is 4 and not 2. The case before this one succeeded, so a false
        // UnitatIniciada shows that the refusal cleared it.
        if (c.n == 33) {
            EXPECT_EQ(ui.textos.size(), 1u); // dialog 2
            EXPECT_FALSE(m->UnitatIniciada);
        }
    }
}

TEST_F(MotorTest, ConditionsWindowShownOncePerLoadAndNeverAfterAQuietStart)
{
    // Reset by hand because quiet starts in earlier tests of the same process already count as
    // having shown the window.
    m->CondicionsMostrades = false;
    EXPECT_EQ(m->IniciarUnitReconeixementDeSons(host.id(), 2, "A,B", true), 0);
    EXPECT_EQ(m->IniciarUnitReconeixementDeSons(host.id(), 2, "A,B", true), 0);
    EXPECT_EQ(ui.modals, 1);
    m->CondicionsMostrades = false;
    // The flag is false again here, so the unchanged count of modals below shows that a quiet
    // start uses up the one showing.
    iniciar("A", 1);
    EXPECT_EQ(m->IniciarUnitReconeixementDeSons(host.id(), 1, "A", true), 0);
    EXPECT_EQ(ui.modals, 1);
}

TEST_F(MotorTest, SettingsTable)
{
    ASSERT_EQ(iniciar("A,B", 2), 0);
    auto& c = m->dades().Configuracio;
    // Tenths of a second become input buffers plus one: 12 gives 13 and the greatest, 15, gives
    // 16. The FFT frames have a lower limit, so 12 leaves them at 2 while the call still returns
    // 1.
    EXPECT_EQ(m->AssignarNumeroDeDecimesDeSegonDereconeixement(12), 1);
    EXPECT_EQ(c.NumeroDeBuffersDeEntrada, 13);
    EXPECT_EQ(c.NumeroDeBuffersDeFFT, 2); // 12 frames refused
    EXPECT_EQ(m->AssignarNumeroDeDecimesDeSegonDereconeixement(15), 1);
    EXPECT_EQ(c.NumeroDeBuffersDeEntrada, 16);
    ui.textos.clear();
    EXPECT_EQ(m->AssignarNumeroDeDecimesDeSegonDereconeixement(16), 1);
    EXPECT_EQ(c.NumeroDeBuffersDeEntrada, 16);
    ASSERT_EQ(ui.textos.size(), 1u);
    EXPECT_EQ(ui.textos[0], "Coma màxim: 15 dècimes de segon"_w);
    EXPECT_EQ(m->AssignarNumeroDeDecimesDeSegonDereconeixement(2), 1);
    EXPECT_EQ(c.NumeroDeBuffersDeEntrada, 3);
    EXPECT_EQ(c.NumeroDeBuffersDeFFT, 2);
    // Zero also returns 1 but changes nothing, so the return value does not tell whether a setting
    // was taken.
    EXPECT_EQ(m->AssignarNumeroDeDecimesDeSegonDereconeixement(0), 1);
    EXPECT_EQ(c.NumeroDeBuffersDeEntrada, 3);
    // Input buffers are accepted from 2 to 16 and FFT frames from 1 to 10; 0 means accepted, 1 too
    // small, 2 too large. The loop leaves 16 and 10 in place, which the next start must bring back
    // to 3 and 2.
    struct {
        int n, entrada, fft;
    } limits[] = {{1, 1, 0}, {2, 0, 0}, {10, 0, 0}, {11, 0, 2}, {16, 0, 2}, {17, 2, 2}, {0, 1, 1}};
    for (auto l : limits) {
        EXPECT_EQ(m->AssignarNumeroDeBuffersDeEntrada(l.n), l.entrada) << l.n;
        EXPECT_EQ(m->AssignarNumeroDeBuffersDeFFT(l.n), l.fft) << l.n;
    }
    // The FFT size survives later starts of the load; everything else is reset by a start.
    m->AssignarTamanyBufferFFT(512);
    ASSERT_EQ(iniciar("A,B", 2), 0);
    EXPECT_EQ(c.TamanyBufferFFT, 512);
    EXPECT_EQ(c.NumeroMitjanaMobil, 15);
    EXPECT_EQ(c.TamanyBufferEntrada, 512);
    EXPECT_EQ(m->dades().NumeroDeBins, 256);
    // 300 is not kept: the next start falls back to 1024, and the moving average goes from 15 to
    // 30 with it. This also gives the shared engine back the 1024-byte buffers that later tests
    // count with.
    m->AssignarTamanyBufferFFT(300);
    ASSERT_EQ(iniciar("A,B", 2), 0);
    EXPECT_EQ(c.TamanyBufferFFT, 1024);
    EXPECT_EQ(c.NumeroMitjanaMobil, 30);
    EXPECT_EQ(c.NumeroDeBuffersDeEntrada, 3);
    EXPECT_EQ(c.NumeroDeBuffersDeFFT, 2);
}

TEST_F(MotorTest, WordListOut)
{
    // Without a started unit the list is empty and the copy must leave the clipboard alone, hence
    // the marker text put there first.
    m->UnitatIniciada = false;
    QGuiApplication::clipboard()->setText(QStringLiteral("abans"));
    EXPECT_EQ(m->RetornarSonsQueSeReconeixer(), "");
    EXPECT_FALSE(m->CopiarSonsQueSeReconeixerALaCarpeta());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abans"));

    // 32 names of 10 characters and 31 commas make 351 characters, more than the 254 returned. The
    // cut ignores name boundaries: 23 names with their commas take 253, so one letter of the 24th
    // remains.
    std::string sons;
    for (int k = 0; k < 32; ++k)
        sons += (k ? "," : "") + std::string(9, char('a' + k % 26)) + char('0' + k % 10);
    ASSERT_EQ(iniciar(sons, 32), 0);
    EXPECT_EQ(m->RetornarSonsQueSeReconeixer(), sons.substr(0, 254));

    ASSERT_EQ(iniciar("A,AE,È,É,I,O,U"_w, 7), 0);
    EXPECT_EQ(m->RetornarSonsQueSeReconeixer(), "A,AE,È,É,I,O,U"_w);
    EXPECT_TRUE(m->CopiarSonsQueSeReconeixerALaCarpeta());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("A,AE,È,É,I,O,U"));
}

// Two levels of refusal: message 3 without a started unit, message 4 with a unit that is not
// trained. The microphone must not have been opened by any of these calls.
TEST_F(MotorTest, RunCallsBeforeAStartOrTrainingAreRefused)
{
    m->UnitatIniciada = false;
    EXPECT_EQ(m->IniciarEntrenament(), 1);
    ASSERT_EQ(ui.textos.size(), 1u);
    EXPECT_EQ(ui.textos[0], text_missatge(3));
    ASSERT_EQ(iniciar("A,B", 2), 0);
    ui.textos.clear();
    EXPECT_EQ(m->IniciarReconeixement(), 1);
    EXPECT_FALSE(m->RegravarParaula(1));
    ASSERT_EQ(ui.textos.size(), 2u);
    EXPECT_EQ(ui.textos[0], text_missatge(4));
    EXPECT_EQ(ui.textos[1], text_missatge(4));
    EXPECT_EQ(micro().obertures, 0);
    EXPECT_EQ(m->Experimentacio(), 1);
}

TEST_F(MotorTest, MissingOrFailingDeviceGivesItsMessageAndResult)
{
    ASSERT_EQ(iniciar("A,B", 2), 0);
    micro().falla_obrir = true;
    EXPECT_EQ(m->IniciarEntrenament(), 1);
    EXPECT_EQ(ui.textos.back(), text_missatge(5));
    EXPECT_FALSE(m->DispositiuObert);
    micro().falla_obrir = false;
    // Opening now succeeds and only the start of the capture fails, which has its own result, 2,
    // and its own message.
    micro().falla_engegar = true;
    EXPECT_EQ(m->IniciarEntrenament(), 2);
    EXPECT_EQ(ui.textos.back(), text_missatge(6));
    m->PararReconeixement();
    micro().falla_obrir = true;
    // Set to false so that the true found after the failed call can only come from that call:
    // level-only mode is entered before the device is opened, and stays on when opening fails.
    m->NomesNivell = false;
    EXPECT_EQ(m->IniciarCapturaNivellDeSo(host.id()), 1);
    EXPECT_TRUE(m->NomesNivell);
}

TEST_F(MotorTest, LevelOnlyReportsEveryBufferAndRecordsNothing)
{
    std::vector<uint8_t> f = prova::silenci(0.3);
    // Samples are unsigned with 127 as the middle, so 187 is 60 away from it.
    std::vector<uint8_t> fort(4096, 187); // level 60
    prova::afegir(f, fort);
    prova::afegir(f, prova::silenci(0.3));
    micro().posar(f);
    ASSERT_EQ(m->IniciarCapturaNivellDeSo(host.id()), 0);
    // Only whole buffers are reported, so the division drops the tail. Waiting for the stream
    // alone would be too early, as the last levels may still be on their way to the host.
    ASSERT_TRUE(esperar([&] { return micro().esgotat() && host.nivells() >= int(f.size() / 1024); }));
    std::vector<int32_t> nivells;
    for (auto [w, l] : host.missatges)
        nivells.push_back(l);
    EXPECT_EQ(nivells.front(), 1);
    // 4096 bytes fill four buffers when they start on a buffer edge and touch five otherwise; a
    // buffer that is only partly loud still reports 60.
    EXPECT_GE(std::count(nivells.begin(), nivells.end(), 60), 4); // 4096 loud bytes across buffer edges
    EXPECT_LE(std::count(nivells.begin(), nivells.end(), 60), 5);
    EXPECT_EQ(m->RetornarNivellDeSo(), 1);
    EXPECT_TRUE(host.paraules().empty());
    EXPECT_EQ(m->dades().Ona[0][0], 0);
    m->FinalitzarCapturaNivellDeSo();
    EXPECT_FALSE(m->NomesNivell);
    EXPECT_FALSE(micro().obert);
}

TEST_F(MotorTest, CaptureArmsOnlyOnAQuietBuffer)
{
    // Threshold 0: never armed, levels still reported. Loud from the start: nothing until a quiet buffer.
    for (int llindar : {0, 20}) {
        ASSERT_EQ(iniciar("A,B", 2), 0);
        m->ValorMinimAGrabar = llindar;
        std::vector<uint8_t> f(20 * 1024, 200);
        // With threshold 0 the stream also gets quiet stretches around a sound, so that silence is
        // offered and still does not arm the capture. With 20 it is loud from end to end.
        if (llindar == 0)
            prova::afegir(f, prova::enunciat(std::vector<uint8_t>(3000, 200)));
        micro().posar(f);
        host.missatges.clear();
        ASSERT_EQ(m->IniciarEntrenament(), 0);
        ASSERT_TRUE(esperar([&] { return micro().esgotat(); }));
        // Every whole buffer handed over has had its level reported: the last one has been dealt with.
        const int buffers = int(f.size()) / m->dades().Configuracio.TamanyBufferEntrada;
        EXPECT_TRUE(esperar([&] { return host.nivells() >= buffers; }));
        EXPECT_GE(host.nivells(), 20);
        EXPECT_FALSE(acabat());
        EXPECT_FALSE(m->Armat && llindar == 0);
        EXPECT_EQ(m->dades().ParaulaEnCurs, 1);
        EXPECT_EQ(m->dades().Ona[0][0], 0) << llindar;
        m->PararReconeixement();
    }
}

TEST_F(MotorTest, TrainedWordKeepsTheCapturedSamplesAcrossBufferBoundaries)
{
    if (!prova::eines_de_veu())
        GTEST_SKIP() << "espeak-ng or sox missing";
    const auto p = prova::paraula(QStringLiteral("hola"));
    ASSERT_GT(p.size(), 3000u);
    const auto f = prova::enunciat(p);
    micro().posar(f);
    ASSERT_EQ(iniciar("hola", 1), 0);
    ASSERT_EQ(m->IniciarEntrenament(), 0);
    ASSERT_TRUE(esperar([&] { return acabat(); }));
    // Finds the first sample at least 20 from the middle, the same threshold the fixture gave the
    // engine, to know where the recording must begin.
    size_t onset = 0;
    while (std::abs(int(f[onset]) - 127) < 20)
        ++onset;
    // Sounds only: the word starts at its onset and holds 3 buffers.
    for (size_t i = 0; i < 3 * 1024 - (onset % 1024); ++i)
        ASSERT_EQ(m->dades().Ona[1][i], int(f[onset + i]) - 127) << i;
    EXPECT_TRUE(m->dades().Entrenat);
    EXPECT_EQ(m->dades().LongitudParaula[1], 2048); // frames x FFT size
    EXPECT_EQ(m->RetornarReconeixement(), kEntrenamentAcabat);
}

TEST_F(MotorTest, TrainsAndRecognisesSpokenWords)
{
    if (!prova::eines_de_veu())
        GTEST_SKIP() << "espeak-ng or sox missing";
    const QStringList paraules = {QStringLiteral("a"), QStringLiteral("i"), QStringLiteral("mar"),
                                  QStringLiteral("sol"), QStringLiteral("u")};
    std::vector<std::vector<uint8_t>> veus;
    std::vector<uint8_t> f;
    for (const QString& p : paraules) {
        veus.push_back(prova::paraula(p));
        ASSERT_FALSE(veus.back().empty());
        prova::afegir(f, prova::enunciat(veus.back()));
    }
    // All five utterances form one stream. Closing the microphone between words stops delivery but
    // keeps the position, so the next word goes on where the last one left off.
    micro().posar(f);
    ASSERT_EQ(iniciar("a,i,mar,sol,u", 5), 0);
    m->AssignarNumeroDeDecimesDeSegonDereconeixement(2);
    ASSERT_EQ(m->IniciarEntrenament(), 0);
    ASSERT_TRUE(esperar([&] { return acabat(); }, 20000));
    // The training's end closes the microphone and hides the prompt; nothing is reported after it.
    EXPECT_TRUE(esperar([&] { return !micro().obert && !m->prompt()->isVisible(); }));
    EXPECT_EQ(host.paraules(), std::vector<int32_t>{kEntrenamentAcabat});
    EXPECT_EQ(m->dades().ParaulaEnCurs, 5);
    EXPECT_FALSE(m->prompt()->isVisible());
    EXPECT_FALSE(micro().obert);

    // The same renderings are recognised one by one, each with its own MissatgeDelMotor.
    host.missatges.clear();
    // Recognition starts on an empty stream, which drops what the training left over; each word is
    // then supplied only after the one before has been answered.
    micro().posar({});
    ASSERT_EQ(m->IniciarReconeixement(), 0);
    for (size_t k = 0; k < veus.size(); ++k) {
        micro().posar(prova::enunciat(veus[k]));
        ASSERT_TRUE(esperar([&] { return host.paraules().size() == k + 1; })) << k;
        EXPECT_EQ(host.paraules().back(), int(k + 1));
        EXPECT_EQ(m->RetornarReconeixement(), int(k + 1));
        // Slot 0 holds the coefficient of the word that won, so it must equal that word's own
        // slot.
        EXPECT_FLOAT_EQ(m->dades().Coeficients[0], m->dades().Coeficients[k + 1]);
    }
    // Other renderings (speed, pitch, noise): reported, with a loose floor.
    int be = 0, proves = 0;
    const prova::Veu altres[] = {{QStringLiteral("ca"), 130, 45}, {QStringLiteral("ca"), 150, 55}};
    for (const auto& v : altres)
        for (int k = 0; k < paraules.size(); ++k) {
            host.missatges.clear();
            micro().posar(prova::enunciat(prova::amb_soroll(prova::paraula(paraules[k], v), 2, unsigned(k))));
            // No answer within the time counts as a miss, since the trial is counted either way.
            // Two voices by five words make 10 trials, of which 5 must be right.
            if (esperar([&] { return !host.paraules().empty(); }, 5000))
                be += host.paraules().front() == k + 1;
            ++proves;
        }
    std::printf("other renderings: %d of %d\n", be, proves);
    EXPECT_GE(be * 10, proves * 5);

    // Re-recording word 2 prompts it and ends the training again.
    m->PararReconeixement();
    host.missatges.clear();
    micro().posar(prova::enunciat(veus[1]));
    ASSERT_TRUE(m->RegravarParaula(2));
    EXPECT_EQ(m->prompt()->LabelParaula->text(), QStringLiteral("i"));
    ASSERT_TRUE(esperar([&] { return acabat(); }));
    EXPECT_EQ(host.paraules(), std::vector<int32_t>{kEntrenamentAcabat});
}

TEST_F(MotorTest, TooShortUtterances)
{
    std::vector<uint8_t> clic = prova::silenci(0.3);
    prova::afegir(clic, std::vector<uint8_t>(660, 200)); // 60 ms
    prova::afegir(clic, prova::silenci(0.5));
    // Training asks the same word again after the pause.
    ASSERT_EQ(iniciar("A,B", 2), 0);
    micro().posar(clic);
    ASSERT_EQ(m->IniciarEntrenament(), 0);
    // The first opening is the start of the training and the second is the same word being asked
    // again after the pause.
    ASSERT_TRUE(esperar([&] { return micro().obertures == 2; }, 3000));
    EXPECT_EQ(m->dades().ParaulaEnCurs, 1);
    EXPECT_TRUE(m->prompt()->isVisible());
    EXPECT_EQ(m->prompt()->LabelParaula->text(), QStringLiteral("A"));
    m->PararReconeixement();
    // Recognition drops it silently and listens again.
    m->dades().Entrenat = true;
    m->dades().Coeficients.fill(0.25f);
    m->UltimResultat = 7;
    host.missatges.clear();
    micro().posar(clic);
    const int obertures = micro().obertures;
    ASSERT_EQ(m->IniciarReconeixement(), 0);
    // One opening for the start and one for listening again after the dropped click.
    ASSERT_TRUE(esperar([&] { return micro().obertures == obertures + 2; }, 3000));
    ASSERT_TRUE(esperar([&] { return micro().esgotat(); }, 3000));
    EXPECT_TRUE(host.paraules().empty());
    EXPECT_EQ(m->dades().Coeficients[1], 0.25f);
    EXPECT_EQ(m->RetornarReconeixement(), 0); // level reports go on
    EXPECT_TRUE(micro().engegat);
}

TEST_F(MotorTest, AStopDuringThePauseBetweenWordsIsHonoured)
{
    std::vector<uint8_t> f = prova::enunciat(std::vector<uint8_t>(4000, 200));
    // The second word is ready in the stream, so a stop that was ignored would show up as another
    // opening and a finished training.
    prova::afegir(f, prova::enunciat(std::vector<uint8_t>(4000, 200)));
    micro().posar(f);
    ASSERT_EQ(iniciar("A,B", 2), 0);
    // When word 1 is stored the prompt hides; a stop then arrives during the 500 ms pause.
    struct Parada : QObject {
        Motor* m;
        bool parat = false;
        explicit Parada(Motor* mm) : m(mm) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Hide)
                QTimer::singleShot(100, [this] {
                    m->PararReconeixement();
                    parat = true;
                });
            return false;
        }
    } parada(m);
    m->prompt()->installEventFilter(&parada);
    ASSERT_EQ(m->IniciarEntrenament(), 0);
    // The pause runs inside the word's handling, so a wait here sees the stop only once the pause has ended and
    // whatever it decides has been done.
    ASSERT_TRUE(esperar([&] { return !m->prompt()->isVisible(); }, 3000));
    ASSERT_TRUE(esperar([&] { return parada.parat; }));
    m->prompt()->removeEventFilter(&parada);
    EXPECT_FALSE(m->prompt()->isVisible());
    EXPECT_EQ(m->dades().ParaulaEnCurs, 1);
    EXPECT_EQ(micro().obertures, 1);
    EXPECT_FALSE(micro().obert);
    EXPECT_FALSE(acabat());
}

TEST_F(MotorTest, ClickOnThePromptEndsTheTraining)
{
    // Only silence, so word 1 stays pending and the prompt stays up until the click.
    micro().posar(prova::silenci(0.2));
    ASSERT_EQ(iniciar("A,B", 2), 0);
    ASSERT_EQ(m->IniciarEntrenament(), 0);
    ASSERT_TRUE(m->prompt()->isVisible());
    // The click goes to the label, which covers part of the prompt, and the stop has taken full
    // effect when the call returns: no wait follows.
    QTest::mouseClick(m->prompt()->LabelParaula, Qt::LeftButton);
    EXPECT_FALSE(m->prompt()->isVisible());
    EXPECT_FALSE(micro().obert);
    EXPECT_FALSE(m->dades().Entrenat);
    EXPECT_FALSE(m->DispositiuObert);
}

TEST_F(MotorTest, LevelWindowTrackBarSetsTheMinimum)
{
    m->VeureNivellDeSo();
    auto* w = m->finestra_nivell();
    ASSERT_TRUE(w->isVisible());
    // Moving the bar must reach both the engine's threshold and the tooltip that shows it.
    w->TrackBar1->setValue(35);
    EXPECT_EQ(m->ValorMinimAGrabar, 35);
    EXPECT_EQ(w->TrackBar1->toolTip(), QStringLiteral("Valor minim del senyal que provoca efecte = 35"));
    w->mostrar_nivell(77);
    EXPECT_EQ(w->ProgressBarVolum->value(), 77);
    w->BitBtn1Click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->ProgressBarVolum->value(), 0);
    // No mixer program can start here: a clear message instead.
    ui.textos.clear();
    // The UI double refuses to start any program, which makes this the failure path on every
    // machine.
    w->BitBtn2Click();
    EXPECT_EQ(ui.textos.size(), 1u);
}
