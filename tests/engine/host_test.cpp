// The real library, loaded by name from an offscreen host window and driven only through its exports, as the
// program does. The microphone is the file stand-in named by SORVIN_ENTRADA_FITXER.
#include "engine/sorvin_engine.h"
#include "host_prova.h"
#include "paraules_prova.h"
#include "support/espera_carrega.h"

#include <QApplication>
#include <QDialog>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QLibrary>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>

namespace {

const char* const kDissenyats[] = {
    "ActivarVeureGrafiquesFFT", "AssignarBoolAquestaParaulaLHeDeReconeixer", "AssignarBoolDetectemNomesSons",
    "AssignarBoolDividimPelValorDelPatro", "AssignarBoolIncremetBufferFFTConstant",
    "AssignarNumeroDeBuffersDeEntrada", "AssignarNumeroDeBuffersDeFFT",
    "AssignarNumeroDeDecimesDeSegonDereconeixement", "AssignarTamanyBufferFFT", "AssignarTipusDeReconeixement",
    "CopiarSonsQueSeReconeixerALaCarpeta", "DataVersio", "DirValorMinimAGrabar", "Experimentacio",
    "FinalitzarCapturaNivellDeSo", "GuardarFitxerReconeixementDeParaules", "IniciarCapturaNivellDeSo",
    "IniciarEntrenament", "IniciarReconeixement", "IniciarUnitReconeixementDeParaules",
    "IniciarUnitReconeixementDeSons", "IniciarUnitReconeixementDeSonsSenseQuadreInicial", "NumeroVersio",
    "ObrirFitxer", "ObrirFitxerReconeixementDeParaules", "ObrirFitxerReconeixementDeParaulesDeLaCarpeta",
    "PararReconeixement", "ParaulesQueSeReconeixer", "QuadreAboutBox", "RetornarNivellDeSo",
    "RetornarReconeixement", "RetornarSonsQueSeReconeixer", "ShowAboutBox", "TornarElsCoeficientsDeReconeixement",
    "VeureFinestraGrafiques", "VeureNivellDeSo"};

// The host: a window that receives MissatgeDelMotor through an event filter, and a closer that answers every
// modal box the engine shows, keeping its text.
class Host : public prova::Host {
public:
    QStringList textos, titols;
    QTimer tancador;
    Host()
    {
        tancador.setInterval(10);
        QObject::connect(&tancador, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                titols << d->windowTitle();
                if (auto* mb = qobject_cast<QMessageBox*>(d))
                    textos << mb->text();
                d->done(QDialog::Accepted);
            }
        });
        tancador.start();
    }
    SorvinFinestra id() const { return SorvinFinestra(finestra.winId()); }
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lib.setFileName(QStringLiteral(SORVIN_LIBRARY));
        ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
    }
    template <typename F>
    F f(const char* nom)
    {
        auto p = reinterpret_cast<F>(lib.resolve(nom));
        EXPECT_NE(p, nullptr) << nom;
        return p;
    }
    void microfon(const std::vector<uint8_t>& bytes)
    {
        static int n = 0;
        const QString cami = dir.filePath(QStringLiteral("micro%1.raw").arg(++n));
        QFile fitxer(cami);
        ASSERT_TRUE(fitxer.open(QIODevice::WriteOnly));
        fitxer.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        fitxer.close();
        qputenv("SORVIN_ENTRADA_FITXER", cami.toLocal8Bit());
    }
    QLibrary lib;
    QTemporaryDir dir;
    Host host;
};

} // namespace

TEST(HostExports, TheLibraryExportsExactlyTheDesignedNames)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(SORVIN_LIBRARY)});
    ASSERT_TRUE(nm.waitForFinished(prova::espera_ms(10000)));
    QStringList trobats;
    for (const QByteArray& linia : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> camps = linia.simplified().split(' ');
        if (camps.size() == 3)
            trobats << QString::fromLatin1(camps[2]);
    }
    QStringList dissenyats;
    for (const char* n : kDissenyats)
        dissenyats << QString::fromLatin1(n);
    trobats.sort();
    dissenyats.sort();
    EXPECT_EQ(dissenyats.size(), 36);
    EXPECT_EQ(trobats, dissenyats);
}

// The library keeps its state for the life of the process (a host loads it once): this test, which looks at the
// state before any start, comes before the tests that start and train it.
TEST_F(HostTest, BadInputGivesAClearResult)
{
    auto sons = f<int16_t (*)(SorvinFinestra, int32_t, const char*)>("IniciarUnitReconeixementDeSonsSenseQuadreInicial");
    auto retornar = f<void (*)(uint8_t*)>("RetornarSonsQueSeReconeixer");
    auto paraules = f<void (*)(uint8_t*, uint8_t*, int32_t, int32_t*, uint8_t*, int32_t)>("ParaulesQueSeReconeixer");
    uint8_t buf[256];
    // Before any start.
    retornar(buf);
    EXPECT_EQ(buf[0], 0);
    uint8_t resultat[256] = {}, nom[6] = {};
    int32_t nombre = -1;
    paraules(resultat, nom, 5, &nombre, nullptr, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(resultat + 1), resultat[0]), "No hi ha dades de reconeixement");
    EXPECT_EQ(f<uint8_t (*)()>("CopiarSonsQueSeReconeixerALaCarpeta")(), 0);
    EXPECT_EQ(f<int16_t (*)()>("IniciarEntrenament")(), 1);
    EXPECT_EQ(f<int16_t (*)()>("IniciarReconeixement")(), 1);
    EXPECT_EQ(host.textos.size(), 2);
    // Counts out of range and over-long names.
    EXPECT_EQ(sons(host.id(), 0, "A"), 1);
    EXPECT_EQ(sons(host.id(), 33, "A"), 4);
    EXPECT_EQ(sons(host.id(), 2, nullptr), 2);
    const std::string llarg(300, 'x');
    ASSERT_EQ(sons(host.id(), 2, (llarg + "," + llarg + "\xC8").c_str()), 0);
    retornar(buf);
    EXPECT_EQ(buf[0], 65); // two names cut to 32, joined by a comma
    // Caller arrays are bounded by what the caller passes.
    uint8_t petit[2 * 256 + 1];
    std::memset(petit, 0xAB, sizeof petit);
    paraules(resultat, nom, 5, &nombre, petit, 1);
    EXPECT_EQ(nombre, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(nom + 1), nom[0]), "Sorvi");
    EXPECT_EQ(petit[256], 32);
    EXPECT_EQ(petit[2 * 256], 0xAB);
    float coef[5];
    std::fill(std::begin(coef), std::end(coef), 7.0f);
    f<void (*)(float*, int32_t)>("TornarElsCoeficientsDeReconeixement")(coef, 3);
    EXPECT_EQ(coef[4], 7.0f);
    const uint8_t actives[3] = {1, 0, 1};
    f<void (*)(const uint8_t*, int32_t)>("AssignarBoolAquestaParaulaLHeDeReconeixer")(actives, 2);
    f<void (*)(const uint8_t*, int32_t)>("AssignarBoolAquestaParaulaLHeDeReconeixer")(nullptr, 32);
    f<void (*)(uint8_t*)>("DataVersio")(nullptr);
    // The level-only stop and a new stop after it are harmless.
    f<void (*)()>("FinalitzarCapturaNivellDeSo")();
    f<void (*)()>("PararReconeixement")();
    EXPECT_EQ(f<int16_t (*)()>("RetornarReconeixement")(), 0);
}

TEST_F(HostTest, TrainRecogniseAndReportTheLevel)
{
    if (!prova::eines_de_veu())
        GTEST_SKIP() << "espeak-ng or sox missing";
    const QStringList paraules = {QStringLiteral("a"), QStringLiteral("sol"), QStringLiteral("i")};
    std::vector<std::vector<uint8_t>> veus;
    std::vector<uint8_t> entrenament;
    for (const QString& p : paraules) {
        veus.push_back(prova::paraula(p));
        prova::afegir(entrenament, prova::enunciat(veus.back()));
    }
    microfon(entrenament);
    auto iniciar = f<int16_t (*)(SorvinFinestra, int32_t, const char*)>("IniciarUnitReconeixementDeSonsSenseQuadreInicial");
    ASSERT_EQ(iniciar(host.id(), 3, "a,sol,i"), 0);
    EXPECT_EQ(f<float (*)()>("NumeroVersio")(), 89.0f);
    uint8_t data[11] = {};
    f<void (*)(uint8_t*)>("DataVersio")(data);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 11), std::string("\x0A" "29/12/2002", 11));
    EXPECT_EQ(f<int32_t (*)(int32_t)>("AssignarNumeroDeDecimesDeSegonDereconeixement")(2), 1);
    ASSERT_EQ(f<int16_t (*)()>("IniciarEntrenament")(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.paraules().empty(); }, prova::espera_ms(15000)));
    EXPECT_EQ(host.paraules(), std::vector<int32_t>{SORVIN_ENTRENAMENT_ACABAT});
    // Every level report carries the level that RetornarNivellDeSo gives at that moment.
    int32_t ultim = -1;
    for (auto [w, l] : host.missatges)
        if (w == 0)
            ultim = l;
    EXPECT_GE(ultim, 0);
    EXPECT_EQ(f<int16_t (*)()>("RetornarReconeixement")(), SORVIN_ENTRENAMENT_ACABAT);
    EXPECT_EQ(f<int32_t (*)()>("RetornarNivellDeSo")(), 0);

    for (size_t k = 0; k < veus.size(); ++k) {
        host.missatges.clear();
        microfon(prova::enunciat(veus[k]));
        ASSERT_EQ(f<int16_t (*)()>("IniciarReconeixement")(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !host.paraules().empty(); }, prova::espera_ms(5000))) << k;
        EXPECT_EQ(host.paraules().front(), int32_t(k + 1));
        int32_t maxim = 0;
        for (auto [w, l] : host.missatges)
            if (w == 0)
                maxim = std::max(maxim, l);
        EXPECT_GE(maxim, 20); // the word's buffers were reported loud
        f<void (*)()>("PararReconeixement")();
    }
    float coef[33];
    std::fill(std::begin(coef), std::end(coef), -1.0f);
    f<void (*)(float*, int32_t)>("TornarElsCoeficientsDeReconeixement")(coef, 32);
    EXPECT_EQ(coef[0], coef[3]);
    EXPECT_LT(coef[3], coef[1]);
    EXPECT_TRUE(host.textos.isEmpty());
}

TEST_F(HostTest, GraphsWindowTogglesAndItsAccessCodeComesFromTheSettingsBesideTheLibrary)
{
    auto sons = f<int16_t (*)(SorvinFinestra, int32_t, const char*)>("IniciarUnitReconeixementDeSonsSenseQuadreInicial");
    ASSERT_EQ(sons(host.id(), 2, "a,b"), 0);
    auto veure = f<void (*)()>("VeureFinestraGrafiques");
    auto finestra = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("FormGrafiques"))
                return w;
        return static_cast<QWidget*>(nullptr);
    };
    veure();
    QWidget* g = finestra();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->windowTitle(), QStringLiteral("Gràfiques"));
    veure();
    EXPECT_FALSE(g->isVisible());
    veure();
    EXPECT_EQ(finestra(), g); // made once

    // The code is a setting beside the library, compared as typed.
    const QString ini = QFileInfo(QStringLiteral(SORVIN_LIBRARY)).absolutePath() +
                        QStringLiteral("/SorvinSpeechRecognitionEngine.ini");
    struct Esborrar {
        QString cami;
        ~Esborrar() { QFile::remove(cami); }
    } esborrar{ini};
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("Grafiques/codi"), QStringLiteral("Host-9z"));
    }
    auto* increment = g->findChild<QLineEdit*>(QStringLiteral("EditIncrementX"));
    auto* codi = g->findChild<QLineEdit*>(QStringLiteral("MaskEditContrasenya"));
    auto* fft = g->findChild<QAction*>(QStringLiteral("MenuGrafiquesOnaFFT"));
    ASSERT_TRUE(increment && codi && fft);
    auto provar = [&](const QString& text) {
        QTest::keyClicks(increment, QStringLiteral("T"));
        EXPECT_TRUE(codi->isVisibleTo(g));
        codi->setText(text);
        QFocusEvent surt(QEvent::FocusOut);
        QApplication::sendEvent(codi, &surt);
        return fft->isVisible();
    };
    EXPECT_FALSE(provar(QStringLiteral("vaskel")));
    EXPECT_FALSE(provar(QStringLiteral("host-9z")));
    EXPECT_TRUE(provar(QStringLiteral("Host-9z")));
    EXPECT_FALSE(codi->isVisibleTo(g));
    veure();
    EXPECT_FALSE(g->isVisible());
}

TEST_F(HostTest, ExperimentWindowOpensModallyOnATrainedSet)
{
    if (!prova::eines_de_veu())
        GTEST_SKIP() << "espeak-ng or sox missing";
    auto sons = f<int16_t (*)(SorvinFinestra, int32_t, const char*)>("IniciarUnitReconeixementDeSonsSenseQuadreInicial");
    auto experimentacio = f<int32_t (*)()>("Experimentacio");
    ASSERT_EQ(sons(host.id(), 1, "hola"), 0);
    EXPECT_EQ(experimentacio(), 1);
    ASSERT_EQ(host.textos.size(), 1);
    EXPECT_EQ(host.textos[0], QStringLiteral("Abans de poder experimentar cal haver fet l'entrenament"));
    microfon(prova::enunciat(prova::paraula(QStringLiteral("hola"))));
    ASSERT_EQ(f<int16_t (*)()>("IniciarEntrenament")(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.paraules().empty(); }, prova::espera_ms(15000)));
    // Shown modally until the host's closer answers it; the result is 0 after it closed.
    host.titols.clear();
    EXPECT_EQ(experimentacio(), 0);
    EXPECT_EQ(host.titols, QStringList{QStringLiteral("Sorvin Speech Recognition Engine - Mòdul d'experimentació")});
    EXPECT_EQ(host.textos.size(), 1);
}
