#include "motor_prova.h"
#include "paraules_prova.h"
#include "support/altaveu.h"
#include "support/espera_carrega.h"
#include "support/fitxers_prova.h"
#include "platform/medis_prova.h"

#include "engine/wave.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>
#include "engine/text8.h"
#include <gtest/gtest.h>

using namespace sorvin;

namespace {

QString sortida(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(prova::espera_ms(10000));
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

uint32_t u32(const QByteArray& b, qsizetype o) { return qFromLittleEndian<uint32_t>(b.constData() + o); }

} // namespace

TEST(Wave, ModeTable)
{
    for (int mode = 0; mode < 12; ++mode) {
        const auto f = OmplirFormatPCM(mode);
        const int canals = mode % 2 ? 2 : 1;
        const int bits = (mode / 2) % 2 ? 16 : 8;
        const int freq = mode <= 3 ? 11025 : mode > 7 ? 44100 : 22050;
        EXPECT_EQ(qFromLittleEndian<uint16_t>(f.data()), 1);
        EXPECT_EQ(qFromLittleEndian<uint16_t>(f.data() + 2), canals) << mode;
        EXPECT_EQ(qFromLittleEndian<uint32_t>(f.data() + 4), uint32_t(freq)) << mode;
        EXPECT_EQ(qFromLittleEndian<uint32_t>(f.data() + 8), uint32_t(freq * bits / 8 * canals)) << mode;
        EXPECT_EQ(qFromLittleEndian<uint16_t>(f.data() + 12), bits / 8 * canals) << mode;
        EXPECT_EQ(qFromLittleEndian<uint16_t>(f.data() + 14), bits) << mode;
        EXPECT_EQ(qFromLittleEndian<uint16_t>(f.data() + 16), 0);
    }
    const auto set = OmplirFormatPCM(7);
    EXPECT_EQ(qFromLittleEndian<uint16_t>(set.data() + 12), 4);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(set.data() + 8), 88200u);
}

TEST(Wave, SavedWordIsAWavThatSoxReads)
{
    prova::UiRegistre ui;
    Motor* m = prova::motor_de_prova(ui);
    ASSERT_NE(m, nullptr);
    QTemporaryDir dir;
    for (int32_t longitud : {999, 1000}) {
        auto& d = m->dades();
        d.LongitudParaula[2] = longitud;
        for (int i = 0; i <= longitud; ++i)
            d.Ona[2][size_t(i)] = -127 + i % 256;
        const QString cami = dir.filePath(QStringLiteral("p%1.wav").arg(longitud));
        ASSERT_EQ(m->GuardarParaulaComAWav(2, text8::de_qstring(cami)), 0);
        QFile f(cami);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        const qsizetype n = longitud + 1;
        EXPECT_EQ(b.left(4), QByteArray("RIFF"));
        EXPECT_EQ(u32(b, 4), uint32_t(b.size() - 8));
        EXPECT_EQ(b.mid(8, 8), QByteArray("WAVELIST"));
        const uint32_t llista = u32(b, 16);
        EXPECT_EQ(b.mid(20, 8), QByteArray("INFOICOP"));
        const qsizetype fmt = 20 + llista + (llista % 2);
        EXPECT_EQ(b.mid(fmt, 4), QByteArray("fmt "));
        EXPECT_EQ(u32(b, fmt + 4), 18u);
        EXPECT_EQ(b.mid(fmt + 26, 4), QByteArray("data"));
        EXPECT_EQ(u32(b, fmt + 30), uint32_t(n));
        EXPECT_EQ(uint8_t(b[fmt + 34]), 0);     // -127
        EXPECT_EQ(uint8_t(b[fmt + 34 + 255]), 255); // 128
        EXPECT_EQ(b.size(), fmt + 34 + n + (n % 2)); // the pad byte after odd data
        if (!QStandardPaths::findExecutable(QStringLiteral("soxi")).isEmpty()) {
            EXPECT_EQ(sortida(QStringLiteral("soxi"), {QStringLiteral("-c"), cami}), QStringLiteral("1"));
            EXPECT_EQ(sortida(QStringLiteral("soxi"), {QStringLiteral("-r"), cami}), QStringLiteral("11025"));
            EXPECT_EQ(sortida(QStringLiteral("soxi"), {QStringLiteral("-b"), cami}), QStringLiteral("8"));
            EXPECT_EQ(sortida(QStringLiteral("soxi"), {QStringLiteral("-s"), cami}), QString::number(n));
            EXPECT_EQ(sortida(QStringLiteral("soxi"), {QStringLiteral("-e"), cami}),
                      QStringLiteral("Unsigned Integer PCM"));
        }
    }
    // A folder that does not exist: result 1 and the Spanish box.
    EXPECT_EQ(m->GuardarParaulaComAWav(2, text8::de_qstring(dir.filePath(QStringLiteral("no/x.wav")))), 1);
    ASSERT_FALSE(ui.textos.empty());
    EXPECT_EQ(ui.textos.back(), "Imposible crear el archivo indicado");
    EXPECT_EQ(m->GuardarParaulaComAWav(2, "/" + std::string(300, 'a')), 1);
    establir_ui(nullptr);
}

TEST(Wave, WindowPictureToTheClipboard)
{
    QWidget w;
    w.resize(120, 80);
    CopiarFinestraALaCarpeta(&w);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(120, 80));
}

TEST(Wave, PlaybackIsHeardAndLeavesNoTemporaryFile)
{
    if (prova::executar(QStringLiteral("pactl"), {QStringLiteral("info")}) != 0)
        GTEST_SKIP() << "no sound server (source scripts/sound-rig.sh)";
    prova::TornAltaveu torn;
    ASSERT_TRUE(torn.te());
    prova::UiRegistre ui;
    Motor* m = prova::motor_de_prova(ui);
    auto& d = m->dades();
    d.LongitudParaula[1] = 11025 / 2;
    for (int i = 0; i <= d.LongitudParaula[1]; ++i)
        d.Ona[1][size_t(i)] = (i / 20) % 2 ? 90 : -90; // a loud square wave
    QTemporaryDir dir;
    const QString rec = dir.filePath(QStringLiteral("rec.raw"));
    QProcess parec;
    parec.start(QStringLiteral("parec"), {QStringLiteral("--raw"), QStringLiteral("--format=u8"),
                                          QStringLiteral("--rate=11025"), QStringLiteral("--channels=1"),
                                          QStringLiteral("--device=micro"), QStringLiteral("--latency-msec=10"), rec});
    parec.waitForStarted(prova::espera_ms(30000));
    // A capture stream on a server that has just started may take a while to deliver: play only once it does.
    (void)QTest::qWaitFor([&] { return QFileInfo(rec).size() > 2000; }, prova::espera_ms(8000));
    const QStringList abans = QDir::current().entryList({QStringLiteral("temp*.wav")});
    QElapsedTimer t;
    t.start();
    m->ReproduirParaula(1);
    EXPECT_GE(t.elapsed(), 300); // returns only after the word has played
    // The capture reaches its file a little after the sound: wait until the word is in it.
    auto pic = [&] { return medis_prova::Microfon::pic(llegir(rec)); };
    (void)QTest::qWaitFor([&] { return pic() >= 60; }, prova::espera_ms(5000));
    // The whole word: the call returns once all of it has sounded, and its stream ended then drops none of it.
    // Hundredths of a second heard, once the recording has gone on past the word's end.
    auto sentit = [&] { return medis_prova::Microfon::centesimes(llegir(rec), 0, 60); };
    const qint64 mida = QFileInfo(rec).size();
    (void)QTest::qWaitFor([&] { return QFileInfo(rec).size() > mida + 11025; }, prova::espera_ms(5000));
    EXPECT_GE(sentit(), 47) << "of the word's 50 hundredths of a second";
    parec.terminate();
    parec.waitForFinished(prova::espera_ms(3000));
    EXPECT_EQ(QDir::current().entryList({QStringLiteral("temp*.wav")}), abans);
    ASSERT_TRUE(QFileInfo::exists(rec));
    EXPECT_GE(pic(), 60);
    establir_ui(nullptr);
}
