/*
 * Exercises the experimentation window, which prompts words, compares each prompt with the word
 * recognised and tallies the outcome in grids and a text report. One plain test checks the
 * counting function alone. ExperimentTest mostly books trials by direct calls with hand-set
 * patterns and coefficients, while ExperimentVeu plays synthesised speech into a test microphone,
 * so that prompting, capture and the pause between trials run for real. The microphone and the
 * random generator are reached through shared accessors, so the fixtures reset or stop what a test
 * may have left behind. Word numbers start at 1, and grid cells are addressed column first.
 */
#include "entrenament_prova.h"
#include "motor_prova.h"
#include "support/espera_carrega.h"

#include "engine/experimentacio.h"
#include "engine/finestres.h"
#include "engine/grafiques.h"
#include "engine/text8.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QWindow>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace sorvin;
using prova::micro;

namespace {

// Base fixture: prepares an idle engine with a scripted random generator and offers helpers that
// open the window and book trials without audio.
class ExperimentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected texts depend on this locale: percentages are written with a decimal comma,
        // as in 50,0. TearDown puts the C locale back so that other tests are not affected.
        QLocale::setDefault(QLocale(QLocale::Catalan, QLocale::Spain));
        m = prova::motor_de_prova(ui);
        ASSERT_NE(m, nullptr);
        m->PararReconeixement();
        // This value is printed by the report in the cell after "Mínim:", so the expected texts
        // contain 20.
        m->ValorMinimAGrabar = 20;
        ui.mostrar_modals = true;
        // aleatori is a reference, so this overwrites the shared generator in place. The script
        // and the draw count start afresh, and the guio and sorteigs references stay valid because
        // they name members of the same object.
        aleatori = AleatoriGuionat{};
        aleatori.guionat = true;
    }
    void TearDown() override
    {
        // The pointer is null when the engine holds no experimentation window, as can happen in a
        // test that never opens one.
        if (m->experimentacio())
            m->experimentacio()->close();
        m->PararReconeixement();
        aleatori.guionat = false;
        QLocale::setDefault(QLocale::c());
        // ui is a member of the fixture and dies with it, so the pointer to it is dropped before
        // that.
        establir_ui(nullptr);
    }
    // Three words with known patterns: |P1 - P2| = 0.25, |P1 - P3| = 0.6, |P2 - P3| = 0.35.
    void tres_paraules()
    {
        // Patterns are written by hand instead of being trained. A distance is the sum of absolute
        // differences over the bins: words 1 and 3 have their values in different bins, so 0.5 +
        // 0.1 gives 0.6, while words 1 and 2 share a bin and give 0.5 - 0.25 = 0.25. Entrenat must
        // be set, since Experimentacio refuses an untrained set.
        m->AssignarTamanyBufferFFT(1024);
        ASSERT_EQ(m->IniciarUnitReconeixementDeSons(host.id(), 3, "u,dos,tres", false), 0);
        auto& d = m->dades();
        for (auto& p : d.Patro)
            for (auto& b : p)
                b.fill(0.0f);
        d.Patro[1][1][0] = 0.5f;
        d.Patro[2][1][0] = 0.25f;
        d.Patro[3][2][1] = 0.1f;
        d.FinestradeHamming = true;
        d.Entrenat = true;
    }
    // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. The
    // pointer may therefore come back null, and callers assert it before going on.
    FormExperimentacio* obrir()
    {
        EXPECT_EQ(m->Experimentacio(), 0);
        FormExperimentacio* f = m->experimentacio();
        EXPECT_TRUE(f && f->isVisible());
        return f;
    }
    QString cela(int c, int r) const { return m->experimentacio()->cela(m->experimentacio()->GridErrors, c, r); }
    // Books one trial as if millor had been recognised when esperada was prompted. Coefficient k
    // belongs to word k and slot 0 is not shown in the rows, so three words need four values;
    // later slots keep their old contents. The result of reservar is ignored, which lets a test go
    // on booking after the run's limit.
    void provar(int32_t esperada, int32_t millor, std::array<float, 4> coeficients)
    {
        auto* f = m->experimentacio();
        f->estat.ParaulaEsperada = esperada;
        std::copy(coeficients.begin(), coeficients.end(), m->dades().Coeficients.begin());
        QElapsedTimer t;
        t.start();
        f->reservar(millor, t);
    }

    prova::UiRegistre ui;
    prova::Host host;
    Motor* m = nullptr;
    // These three must stay in this order: members are initialised as declared, and guio and
    // sorteigs are bound through aleatori.
    AleatoriGuionat& aleatori = prova::aleatori();
    std::vector<int32_t>& guio = aleatori.guio;
    int& sorteigs = aleatori.sorteigs;
};

// Passed to informe in place of the current time, so that the whole report can be compared
// exactly. The single-digit hour is printed without padding, while minutes and seconds keep two
// digits.
const QDateTime kAra(QDate(2026, 3, 7), QTime(9, 5, 4));

// The report's fixed head for the three-word set.
std::string capcalera(const std::string& data)
{
    // The values mirror the state left by tres_paraules, such as 3 words, an FFT buffer of 1024
    // and Hamming set to True, so a change there must be made here too. Adjacent literals are
    // joined before a suffix applies, so the one _w at the end covers the whole block after data.
    return "SorvinSpeechRecognitionEngineSDK\r" + data +
           "\rNúmero de paraules a reconèixer:\t3\r"
           "TamanyBufferEntrada\t1024\rTamanyBufferFFT\t1024\rNumeroDeBuffersDeEntrada\t3\r"
           "NumeroDeBuffersDeFFT\t2\rNumeroMitjanaMobil\t30\r"
           "CalAdapatarALOida\tTrue\rCalMitjanaMobil\tTrue\rCalSegonaMitjanaMobil\tTrue\r"
           "NormalitzarElSenyalFFT\tFalse\rNormalitzarTotElSenyalFFT\tTrue\rIncremetBufferFFTConstant\tTrue\r"
           "DetectemNomesSons\tTrue\rDividimPelValorDelPatro\tFalse\rHiHaElQuadratDelsQuoeficients\tFalse\r"
           "FinestradeHamming\tTrue\rEscala de Mel\tFalse\rPremfasis\tFalse\rQuoeficients LPC\tFalse\r\r"_w;
}

// The distances of tres_paraules multiplied by 100: 0.25, 0.6 and 0.35 become 25, 60 and 35. The
// table is symmetric because the distances here are not divided by a pattern.
const std::string kDiferencies = "\rDIFERÈNCIES\r"
                                 "\tu\tdos\ttres\t\t\r"
                                 "u\t0\t25\t60\t\t\r"
                                 "dos\t25\t0\t35\t\t\r"
                                 "tres\t60\t35\t0\t\t\r"_w;

} // namespace

// The steps share one EstatExperiment, so each expectation builds on the earlier ones and their
// order matters. In a matrix row, slot 0 counts the prompts of that word, slots 1 to 4 the words
// recognised, and slot 5 holds the rounded percentage of hits. After the third step word 2 has 2
// hits in 3 prompts: 67 in its row, 66.67 unrounded in the total.
TEST(ExperimentReserva, BookingCountsAndPercentages)
{
    EstatExperiment e;
    struct {
        int esperada, millor;
        bool error;
        int total, encerts, fila0, fila_millor, percentatge_fila;
        double percentatge;
    } passos[] = {
        {2, 3, true, 1, 0, 1, 1, 0, 0.0},
        {2, 2, false, 2, 1, 2, 1, 50, 50.0},
        {2, 2, false, 3, 2, 3, 2, 67, 66.66666666666667},
        {9, 1, true, 4, 2, 1, 1, 0, 50.0}, // a prompt out of range counts as the last word
    };
    for (const auto& p : passos) {
        e.ParaulaEsperada = p.esperada;
        EXPECT_EQ(reservar_prova(e, 4, p.millor), p.error);
        // Applies the same clamp that is expected of reservar_prova: with 4 words, prompt 9 is
        // booked in row 4.
        const int r = std::min(p.esperada, 4);
        EXPECT_EQ(e.TotalProves, p.total);
        EXPECT_EQ(e.Encerts, p.encerts);
        EXPECT_EQ(e.MatriuConfusio[size_t(r)][0], p.fila0);
        EXPECT_EQ(e.MatriuConfusio[size_t(r)][size_t(p.millor)], p.fila_millor);
        EXPECT_EQ(e.MatriuConfusio[size_t(r)][5], p.percentatge_fila);
        EXPECT_DOUBLE_EQ(e.PercentatgeEncerts, p.percentatge);
        EXPECT_EQ(e.ParaulaReconeguda, p.millor);
    }
}

TEST_F(ExperimentTest, OpeningOnAnUntrainedSetGivesMessageSeven)
{
    ASSERT_EQ(m->IniciarUnitReconeixementDeSons(host.id(), 2, "a,b", false), 0);
    // Drops anything shown while the word set was loaded, so that the count below covers only the
    // attempt to open the window.
    ui.textos.clear();
    EXPECT_EQ(m->Experimentacio(), 1);
    ASSERT_EQ(ui.textos.size(), 1u);
    EXPECT_EQ(ui.textos[0], "Abans de poder experimentar cal haver fet l'entrenament"_w);
}

// With no trial booked the report has no ERRORS section and the total percentage is a bare 0;
// after a trial it carries a decimal, as in 0,0.
TEST_F(ExperimentTest, ReportOfAWindowNeverRun)
{
    tres_paraules();
    FormExperimentacio* f = obrir();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Sorvin Speech Recognition Engine - Mòdul d'experimentació"));
    EXPECT_TRUE(f->MenuExperimentacioExperimentar->isEnabled());
    EXPECT_FALSE(f->MenuExperimentacioParar->isEnabled());
    const std::string esperat = capcalera("7/3/26\t9:05:04") +
                                "\tu\tdos\ttres\ttotal\tencerts\t% enc.\t\r"
                                "Surt\t0\t0\t0\t0\t0\t0\t\r"
                                "u\t0\t0\t0\t\t\t\t\r"
                                "dos\t0\t0\t0\tMínim:\t20\t\t\r"
                                "tres\t0\t0\t0\tSensor:\t\t\t\r"
                                "% enc.\t0\t0\t0\tT. càlc.:\t\t\t\r"_w +
                                kDiferencies;
    EXPECT_EQ(f->informe(kAra, QLocale()), esperat);
    // The menu item puts the same text, with today's date, on the clipboard.
    f->MenuExperimentacioCopiarALaCarpetaElsResultats->trigger();
    const std::string copiat = text8::de_qstring(QGuiApplication::clipboard()->text());
    // The comparison starts at the "Número" line because the date and time before it come from the
    // clock.
    EXPECT_EQ(copiat.substr(copiat.find("\rNúmero"_w)), esperat.substr(esperat.find("\rNúmero"_w)));

    // Relative distances: divided by the row's pattern, a zero bin adding nothing.
    m->dades().DividimPelValorDelPatro = true;
    // The grid holds computed text, so it is rebuilt after the option changes. In this mode cells
    // show the plain ratio, without the factor of 100, and the table is no longer symmetric,
    // because the divisor comes from the row's word.
    f->preparar();
    EXPECT_EQ(f->cela(f->GridDiferencies, 2, 1), QStringLiteral("0,5"));  // |0.5 - 0.25| / 0.5
    EXPECT_EQ(f->cela(f->GridDiferencies, 1, 2), QStringLiteral("1"));    // |0.25 - 0.5| / 0.25
    EXPECT_EQ(f->cela(f->GridDiferencies, 1, 3), QStringLiteral("1"));    // |0.1 - 0| / 0.1; word 1's bin adds 0
    EXPECT_EQ(f->cela(f->GridDiferencies, 3, 3), QStringLiteral("0"));
}

// With n words, the prompted word selects the column and the recognised word k the row k + 1. Row
// n + 2 holds the percentages, row n + 4 the last trial, and errors start at row n + 6. For the 4
// words here these are rows 6, 8 and 10.
TEST_F(ExperimentTest, BookedTrialsFillTheGridsAndTheReport)
{
    ASSERT_EQ(m->IniciarUnitReconeixementDeSons(host.id(), 4, "un,dos,tres,quatre", false), 0);
    m->dades().Entrenat = true;
    FormExperimentacio* f = obrir();
    ASSERT_TRUE(f);
    // Word 2 recognised as 3.
    m->dades().Coeficients = {};
    f->estat.ParaulaEsperada = 2;
    std::array<float, 5> c = {0.3f, 0.9f, 0.5f, 0.3f, 1.234f};
    std::copy(c.begin(), c.end(), m->dades().Coeficients.begin());
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(f->reservar(3, t));
    EXPECT_EQ(cela(2, 1), QStringLiteral("1"));
    EXPECT_EQ(cela(2, 4), QStringLiteral("1"));
    EXPECT_EQ(cela(2, 6), QStringLiteral("0"));
    EXPECT_EQ(cela(5, 1), QStringLiteral("1"));
    EXPECT_EQ(cela(6, 1), QStringLiteral("0"));
    EXPECT_EQ(cela(7, 1), QStringLiteral("0,0"));
    EXPECT_EQ(cela(1, 7), QStringLiteral("dos"));
    EXPECT_EQ(cela(2, 7), QStringLiteral("tres"));
    // The label joins the first two letters of the prompted word and of the recognised one.
    // Coefficients are shown multiplied by 100 as whole numbers, so 1.234 reads 123.
    const QString fila[] = {QStringLiteral("do-tr"), QStringLiteral("90"), QStringLiteral("50"), QStringLiteral("30"),
                            QStringLiteral("123")};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(cela(k, 8), fila[k]) << k;
        EXPECT_EQ(cela(k, 10), fila[k]) << k; // the first error row
    }
    EXPECT_FALSE(cela(6, 6).isEmpty()); // the detection time
    // Then a hit of word 2: its percentage 50, the total percentage in the locale's format.
    f->estat.ParaulaEsperada = 2;
    // One hit in two prompts gives 50 both for the word and in total. A hit adds no error row, so
    // row 11 stays empty.
    EXPECT_TRUE(f->reservar(2, t));
    EXPECT_EQ(cela(2, 6), QStringLiteral("50"));
    EXPECT_EQ(cela(7, 1), QStringLiteral("50,0"));
    EXPECT_EQ(f->estat.FilesErrors, 1);
    EXPECT_TRUE(cela(0, 11).isEmpty());
}

// One hit and one error give 1 of 2, shown as 50,0, and only the error gets a line under ERRORS.
// The sensor level and computing time stay blank in the expected text even though trials were
// booked, so the comparison does not depend on timing.
TEST_F(ExperimentTest, ReportWithErrors)
{
    tres_paraules();
    FormExperimentacio* f = obrir();
    ASSERT_TRUE(f);
    provar(1, 1, {0.1f, 0.1f, 0.4f, 0.6f});
    provar(2, 3, {0.3f, 0.9f, 0.5f, 0.3f});
    const std::string esperat = capcalera("7/3/26\t9:05:04") +
                                "\tu\tdos\ttres\ttotal\tencerts\t% enc.\t\r"
                                "Surt\t1\t1\t0\t2\t1\t50,0\t\r"
                                "u\t1\t0\t0\t\t\t\t\r"
                                "dos\t0\t0\t0\tMínim:\t20\t\t\r"
                                "tres\t0\t1\t0\tSensor:\t\t\t\r"
                                "% enc.\t100\t0\t0\tT. càlc.:\t\t\t\r"
                                "\rERRORS\r"
                                "do-tr\t90\t50\t30\t\r"_w +
                                kDiferencies;
    EXPECT_EQ(f->informe(kAra, QLocale()), esperat);
    // The log goes on past the grid's hundred rows, and the report copies all of it.
    for (int k = 0; k < 120; ++k)
        provar(1, 2, {0.2f, 0.3f, 0.2f, 0.7f});
    EXPECT_EQ(f->estat.FilesErrors, 121);
    // Error number k sits in row n + 5 + k, so with 3 words the 121st is in row 129 and the grid
    // needs at least 130 rows. The first error was booked before the loop, hence 121 and not 120.
    EXPECT_GE(f->GridErrors->rowCount(), 3 + 5 + 121 + 1);
    EXPECT_EQ(cela(0, 3 + 5 + 121), QStringLiteral("u-do"));
    const std::string r = f->informe(kAra, QLocale());
    const size_t errors = r.find("\rERRORS\r");
    ASSERT_NE(errors, std::string::npos);
    const std::string bloc = r.substr(errors, r.find("\rDIFER") - errors);
    EXPECT_EQ(std::count(bloc.begin(), bloc.end(), '\r'), 2 + 121); // the empty line, the title, the rows
}

// reservar returns whether the run goes on. Starting from 98, the first booking makes 99 and
// returns true; the second makes 100, returns false and stops the run, which closes the
// microphone, hides the prompt and restores the menu.
TEST_F(ExperimentTest, TheHundredthTrialStopsTheRun)
{
    tres_paraules();
    // Only silence is fed in, so the trials counted here are those booked by the direct calls.
    micro().posar(prova::silenci(5));
    FormExperimentacio* f = obrir();
    ASSERT_TRUE(f);
    f->MenuExperimentacioExperimentar->trigger();
    EXPECT_FALSE(f->MenuExperimentacioExperimentar->isEnabled());
    EXPECT_TRUE(f->MenuExperimentacioParar->isEnabled());
    EXPECT_TRUE(micro().engegat);
    EXPECT_EQ(sorteigs, 1);
    EXPECT_TRUE(m->prompt()->isVisible());
    f->estat.TotalProves = 98;
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(f->reservar(1, t));
    EXPECT_FALSE(f->reservar(1, t));
    EXPECT_TRUE(f->MenuExperimentacioExperimentar->isEnabled());
    EXPECT_FALSE(f->MenuExperimentacioParar->isEnabled());
    EXPECT_FALSE(micro().engegat);
    EXPECT_FALSE(m->prompt()->isVisible());
    EXPECT_TRUE(m->dades().Entrenat);
}

TEST_F(ExperimentTest, PromptClickStopsTheExperimentOnly)
{
    tres_paraules();
    micro().posar(prova::silenci(5));
    FormExperimentacio* f = obrir();
    ASSERT_TRUE(f);
    f->MenuExperimentacioExperimentar->trigger();
    ASSERT_TRUE(m->prompt()->isVisible());
    QTest::mouseClick(m->prompt()->LabelParaula, Qt::LeftButton);
    EXPECT_TRUE(f->MenuExperimentacioExperimentar->isEnabled());
    EXPECT_FALSE(micro().engegat);
    EXPECT_TRUE(m->dades().Entrenat); // the set stays trained
    EXPECT_TRUE(f->isVisible());
    // The graphs window cannot re-record meanwhile.
    FormGrafiques g(*m);
    g.show();
    g.ComboBoxParaulesAReconeixer->setCurrentIndex(2);
    EXPECT_FALSE(g.SpeedButtonGravar->isEnabled());
    f->close();
    // QComboBox signals only a real change of index, so a different word is selected after closing
    // before the button is read again.
    g.ComboBoxParaulesAReconeixer->setCurrentIndex(1);
    EXPECT_TRUE(g.SpeedButtonGravar->isEnabled());
}

// While the experimentation window runs modally, the graphs window it opens takes the teacher's clicks; once it
// closes, the graphs window is a window of its own again.
TEST_F(ExperimentTest, TheGraphsWindowOpenedFromTheExperimentTakesClicks)
{
    tres_paraules();
    // Experimentacio now blocks until the window closes, so everything done to the window has to
    // happen in the timer callback set up before the call.
    ui.executar_modals = true;
    QString abans, despres;
    bool grafiques_visibles = false;
    QTimer guio;
    guio.setInterval(20);
    QObject::connect(&guio, &QTimer::timeout, [&] {
        FormExperimentacio* f = m->experimentacio();
        // The timer may fire before the modal run has begun; it keeps polling until this window is
        // the active modal one, since only then does the test mean anything.
        if (!f || !f->isVisible() || QApplication::activeModalWidget() != f)
            return;
        guio.stop();
        // Clicks through each window's own input path, where a modal window blocks the others.
        auto clicar = [](QWidget* finestra, QAction* accio) {
            QMenuBar* menu = finestra->findChild<QMenuBar*>();
            const QPoint p = menu->mapTo(finestra, menu->actionGeometry(accio).center());
            QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, {}, p);
        };
        clicar(f, f->MenuExperimentacioVeurelesFuncionsDOna);
        FormGrafiques* g = m->grafiques();
        grafiques_visibles = g->isVisible();
        abans = g->MenuFFTPetit->text();
        // A window that was never shown may have no native handle to click on, so the click is
        // skipped and the expectations below report the failure.
        if (grafiques_visibles)
            clicar(g, g->MenuFFTPetit);
        despres = g->MenuFFTPetit->text();
        // Closing ends the modal run and lets the blocked Experimentacio call return.
        f->close();
    });
    guio.start();
    EXPECT_EQ(m->Experimentacio(), 0);
    EXPECT_TRUE(grafiques_visibles);
    EXPECT_EQ(abans, QStringLiteral("&Petit"));
    // The item changes its caption when clicked, so a different text proves that the click got
    // through.
    EXPECT_EQ(despres, QStringLiteral("&Gran"));
    FormGrafiques* g = m->grafiques();
    EXPECT_EQ(g->parentWidget(), nullptr);
    EXPECT_TRUE(g->isVisible());
    EXPECT_TRUE(g->isWindow());
    // TearDown closes only the experimentation window, so this one is hidden here.
    g->hide();
}

// Spoken words through the file input: the engine prompts the scripted words, books each utterance, and sends
// the host nothing while the window is visible.
class ExperimentVeu : public ExperimentTest {
protected:
    void SetUp() override
    {
        ExperimentTest::SetUp();
        // The check follows the base SetUp because TearDown runs even for a skipped test and needs
        // the engine pointer.
        if (!prova::eines_de_veu())
            GTEST_SKIP() << "espeak-ng or sox missing";
        prova::entrenar_tres_veus(*m, host, veus);
        // A fatal failure inside a helper returns only from that helper, so it has to be checked
        // here to end SetUp as well.
        if (HasFatalFailure())
            return;
        // Messages sent during training would otherwise count as output of the experiment.
        host.missatges.clear();
    }
    // Runs accio once, from inside the pause after the given trial was booked.
    void durant_la_pausa(int prova, std::function<void()> accio)
    {
        // A booked trial together with a hidden prompt marks the start of the pause. The watcher
        // then stops itself, so accio runs once, 200 ms later. Callers pass lambdas that capture
        // locals by reference, so they must wait for the effect before the test returns.
        vigia_ = std::make_unique<QTimer>();
        vigia_->setInterval(5);
        QObject::connect(vigia_.get(), &QTimer::timeout, [this, prova, accio] {
            if (m->experimentacio()->estat.TotalProves == prova && !m->prompt()->isVisible()) {
                vigia_->stop();
                QTimer::singleShot(200, accio);
            }
        });
        vigia_->start();
    }
    std::vector<std::vector<uint8_t>> veus;
    std::unique_ptr<QTimer> vigia_;
};

// Spoken are words 1, 2, 3, 2 and prompted are 1, 2, 3, 1, so only the last trial fails: "a" was
// asked and "sol" was heard. That gives 3 hits in 4, or 75,0, and 50 for "a", which was prompted
// twice. The voices are indexed from 0, so veus[2] is word 3.
TEST_F(ExperimentVeu, ScriptedRunFillsTheGrids)
{
    std::vector<uint8_t> f;
    for (int k : {0, 1, 2, 1})
        prova::afegir(f, prova::enunciat(veus[size_t(k)]));
    micro().posar(f);
    guio = {1, 2, 3, 1};
    FormExperimentacio* e = obrir();
    ASSERT_TRUE(e);
    e->MenuExperimentacioExperimentarClick();
    EXPECT_EQ(m->prompt()->LabelParaula->text(), QStringLiteral("a"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e->estat.TotalProves == 4; }, prova::espera_ms(20000)));
    e->MenuExperimentacioPararClick();
    EXPECT_TRUE(host.missatges.empty()); // neither levels nor words reached the host
    EXPECT_EQ(e->estat.Encerts, 3);
    EXPECT_EQ(e->estat.FilesErrors, 1);
    // Columns are the prompted words, rows 2..4 the recognised ones.
    const char* esperat[5][4] = {{"Surt", "2", "1", "1"},
                                 {"a", "1", "0", "0"},
                                 {"sol", "1", "1", "0"},
                                 {"i", "0", "0", "1"},
                                 {"% enc.", "50", "100", "100"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(cela(c, r + 1), QString::fromLatin1(esperat[r][c])) << c << "," << r + 1;
    EXPECT_EQ(cela(4, 1), QStringLiteral("4"));
    EXPECT_EQ(cela(6, 1), QStringLiteral("75,0"));
    EXPECT_EQ(cela(0, 7), QStringLiteral("a-so"));
    EXPECT_EQ(cela(0, 9), QStringLiteral("a-so"));
    bool ok = false;
    // toInt returns 0 for text that is not a number, which would pass the comparison, so ok is
    // checked too.
    EXPECT_GE(cela(5, 4).toInt(&ok), 0); // the last buffer's level
    EXPECT_TRUE(ok);
    EXPECT_GE(cela(5, 5).toInt(&ok), 0); // computing time
    EXPECT_TRUE(ok);
    // The distances row of the last trial: its nearest word is the recognised one.
    EXPECT_EQ(cela(2, 7).toInt(), std::min({cela(1, 7).toInt(), cela(2, 7).toInt(), cela(3, 7).toInt()}));
    // After the window closes the host hears the engine again.
    e->close();
    micro().posar(prova::enunciat(veus[2]));
    ASSERT_EQ(m->IniciarReconeixement(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.paraules().empty(); }, prova::espera_ms(5000)));
    EXPECT_EQ(host.paraules().front(), 3);
}

TEST_F(ExperimentVeu, AStopDuringThePauseKeepsTheMicrophoneClosed)
{
    std::vector<uint8_t> f = prova::enunciat(veus[0]);
    prova::afegir(f, prova::enunciat(veus[1]));
    micro().posar(f);
    FormExperimentacio* e = obrir();
    ASSERT_TRUE(e);
    e->MenuExperimentacioExperimentarClick();
    // The stop is made inside the pause; the pause then ends by booking its word as the last result, and only
    // after that could it start capture again.
    constexpr int16_t marca = -99;
    int obertures = -1;
    // The callback runs on top of the test's own waiting loop, so the first wait below cannot look
    // again until the marker is set. RetornarReconeixement then differs from the marker only once
    // the pause has ended and stored its word, and by that time an unwanted reopening would show
    // in the count.
    durant_la_pausa(1, [&] {
        e->MenuExperimentacioPararClick();
        obertures = micro().obertures;
        m->UltimResultat = marca;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return e->MenuExperimentacioExperimentar->isEnabled(); },
                                prova::espera_ms(10000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->RetornarReconeixement() != marca; }, prova::espera_ms(5000)));
    EXPECT_EQ(micro().obertures, obertures);
    EXPECT_FALSE(micro().engegat);
    EXPECT_FALSE(m->prompt()->isVisible());
    EXPECT_EQ(sorteigs, 1);
    EXPECT_EQ(e->estat.TotalProves, 1);
}

// A stop and a new start keep the earlier counts: the first run booked trial 1, and the new run
// books trial 2. Draws go 1 for the first run, 2 for the new one ("sol") and 3 after the new run's
// pause. The opening count is taken after the restart, so just one more is expected.
TEST_F(ExperimentVeu, AStopAndANewRunDuringThePauseStartOnce)
{
    std::vector<uint8_t> f = prova::enunciat(veus[0]);
    prova::afegir(f, prova::enunciat(veus[1]));
    micro().posar(f);
    guio = {1, 2, 3};
    FormExperimentacio* e = obrir();
    ASSERT_TRUE(e);
    e->MenuExperimentacioExperimentarClick();
    int obertures = 0, sorteigs_nova = 0;
    QString paraula;
    durant_la_pausa(1, [&] {
        e->MenuExperimentacioPararClick();
        e->MenuExperimentacioExperimentarClick();
        obertures = micro().obertures;
        sorteigs_nova = sorteigs;
        paraula = m->prompt()->LabelParaula->text();
    });
    // The new run's second trial was booked inside the first pause, and its own pause ran inside that one: the
    // test's loop looks again only once the first pause has returned, so by then both pauses have ended and
    // done whatever they decided.
    ASSERT_TRUE(QTest::qWaitFor([&] { return e->estat.TotalProves == 2 && sorteigs == 3; }, prova::espera_ms(10000)));
    EXPECT_EQ(sorteigs_nova, 2);
    EXPECT_EQ(paraula, QStringLiteral("sol"));
    // After both pauses capture started once more (for the third word), never a second time from the first
    // pause's end.
    EXPECT_EQ(micro().obertures, obertures + 1);
    EXPECT_EQ(sorteigs, 3);
    EXPECT_EQ(e->estat.Encerts, 2);
    EXPECT_FALSE(e->MenuExperimentacioExperimentar->isEnabled());
    e->MenuExperimentacioPararClick();
}

// Closing ends the experiment but not the recognition: the second utterance, word 3, goes to the
// host. It must be the first word the host receives, because word 1 was booked as a trial while
// the window was visible.
TEST_F(ExperimentVeu, ClosingTheWindowDuringThePauseHandsTheEngineBackToTheHost)
{
    std::vector<uint8_t> f = prova::enunciat(veus[0]);
    prova::afegir(f, prova::enunciat(veus[2]));
    micro().posar(f);
    FormExperimentacio* e = obrir();
    ASSERT_TRUE(e);
    e->MenuExperimentacioExperimentarClick();
    durant_la_pausa(1, [e] { e->close(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.paraules().empty(); }, prova::espera_ms(10000)));
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(host.paraules().front(), 3); // recognised and reported as usual
    EXPECT_GT(host.nivells(), 0);
    EXPECT_EQ(sorteigs, 1); // no word drawn after the window closed
    EXPECT_EQ(e->estat.TotalProves, 1);
}
