// The colour search shares work between the slots of one frame and skips what cannot change its answer. Here it
// is held to the plain chain of image operations (convert, mask, back-project, contours, nearest chain), step by
// step, on cluttered frames where the shortcuts matter.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "tracker_fixture.h"

namespace zeb_test {
namespace {

struct Limits {
    int maxWidth, maxHeight, minWidth, minHeight, vmin, smin;
};

struct Outcome {
    int found = 0;
    int x = 0, y = 0;
};

std::string histogramText(int fullBin, int halfBin)
{
    std::string text = "<?xml version=\"1.0\"?>\r\n<opencv_storage>\r\n<hist type_id=\"opencv-nd-matrix\">\r\n"
                       "<sizes>\r\n16</sizes>\r\n<dt>f</dt>\r\n<data>\r\n";
    for (int bin = 0; bin < 16; ++bin)
        text += bin == fullBin ? "400\r\n" : bin == halfBin ? "100\r\n" : "0\r\n";
    return text + "</data></hist>\r\n</opencv_storage>";
}

// One search as the designed chain does it, on a copy of the working image; draws the box on it when found.
Outcome referenceSearch(cv::Mat& working, const cv::Mat& model, const Limits& l, Outcome last, cv::Mat& projection,
                        cv::Mat& histogram)
{
    static const float range[] = {0.0f, 180.0f};
    const float* ranges[] = {range};
    const int channel = 0, bins = 16;
    cv::Mat hsv, mask, hue;
    cv::cvtColor(working, hsv, cv::COLOR_BGR2HSV);
    cv::inRange(hsv, cv::Scalar(0, l.smin, std::min(l.vmin, 256)), cv::Scalar(180, 256, std::max(l.vmin, 256)), mask);
    cv::extractChannel(hsv, hue, 0);
    cv::calcBackProject(&hue, 1, &channel, model, projection, ranges, 1.0, true);
    cv::calcHist(&hue, 1, &channel, mask, histogram, 1, &bins, ranges, true, false);
    cv::bitwise_and(projection, mask, projection);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(projection.clone(), contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    Outcome out{0, last.x, last.y};
    long long minDistance = 10000, chainX = 0, chainY = 0, refX = 1LL << 40, refY = 1LL << 40;
    cv::Rect chosen;
    for (const auto& contour : contours) {
        const cv::Rect b = cv::boundingRect(contour);
        if (!(l.minWidth < b.width && b.width < l.maxWidth && l.minHeight < b.height && b.height < l.maxHeight))
            continue;
        const double dx = double(b.x - chainX), dy = double(b.y - chainY);
        const auto distance = static_cast<long long>(std::sqrt(dx * dx + dy * dy));
        if (distance >= minDistance)
            continue;
        chosen = b;
        minDistance = distance;
        chainX = b.x;
        chainY = b.y;
        out.found = 1;
        if (std::llabs(chainX - refX) > 3) refX = chainX; else chainX = refX;
        if (std::llabs(chainY - refY) > 3) refY = chainY; else chainY = refY;
        out.x = int(chainX);
        out.y = int(chainY);
    }
    if (out.found != 0)
        cv::rectangle(working, chosen.tl(), chosen.br(), cv::Scalar(0, 0, 255), 3, cv::LINE_8);
    return out;
}

using ColourSearchTest = TrackerTest;

TEST_F(ColourSearchTest, SlotsOfOneFrameGiveWhatThePlainChainGives)
{
    // Speckled texture (thousands of one-pixel blobs), discs of several hues, some touching the edges.
    cv::RNG random(21);
    std::vector<cv::Mat> frames;
    for (int i = 0; i < 3; ++i) {
        cv::Mat frame(240, 320, CV_8UC3);
        random.fill(frame, cv::RNG::UNIFORM, 40, 110);
        for (int disc = 0; disc < 25; ++disc) {
            cv::Mat colour(1, 1, CV_8UC3, cv::Scalar(random.uniform(0, 180), random.uniform(0, 256), 200));
            cv::cvtColor(colour, colour, cv::COLOR_HSV2BGR);
            const cv::Vec3b c = colour.at<cv::Vec3b>(0, 0);
            cv::circle(frame, cv::Point(random.uniform(-5, 325), random.uniform(-5, 245)), random.uniform(1, 20),
                       cv::Scalar(c[0], c[1], c[2]), cv::FILLED);
        }
        frames.push_back(frame);
    }
    useCamera(frames);
    std::vector<std::string> files;
    for (int slot = 0; slot < 4; ++slot) {
        files.push_back(path("slot" + std::to_string(slot) + ".xml"));
        writeFile(files.back(), histogramText(slot * 4 + 1, slot * 4 + 2));
    }
    // Bounds shared by some slots and not others; limits that admit one-pixel blobs and limits that refuse them.
    const Limits limits[4] = {{320, 240, 0, 0, 20, 30}, {320, 240, 3, 2, 20, 30}, {60, 60, 0, 0, 0, 90},
                              {320, 240, 1, 0, 300, 0}};
    const TrackerHandle h = openTracker();
    Outcome last[4];
    for (std::size_t f = 0; f < frames.size(); ++f) {
        ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
        if (f == 1)
            ZEBWriteNumbers(h, 2);
        if (f == 2) // the caller may draw on the picture it was handed
            cv::cvarrToMat(ZEBGetPicture(h, 0, 0))(cv::Rect(100, 50, 60, 40)).setTo(cv::Scalar(0, 200, 0));
        cv::Mat working = picture(h, 0);
        for (int round = 0; round < 2; ++round)
            for (int slot = 0; slot < 4; ++slot) {
                SCOPED_TRACE(testing::Message() << "frame " << f << " round " << round << " slot " << slot);
                const Limits& l = limits[slot];
                cv::FileStorage in(files[std::size_t(slot)], cv::FileStorage::READ);
                cv::Mat model, projection, histogram;
                in.getFirstTopLevelNode() >> model;
                const Outcome expected = referenceSearch(working, model.reshape(1, 16), l, last[slot], projection,
                                                         histogram);
                ASSERT_EQ(ZEBCalculateColorBackground(h, files[std::size_t(slot)].c_str(), slot, l.maxWidth,
                                                      l.maxHeight, l.minWidth, l.minHeight, l.vmin, l.smin),
                          0);
                int32_t x = -1, y = -1;
                EXPECT_EQ(ZEBGetColorPosition(h, slot, &x, &y), expected.found);
                EXPECT_EQ(x, expected.x);
                EXPECT_EQ(y, expected.y);
                last[slot] = {expected.found, x, y};
                EXPECT_TRUE(sameImage(picture(h, 0), working));
                cv::Mat projectionColour;
                cv::cvtColor(projection, projectionColour, cv::COLOR_GRAY2BGR);
                cv::Mat shown = picture(h, 1, slot);
                // The projection picture carries the box in red; elsewhere it is the projection.
                cv::Mat red;
                cv::inRange(shown, cv::Scalar(0, 0, 255), cv::Scalar(0, 0, 255), red);
                projectionColour.setTo(cv::Scalar(0, 0, 255), red);
                EXPECT_TRUE(sameImage(shown, projectionColour));
                // The whole-frame bars: each bar is as high as its masked hue count makes it.
                const cv::Mat bars = picture(h, 3);
                for (int bin = 0; bin < 16; ++bin) {
                    const int height = cvRound(double(histogram.at<float>(bin)) * 200 / 255.0);
                    int litRows = 0;
                    for (int row = 0; row < 200; ++row)
                        litRows += bars.at<cv::Vec3b>(row, bin * 20 + 10) != cv::Vec3b(0, 0, 0) ? 1 : 0;
                    EXPECT_EQ(litRows, std::clamp(height, 0, 200)) << "bin " << bin;
                }
            }
    }
}

// Texts that crash the image library's own parser (a NUL byte inside the XML prologue, a text ending inside a
// tag) are refused before it sees them: the search is skipped with its diagnostic and the process lives on.
TEST_F(ColourSearchTest, ModelTextsThatCrashTheParserSkipTheSearch)
{
    useCamera({cv::Mat(48, 64, CV_8UC3, cv::Scalar(90, 90, 90))});
    const TrackerHandle h = openTracker();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    std::string withNul = histogramText(1, 2);
    withNul.replace(withNul.find('=') + 1, 60, std::string(60, '\0'));
    const std::string texts[] = {withNul, "<?xml version=", "<?xml version=\"1.0\"?>\r\n<opencv_storage>\r\n<hist t"};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(i);
        const std::string file = path("damaged" + std::to_string(i) + ".xml");
        writeFile(file, texts[i]);
        testing::internal::CaptureStdout();
        EXPECT_EQ(ZEBCalculateColorBackground(h, file.c_str(), 0, 64, 48, 0, 0, 20, 30), 0);
        EXPECT_NE(testing::internal::GetCapturedStdout().find(file), std::string::npos);
        int32_t x = -1, y = -1;
        EXPECT_EQ(ZEBGetColorPosition(h, 0, &x, &y), 0);
    }
}

}  // namespace
}  // namespace zeb_test
