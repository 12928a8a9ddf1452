#include "medis_prova.h"
#include "platform/durada_media.h"
#include "platform/mci.h"
#include "text/cp1252.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace medis_prova;

TEST(Mci, CommandsSplitIntoVerbDeviceAndWords)
{
    const mci::Ordre o = mci::analitzar("Status  SoundFile\tlength");
    EXPECT_EQ(o.verb, "status");
    EXPECT_EQ(o.dispositiu, "SoundFile");
    EXPECT_EQ(o.resta, std::vector<std::string>{"length"});
    EXPECT_EQ(mci::analitzar("").verb, "");
}

TEST(Mci, TokensHoldNoBlanksAndDecodeExactly)
{
    QTemporaryDir dir;
    const QString carpeta = dir.path() + QStringLiteral("/x y%20");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    // A name made to look like command words, with blanks, "%", quotes and a non-ASCII letter.
    const QString nom = carpeta + QStringLiteral("/a.wav alias animation parent 1 \"%41\" \u00e8.WAV");
    ASSERT_TRUE(escriure(nom, "RIFF"));
    const std::string token = mci::nom_curt(cp1252::de_qstring(nom));
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(token.find(' '), std::string::npos);
    EXPECT_EQ(token.find('"'), std::string::npos);
    EXPECT_EQ(token.substr(token.size() - 4), ".WAV");
    EXPECT_EQ(mci::desfer_nom_curt(token), QFileInfo(nom).canonicalFilePath());
    EXPECT_EQ(mci::analitzar("play " + token).resta.size(), 0u);
    // Deterministic, and found without regard to case.
    EXPECT_EQ(mci::nom_curt(cp1252::de_qstring(nom.toUpper().replace(dir.path().toUpper(), dir.path()))), token);
    EXPECT_EQ(mci::nom_curt(cp1252::de_qstring(dir.path() + QStringLiteral("/cap.wav"))), "");
    EXPECT_EQ(mci::nom_curt(""), "");
    EXPECT_EQ(mci::desfer_nom_curt("/a%2"), QString());
    EXPECT_EQ(mci::desfer_nom_curt("/a%zz"), QString());
}

class Durades : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString f(const char* nom) const { return dir.path() + QLatin1Char('/') + QLatin1String(nom); }
};

TEST_F(Durades, SampledSoundsMatchSoxi)
{
    ASSERT_TRUE(to(f("a.wav"), 2.4));
    ASSERT_TRUE(parla(f("p.wav"), QStringLiteral("bon dia a tothom")));
    ASSERT_TRUE(to(f("b.mp3"), 1.7, 44100));
    ASSERT_TRUE(executar(QStringLiteral("sox"), {f("p.wav"), f("p.mp3")}));
    struct Cas { const char* nom; double tolerancia_s; };
    // MP3: libsndfile and sox disagree by up to about 8 ms on the decoder's padding.
    for (const Cas& c : {Cas{"a.wav", 0.001}, Cas{"p.wav", 0.001}, Cas{"b.mp3", 0.010}, Cas{"p.mp3", 0.010}}) {
        const auto ms = durada_media::durada_ms(f(c.nom));
        ASSERT_TRUE(ms) << c.nom;
        EXPECT_NEAR(*ms / 1000.0, soxi(f(c.nom)), c.tolerancia_s) << c.nom;
    }
    ASSERT_TRUE(escriure(f("no.wav"), "RIFF....WAVEfmt garbage"));
    EXPECT_FALSE(durada_media::durada_ms(f("no.wav")));
    EXPECT_FALSE(durada_media::durada_ms(f("cap.wav")));
}

TEST_F(Durades, MidiFollowsTempoChanges)
{
    const QByteArray m = midi_amb_canvis_de_tempo();
    ASSERT_TRUE(escriure(f("m.MID"), m));
    EXPECT_EQ(durada_media::durada_ms(f("m.MID")), 1500);
    // Every cut of the file is either read or refused, never read past its end.
    for (qsizetype n = 0; n < m.size(); ++n)
        (void)durada_media::durada_midi_s(std::string_view(m.constData(), static_cast<std::size_t>(n)));
    EXPECT_FALSE(durada_media::durada_midi_s(std::string_view(m.constData(), 30)));
    // SMPTE time: 25 frames of 40 ticks = 1000 ticks a second.
    QByteArray smpte = m;
    smpte[12] = static_cast<char>(0xE7);
    smpte[13] = 40;
    EXPECT_NEAR(*durada_media::durada_midi_s(std::string_view(smpte.constData(), static_cast<std::size_t>(smpte.size()))),
                1.92, 1e-9);
}

TEST_F(Durades, LayerAnswersLengthsAtOnceAndRefusesMalformedCommands)
{
    ASSERT_TRUE(to(f("a b.wav"), 2.4));
    const std::unique_ptr<mci::Mci> capa = mci::mci_programa();
    mci::Mci& m = *capa;
    const std::string tok = mci::nom_curt(cp1252::de_qstring(f("a b.wav")));
    std::string r;
    EXPECT_EQ(m.enviar("Open " + tok + " alias SoundFile"), 0);
    EXPECT_EQ(m.enviar("Set SoundFile time format milliseconds"), 0);
    EXPECT_EQ(m.enviar("Status SoundFile length", &r), 0);
    EXPECT_EQ(r, "2400");
    EXPECT_EQ(m.enviar("status soundfile position", &r), 0);
    EXPECT_EQ(r, "0");
    EXPECT_NE(m.enviar("set SoundFile position"), 0);
    EXPECT_NE(m.enviar("set SoundFile position to"), 0);
    EXPECT_NE(m.enviar("Open " + tok + " alias SoundFile"), 0); // the name is taken
    EXPECT_EQ(m.enviar("Close SoundFile"), 0);
    EXPECT_NE(m.enviar("Status SoundFile length", &r), 0);
    EXPECT_NE(m.enviar("close " + tok), 0);
    EXPECT_NE(m.enviar("Open /no/such.wav alias SoundFile"), 0);
    EXPECT_NE(m.enviar("frobnicate x"), 0);
}
