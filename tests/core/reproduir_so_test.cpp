// Media entries played through the real multimedia layer, on real files, and heard at the sound rig's microphone
// when the rig is there (source scripts/sound-rig.sh); without it the layer's own bookkeeping still runs every
// length and timed wait, and those are checked all the same.
#include "core/reproduir.h"
#include "platform/espera.h"
#include "platform/medis_prova.h"
#include "platform/mci.h"
#include "support/altaveu.h"
#include "support/espera_carrega.h"
#include "support/globals_prova.h"
#include "text/cp1252.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace medis_prova;

namespace {

class ReproduirSoReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        if (!hi_ha_servidor_de_so())
            return; // no rig: nothing is heard, the rest is checked
        // Every test hears the one shared loudspeaker: those that listen take turns.
        torn.emplace();
        ASSERT_TRUE(torn->te());
        mic.emplace();
        ASSERT_TRUE(mic->engegar());
        // The first capture stream takes a while to deliver: wait for its first bytes.
        ASSERT_TRUE(
            espera::esperar_despatxant_fins([&] { return mic->llegir().size() > 1000; }, prova::espera_ms(5000)));
    }
    std::string f(const char* nom) const { return cp1252::de_qstring(dir.path() + QLatin1Char('/') + QLatin1String(nom)); }
    bool escoltant() const { return mic.has_value(); }
    // Where the microphone's recording stands now.
    qsizetype ara() { return mic ? mic->llegir().size() : 0; }
    // The loudest the microphone heard from `des_de` on.
    int pic_des_de(qsizetype des_de) { return mic ? Microfon::pic(mic->llegir(), des_de) : 0; }

    QTemporaryDir dir;
    std::optional<prova::TornAltaveu> torn;
    std::optional<Microfon> mic;
};

} // namespace

// A sound whose length cannot be read fails its own entry only: every sound measured or played after it keeps its
// length, its timed wait and its sound, on the one layer a session uses.
TEST_F(ReproduirSoReal, AnUnreadableSoundSpoilsOnlyItsOwnEntry)
{
    const std::string bo = f("bo.wav"), trencat = f("trencat.wav");
    ASSERT_TRUE(to(QString::fromStdString(bo), 1.8, 22050, 550));
    ASSERT_TRUE(escriure(QString::fromStdString(trencat), "RIFF, but no sound at all"));

    struct Cas {
        const char* abans;
        std::function<void(mci::Mci&)> fer;
    };
    const std::vector<Cas> casos = {
        {"its length read", [&](mci::Mci& m) { EXPECT_FALSE(durada_so(m, trencat)); }},
        {"its line added up", [&](mci::Mci& m) { EXPECT_FALSE(durada_llista(m, trencat + ":T---")); }},
        {"played to its end", [&](mci::Mci& m) { reproduir_fitxer(m, trencat + ":T---"); }},
        // The good sound itself left open by an entry without a timed part, then measured under another name.
        {"the good one left playing", [&](mci::Mci& m) { reproduir_fitxer(m, bo); }},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string("broken sound ") + c.abans);
        const std::unique_ptr<mci::Mci> capa = mci::mci_programa();
        c.fer(*capa);
        c.fer(*capa);

        EXPECT_NEAR(durada_so(*capa, bo).value_or(0), 1.8, 0.01);
        EXPECT_EQ(durada_llista(*capa, bo + ":T---"), std::optional<int16_t>(2));

        // The whole sound, 1.8 s, waits its length: on the program's clock, which moves a hundredth of a second
        // at each reading.
        const qsizetype des_de = ara();
        {
            RellotgeLecturesInstallat r;
            reproduir_fitxer(*capa, bo + ":T---");
            EXPECT_GE(r.ara - 1000, 1.8) << "the timed entry returned at once";
        }
        if (escoltant()) {
            EXPECT_GT(pic_des_de(des_de), 20) << "the timed entry played nothing";
        }
        EXPECT_EQ(capa->media_obert(), "");
    }
}
