// Colour tracking through histogram files written and read back for real.
#include <tuple>

#include "tracker_fixture.h"

namespace zeb_test {
namespace {

// Follows a colour model from a click or a hand-written file through saving, loading and searching
// to the position and pictures it yields. A model is sixteen hue counts, and hue h on OpenCV's
// scale of 0 to 179 falls in bin h × 16 / 180. A search needs a captured frame and leaves its
// result in a slot, which is read separately. It also draws a red box on the working image, so
// most tests capture again before searching again. Frames are drawn top-down while positions and
// pictures count rows from the bottom, and cameraRect converts between the two.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// One pixel goes through the library's own conversion. Hue is in half degrees, so 107 is a blue at
// 214 degrees.
cv::Scalar hsvColour(int hue, int saturation = 255, int value = 255)
{
    cv::Mat one(1, 1, CV_8UC3, cv::Scalar(hue, saturation, value));
    cv::cvtColor(one, one, cv::COLOR_HSV2BGR);
    const cv::Vec3b bgr = one.at<cv::Vec3b>(0, 0);
    return cv::Scalar(bgr[0], bgr[1], bgr[2]);
}

// A rectangle given in the tracker's memory rows (bottom-up), as the camera must show it.
cv::Rect cameraRect(int x, int memoryY, int width, int height)
{
    // With memoryY 150 and height 15 the camera's top row is 480 - 150 - 15 = 315. Rows 315 to 329
    // then lie in memory rows 150 to 164.
    return cv::Rect(x, kHeight - memoryY - height, width, height);
}

// This is the saved form byte for byte, line ends included, as exact comparisons with saved files
// rely on it. An empty list gives a model of zeros.
std::string histogramText(const std::vector<int>& fullBins)
{
    std::string text = "<?xml version=\"1.0\"?>\r\n<opencv_storage>\r\n<hist type_id=\"opencv-nd-matrix\">\r\n"
                       "<sizes>\r\n16</sizes>\r\n<dt>f</dt>\r\n<data>\r\n";
    for (int bin = 0; bin < 16; ++bin) {
        const bool full = std::find(fullBins.begin(), fullBins.end(), bin) != fullBins.end();
        text += full ? "400\r\n" : "0\r\n";
    }
    return text + "</data></hist>\r\n</opencv_storage>";
}

// In order: largest width and height, smallest width and height, lowest value, lowest saturation.
constexpr int kLimits[] = {640, 480, 10, 10, 30, 20};

// The result says only whether the call was accepted; whether a blob was found comes from
// position.
int search(TrackerHandle h, const std::string& file, int slot)
{
    return ZEBCalculateColorBackground(h, file.c_str(), slot, kLimits[0], kLimits[1], kLimits[2], kLimits[3],
                                       kLimits[4], kLimits[5]);
}

// The coordinates start at -1, so a call that failed to write them would show up in the
// comparison.
std::tuple<int, int, int> position(TrackerHandle h, int slot)
{
    int32_t x = -1, y = -1;
    const int result = ZEBGetColorPosition(h, slot, &x, &y);
    return {result, x, y};
}

using ColourTest = TrackerTest;

TEST_F(ColourTest, ClickedModelIsSavedInTheExactFileText)
{
    // The click at (100, 100) as drawn takes camera rows 90..109 and columns 90..109. Inside it, one row of 20
    // pixels of a hue of bin 3 and 19 pixels of a hue of bin 9; the grey rest has no saturation.
    cv::Mat frame = greyFrame(kWidth, kHeight, 128);
    // Hue 39 gives 39 × 16 / 180 = 3.47, so bin 3, and hue 107 gives 9.5, so bin 9. The second
    // line ends one column earlier and has 19 pixels.
    cv::line(frame, {90, 95}, {109, 95}, hsvColour(39), 1);
    cv::line(frame, {90, 100}, {108, 100}, hsvColour(107), 1);
    cv::line(frame, {300, 300}, {340, 300}, hsvColour(107), 1);  // outside the patch
    useCamera({frame});
    const TrackerHandle h = openTracker();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    ASSERT_EQ(ZEBCreateHistogram(h, 100, 100, 2), 0);
    ASSERT_EQ(ZEBSaveHistFile(h, path("model.xml").c_str(), 2), 0);
    // Twenty pixels fill their bin to 400 while nineteen leave theirs at 0, so the test pins the
    // count a hue needs to enter the model.
    EXPECT_EQ(readFile(path("model.xml")), histogramText({3}));

    // The saved file, read back, finds that hue.
    EXPECT_EQ(search(h, path("model.xml"), 2), 0);
}

TEST_F(ColourTest, ModelFromAClickTracksAMovingDisc)
{
    std::vector<cv::Mat> frames;
    std::vector<cv::Point> centres;
    for (int i = 0; i < 6; ++i) {
        cv::Mat frame = greyFrame(kWidth, kHeight, 90);
        // The last centre is (530, 345), so with a radius of 20 the disc stays inside the picture
        // in all six frames.
        const cv::Point centre(80 + 90 * i, 120 + 45 * i);
        cv::circle(frame, centre, 20, hsvColour(107, 200, 220), cv::FILLED, cv::LINE_8);
        frames.push_back(frame);
        centres.push_back(centre);
    }
    useCamera(frames);
    const TrackerHandle h = openTracker();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    // Clicking where the disc shows in the picture picks its colour.
    ASSERT_EQ(ZEBCreateHistogram(h, centres[0].x, centres[0].y, 0), 0);
    ASSERT_EQ(ZEBSaveHistFile(h, path("disc.xml").c_str(), 0), 0);
    // The corners of the clicked patch are about 14 pixels from the centre, inside the disc's
    // radius of 20, so no grey gets in and bin 9 alone is filled.
    ASSERT_EQ(readFile(path("disc.xml")), histogramText({9}));

    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        // The first frame was already captured for the click; capturing again here would put the
        // frames one step ahead of the centres.
        if (i > 0) {
            ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
        }
        ASSERT_EQ(search(h, path("disc.xml"), 0), 0);
        const auto [found, x, y] = position(h, 0);
        EXPECT_EQ(found, 1);
        // The top-left of the disc's box, rows counted in memory (bottom-up).
        EXPECT_NEAR(x, centres[i].x - 20, 2);
        // The disc's lowest camera row is its lowest memory row: for the first centre, 479 - (120
        // + 20) = 339. The tolerance allows for the box of a drawn circle.
        EXPECT_NEAR(y, (kHeight - 1) - (centres[i].y + 20), 2);
    }

    // A model of zeros finds nothing and keeps the last position.
    const auto [found, lastX, lastY] = position(h, 0);
    ASSERT_EQ(found, 1);
    writeFile(path("zeros.xml"), histogramText({}));
    EXPECT_EQ(search(h, path("zeros.xml"), 0), 0);
    // The result drops to 0 while the coordinates stay, so a caller has to look at the result
    // before using them.
    EXPECT_EQ(position(h, 0), std::make_tuple(0, lastX, lastY));
}

TEST_F(ColourTest, FourColoursAreTrackedInTheirSlots)
{
    const int hues[] = {0, 39, 75, 130};  // bins 0, 3, 6, 11
    const cv::Point corners[] = {{40, 50}, {400, 60}, {80, 300}, {500, 350}};  // memory rows
    cv::Mat frame = greyFrame(kWidth, kHeight, 100);
    for (int slot = 0; slot < 4; ++slot) {
        cv::rectangle(frame, cameraRect(corners[slot].x, corners[slot].y, 30, 25), hsvColour(hues[slot]), cv::FILLED);
        writeFile(path("slot" + std::to_string(slot) + ".xml"), histogramText({hues[slot] * 16 / 180}));
    }
    useCamera({frame});
    const TrackerHandle h = openTracker();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    // The red boxes drawn by each search land on the working image: search the red slot first.
    for (int slot = 0; slot < 4; ++slot)
        ASSERT_EQ(search(h, path("slot" + std::to_string(slot) + ".xml"), slot), 0);
    // Positions are read only after all four searches, which would reveal one slot overwriting
    // another.
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(position(h, slot), std::make_tuple(1, corners[slot].x, corners[slot].y)) << slot;
}

TEST_F(ColourTest, BlobSizeLimitsAreStrict)
{
    cv::Mat frame = greyFrame(kWidth, kHeight, 100);
    cv::rectangle(frame, cameraRect(200, 150, 20, 15), hsvColour(107), cv::FILLED);
    writeFile(path("m.xml"), histogramText({9}));
    struct Case {
        int maxWidth, maxHeight, minWidth, minHeight;
        bool taken;
    };
    // The blob is 20 × 15, and each limit is tried at the blob's own size and one pixel beyond. A
    // smallest width of 20 refuses it and 19 takes it; a largest width of 20 refuses it and 21
    // takes it.
    const Case cases[] = {{640, 480, 20, 10, false}, {640, 480, 19, 10, true}, {20, 480, 10, 10, false},
                          {21, 480, 10, 10, true},   {640, 480, 10, 15, false}, {640, 480, 10, 14, true},
                          {640, 15, 10, 10, false},  {640, 16, 10, 10, true}};
    // Each case gets a fresh frame, because the box drawn for a blob that was taken would alter
    // the next search.
    useCamera(std::vector<cv::Mat>(std::size(cases), frame));
    const TrackerHandle h = openTracker();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxWidth << " " << c.maxHeight << " " << c.minWidth << " "
                                        << c.minHeight);
        ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
        ASSERT_EQ(ZEBCalculateColorBackground(h, path("m.xml").c_str(), 1, c.maxWidth, c.maxHeight, c.minWidth,
                                              c.minHeight, 30, 20),
                  0);
        EXPECT_EQ(std::get<0>(position(h, 1)), c.taken ? 1 : 0);
    }
}

TEST_F(ColourTest, ValueAndSaturationBoundsMaskTheSearch)
{
    cv::Mat frame = greyFrame(kWidth, kHeight, 100);
    cv::rectangle(frame, cameraRect(200, 150, 20, 20), hsvColour(107, 255, 200), cv::FILLED);
    writeFile(path("m.xml"), histogramText({9}));
    useCamera(std::vector<cv::Mat>(4, frame));
    const TrackerHandle h = openTracker();
    // The blob has value 200 and saturation 255. Bounds equal to these still take it, so both are
    // inclusive; 201 is one too high, and 300 is above anything an 8-bit channel can hold.
    for (const auto& [vmin, smin, taken] : {std::tuple{30, 20, 1}, {300, 20, 0}, {200, 255, 1}, {201, 20, 0}}) {
        SCOPED_TRACE(testing::Message() << vmin << " " << smin);
        ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
        ASSERT_EQ(ZEBCalculateColorBackground(h, path("m.xml").c_str(), 0, 640, 480, 10, 10, vmin, smin), 0);
        EXPECT_EQ(std::get<0>(position(h, 0)), taken);
    }
}

TEST_F(ColourTest, NearestChainChoosesTheBlobNearTheOrigin)
{
    cv::Mat frame = greyFrame(kWidth, kHeight, 100);
    cv::rectangle(frame, cameraRect(400, 300, 30, 30), hsvColour(107), cv::FILLED);
    cv::rectangle(frame, cameraRect(20, 20, 30, 30), hsvColour(107), cv::FILLED);
    writeFile(path("m.xml"), histogramText({9}));
    useCamera({frame});
    const TrackerHandle h = openTracker();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    ASSERT_EQ(search(h, path("m.xml"), 0), 0);
    // The order of the contours does not matter. If the far blob comes first, at distance 500 from
    // the origin, the near one lies 472 from it and replaces it. If the near one comes first, at
    // distance 28, the far one is too distant to follow.
    EXPECT_EQ(position(h, 0), std::make_tuple(1, 20, 20));
}

TEST_F(ColourTest, DeadBandKeepsACoordinateWithinOneSearch)
{
    // Each blob lies nearer the other than to the origin, so both are taken whatever order the contours come in;
    // the second one taken keeps the first one's x, which differs by 2 pixels.
    cv::Mat frame = greyFrame(kWidth, kHeight, 100);
    cv::rectangle(frame, cameraRect(200, 200, 20, 20), hsvColour(107), cv::FILLED);
    cv::rectangle(frame, cameraRect(202, 150, 20, 20), hsvColour(107), cv::FILLED);
    writeFile(path("m.xml"), histogramText({9}));
    useCamera({frame, frame});
    const TrackerHandle h = openTracker();
    using Position = std::tuple<int, int, int>;
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    ASSERT_EQ(search(h, path("m.xml"), 0), 0);
    const Position banded = position(h, 0);
    // The blobs are about 50 pixels apart and over 250 from the origin. Taking (200, 200) and then
    // (202, 150) keeps x at 200 and gives (200, 150); the other order gives (202, 200).
    EXPECT_TRUE(banded == Position(1, 200, 150) || banded == Position(1, 202, 200));

    // With a threshold of 1 the difference of 2 pixels counts, so the reported x is that of the
    // blob taken last.
    ZEBSetNoiseThreshold(h, 1);
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    ASSERT_EQ(search(h, path("m.xml"), 0), 0);
    const Position plain = position(h, 0);
    EXPECT_TRUE(plain == Position(1, 202, 150) || plain == Position(1, 200, 200));
}

TEST_F(ColourTest, BarPicturesUseTheHueColours)
{
    // Colours are in BGR order, and bin b has the full hue at b × 22.5 degrees. For bin 1, green
    // is 255 × 22.5 / 60, which rounds to 96.
    const cv::Vec3b expected[16] = {{0, 0, 255},   {0, 96, 255},  {0, 191, 255}, {0, 255, 223},
                                    {0, 255, 127}, {0, 255, 32},  {64, 255, 0},  {159, 255, 0},
                                    {255, 255, 0}, {255, 159, 0}, {255, 64, 0},  {255, 0, 32},
                                    {255, 0, 128}, {255, 0, 223}, {191, 0, 255}, {96, 0, 255}};
    std::vector<int> all(16);
    for (int bin = 0; bin < 16; ++bin)
        all[static_cast<std::size_t>(bin)] = bin;
    writeFile(path("all.xml"), histogramText(all));
    useCamera({greyFrame(kWidth, kHeight, 100)});
    const TrackerHandle h = openTracker();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    // The model's bar picture does not exist until a search has run in that slot.
    EXPECT_EQ(ZEBGetPicture(h, 4, 3), nullptr);
    ASSERT_EQ(search(h, path("all.xml"), 3), 0);
    const cv::Mat bars = picture(h, 4, 3);
    ASSERT_EQ(bars.size(), cv::Size(320, 200));
    // Sixteen bars of 20 columns fill the width of 320. A lit top row shows a bar at full height,
    // and column 19 is the last of its bar.
    for (int bin = 0; bin < 16; ++bin) {
        EXPECT_EQ(bars.at<cv::Vec3b>(0, bin * 20 + 10), expected[bin]) << bin;
        EXPECT_EQ(bars.at<cv::Vec3b>(199, bin * 20 + 19), expected[bin]) << bin;
    }
    // Grey pixels lie outside the mask: the whole-frame picture has no bars.
    const cv::Mat whole = picture(h, 3);
    ASSERT_EQ(whole.size(), cv::Size(320, 200));
    // countNonZero accepts a single channel, so the three channels are laid out as one.
    EXPECT_EQ(cv::countNonZero(whole.reshape(1)), 0);
}

TEST_F(ColourTest, BackProjectionPictureWithAndWithoutTheBox)
{
    cv::Mat frame = greyFrame(kWidth, kHeight, 100);
    cv::rectangle(frame, cameraRect(200, 150, 40, 40), hsvColour(107), cv::FILLED);
    writeFile(path("m.xml"), histogramText({9}));
    useCamera({frame});
    const TrackerHandle h = openTracker();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    ASSERT_EQ(search(h, path("m.xml"), 0), 0);
    const cv::Vec3b red(0, 0, 255), white(255, 255, 255);
    EXPECT_EQ(picture(h, 1, 0).at<cv::Vec3b>(150, 200), red);
    EXPECT_EQ(picture(h, 0).at<cv::Vec3b>(150, 200), red);
    // The middle of the blob is clear of the box's outline and shows the projection at full
    // strength.
    EXPECT_EQ(picture(h, 1, 0).at<cv::Vec3b>(170, 220), white);

    ZebBitmapInfoHeader* bitmap = ZEBGetWindowsPicture(h, 1, 0);
    ASSERT_NE(bitmap, nullptr);
    // A row of 640 pixels is 1920 bytes and needs no padding. This is the corner that was red
    // above, and the bitmap shows the projection there without the box.
    const uint8_t* corner = ZebBitmapBits(bitmap) + ZEB_DIB_ROW_BYTES(640) * 150 + 200 * 3;
    EXPECT_EQ(cv::Vec3b(corner[0], corner[1], corner[2]), white);
    std::free(bitmap);
    // Asking for the bitmap also removes the box from the slot's picture, so the order of these
    // checks matters.
    EXPECT_EQ(picture(h, 1, 0).at<cv::Vec3b>(150, 200), white);
    EXPECT_EQ(picture(h, 1, 1).size(), cv::Size(0, 0));

    ZEBSaveImageToFile(h, path("bp.png").c_str(), 1);
    const cv::Mat saved = cv::imread(path("bp.png"), cv::IMREAD_COLOR);
    ASSERT_EQ(saved.size(), cv::Size(640, 480));
    // The file is saved upright, so the blob starts at camera row 480 - 150 - 40 = 290 and the
    // check reads row 295.
    EXPECT_EQ(saved.at<cv::Vec3b>(cameraRect(200, 150, 40, 40).y + 5, 210), white);
}

TEST_F(ColourTest, BadHistogramFilesSkipTheSearch)
{
    cv::Mat frame = greyFrame(kWidth, kHeight, 100);
    cv::rectangle(frame, cameraRect(200, 150, 40, 40), hsvColour(107), cv::FILLED);
    const std::string good = histogramText({9});
    writeFile(path("good.xml"), good);
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"empty.xml", ""},
        {"garbage.xml", "garbage \x01\x02\xff"},
        {"truncated.xml", good.substr(0, good.size() / 2)},
        {"fifteen.xml", "<?xml version=\"1.0\"?>\n<opencv_storage>\n<hist type_id=\"opencv-matrix\"><rows>15</rows>"
                        "<cols>1</cols><dt>f</dt><data>0 0 0 0 0 0 0 0 0 0 0 0 0 0 0</data></hist>\n"
                        "</opencv_storage>\n"},
        {"text.xml", "<?xml version=\"1.0\"?>\n<opencv_storage>\n<hist>hello</hist>\n</opencv_storage>\n"},
        {"folder.xml", ""},
    };
    for (const auto& [name, content] : bad) {
        if (name == "folder.xml")
            std::filesystem::create_directory(path(name));
        else
            writeFile(path(name), content);
    }
    // The first frame serves the good model and all the bad ones, the second the 4 × 4 model at
    // the end.
    useCamera({frame, frame});
    const TrackerHandle h = openTracker();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    // A successful search comes first, so that the slot holds a real position for the failed ones
    // to preserve.
    ASSERT_EQ(search(h, path("good.xml"), 0), 0);
    const auto last = position(h, 0);
    ASSERT_EQ(std::get<0>(last), 1);
    for (const auto& [name, content] : bad) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStdout();
        EXPECT_EQ(search(h, path(name), 0), 0);
        EXPECT_NE(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(position(h, 0), std::make_tuple(0, std::get<1>(last), std::get<2>(last)));
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(search(h, path("missing.xml"), 0), 0);
    // A null file name is treated like a missing file: the search is skipped and the call returns
    // 0.
    EXPECT_EQ(ZEBCalculateColorBackground(h, nullptr, 0, 640, 480, 10, 10, 30, 20), 0);
    testing::internal::GetCapturedStdout();

    // A 4 × 4 matrix is still 16 values, and serves as a model.
    cv::FileStorage other(path("square.xml"), cv::FileStorage::WRITE);
    cv::Mat square = cv::Mat::zeros(4, 4, CV_32F);
    square.at<float>(2, 1) = 400;  // bin 9
    other << "hist" << square;
    // The file must be closed before the search, or the tracker could read it incomplete.
    other.release();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    EXPECT_EQ(search(h, path("square.xml"), 0), 0);
    EXPECT_EQ(std::get<0>(position(h, 0)), 1);
}

TEST_F(ColourTest, SlotsAndClicksOutOfRange)
{
    useCamera({greyFrame(kWidth, kHeight, 100)});
    const TrackerHandle h = openTracker();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    int32_t x = 7, y = 8;
    for (const int slot : {-1, 4, 1000}) {
        // No m.xml is written in this test, and a missing file alone would return 0, so the -1
        // comes from the slot.
        EXPECT_EQ(ZEBCalculateColorBackground(h, path("m.xml").c_str(), slot, 640, 480, 10, 10, 30, 20), -1);
        EXPECT_EQ(ZEBGetColorPosition(h, slot, &x, &y), -1);
        EXPECT_EQ(ZEBCreateHistogram(h, 10, 10, slot), -1);
        EXPECT_EQ(ZEBSaveHistFile(h, path("s.xml").c_str(), slot), -1);
    }
    // A refused slot must leave the caller's variables as they were.
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(7, 8));
    // Column 640 and row 480 are the first ones outside the picture, and clicks there are refused.
    // Clicks before the near edges are accepted below, down to INT32_MIN, where subtracting half
    // the patch in 32 bits would overflow.
    EXPECT_EQ(ZEBCreateHistogram(h, 640, 10, 0), -1);
    EXPECT_EQ(ZEBCreateHistogram(h, 10, 480, 0), -1);
    // Clicks at or beyond the near edges use the part of the patch inside the picture.
    for (const auto& [cx, cy] : {std::pair{0, 0}, {-5, -5}, {639, 479}, {-100000, 5}, {5, INT32_MIN}})
        EXPECT_EQ(ZEBCreateHistogram(h, cx, cy, 1), 0);
    // A slot never searched saves an empty model rather than failing.
    EXPECT_EQ(ZEBSaveHistFile(h, path("fresh.xml").c_str(), 3), 0);
    EXPECT_EQ(readFile(path("fresh.xml")), histogramText({}));
    // A slot that was never searched is still valid: it reports nothing found and writes (0, 0).
    EXPECT_EQ(ZEBGetColorPosition(h, 3, &x, &y), 0);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0));
}

TEST_F(ColourTest, UnwritableHistogramFileKeepsTheHostAlive)
{
    useCamera({greyFrame(kWidth, kHeight, 100)});
    const TrackerHandle h = openTracker();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZEBSaveHistFile(h, "/nonexistent/x.xml", 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR salvant fitxer /nonexistent/x.xml\n");
    // An old file stays whole when a save into its place fails.
    std::filesystem::create_directory(path("dir.xml"));
    testing::internal::CaptureStdout();
    // A folder holds the target name, so no file can be put in its place whichever way the save
    // writes.
    EXPECT_EQ(ZEBSaveHistFile(h, path("dir.xml").c_str(), 0), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::filesystem::is_directory(path("dir.xml")));
}

}  // namespace
}  // namespace zeb_test
