#include "entrenament_prova.h"
#include "motor_prova.h"

#include "engine/finestres.h"
#include "engine/grafiques.h"
#include "engine/motor_finestres.h"
#include "engine/text8.h"
#include "support/espera_carrega.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace sorvin;
using prova::micro;

namespace {

class GrafiquesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m = prova::motor_de_prova(ui);
        ASSERT_NE(m, nullptr);
        m->PararReconeixement();
        m->ValorMinimAGrabar = 20;
        establir_fitxer_configuracio(dir.filePath(QStringLiteral("SorvinSpeechRecognitionEngine.ini")));
    }
    void TearDown() override
    {
        m->PararReconeixement();
        establir_fitxer_configuracio({});
        establir_ui(nullptr);
    }
    // Three words with flat waves, so each row's line sits at a known height.
    void tres_paraules()
    {
        ASSERT_EQ(m->IniciarUnitReconeixementDeSons(host.id(), 3, "u,dos,tres", false), 0);
        auto& d = m->dades();
        const int valors[] = {64, -64, 32, -32};
        for (int k = 0; k <= 3; ++k)
            d.Ona[size_t(k)].fill(valors[k]);
        d.LongitudParaula = {};
        d.LongitudParaula[2] = 1200;
        d.LongitudParaula[3] = 9000;
        d.Configuracio.TamanyBufferFFT = 1024;
        d.Configuracio.NumeroDeBuffersDeFFT = 8;
        d.Entrenat = true;
    }

    prova::UiRegistre ui;
    prova::Host host;
    QTemporaryDir dir;
    Motor* m = nullptr;
};

// The engine as the graphs window sees it, with each word's playing recorded (and its moment) instead of played.
struct Reproduccio : MotorFinestres {
    explicit Reproduccio(Motor& m) : motor(m) { rellotge.start(); }
    Motor& motor;
    std::vector<int32_t> paraules;
    std::vector<qint64> moments;
    QElapsedTimer rellotge;

    void ReproduirParaula(int32_t n) override
    {
        paraules.push_back(n);
        moments.push_back(rellotge.elapsed());
    }
    DadesReconeixement& dades() override { return motor.dades(); }
    int32_t valor_minim_a_gravar() const override { return motor.valor_minim_a_gravar(); }
    bool experimentant() const override { return motor.experimentant(); }
    int GuardarParaulaComAWav(int32_t n, const std::string& cami) override
    {
        return motor.GuardarParaulaComAWav(n, cami);
    }
    bool RegravarParaula(int32_t n) override { return motor.RegravarParaula(n); }
    int16_t IniciarReconeixement() override { return motor.IniciarReconeixement(); }
    void parar_i_amagar_prompt() override { motor.parar_i_amagar_prompt(); }
    void veure_grafiques_fft() override { motor.veure_grafiques_fft(); }
    void QuadreAboutBox() override { motor.QuadreAboutBox(); }
};

QColor pixel(const QImage& im, int x, int y) { return QColor(im.pixel(x, y)); }

} // namespace

TEST(GrafiquesEdicio, IncrementAndFirstWordRules)
{
    struct {
        const char* text;
        const char* increment;
        const char* primera; // of 3 words
    } casos[] = {
        {"6", "6", "1"}, {"200", "128", "1"}, {"128", "128", "1"}, {"0", "1", "1"}, {"-3", "1", "1"},
        {"a", "6", "1"}, {"", "6", "1"},      {"2", "2", "2"},     {"3", "3", "3"}, {"4", "4", "1"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(normalitzar_increment(QString::fromLatin1(c.text)), QString::fromLatin1(c.increment)) << c.text;
        EXPECT_EQ(normalitzar_primera_paraula(QString::fromLatin1(c.text), 3), QString::fromLatin1(c.primera)) << c.text;
    }
}

TEST_F(GrafiquesTest, WaveRowsEndMarksAndFrameBoxesAtKnownPixels)
{
    tres_paraules();
    Reproduccio r(*m);
    FormGrafiques f(r);
    f.resize(543, 509);
    f.show();
    f.EditParaulaQueComenso->setText(QStringLiteral("2"));
    ASSERT_EQ(f.alcada_fila(), 80);
    const QImage im = f.dibuix()->grab().toImage();
    ASSERT_EQ(im.width(), 543);
    // Row 0: the last utterance in red at 40 + 64 * 80 / 256 = 60; then words 2 and 3 (word 1 skipped).
    EXPECT_EQ(pixel(im, 300, 60), QColor(Qt::red));
    EXPECT_EQ(pixel(im, 300, 80 + 40 + 10), QColor(Qt::blue));
    EXPECT_EQ(pixel(im, 300, 80 + 40 - 20), QColor(Qt::white)); // where word 1 would be
    EXPECT_EQ(pixel(im, 300, 160 + 40 - 10), QColor(Qt::blue));
    EXPECT_EQ(pixel(im, 300, 80 + 40), QColor(Qt::black)); // the row's middle line
    // Word 2 ends at sample 1200: a green mark at column 1200 / 6, ten pixels either side of the middle.
    EXPECT_EQ(pixel(im, 200, 120 - 10), QColor(Qt::green));
    EXPECT_EQ(pixel(im, 200, 120 - 5), QColor(Qt::green));
    EXPECT_EQ(pixel(im, 200, 120 - 12), QColor(Qt::white));
    // Painting keeps the frame step of the last word painted: (9000 - 1024) / 7 rounded.
    EXPECT_EQ(m->dades().Configuracio.PasFFT, 1139);
    // No frame boxes while the FFT view is locked.
    EXPECT_EQ(pixel(im, 0, 20), QColor(Qt::white));

    // Unlocked: on word 3's row (top 160), boxes 1024 / 6 wide, each 1139 / 6 further on, black then grey, each
    // 3 pixels further in. Row 0's empty utterance has a negative step: its boxes pile up at the left.
    f.ActivarVeureGrafiquesFFT();
    const QImage caixes = f.dibuix()->grab().toImage();
    EXPECT_EQ(pixel(caixes, 0, 180), QColor(Qt::black));
    EXPECT_EQ(pixel(caixes, 170, 180), QColor(Qt::black));
    EXPECT_EQ(pixel(caixes, 100, 163), QColor(Qt::black));
    EXPECT_EQ(pixel(caixes, 190, 180), QColor(Qt::gray));
    EXPECT_EQ(pixel(caixes, 250, 166), QColor(Qt::gray));
    EXPECT_EQ(pixel(caixes, 250, 165), QColor(Qt::white));
    EXPECT_EQ(pixel(caixes, 380, 169), QColor(Qt::black)); // the third box

    // "&Gran": rows of 40; the waves move up accordingly.
    f.MenuFFTPetit->trigger();
    EXPECT_EQ(f.MenuFFTPetit->text(), QStringLiteral("&Gran"));
    const QImage gran = f.dibuix()->grab().toImage();
    EXPECT_EQ(pixel(gran, 300, 20 + 10), QColor(Qt::red));
    EXPECT_EQ(pixel(gran, 300, 40 + 20 + 5), QColor(Qt::blue));
}

TEST_F(GrafiquesTest, FrameStepIsRoundedHalfToEven)
{
    tres_paraules();
    Reproduccio r(*m);
    FormGrafiques f(r);
    f.resize(543, 509);
    f.show();
    struct {
        int longitud, frames, pas;
    } casos[] = {{9000, 8, 1139}, {1024 + 5, 3, 2}, {1024 + 7, 3, 4}, {5000, 1, 1024}, {1024, 2, 0}};
    for (auto c : casos) {
        m->dades().LongitudParaula[3] = c.longitud;
        m->dades().Configuracio.NumeroDeBuffersDeFFT = c.frames;
        (void)f.dibuix()->grab();
        EXPECT_EQ(m->dades().Configuracio.PasFFT, c.pas) << c.longitud << " " << c.frames;
    }
}

TEST_F(GrafiquesTest, FftViewDrawsThePatternsBelowEachRow)
{
    tres_paraules();
    auto& d = m->dades();
    for (auto& p : d.Patro)
        for (auto& b : p)
            b.fill(0.0f);
    // A flat pattern for word 0 at a height of 10 px: scale is 80 * 80 * 8 for 1024-point frames.
    for (auto& b : d.Patro[0])
        b.fill(10.0f / (80.0f * 80.0f * 8.0f));
    Reproduccio r(*m);
    FormGrafiques f(r);
    f.resize(543, 509);
    f.show();
    f.ActivarVeureGrafiquesFFT();
    f.MenuGrafiquesOnaFFT->trigger();
    EXPECT_EQ(f.MenuGrafiquesOnaFFT->text(), QStringLiteral("&Ona"));
    const QImage im = f.dibuix()->grab().toImage();
    EXPECT_EQ(pixel(im, 60, 70), QColor(Qt::red));
    EXPECT_EQ(pixel(im, 60, 80), QColor(Qt::black)); // the row's base line
    f.MenuGrafiquesVeureFFTDiferenciaEnTotsElsPatrons->setChecked(true);
    const QImage dif = f.dibuix()->grab().toImage();
    EXPECT_EQ(pixel(dif, 60, 80 + 80 - 10), QColor(Qt::green)); // word 1's difference from the utterance
}

TEST_F(GrafiquesTest, AccessCodeFromTheSettingsFile)
{
    tres_paraules();
    QStringList registre;
    static QStringList* actual = nullptr;
    actual = &registre;
    const auto anterior = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& t) {
        if (actual)
            *actual << t;
    });
    auto prova = [&](const QString& codi) {
        Reproduccio r(*m);
        FormGrafiques f(r);
        f.show();
        QApplication::setActiveWindow(&f);
        f.EditIncrementX->setFocus();
        QTest::keyClicks(f.EditIncrementX, QStringLiteral("T"));
        EXPECT_TRUE(f.MaskEditContrasenya->isVisibleTo(&f));
        EXPECT_EQ(f.EditIncrementX->text(), QStringLiteral("6"));
        EXPECT_EQ(f.MaskEditContrasenya->echoMode(), QLineEdit::Password);
        f.MaskEditContrasenya->setText(codi);
        f.MaskEditContrasenyaExit();
        EXPECT_EQ(f.MenuGrafiquesOnaFFT->isVisible(), f.MenuGrafiquesOpcions->menuAction()->isVisible());
        return f.MenuGrafiquesOnaFFT->isVisible();
    };
    // No settings file: the built-in default.
    EXPECT_TRUE(prova(QStringLiteral("vaskel")));
    EXPECT_FALSE(prova(QStringLiteral("Vaskel")));
    EXPECT_FALSE(prova(QStringLiteral("vaskel ")));
    EXPECT_FALSE(prova(QString()));
    {
        QSettings s(fitxer_configuracio(), QSettings::IniFormat);
        s.setValue(QStringLiteral("Grafiques/codi"), QStringLiteral("Pa5-mot"));
    }
    EXPECT_TRUE(prova(QStringLiteral("Pa5-mot")));
    EXPECT_FALSE(prova(QStringLiteral("pa5-mot")));
    EXPECT_FALSE(prova(QStringLiteral("vaskel")));
    {
        QSettings s(fitxer_configuracio(), QSettings::IniFormat);
        s.setValue(QStringLiteral("Grafiques/codi"), QString());
    }
    EXPECT_FALSE(prova(QString()));
    qInstallMessageHandler(anterior);
    actual = nullptr;
    for (const QString& l : registre) {
        EXPECT_FALSE(l.contains(QStringLiteral("vaskel"), Qt::CaseInsensitive)) << l.toStdString();
        EXPECT_FALSE(l.contains(QStringLiteral("Pa5-mot"), Qt::CaseInsensitive)) << l.toStdString();
    }
}

TEST_F(GrafiquesTest, WordChooserPlayAllAndReRecordButton)
{
    ASSERT_EQ(m->IniciarUnitReconeixementDeSons(host.id(), 4, "a,b,c,d", false), 0);
    m->dades().Entrenat = true;
    Reproduccio r(*m);
    FormGrafiques f(r);
    f.show();
    ASSERT_EQ(f.ComboBoxParaulesAReconeixer->count(), 5);
    EXPECT_EQ(f.ComboBoxParaulesAReconeixer->itemText(0), QStringLiteral("Paraula a reconèixer"));
    EXPECT_FALSE(f.SpeedButtonGravar->isEnabled());
    f.SpinButtonDownClick();
    f.SpinButtonDownClick();
    EXPECT_EQ(f.ComboBoxParaulesAReconeixer->currentIndex(), 2);
    EXPECT_EQ(f.EditParaulaQueComenso->text(), QStringLiteral("2"));
    EXPECT_TRUE(f.SpeedButtonGravar->isEnabled());
    f.SpeedButtonReproduir->click();
    EXPECT_EQ(r.paraules, std::vector<int32_t>{2});
    f.SpinButtonUpClick();
    f.SpinButtonUpClick();
    f.SpinButtonUpClick();
    EXPECT_EQ(f.ComboBoxParaulesAReconeixer->currentIndex(), 0);
    EXPECT_EQ(f.EditParaulaQueComenso->text(), QStringLiteral("1"));
    EXPECT_FALSE(f.SpeedButtonGravar->isEnabled());
    f.SpeedButtonReproduir->click();
    EXPECT_EQ(r.paraules.back(), 0); // item 0 is the last utterance

    r.paraules.clear();
    r.moments.clear();
    f.SpeedButtonEscoltarTotesLesParaulesClick();
    ASSERT_EQ(r.paraules, (std::vector<int32_t>{1, 2, 3, 4}));
    for (size_t k = 1; k < r.moments.size(); ++k)
        EXPECT_GE(r.moments[k] - r.moments[k - 1], 245) << k;
}

TEST_F(GrafiquesTest, TrainedWordsSavedAndReRecordedFromTheWindow)
{
    if (!prova::eines_de_veu())
        GTEST_SKIP() << "espeak-ng or sox missing";
    std::vector<std::vector<uint8_t>> veus;
    prova::entrenar_tres_veus(*m, host, veus);
    if (HasFatalFailure())
        return;

    // The engine's own window, made at the first call and toggled by the export's entry.
    FormGrafiques* g = m->grafiques();
    EXPECT_EQ(g, m->grafiques());
    if (g->isVisible())
        m->VeureFinestraGrafiques();
    m->VeureFinestraGrafiques();
    ASSERT_TRUE(g->isVisible());
    g->ComboBoxParaulesAReconeixer->setCurrentIndex(2);

    // Save: the dialog's name gets the default extension; the file holds the word's samples.
    ui.resposta_dialeg = text8::de_qstring(dir.filePath(QStringLiteral("sol")));
    g->SpeedButtonGuardarClick();
    ASSERT_FALSE(ui.titols_dialeg.empty());
    EXPECT_EQ(ui.titols_dialeg.back(), "Obrir - \"Sorvin Speech Recognition Engine\"");
    EXPECT_EQ(ui.filtres_dialeg.back(), "Fitxers de so (*.wav)|*.wav|Tot tipus de fitxers (*.*)|*.*");
    QFile wav(dir.filePath(QStringLiteral("sol.wav")));
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray b = wav.readAll();
    EXPECT_TRUE(b.startsWith("RIFF"));
    const int32_t l = m->dades().LongitudParaula[2];
    const qsizetype dades = b.indexOf("data") + 8;
    ASSERT_GT(dades, 8);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(b.constData() + dades - 4), uint32_t(l + 1));
    for (int32_t k : {0, l / 2, l})
        EXPECT_EQ(uint8_t(b.at(dades + k)), uint8_t((m->dades().Ona[2][size_t(k)] & 0xFF) + 127)) << k;

    // Re-record word 2 with another rendering: the prompt asks for it and its samples change.
    const auto abans = m->dades().Ona[2];
    micro().posar(prova::enunciat(prova::paraula(QStringLiteral("sol"), {QStringLiteral("ca"), 120, 40})));
    prova::Host* h = &host;
    h->missatges.clear();
    g->SpeedButtonGravar->click();
    EXPECT_EQ(m->prompt()->LabelParaula->text(), QStringLiteral("sol"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h->paraules().empty(); }, prova::espera_ms(10000)));
    EXPECT_EQ(h->paraules(), std::vector<int32_t>{kEntrenamentAcabat});
    EXPECT_NE(m->dades().Ona[2], abans);

    // The window's picture: the client area on the clipboard.
    QGuiApplication::clipboard()->clear();
    g->MenuGrafiquesCopiarALKaCarpeta->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), g->client()->size());
    m->VeureFinestraGrafiques();
    EXPECT_FALSE(g->isVisible());
}
