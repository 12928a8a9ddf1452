// The planning window's decisions over values: the has-action tests, the list texts and times of the store, the
// time boxes' rules and the zones fitted to a new background picture.
#include "core/model.h"
#include "editor/regles_planificar.h"
#include "platform/imatges.h"
#include "support/mci_gravador.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The escape keeps the separator a single byte, 0xBB. The same character typed in a UTF-8 source
// would take two bytes, and the comparisons below are byte for byte.
const std::string S = "\xBB";

// Having actions is the wider test, being one to add the narrower. Rows marked true and false show
// the gap: sound level index 2, codes, series, mouse zones and webcam zones count as actions but
// do not make an item one to add.
TEST(ReglesPlanificar, AnItemHasActionsByAnyOptionOrList)
{
    EXPECT_FALSE(item_te_accions(ItemExercici{}));
    struct Cas {
        const char* nom;
        void (*posar)(ItemExercici&);
        bool te, afegible;
    } casos[] = {
        {"key", [](ItemExercici& i) { i.opcions_teclat[10] = 1; }, true, true},
        {"mouse", [](ItemExercici& i) { i.opcions_ratoli[3] = 1; }, true, true},
        {"joystick", [](ItemExercici& i) { i.opcions_joystick[7] = 1; }, true, true},
        {"webcam", [](ItemExercici& i) { i.opcions_webcam[11] = 1; }, true, true},
        {"sound level flag", [](ItemExercici& i) { i.nivell_so[0] = 1; }, true, true},
        {"sound level only", [](ItemExercici& i) { i.nivell_so[2] = 40; }, true, false},
        {"sound 14", [](ItemExercici& i) { i.veus[14] = 1; }, true, true},
        {"sound 15 not looked at", [](ItemExercici& i) { i.veus[15] = 1; }, false, false},
        {"codes", [](ItemExercici& i) { i.llista_codis = "{A}"; }, true, false},
        {"series", [](ItemExercici& i) { i.serie = "{A}"; }, true, false},
        {"mouse zones", [](ItemExercici& i) { i.zones_ratoli = "H01"; }, true, false},
        {"webcam zones", [](ItemExercici& i) { i.zones_webcam = "W01"; }, true, false},
        {"cards", [](ItemExercici& i) { i.targetes = "I01"; }, true, true},
        {"scan zones", [](ItemExercici& i) { i.zones_escaneig = "N01"; }, true, true},
        // The add sums the options as 16-bit numbers: two that cancel out add nothing.
        {"sum to zero", [](ItemExercici& i) { i.opcions_teclat[0] = 1; i.opcions_teclat[1] = -1; }, true, false},
    };
    // A fresh item for each row holds only that row's setting, so a true answer can come from
    // nothing else.
    for (const Cas& c : casos) {
        ItemExercici it;
        c.posar(it);
        EXPECT_EQ(item_te_accions(it), c.te) << c.nom;
        EXPECT_EQ(item_afegible(it), c.afegible) << c.nom;
    }
}

TEST(ReglesPlanificar, ListTextsTrimEveryLineButTheBadListsFirst)
{
    // Lines are counted from 1: element 0 is a placeholder that stays out of the text, so a count
    // of 3 reads elements 1 to 3. The text is the count, S, then the lines joined by a bar.
    const std::vector<std::string> linies = {"", " a.bmp" + S + "b.wav ", " c.bmp ", "d.bmp"};
    EXPECT_EQ(text_llista(linies, 3, false), "3" + S + "a.bmp" + S + "b.wav|c.bmp|d.bmp");
    EXPECT_EQ(text_llista(linies, 3, true), "3" + S + " a.bmp" + S + "b.wav |c.bmp|d.bmp");
    // The count, not the vector's length, says how many lines go in: with 1, c.bmp and d.bmp stay
    // out. A count of 0 gives an empty text, without a leading 0 and separator.
    EXPECT_EQ(text_llista(linies, 1, false), "1" + S + "a.bmp" + S + "b.wav");
    EXPECT_EQ(text_llista(linies, 0, false), "");
    // A line that is not there (an append then a delete) stays an empty line.
    EXPECT_EQ(text_llista({""}, 1, false), "1" + S);
}

// The digits after T are hexadecimal tenths: T46 is 4 * 16 + 6 = 70, and T14 is 20, or 2 seconds.
// Times on one line add up, 7 + 2 = 9. The time passed in is a floor, so 9 stays 9 over a line of
// 7.
TEST(ReglesPlanificar, ListTimesFollowTheLongestTimedLine)
{
    // x.wav:T46 plays 7 seconds (70 tenths); the wait order counts its own tenths.
    struct Cas {
        float temps;
        std::vector<std::string> linies;
        float esperat;
    } casos[] = {
        {2, {"", "x.wav:T46"}, 7},
        {9, {"", "x.wav:T46"}, 9},
        {2, {"", "a.bmp", "x.wav:T46" + S + "y.wav:T14"}, 9},
        {2.5f, {"", "a.bmp"}, 2.5f},
        // Tenths beyond 16 bits: the line is passed over.
        {1, {"", "x.wav:T0FFFF"}, 1},
    };
    mci::MciGravador gravador_mci;
    // The count passed is one less than the vector's size, because element 0 is the placeholder.
    for (const Cas& c : casos)
        EXPECT_FLOAT_EQ(temps_llista(gravador_mci, c.temps, c.linies, static_cast<int>(c.linies.size()) - 1, false),
                        c.esperat)
            << c.linies.back();
}

// Boxes in the order 0 good, 1 action, 2 stimulus, 3 a, 4 g, 5 s, 6 bad, 7 m, 8 instruction.
using Caixes = std::array<std::string, 9>;

// In the expected rows good plus stimulus, and bad plus stimulus, fit in the action time; likewise
// g plus s, and m plus s, fit in a. The exception is the row with letters in box 3, where a
// becomes 0 and g stays 1.
TEST(ReglesPlanificar, TheTimeRulesKeepBothGroupsConsistent)
{
    struct Cas {
        const char* nom;
        // The edited box decides what gives way. With good edited, 4 + 2 over an action of 5
        // raises the action to 6; with the action edited to 3, good keeps its 2 and the stimulus
        // drops to 3 - 2 = 1. The edited box can also yield itself: m typed as 3 beside s 4, in an
        // a of 5, comes back as 1.
        int index;
        Caixes abans;
        // The action time kept from before the edit. Two rows share the same boxes and differ only
        // here: with 5 the stimulus drops to 1, with 0 good and bad drop to 1 and the stimulus
        // keeps its 2.
        float accio_abans;
        Caixes despres;
    } casos[] = {
        {"good default raised", 0, {"4", "5", "2", "5", "1", "0", "2", "1", "4"}, 5,
         {"4", "6", "2", "5", "1", "0", "2", "1", "4"}},
        {"action lowered to 3", 1, {"2", "3", "2", "5", "1", "0", "2", "1", "4"}, 5,
         {"2", "3", "1", "5", "1", "0", "2", "1", "4"}},
        {"action lowered to 1", 1, {"2", "1", "2", "5", "1", "0", "2", "1", "4"}, 5,
         {"1", "1", "0", "5", "1", "0", "1", "1", "4"}},
        {"action below 1", 1, {"0", "0.5", "0", "5", "1", "0", "0", "1", "4"}, 5,
         {"0", "1", "0", "5", "1", "0", "0", "1", "4"}},
        {"kept action time 0", 1, {"2", "3", "2", "5", "1", "0", "2", "1", "4"}, 0,
         {"1", "3", "2", "5", "1", "0", "1", "1", "4"}},
        {"item good raised", 4, {"1", "5", "0", "5", "4", "2", "1", "1", "4"}, 5,
         {"1", "5", "0", "5", "4", "1", "1", "1", "4"}},
        {"item good above action", 4, {"1", "5", "0", "5", "7", "2", "1", "1", "4"}, 5,
         {"1", "5", "0", "7", "7", "0", "1", "1", "4"}},
        {"item bad raised", 7, {"1", "5", "0", "5", "1", "4", "1", "3", "4"}, 5,
         {"1", "5", "0", "5", "1", "4", "1", "1", "4"}},
        {"item bad with stimulus 5", 7, {"1", "5", "0", "5", "1", "5", "1", "3", "4"}, 5,
         {"1", "5", "0", "6", "1", "5", "1", "1", "4"}},
        // The stimulus box keeps its time from going below 0, as the good box does.
        {"stimulus typed over a longer reaction", 5, {"1", "5", "0", "2", "4", "3", "1", "0", "4"}, 5,
         {"1", "5", "0", "4", "4", "0", "1", "0", "4"}},
        {"letters", 3, {"1", "5", "0", "abc", "1", "0", "1", "1", "4"}, 5,
         {"1", "5", "0", "0", "1", "0", "1", "1", "4"}},
        {"letters in box 1", 1, {"1", "x", "0", "5", "1", "0", "1", "1", "4"}, 5,
         {"1", "1", "0", "5", "1", "0", "1", "1", "4"}},
        {"decimals kept", 5, {"1", "5", "0", "5", "1.5", "2.5", "1", "1", "4"}, 5,
         {"1", "5", "0", "5", "1.5", "2.5", "1", "1", "4"}},
    };
    for (const Cas& c : casos) {
        // The comparison is on text, so the way a number is written back counts too: 1 and not
        // 1.0, and 2.5 as it was typed.
        const TempsCaixes t = regles_temps(c.index, c.abans, c.accio_abans);
        EXPECT_EQ(t.text, c.despres) << c.nom;
    }
    // The times also come back as numbers, decimals included: 1.5 + 2.5 = 4 fits in the 5 of box
    // 3, so neither is changed.
    const TempsCaixes t = regles_temps(4, {"1", "5", "0", "5", "1.5", "2.5", "1", "1", "4"}, 5);
    EXPECT_FLOAT_EQ(t.be, 1.5f);
    EXPECT_FLOAT_EQ(t.estimul, 2.5f);
    EXPECT_FLOAT_EQ(t.accio_defecte, 5);
}

TEST(ReglesPlanificar, TheInstructionTimeRoundsHalvesToEven)
{
    // The first entry names std::pair, which fixes the type for the plain braces after it. Text
    // that is not a number counts as 0.
    for (auto [text, esperat] : {std::pair{"2.5", 2}, {"3.5", 4}, {"7", 7}, {"x", 0}}) {
        Caixes c = {"1", "5", "0", "5", "1", "0", "1", "1", text};
        EXPECT_EQ(regles_temps(8, c, 5).consigna, esperat) << text;
    }
}

// A picture reader that finds no size, so a size in the table below can come only from the option
// in the text.
std::optional<QSize> sense_imatge(std::string_view) { return std::nullopt; }

TEST(ReglesPlanificar, TheDesignScreenFollowsTheBackgroundsOptions)
{
    // P gives a percentage of the screen: P050 halves it. P000 does not give an empty size but
    // what one percent would, 10.24 and 7.68 rounded to 10 and 8. Without an option the picture's
    // own size is needed, and when none is read the result is nullopt.
    const QSize pantalla(1024, 768);
    struct Cas {
        const char* fons;
        std::optional<QSize> esperat;
    } casos[] = {
        {"fons.bmp:P100", QSize(1024, 768)}, {"fons.bmp:P050", QSize(512, 384)}, {"fons.bmp:P000", QSize(10, 8)},
        {"fons.bmp:A", QSize(1024, 768)},    {"fons.bmp", std::nullopt},         {"", std::nullopt},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(mida_disseny(c.fons, pantalla, sense_imatge), c.esperat) << c.fons;

    // Pictures of their own size, read from real files, fitted into the screen.
    QTemporaryDir dir;
    // The smaller of the two ratios scales both sides, which keeps the proportions: 400 by 600
    // could grow 2.56 times in width but only 768 / 600 = 1.28 times in height, so it becomes 512
    // by 768.
    for (auto [w, h, ew, eh] : {std::tuple{800, 600, 1024, 768}, {400, 600, 512, 768}}) {
        const std::string cami = dir.filePath(QStringLiteral("f%1.png").arg(w)).toStdString();
        QImage im(w, h, QImage::Format_RGB32);
        im.fill(Qt::blue);
        ASSERT_TRUE(im.save(QString::fromStdString(cami)));
        EXPECT_EQ(mida_disseny(cami, pantalla, imatges::mida), QSize(ew, eh)) << w;
    }
}

TEST(ReglesPlanificar, ZonesKeepTheirPlaceOnTheNewDesignScreen)
{
    auto zona = [](int l, int t, int r, int b) {
        Zona z;
        z.esquerra = l, z.dalt = t, z.dreta = r, z.baix = b;
        return z;
    };
    auto rect = [](const Zona& z) { return std::array<int, 4>{z.esquerra, z.dalt, z.dreta, z.baix}; };
    // The first zone is the design screen, and its size is the old scale for the others: going
    // from 1024 by 768 to 512 by 384 halves them.
    std::vector<Zona> zones = {zona(0, 0, 1024, 768), zona(100, 100, 300, 200), zona(5, 7, 9, 11)};
    reescalar_zones(zones, QSize(512, 384));
    EXPECT_EQ(rect(zones[0]), (std::array<int, 4>{0, 0, 512, 384}));
    EXPECT_EQ(rect(zones[1]), (std::array<int, 4>{50, 50, 150, 100}));
    // 5 / 2 = 2.5 goes to 2, 7 / 2 = 3.5 to 4; width and height are rescaled from the new corner.
    EXPECT_EQ(rect(zones[2]), (std::array<int, 4>{2, 4, 4, 6}));
    // The same size again: nothing moves.
    const auto abans = zones;
    reescalar_zones(zones, QSize(512, 384));
    EXPECT_EQ(zones, abans);
    // A design screen without a size only takes the new one.
    std::vector<Zona> buides = {zona(0, 0, 0, 0), zona(1, 2, 3, 4)};
    // A first zone of 0 by 0 gives no ratio, as it would mean dividing by zero, so the other zone
    // keeps its coordinates.
    reescalar_zones(buides, QSize(800, 600));
    EXPECT_EQ(rect(buides[0]), (std::array<int, 4>{0, 0, 800, 600}));
    EXPECT_EQ(rect(buides[1]), (std::array<int, 4>{1, 2, 3, 4}));
}

} // namespace
