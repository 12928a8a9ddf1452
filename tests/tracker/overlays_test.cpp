// Overlays on the working image, and the parameter file read and written for real.
#include <sys/stat.h>
#include <unistd.h>

#include <tuple>

#include "tracker_fixture.h"

namespace zeb_test {
namespace {

using OverlayTest = TrackerTest;

// OpenCV keeps pixels in blue, green, red order, so kRed has its 255 in the last place.
const cv::Vec3b kBlack(0, 0, 0), kRed(0, 0, 255), kGreen(0, 255, 0), kBlue(255, 0, 0);

// inRange includes both bounds, so passing the colour as both counts exact matches alone. The area
// is first cut to the image, since a rectangle reaching outside would make OpenCV throw.
int countColour(const cv::Mat& image, const cv::Rect& area, const cv::Vec3b& colour)
{
    cv::Mat hits;
    cv::inRange(image(area & cv::Rect(0, 0, image.cols, image.rows)), cv::Scalar(colour[0], colour[1], colour[2]),
                cv::Scalar(colour[0], colour[1], colour[2]), hits);
    return cv::countNonZero(hits);
}

TEST_F(OverlayTest, MarksAreDrawnWhereAndInTheColourAsked)
{
    // Three black frames feed the three captures that must succeed; the fourth capture below finds
    // the sequence used up and returns 0. On black, any other colour must come from an overlay.
    useCamera(std::vector<cv::Mat>(3, greyFrame(640, 480, 0)));
    const TrackerHandle h = openTracker();

    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    ZEBWriteNumbers(h, 2);
    cv::Mat image = picture(h, 0);
    // Each label's box lies above and right of its origin.
    EXPECT_GT(countColour(image, {40, 420 - 45, 40, 45}, kGreen), 50);        // "I"
    EXPECT_GT(countColour(image, {580, 420 - 45, 60, 45}, kGreen), 50);       // "II"
    EXPECT_GT(countColour(image, {580, 0, 60, 45}, kBlue), 50);               // "III"
    EXPECT_GT(countColour(image, {40, 0, 120, 45}, kBlue), 50);               // "IIII"
    EXPECT_EQ(countColour(image, {0, 0, 640, 480}, kRed), 0);
    // The middle block, columns 200 to 499 and rows 100 to 349, must keep all its 75000 black
    // pixels, so no label strays inwards.
    EXPECT_EQ(countColour(image, {200, 100, 300, 250}, kBlack), 300 * 250);

    // A fresh frame wipes the labels, so each group of checks starts from black.
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    for (const int mode : {-1, 5})
        ZEBWriteNumbers(h, mode);
    // One horizontal and two vertical lines are asked for: row 100, then columns 50 and 300. The
    // second row, 200, is passed but must stay undrawn because the first count is 1.
    ZEBPaintLines(h, 1, 2, 100, 200, 50, 300);
    image = picture(h, 0);
    EXPECT_EQ(countColour(image, {0, 100, 640, 1}, kRed), 640);
    EXPECT_EQ(countColour(image, {50, 0, 1, 480}, kRed), 480);
    EXPECT_EQ(countColour(image, {300, 0, 1, 480}, kRed), 480);
    EXPECT_EQ(countColour(image, {0, 200, 640, 1}, kRed), 2);  // only where the vertical lines cross it
    // The lines are one pixel thick. The total is 1598, because the pixels at (50, 100) and (300,
    // 100) belong to two lines each and must be counted once.
    EXPECT_EQ(countColour(image, {0, 0, 640, 480}, kRed), 640 + 480 + 480 - 2);

    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    // Each x, y pair is the top left corner of a 6 x 6 green square. The square at (634, 474) just
    // fits into the corner, and (700, -20) lies outside, which leaves 3 * 36 = 108 green pixels.
    ZEBWritePoints(h, 0, 0, 100, 100, 634, 474, 700, -20);
    ZEBDrawCircle(h, 320, 240);
    // Counts of 3 and 0 must draw nothing: a red line at row 10 would lie outside the circle's box
    // and break the last check of this group.
    ZEBPaintLines(h, 3, 0, 10, 10, 10, 10);
    image = picture(h, 0);
    EXPECT_EQ(countColour(image, {0, 0, 6, 6}, kGreen), 36);
    EXPECT_EQ(countColour(image, {100, 100, 6, 6}, kGreen), 36);
    EXPECT_EQ(countColour(image, {634, 474, 6, 6}, kGreen), 36);
    EXPECT_EQ(countColour(image, {0, 0, 640, 480}, kGreen), 3 * 36);
    EXPECT_EQ(image.at<cv::Vec3b>(240, 320), kRed);
    // The disc is filled and reaches 6 pixels from its centre: 5 to the right is red, 7 is black,
    // and all red lies within columns 314 to 326 and rows 234 to 246.
    EXPECT_EQ(image.at<cv::Vec3b>(240, 325), kRed);
    EXPECT_EQ(image.at<cv::Vec3b>(240, 327), kBlack);
    EXPECT_EQ(countColour(image, {0, 0, 640, 480}, kRed), countColour(image, {314, 234, 13, 13}, kRed));

    // Coordinates far outside the picture draw nothing there and do no harm.
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 0);
    ZEBWritePoints(h, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX);
    ZEBDrawCircle(h, INT32_MIN, INT32_MAX);
    ZEBPaintLines(h, 2, 2, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX);
    // The failed capture left the marks of the third frame in place. As picture() returns a clone,
    // image still shows them as they were before these calls, so equality proves that nothing was
    // added.
    EXPECT_TRUE(sameImage(picture(h, 0), image));
}

// A four-line parameter file with lines of different lengths and a Windows line end.
const std::string kParameters = "1 2 3 4 5 6\n10 20 30 40 50 60\r\n-7 8 -9 10 -11 12\n100 200 300 400 500 600\n";

// Slots count lines from 0, so slot 2 is the third line.
TEST_F(OverlayTest, ParameterLineIsReplacedAndTheOthersKeepTheirBytes)
{
    const TrackerHandle h = ZEBCreate();
    // The old line has 17 characters and the new ones 11, 23 and 30, so the file must both shrink
    // and grow without leftovers or damage to the line after it.
    for (const auto& [values, line] :
         {std::pair{std::array{1, 2, 3, 4, 5, 6}, std::string("1 2 3 4 5 6")},
          {std::array{-70, 80, -90, 100, -110, 120}, std::string("-70 80 -90 100 -110 120")},
          {std::array{INT32_MIN, 0, 0, 0, 0, INT32_MAX}, std::string("-2147483648 0 0 0 0 2147483647")}}) {
        SCOPED_TRACE(line);
        writeFile(path("p.txt"), kParameters);
        ASSERT_EQ(ZEBSaveParameters(h, path("p.txt").c_str(), 2, values[0], values[1], values[2], values[3],
                                    values[4], values[5]),
                  0);
        EXPECT_EQ(readFile(path("p.txt")),
                  "1 2 3 4 5 6\n10 20 30 40 50 60\r\n" + line + "\n100 200 300 400 500 600\n");
        std::array<int32_t, 6> back{};
        ASSERT_EQ(ZEBGetParameters(h, path("p.txt").c_str(), 2, &back[0], &back[1], &back[2], &back[3], &back[4],
                                   &back[5]),
                  0);
        EXPECT_EQ(back, values);
    }

    writeFile(path("p.txt"), kParameters);
    std::array<int32_t, 6> got{};
    ASSERT_EQ(ZEBGetParameters(h, path("p.txt").c_str(), 3, &got[0], &got[1], &got[2], &got[3], &got[4], &got[5]), 0);
    EXPECT_EQ(got, (std::array<int32_t, 6>{100, 200, 300, 400, 500, 600}));
    // Slot 1 ends in a carriage return and line feed, which must not spoil its sixth number, 60.
    ASSERT_EQ(ZEBGetParameters(h, path("p.txt").c_str(), 1, &got[0], &got[1], &got[2], &got[3], &got[4], &got[5]), 0);
    EXPECT_EQ(got, (std::array<int32_t, 6>{10, 20, 30, 40, 50, 60}));

    // A slot outside 0..3 writes nothing.
    EXPECT_EQ(ZEBSaveParameters(h, path("p.txt").c_str(), 4, 9, 9, 9, 9, 9, 9), 0);
    EXPECT_EQ(readFile(path("p.txt")), kParameters);
}

TEST_F(OverlayTest, ParameterFileFailuresLeaveEverythingAsItWas)
{
    const TrackerHandle h = ZEBCreate();
    // The ones are markers: every failing read below shares this array, and a single check after
    // them shows whether any of them wrote to it.
    std::array<int32_t, 6> got{1, 1, 1, 1, 1, 1};
    const auto get = [&](const std::string& file, int slot) {
        return ZEBGetParameters(h, file.c_str(), slot, &got[0], &got[1], &got[2], &got[3], &got[4], &got[5]);
    };

    // Each capture must be closed by GetCapturedStdout before the next one starts, as googletest
    // allows one at a time.
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZEBSaveParameters(h, path("missing.txt").c_str(), 0, 1, 2, 3, 4, 5, 6), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR opening file " + path("missing.txt") + "\n\n");
    // Saving replaces a line in an existing file; it must not create one.
    EXPECT_FALSE(std::filesystem::exists(path("missing.txt")));
    testing::internal::CaptureStdout();
    EXPECT_EQ(get(path("missing.txt"), 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR opening file " + path("missing.txt") + "\n\n");

    std::filesystem::create_directory(path("folder"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZEBSaveParameters(h, path("folder").c_str(), 0, 1, 2, 3, 4, 5, 6), -1);
    EXPECT_EQ(get(path("folder"), 0), -1);
    EXPECT_EQ(ZEBSaveParameters(h, nullptr, 0, 1, 2, 3, 4, 5, 6), -1);
    // The text is dropped on purpose: for a folder or a null path just the result is checked.
    testing::internal::GetCapturedStdout();

    // Root may write to a file whatever its mode bits say, so the read-only case would not fail
    // for that user.
    if (::geteuid() != 0) {
        writeFile(path("ro.txt"), kParameters);
        ::chmod(path("ro.txt").c_str(), 0444);
        testing::internal::CaptureStdout();
        EXPECT_EQ(ZEBSaveParameters(h, path("ro.txt").c_str(), 0, 1, 2, 3, 4, 5, 6), -1);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(readFile(path("ro.txt")), kParameters);
    }

    // Lines that do not hold six numbers, and slots outside the file, leave the caller's values alone.
    writeFile(path("bad.txt"), "1 2 3\nx y z\n1 2 3 4 5 99999999999\n\n");
    // In order: three numbers, letters, a sixth number too big for 32 bits, an empty line, then
    // slots past the end, below zero and far beyond.
    for (int slot : {0, 1, 2, 3, 4, -1, 200}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(get(path("bad.txt"), slot), -1);
    }
    writeFile(path("short.txt"), "1 2 3 4 5 6");
    EXPECT_EQ(get(path("short.txt"), 1), -1);
    // Slots 0 and 2 of bad.txt begin with good numbers, yet nothing was stored: a read delivers
    // all six values or none.
    EXPECT_EQ(got, (std::array<int32_t, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(get(path("short.txt"), 0), 0);
    EXPECT_EQ(got, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}));

    // A file shorter than the slot gains the missing lines.
    ASSERT_EQ(ZEBSaveParameters(h, path("short.txt").c_str(), 2, 7, 8, 9, 10, 11, 12), 0);
    // The unterminated first line gains its line end, an empty line fills slot 1, and slot 2 is
    // written without a line end.
    EXPECT_EQ(readFile(path("short.txt")), "1 2 3 4 5 6\n\n7 8 9 10 11 12");
    EXPECT_EQ(get(path("short.txt"), 2), 0);
    EXPECT_EQ(got, (std::array<int32_t, 6>{7, 8, 9, 10, 11, 12}));
}

}  // namespace
}  // namespace zeb_test
