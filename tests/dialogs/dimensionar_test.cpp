// The zone frame's geometry as tables: the handles' squares, the hit test, a drag of each handle, the pointer's
// bounds during a drag, and the larger and smaller of two numbers. No window.
#include "dialogs/dimensionar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const Marc frame{64, 64, 217, 145};

} // namespace

TEST(Dimensionar, HandleSquaresLieThreeToSevenUnitsOutsideTheFrame)
{
    // mid_x = 64 + 108.5 - 2 = 170.5 -> 170; mid_y = 64 + 72.5 - 2 = 134.5 -> 134 (halves to even).
    const Punt esperats[8] = {{57, 57}, {170, 57}, {284, 57}, {284, 134}, {284, 212}, {170, 212}, {57, 212}, {57, 134}};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(cantonada_nansa(frame, n), esperats[n]) << n;
    // 61.5 -> 62 and 64.5 -> 64: both directions of halves to even.
    EXPECT_EQ(cantonada_nansa(Marc{0, 0, 127, 133}, 1).x, 62);
    EXPECT_EQ(cantonada_nansa(Marc{0, 0, 127, 133}, 3).y, 64);
}

TEST(Dimensionar, HitTest)
{
    const struct {
        Marc marc;
        int x, y;
        int nansa;
        const char* on;
    } casos[] = {
        {frame, 172, 58, 1, "top-middle handle"},
        {frame, 286, 136, 3, "right-middle handle"},
        {frame, 288, 216, 4, "bottom-right handle, its far corner"},
        {frame, 281, 209, 8, "the frame's own bottom-right corner"},
        {frame, 64, 64, 8, "the frame's top-left corner"},
        {frame, 283, 100, 9, "in the band, on no handle"},
        {frame, 289, 100, 9, "outside the band"},
        {frame, 57, 57, 0, "top-left handle, its corner"},
        {frame, 61, 61, 0, "top-left handle, its far corner"},
        {frame, 62, 62, 9, "between the handle and the frame"},
        {frame, 100, 58, 9, "between handles 0 and 1"},
        {frame, 59, 214, 6, "bottom-left handle"},
        {frame, 57, 136, 7, "left-middle handle"},
        {frame, 172, 216, 5, "bottom-middle handle"},
        {frame, 286, 59, 2, "top-right handle"},
        {frame, 63, 100, 9, "one unit left of the frame"},
        {frame, 100, 56, 9, "above the band"},
        {Marc{50, 50, 0, 0}, 50, 50, 8, "a zero frame's own point"},
        {Marc{50, 50, 0, 0}, 45, 45, 0, "a zero frame's top-left handle"},
        {Marc{50, 50, 0, 0}, 53, 53, 4, "a zero frame's bottom-right handle"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(nansa_del_punt(c.marc, c.x, c.y), c.nansa) << c.on;
    EXPECT_TRUE(punt_dins(frame, 281, 209));
    EXPECT_FALSE(punt_dins(frame, 282, 209));
}

TEST(Dimensionar, DraggingEachHandle)
{
    const struct {
        int nansa;
        double x, y;
        Marc resultat;
    } casos[] = {
        {0, 60, 60, {60, 60, 221, 149}},   // the opposite corner stays at 281, 209
        {1, 200, 50, {64, 50, 217, 159}},
        {2, 300, 50, {64, 50, 237, 159}},
        {3, 300, 999, {64, 64, 237, 145}},
        {4, 300, 250, {64, 64, 237, 187}}, // one unit beyond the pointer
        {5, 0, 250, {64, 64, 217, 187}},
        {6, 40, 250, {40, 64, 241, 187}},
        {7, 40, 0, {40, 64, 241, 145}},
        {8, 100, 100, {90, 94, 217, 145}}, // pressed 10, 6 from the corner
        {4, 100.5, 101.5, {64, 64, 38, 38}}, // 37.5 -> 38 and 38.5 -> 38, halves to even
        {0, 70.5, 71.5, {70, 72, 210, 138}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(arrossegar_nansa(frame, c.nansa, c.x, c.y, 10, 6), c.resultat) << c.nansa << " " << c.x;
}

TEST(Dimensionar, ThePointersBoundsDuringADrag)
{
    const int32_t R = 1024, B = 768;
    const Limits esperats[9] = {{0, 0, 281, 209},   {0, 0, R, 209}, {64, 0, R, 209}, {64, 0, R, B}, {64, 64, R, B},
                                {0, 64, R, B},      {0, 64, 281, B}, {0, 0, 281, B}, {0, 0, R, B}};
    for (int n = 0; n <= 8; ++n)
        EXPECT_EQ(confinament_nansa(frame, n, R, B), esperats[n]) << n;
    // A frame partly off the desktop is held inside it.
    EXPECT_EQ(confinament_nansa(Marc{-20, -10, 2000, 50}, 4, R, B), (Limits{0, 0, R, B}));
    EXPECT_EQ(confinament_nansa(Marc{-20, -10, 2000, 50}, 0, R, B), (Limits{0, 0, R, 40}));
}

TEST(Dimensionar, LargerAndSmaller)
{
    EXPECT_EQ(maxim(3, 3), 3);
    EXPECT_EQ(minim(-1, 0), -1);
    EXPECT_EQ(maxim(-4, 0), 0);
    EXPECT_EQ(minim(int16_t{7}, 2.5), 2.5);
    EXPECT_EQ(maxim(int16_t{7}, 2.5), 7.0);
    // Ties: maxim gives a, minim gives b (told apart by the sign of zero).
    EXPECT_TRUE(std::signbit(maxim(-0.0, 0.0)));
    EXPECT_FALSE(std::signbit(minim(-0.0, 0.0)));
}
