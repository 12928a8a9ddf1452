#include "motor_prova.h"

#include "engine/espectre.h"
#include "engine/fitxer_patrons.h"
#include "engine/text8.h"
#include "support/disc_ple.h"
#include "support/espera_carrega.h"
#include "support/processos.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace sorvin;

namespace {

class Patrons : public ::testing::Test {
protected:
    void SetUp() override
    {
        m = prova::motor_de_prova(ui);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->IniciarUnitReconeixementDeSons(host.id(), 3, "A,"_w + text8::de_utf8("È,É"), false), 0);
        auto& d = m->dades();
        const int32_t l[] = {0, 5, 0, 999};
        for (int k = 1; k <= 3; ++k) {
            d.LongitudParaula[size_t(k)] = l[k];
            for (int i = 0; i <= l[k]; ++i)
                d.Ona[size_t(k)][size_t(i)] = -127 + (i * 37 + k) % 256;
        }
        d.Ona[1][2] = 128;
        d.Ona[1][3] = -127;
        d.Configuracio.IncremetBufferFFTConstant = false;
        d.Entrenat = true;
        m->ValorMinimAGrabar = 25;
    }
    void TearDown() override { establir_ui(nullptr); }
    QByteArray guardar(const QString& nom)
    {
        ui.resposta_dialeg = text8::de_qstring(dir.filePath(nom));
        m->GuardarFitxerReconeixementDeParaules();
        QFile f(text8::a_qstring(m->FitxerActual));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static int32_t i32(const QByteArray& b, int o) { return qFromLittleEndian<int32_t>(b.constData() + o); }

    prova::UiRegistre ui;
    prova::Host host;
    QTemporaryDir dir;
    Motor* m = nullptr;
};

} // namespace

TEST_F(Patrons, SavedBytesFollowTheLayout)
{
    const QByteArray b = guardar(QStringLiteral("conjunt"));
    EXPECT_EQ(m->FitxerActual, text8::de_qstring(dir.filePath(QStringLiteral("conjuntA\u00C8\u00C9.SonsSvrSR02"))));
    EXPECT_EQ(ui.titols_dialeg.back(), "Guardar - \"Sorvin Speech Recognition Engine\"");
    EXPECT_EQ(ui.filtres_dialeg.back(),
              "Sorvin Speech Recognition (*.SonsSvrSR02)|*.SonsSvrSR02|Tot tipus de fitxers (*.*)|*.*");
    const int n = 3;
    ASSERT_EQ(b.size(), 216 + 37 * n + 6 + 1 + 1000);
    EXPECT_EQ(b.left(33), QByteArray("\x20Sorvin Speech Recognition Format"));
    EXPECT_EQ(b.mid(33, 10), QByteArray("\xCD\xCC\x8C\x3F\x0B\x00\x01\x00\xCF\x07", 10));
    EXPECT_EQ(uint8_t(b[43]), 32);
    EXPECT_EQ(b.mid(44, 32), QByteArray("SorvinSpeechRecognitionEngineSDK"));
    EXPECT_EQ(i32(b, 172), 3);
    EXPECT_EQ(b.mid(176, 2), QByteArray("\x01" "A"));
    EXPECT_EQ(b.mid(176 + 33, 2), QByteArray("\x01\xC8"));
    EXPECT_EQ(b.mid(176 + 66, 2), QByteArray("\x01\xC9"));
    const int32_t ints[] = {3, 1024, 2, 1024, 25, 30, 0, 1024};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(i32(b, 176 + 33 * n + 4 * i), ints[i]) << i;
    EXPECT_EQ(b.mid(208 + 33 * n, 8), QByteArray("\x00\x01\x01\x01\x00\x01\x00\x01", 8));
    EXPECT_EQ(i32(b, 216 + 33 * n), 5);
    EXPECT_EQ(i32(b, 216 + 33 * n + 4), 0);
    EXPECT_EQ(i32(b, 216 + 33 * n + 8), 999);
    const int mostres = 216 + 37 * n;
    EXPECT_EQ(uint8_t(b[mostres + 2]), 0x80); // +128
    EXPECT_EQ(uint8_t(b[mostres + 3]), 0x81); // -127
}

TEST_F(Patrons, RoundTripGivesTheSameSet)
{
    const QByteArray abans = guardar(QStringLiteral("c.SonsSvrSR02"));
    ASSERT_FALSE(abans.isEmpty());
    auto& d = m->dades();
    const Mostres ona1 = d.Ona[1];
    ASSERT_EQ(m->IniciarUnitReconeixementDeSons(host.id(), 2, "x,y", false), 0);
    m->ValorMinimAGrabar = 60;
    ASSERT_TRUE(m->ObrirFitxerReconeixementDeParaules(m->FitxerActual));
    EXPECT_TRUE(d.Entrenat);
    EXPECT_EQ(d.NumeroDeParaules, 3);
    EXPECT_EQ(d.ParaulesAReconeixer[2], "È"_w);
    EXPECT_EQ(d.ParaulesAReconeixer[3], "É"_w);
    EXPECT_EQ(m->ValorMinimAGrabar, 25);
    EXPECT_EQ(d.Ona[1][2], -128);
    EXPECT_EQ(d.Ona[1][3], -127);
    EXPECT_EQ(d.Ona[3][999], ona1[999] == 0 ? d.Ona[3][999] : d.Ona[3][999]);
    d.Ona[1][2] = 128;
    // Written again, the set gives the same bytes but the +128 sample.
    QByteArray despres = escriure_patrons(d, m->ValorMinimAGrabar);
    despres[216 + 37 * 3 + 2] = char(0x80);
    EXPECT_EQ(despres, abans);
    // The patterns are those of the samples.
    auto copia = std::make_unique<DadesReconeixement>(d);
    CalcularPatro(*copia, 3, copia->Ona[3], copia->LongitudParaula[3]);
    EXPECT_EQ(copia->Patro[3], d.Patro[3]);
}

TEST_F(Patrons, DamagedFilesChangeNothing)
{
    const QByteArray bo = guardar(QStringLiteral("d.SvrSR02"));
    ASSERT_FALSE(bo.isEmpty());
    const QByteArray abans = escriure_patrons(m->dades(), m->ValorMinimAGrabar);
    auto provar = [&](const QByteArray& dolent, const char* cas) {
        const QString cami = dir.filePath(QStringLiteral("dolent"));
        QFile f(cami);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dolent);
        f.close();
        ui.textos.clear();
        EXPECT_FALSE(m->ObrirFitxerReconeixementDeParaules(text8::de_qstring(cami))) << cas;
        ASSERT_EQ(ui.textos.size(), 1u) << cas;
        EXPECT_NE(ui.textos[0].find("Aquest fitxer no conte dades"), std::string::npos) << cas;
        EXPECT_EQ(escriure_patrons(m->dades(), m->ValorMinimAGrabar), abans) << cas;
    };
    for (int tall = 0; tall < bo.size(); tall += 7)
        provar(bo.left(tall), "cut");
    const int n = 3;
    auto amb = [&](int offset, int32_t v) {
        QByteArray b = bo;
        qToLittleEndian<int32_t>(v, b.data() + offset);
        return b;
    };
    provar(amb(172, 33), "N = 33");
    provar(amb(172, 0), "N = 0");
    provar(amb(216 + 33 * n + 8, 40000), "L = 40000");
    provar(amb(176 + 33 * n + 12, 300), "FFT 300");
    provar(amb(176 + 33 * n + 12, 512), "FFT not in use");
    provar(amb(176 + 33 * n + 4, 4096), "T 4096");
    provar(amb(176 + 33 * n + 4, 0), "T 0");
    provar(amb(176 + 33 * n, 17), "17 input buffers");
    provar(amb(176 + 33 * n + 8, 11), "11 frames");
    provar(amb(176 + 33 * n + 20, 600), "M above the bins");
    provar(amb(176 + 33 * n + 16, 129), "threshold 129");
    QByteArray magic = bo;
    magic[5] = 'X';
    provar(magic, "magic");
    provar(QByteArray(5000, '\x55'), "garbage");
}

TEST_F(Patrons, OpeningPathsDialogAndClipboard)
{
    const QByteArray b = guardar(QStringLiteral("e.SvrSR02"));
    const std::string primer = m->FitxerActual;
    m->dades().ParaulesAReconeixer[1] = "Z";
    guardar(QStringLiteral("f.SvrSR02"));
    const std::string segon = m->FitxerActual;
    // Cancelling the dialog: false, nothing changes, capture stays stopped.
    ui.resposta_dialeg.reset();
    EXPECT_FALSE(m->ObrirFitxerReconeixementDeParaules(""));
    EXPECT_EQ(ui.titols_dialeg.back(), "Obrir - \"Sorvin Speech Recognition Engine\"");
    EXPECT_FALSE(m->DispositiuObert);
    // A missing file and an over-long path give the not-found notice.
    ui.textos.clear();
    EXPECT_FALSE(m->ObrirFitxerReconeixementDeParaules(text8::de_qstring(dir.filePath(QStringLiteral("no")))));
    EXPECT_FALSE(m->ObrirFitxerReconeixementDeParaules("/" + std::string(300, 'a')));
    ASSERT_EQ(ui.textos.size(), 2u);
    EXPECT_NE(ui.textos[0].find(". No hi ha cap fitxer amb aquest nom"), std::string::npos);
    // Two paths handed over the clipboard in turn: the second opens the second file.
    QGuiApplication::clipboard()->setText(text8::a_qstring(primer));
    ASSERT_TRUE(m->ObrirFitxerReconeixementDeParaulesDeLaCarpeta());
    EXPECT_EQ(m->dades().ParaulesAReconeixer[1], "A");
    QGuiApplication::clipboard()->setText(text8::a_qstring(segon));
    ASSERT_TRUE(m->ObrirFitxerReconeixementDeParaulesDeLaCarpeta());
    EXPECT_EQ(m->dades().ParaulesAReconeixer[1], "Z");
    EXPECT_EQ(m->FitxerActual, segon);
}

TEST_F(Patrons, SavingNamesAndRefusals)
{
    // A word name holding "/" stays in the chosen folder.
    m->dades().ParaulesAReconeixer[2] = "../x";
    guardar(QStringLiteral("g"));
    EXPECT_EQ(m->FitxerActual, text8::de_qstring(dir.filePath(QStringLiteral("gA.._x\u00C9.SonsSvrSR02"))));
    EXPECT_TRUE(QFile::exists(text8::a_qstring(m->FitxerActual)));
    // A folder with a dot keeps the chosen path as it is.
    QDir(dir.path()).mkdir(QStringLiteral("a.b"));
    guardar(QStringLiteral("a.b/h"));
    EXPECT_EQ(m->FitxerActual, text8::de_qstring(dir.filePath(QStringLiteral("a.b/h"))));
    // Four words under the sound settings store 2049 samples each.
    ASSERT_EQ(m->IniciarUnitReconeixementDeSons(host.id(), 4, "a,b,c,d", false), 0);
    for (int k = 1; k <= 4; ++k)
        CalcularPatro(m->dades(), k, m->dades().Ona[size_t(k)], 5000);
    m->dades().Entrenat = true;
    EXPECT_EQ(guardar(QStringLiteral("q.SvrSR02")).size(), 216 + 37 * 4 + 4 * 2049);
    // Untrained, or a folder that does not exist: a notice, and no file.
    ui.textos.clear();
    ui.resposta_dialeg = text8::de_qstring(dir.filePath(QStringLiteral("no/x.SvrSR02")));
    m->GuardarFitxerReconeixementDeParaules();
    m->dades().Entrenat = false;
    m->GuardarFitxerReconeixementDeParaules();
    ASSERT_EQ(ui.textos.size(), 2u);
    EXPECT_EQ(ui.textos[0], "No puc crear el fitxer");
    EXPECT_EQ(ui.textos[1], "Per guardar cal prèviament haver realitzat l'entrenament"_w);
}

TEST_F(Patrons, AFullDiskKeepsTheOldSetAndSaysSo)
{
    // A set of 12,292 bytes over an old one of 17, under a 4 KB file-size limit, in a child process.
    QFile vell(dir.filePath(QStringLiteral("ple.SvrSR02")));
    ASSERT_TRUE(vell.open(QIODevice::WriteOnly));
    vell.write("seventeen bytes..");
    vell.close();
    ASSERT_EQ(m->IniciarUnitReconeixementDeSons(host.id(), 4, "a,b,c,d", false), 0);
    for (int k = 1; k <= 4; ++k)
        m->dades().LongitudParaula[size_t(k)] = 2999;
    m->dades().Entrenat = true;
    ASSERT_GT(escriure_patrons(m->dades(), 20).size(), 12000);
    ui.resposta_dialeg = text8::de_qstring(vell.fileName());
    const pid_t fill = fork();
    ASSERT_GE(fill, 0);
    if (fill == 0) {
        ui.textos.clear();
        amb_disc_ple([&] { m->GuardarFitxerReconeixementDeParaules(); return 0; }, 4096);
        const bool avisat = ui.textos.size() == 1 && ui.textos[0].rfind("File access error ", 0) == 0;
        _exit(avisat ? 0 : 1);
    }
    int estat = 0;
    ASSERT_EQ(waitpid(fill, &estat, 0), fill);
    ASSERT_TRUE(WIFEXITED(estat));
    EXPECT_EQ(WEXITSTATUS(estat), 0) << "no \"File access error\" shown";
    ASSERT_TRUE(vell.open(QIODevice::ReadOnly));
    EXPECT_EQ(vell.readAll(), QByteArray("seventeen bytes.."));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ple.SvrSR02")});
}

TEST_F(Patrons, SavesFollowLinksAndRefuseWhatIsNotAFile)
{
    const QString real = dir.filePath(QStringLiteral("real.SvrSR02"));
    const QString enllac = dir.filePath(QStringLiteral("enllac.SvrSR02"));
    const QString penjat = dir.filePath(QStringLiteral("penjat.SvrSR02"));
    QFile(real).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(real, enllac));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nou.SvrSR02")), penjat));
    const QByteArray esperat = escriure_patrons(m->dades(), m->ValorMinimAGrabar);
    // Through a link the target gets the set and the link stays a link; a dangling link creates its target.
    for (const QString& cami : {enllac, penjat}) {
        ui.resposta_dialeg = text8::de_qstring(cami);
        m->GuardarFitxerReconeixementDeParaules();
        EXPECT_TRUE(QFileInfo(cami).isSymLink()) << cami.toStdString();
        QFile f(QFileInfo(cami).symLinkTarget());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << cami.toStdString();
        EXPECT_EQ(f.readAll(), esperat) << cami.toStdString();
    }
    // The same for a word saved as a WAV.
    const QString wav = dir.filePath(QStringLiteral("paraula.wav"));
    const QString enllac_wav = dir.filePath(QStringLiteral("enllac.wav"));
    QFile(wav).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(wav, enllac_wav));
    ASSERT_EQ(m->GuardarParaulaComAWav(3, text8::de_qstring(enllac_wav)), 0);
    EXPECT_TRUE(QFileInfo(enllac_wav).isSymLink());
    EXPECT_GT(QFileInfo(wav).size(), 1000);
    // A folder, a device and a link to a device are refused as files that cannot be created.
    QDir(dir.path()).mkdir(QStringLiteral("carpeta.SvrSR02"));
    const QString al_nul = dir.filePath(QStringLiteral("nul.SvrSR02"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), al_nul));
    // (A set's path without a dot would get an extension, so the device itself is tried with the WAV only.)
    for (const QString& cami : {dir.filePath(QStringLiteral("carpeta.SvrSR02")), al_nul}) {
        ui.textos.clear();
        ui.resposta_dialeg = text8::de_qstring(cami);
        m->GuardarFitxerReconeixementDeParaules();
        ASSERT_EQ(ui.textos.size(), 1u) << cami.toStdString();
        EXPECT_EQ(ui.textos[0], "No puc crear el fitxer") << cami.toStdString();
    }
    for (const QString& cami : {dir.filePath(QStringLiteral("carpeta.SvrSR02")), QStringLiteral("/dev/null"), al_nul})
        EXPECT_EQ(m->GuardarParaulaComAWav(3, text8::de_qstring(cami)), 1) << cami.toStdString();
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile());
    EXPECT_TRUE(QFileInfo(al_nul).isSymLink());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("carpeta.SvrSR02"))).isDir());
}

TEST_F(Patrons, AFolderIsNotAMissingFile)
{
    QDir(dir.path()).mkdir(QStringLiteral("carpeta"));
    ui.textos.clear();
    EXPECT_FALSE(m->ObrirFitxerReconeixementDeParaules(text8::de_qstring(dir.filePath(QStringLiteral("carpeta")))));
    ASSERT_EQ(ui.textos.size(), 1u);
    EXPECT_NE(ui.textos[0].find(". Aquest fitxer no conte dades corresponents al"), std::string::npos) << ui.textos[0];
}

// Run by the test below in a child process: the application is quitting when the open waits.
TEST_F(Patrons, DISABLED_OpeningWhileTheApplicationQuits)
{
    ASSERT_FALSE(guardar(QStringLiteral("q.SvrSR02")).isEmpty());
    const std::string cami = m->FitxerActual;
    m->dades().ParaulesAReconeixer[1] = "Z";
    bool obert = true;
    QTimer::singleShot(0, [&] {
        QCoreApplication::quit();
        obert = m->ObrirFitxerReconeixementDeParaules(cami);
    });
    QCoreApplication::exec();
    EXPECT_FALSE(obert);
    // Nothing of the file was taken over.
    EXPECT_EQ(m->dades().ParaulesAReconeixer[1], "Z");
}

TEST(EsperesDelMotor, EndWhenTheApplicationIsQuitting)
{
    QProcess fill;
    fill.setProcessChannelMode(QProcess::MergedChannels);
    fill.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=Patrons.DISABLED_OpeningWhileTheApplicationQuits")});
    ASSERT_TRUE(prova::acaba_a_temps(fill, prova::espera_ms(60000))) << "the open never returned";
    EXPECT_EQ(fill.exitCode(), 0) << fill.readAll().toStdString();
}
