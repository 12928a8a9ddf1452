// Movement by frame difference, on frames whose grey conversion is exact (B = G = R).
#include "tracker_fixture.h"

#include "support/processos.h"

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace zeb_test {
namespace {

using MovementTest = TrackerTest;

// Runs one movement step per frame and returns the tracker.
TrackerHandle stepThrough(std::size_t steps, const std::string& name, int threshold)
{
    const TrackerHandle h = ZEBCreate();
    EXPECT_EQ(ZEBInitializeWebcam(h, 0, 0, 0), 0) << name;
    EXPECT_EQ(ZEBSetMoveThreshold(h, threshold), 0);
    for (std::size_t i = 0; i < steps; ++i) {
        EXPECT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
        EXPECT_EQ(ZEBCalculateMovement(h), 0);
    }
    return h;
}

TEST_F(MovementTest, ThresholdIsStrict)
{
    struct Case {
        int threshold;
        int change;
        bool moves;
    };
    const Case cases[] = {{100, 0, false}, {100, 100, false}, {100, 101, true}, {3, 4, true},
                          {255, 255, false}, {256, 255, false}, {-1, 0, true}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << " change " << c.change);
        const std::string name = "t" + std::to_string(index++);
        useCamera({greyFrame(160, 120, 0), greyFrame(160, 120, c.change)}, name);
        const TrackerHandle h = stepThrough(2, name, c.threshold);
        const int32_t count = ZEBGetPixelsNoZero(h, 0, 0, 640, 480);
        if (c.moves)
            EXPECT_GT(count, 0);
        else
            EXPECT_EQ(count, 0);
    }
}

TEST_F(MovementTest, FirstStepSeesNoMovement)
{
    cv::Mat busy = greyFrame(160, 120, 200);
    cv::rectangle(busy, cv::Rect(20, 20, 50, 50), cv::Scalar(0, 0, 0), cv::FILLED);
    useCamera({busy});
    const TrackerHandle h = stepThrough(1, "first", 10);
    EXPECT_EQ(ZEBGetPixelsNoZero(h, 0, 0, 640, 480), 0);
}

TEST_F(MovementTest, MovingSpotDrawsAThickRing)
{
    const cv::Mat background = greyFrame(320, 240, 40);
    cv::Mat moved = background.clone();
    // A 20 × 20 spot appears at columns 100..119 and camera rows 60..79.
    cv::rectangle(moved, cv::Rect(100, 60, 20, 20), cv::Scalar(220, 220, 220), cv::FILLED);
    useCamera({background, moved});
    const TrackerHandle h = stepThrough(2, "spot", 100);

    const cv::Mat motion = picture(h, 2);
    ASSERT_EQ(motion.size(), cv::Size(320, 240));
    // Rows in memory are bottom-up: camera row r is memory row 239 - r.
    const int centreRow = 239 - 70;
    EXPECT_EQ(motion.at<cv::Vec3b>(centreRow, 110), cv::Vec3b(0, 0, 0));
    EXPECT_EQ(motion.at<cv::Vec3b>(239 - 60, 110), cv::Vec3b(255, 255, 255));
    EXPECT_EQ(motion.at<cv::Vec3b>(centreRow, 100), cv::Vec3b(255, 255, 255));
    EXPECT_EQ(motion.at<cv::Vec3b>(20, 20), cv::Vec3b(0, 0, 0));

    const int32_t whole = ZEBGetPixelsNoZero(h, 0, 0, 320, 240);
    EXPECT_GT(whole, 400);
    EXPECT_LT(whole, 28 * 28);
    // The ring lies inside a box around the spot, in memory rows.
    EXPECT_EQ(ZEBGetPixelsNoZero(h, 90, 239 - 90, 40, 40), whole);
    EXPECT_EQ(ZEBGetPixelsNoZero(h, 0, 0, 80, 240), 0);

    // Kind 2 through the bitmap carries the same picture.
    ZebBitmapInfoHeader* bitmap = ZEBGetWindowsPicture(h, 2, 0);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->biWidth, 320);
    std::free(bitmap);
}

TEST_F(MovementTest, NoiseBelowTheThresholdCountsNothing)
{
    cv::Mat first = greyFrame(320, 240, 120);
    cv::Mat second = first.clone();
    cv::RNG random(42);
    cv::Mat noise(240, 320, CV_8UC1);
    random.fill(noise, cv::RNG::UNIFORM, 0, 20);
    cv::Mat noisy;
    cv::cvtColor(noise, noisy, cv::COLOR_GRAY2BGR);
    second += noisy;
    useCamera({first, second});
    const TrackerHandle h = stepThrough(2, "noise", 20);
    EXPECT_EQ(ZEBGetPixelsNoZero(h, 0, 0, 640, 480), 0);
}

TEST_F(MovementTest, RectanglesAreCheckedAndClipped)
{
    // Everything changes: the whole 320 × 240 picture is one region whose outline fills the border band.
    cv::Mat changed = greyFrame(320, 240, 0);
    cv::rectangle(changed, cv::Rect(0, 0, 320, 240), cv::Scalar(255, 255, 255), cv::FILLED);
    useCamera({greyFrame(320, 240, 0), changed});
    const TrackerHandle h = ZEBCreate();
    ASSERT_EQ(ZEBInitializeWebcam(h, 0, 0, 0), 0);
    EXPECT_EQ(ZEBGetPixelsNoZero(h, 0, 0, 640, 480), 0);  // before any step
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
        ASSERT_EQ(ZEBCalculateMovement(h), 0);
    }
    const cv::Mat motion = picture(h, 2);
    cv::Mat mask;
    cv::extractChannel(motion, mask, 0);
    const int whole = cv::countNonZero(mask);
    ASSERT_GT(whole, 0);

    EXPECT_EQ(ZEBGetPixelsNoZero(h, 0, 0, 640, 480), whole);
    const int corner = cv::countNonZero(mask(cv::Rect(300, 220, 20, 20)));
    EXPECT_EQ(ZEBGetPixelsNoZero(h, 300, 220, 100, 100), corner);
    struct Refused {
        int x, y, width, height;
    };
    for (const Refused& r : {Refused{0, 0, 641, 480}, Refused{0, 0, 640, 481}, Refused{-1, 0, 10, 10},
                             Refused{0, -1, 10, 10}, Refused{0, 0, -5, 10}, Refused{0, 0, 10, -5},
                             Refused{641, 0, 1, 1}, Refused{0, 481, 1, 1}, Refused{INT32_MIN, 0, 1, 1},
                             Refused{0, 0, INT32_MAX, INT32_MAX}}) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y << "," << r.width << "," << r.height);
        EXPECT_EQ(ZEBGetPixelsNoZero(h, r.x, r.y, r.width, r.height), 0);
    }
    // Wholly outside the 320 × 240 picture but within the limits: nothing counted.
    EXPECT_EQ(ZEBGetPixelsNoZero(h, 640, 0, 10, 10), 0);
    EXPECT_EQ(ZEBGetPixelsNoZero(h, 400, 300, 100, 100), 0);
}

// The motion mask as each outer contour of the changed regions, drawn alone, outlines it: the plain form.
cv::Mat outlinesDrawnOneByOne(const cv::Mat& before, const cv::Mat& after, int threshold, std::size_t& outer,
                              std::size_t& holes)
{
    cv::Mat greyBefore, greyAfter, difference;
    cv::cvtColor(asWorking(before), greyBefore, cv::COLOR_BGR2GRAY);
    cv::cvtColor(asWorking(after), greyAfter, cv::COLOR_BGR2GRAY);
    cv::absdiff(greyAfter, greyBefore, difference);
    cv::threshold(difference, difference, threshold, 255, cv::THRESH_BINARY);
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(difference, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
    cv::Mat mask(difference.size(), CV_8UC1, cv::Scalar(0));
    outer = holes = 0;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (hierarchy[i][3] >= 0) {
            ++holes;
            continue;
        }
        ++outer;
        cv::drawContours(mask, std::vector<std::vector<cv::Point>>{contours[i]}, 0, cv::Scalar(255), 8, cv::LINE_8);
    }
    return mask;
}

// Frames of changed patches: rings whose holes hold islands, rings nested in each other's holes, patches cut by the
// frame's edges, lines a pixel wide (outlines without area), a speckled frame of 20,000 patches, as a busy camera
// gives, and random noise over `density` percent of the pixels: sparse noise is many small patches, dense noise one
// region with a hole at nearly every unchanged pixel, as a camera in a dim room gives.
cv::Mat changedFrame(const std::string& kind, cv::Size size, int density = 0, int seed = 0)
{
    const int width = size.width, height = size.height;
    cv::Mat frame = greyFrame(width, height, 0);
    const cv::Scalar white(255, 255, 255);
    if (kind == "rings") {
        for (int i = 0; i < 6; ++i) {
            const cv::Rect ring(20 + 100 * i, 40 + 30 * i, 90, 120);
            cv::rectangle(frame, ring, white, cv::FILLED);
            cv::rectangle(frame, cv::Rect(ring.x + 10, ring.y + 10, 70, 100), cv::Scalar::all(0), cv::FILLED);
            cv::circle(frame, cv::Point(ring.x + 45, ring.y + 60), 15 + 2 * i, white, cv::FILLED);
            cv::circle(frame, cv::Point(ring.x + 45, ring.y + 60), 5 + i, cv::Scalar::all(0), cv::FILLED);
        }
    } else if (kind == "nested") {
        for (int radius = 2; radius < 200; radius += 5)
            cv::circle(frame, cv::Point(200, 240), radius, white, 1 + radius % 3, cv::LINE_8);
        for (int inset = 0; inset < 100; inset += 3)
            cv::rectangle(frame, cv::Rect(420 + inset, 40 + inset, 200 - 2 * inset, 400 - 2 * inset), white, 1);
    } else if (kind == "edges") {
        for (const cv::Rect& r : {cv::Rect(0, 0, 30, 30), cv::Rect(width - 17, 5, 17, 60),
                                  cv::Rect(200, height - 3, 90, 3), cv::Rect(0, 100, width, 2),
                                  cv::Rect(300, 0, 1, height)})
            cv::rectangle(frame, r, white, cv::FILLED);
    } else if (kind == "lines") {
        // A line of each direction and of several lengths in each cell of a grid.
        const cv::Point steps[] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 40; ++i) {
            const cv::Point step = steps[i % 4];
            const cv::Point from(62 * (i % 10) + 6 + (step.x < 0 ? 50 : 0), 20 + 62 * (i / 10));
            cv::line(frame, from, from + (1 + 7 * (i % 7)) * step, white, 1, i % 8 < 4 ? cv::LINE_8 : cv::LINE_4);
        }
        cv::line(frame, cv::Point(0, 0), cv::Point(width - 1, 0), white);
        cv::line(frame, cv::Point(width - 1, 300), cv::Point(width - 1, height - 1), white);
        cv::line(frame, cv::Point(100, 350), cv::Point(200, 350), white);  // a cross and a T
        cv::line(frame, cv::Point(150, 300), cv::Point(150, 400), white);
        cv::line(frame, cv::Point(250, 300), cv::Point(250, 400), white);
        cv::line(frame, cv::Point(250, 300), cv::Point(300, 300), white);
        for (int x = 320; x < 400; x += 4)
            frame.at<cv::Vec3b>(420, x) = cv::Vec3b(255, 255, 255);
    } else if (kind == "specks") {
        int placed = 0;
        for (int y = 1; y < height && placed < 20000; y += 3)
            for (int x = 1; x < width && placed < 20000; x += 3, ++placed)
                frame.at<cv::Vec3b>(y, x) = cv::Vec3b(255, 255, 255);
    } else if (kind == "noise") {
        cv::RNG random(static_cast<uint64_t>(seed));
        cv::Mat chance(height, width, CV_8UC1);
        random.fill(chance, cv::RNG::UNIFORM, 0, 100);
        frame.setTo(white, chance < density);
    }
    return frame;
}

TEST_F(MovementTest, TheMaskIsTheOutlinesOfTheOuterContoursEachDrawnAlone)
{
    struct Case {
        const char* kind;
        cv::Size size;
        int density;
        int seed;
        std::size_t minOuter;  // at least this many patches
        bool withHoles;
    };
    const cv::Size small(640, 480), large(1280, 960);
    const Case cases[] = {{"rings", small, 0, 0, 12, true},       {"nested", small, 0, 0, 60, true},
                          {"edges", small, 0, 0, 4, false},       {"lines", small, 0, 0, 45, false},
                          {"specks", small, 0, 0, 20000, false},  {"noise", small, 30, 5, 1000, true},
                          {"noise", small, 5, 9, 10000, true},    {"noise", small, 70, 3, 10, true},
                          {"noise", large, 30, 7, 50000, true},   {"noise", large, 90, 2, 1, true},
                          {"none", small, 0, 0, 0, false}};
    for (const Case& c : cases) {
        const std::string name = std::string(c.kind) + std::to_string(c.size.width) + "_" + std::to_string(c.density);
        SCOPED_TRACE(name);
        const cv::Mat before = greyFrame(c.size.width, c.size.height, 0);
        const cv::Mat after = changedFrame(c.kind, c.size, c.density, c.seed);
        useCamera({before, after}, name);
        const TrackerHandle h = stepThrough(2, name, 100);

        std::size_t outer = 0, holes = 0;
        const cv::Mat expected = outlinesDrawnOneByOne(before, after, 100, outer, holes);
        // The frame is what the case says: so many patches, with holes where their outlines must not go.
        EXPECT_GE(outer, c.minOuter);
        EXPECT_EQ(holes > 0, c.withHoles) << holes << " holes";
        cv::Mat motion;
        cv::extractChannel(picture(h, 2), motion, 0);
        EXPECT_TRUE(sameImage(motion, expected))
            << cv::countNonZero(motion != expected) << " pixels differ of " << cv::countNonZero(expected) << " set";
        // The counts cover a 640 × 480 corner of a larger picture.
        EXPECT_EQ(ZEBGetPixelsNoZero(h, 0, 0, 640, 480), cv::countNonZero(expected(cv::Rect(0, 0, 640, 480))));
        for (int zone = 0; zone < 16; ++zone) {
            const cv::Rect r((zone % 4) * 160, (zone / 4) * 120, 160, 120);
            EXPECT_EQ(ZEBGetPixelsNoZero(h, r.x, r.y, r.width, r.height), cv::countNonZero(expected(r))) << zone;
        }
        ZEBDestroy(h);
    }
}

// Run in a process of its own by the test below: one step on a 1280 × 960 frame of 307,200 changed single pixels,
// each a contour of its own.
TEST_F(MovementTest, DISABLED_StepOnAFrameOfManyPatches)
{
    cv::Mat specks = greyFrame(1280, 960, 0);
    for (int y = 0; y < specks.rows; y += 2)
        for (int x = 0; x < specks.cols; x += 2)
            specks.at<cv::Vec3b>(y, x) = cv::Vec3b(255, 255, 255);
    useCamera({greyFrame(1280, 960, 0), specks});
    const TrackerHandle h = stepThrough(2, "specks", 100);
    std::printf("motion %d\n", cv::countNonZero(picture(h, 2).reshape(1)));
    ZEBDestroy(h);
}

// A busy frame's step ends in a moment, where drawing its outlines a call per patch over the whole list took minutes.
TEST_F(MovementTest, AStepOnAFrameOfManyPatchesEndsPromptly)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=MovementTest.DISABLED_StepOnAFrameOfManyPatches"),
             QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(prova::acaba_a_temps(p, prova::espera_ms(60000)));
    const std::string sortida = p.readAll().toStdString();
    EXPECT_EQ(p.exitCode(), 0) << sortida;
    EXPECT_NE(sortida.find("[  PASSED  ] 1 test"), std::string::npos) << sortida;
    // Every pixel of the frame lies within an outline.
    EXPECT_NE(sortida.find("motion " + std::to_string(1280 * 960 * 3)), std::string::npos) << sortida;
}

// The processor time of one movement step of this thread, in ms: what the step itself costs, whatever else the
// machine runs beside it.
double stepProcessorMs(TrackerHandle h)
{
    timespec before{}, after{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    EXPECT_EQ(ZEBCalculateMovement(h), 0);
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    return static_cast<double>(after.tv_sec - before.tv_sec) * 1e3
           + static_cast<double>(after.tv_nsec - before.tv_nsec) / 1e6;
}

// A camera in a dim room sends frames of noise: a step costs in proportion to the frame's pixels, so that a large
// frame's step is as short as a small one's times the pixels. The boundary search that found each hole's parent
// among the earlier boundaries took the 16 times larger frame's noise 250 times as long, seconds a step. Compared
// as a ratio of the steps' own processor time, the quickest of several each: a busy machine slows both alike.
TEST_F(MovementTest, ANoisyFramesStepGrowsWithItsPixelsOnly)
{
    double least[2] = {};
    const cv::Size sizes[2] = {{320, 240}, {1280, 960}};
    for (int i = 0; i < 2; ++i) {
        const cv::Size size = sizes[i];
        const std::string name = "dim" + std::to_string(size.width);
        const cv::Mat dark = greyFrame(size.width, size.height, 0);
        const cv::Mat noise = changedFrame("noise", size, 70, 11);
        // Every step but the first compares noise with darkness: the whole frame's noise changed each time.
        useCamera({dark, noise, dark, noise, dark, noise, dark, noise}, name);
        const TrackerHandle h = ZEBCreate();
        ASSERT_EQ(ZEBInitializeWebcam(h, 0, 0, 0), 0);
        ASSERT_EQ(ZEBSetMoveThreshold(h, 100), 0);
        ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
        ASSERT_EQ(ZEBCalculateMovement(h), 0);
        least[i] = 1e9;
        for (int step = 0; step < 7; ++step) {
            ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
            least[i] = std::min(least[i], stepProcessorMs(h));
        }
        EXPECT_GT(ZEBGetPixelsNoZero(h, 0, 0, 320, 240), 0);
        ZEBDestroy(h);
    }
    ASSERT_GT(least[0], 0.0);
    // Linear: 16 times the pixels, 16 to 25 times the time here; the parent search gave 250 times and more.
    EXPECT_LT(least[1] / least[0], 80.0) << least[0] << " ms for 320 x 240, " << least[1] << " ms for 1280 x 960";
}

TEST_F(MovementTest, ResetMakesTheMovementImagesAnewAtTheNewSize)
{
    useCamera({greyFrame(320, 240, 0), greyFrame(320, 240, 0), greyFrame(320, 240, 200)});
    const TrackerHandle h = ZEBCreate();
    ASSERT_EQ(ZEBInitializeWebcam(h, 0, 0, 0), 0);
    ASSERT_EQ(ZEBCaptureFrame(h, 640, 480), 1);
    ASSERT_EQ(ZEBCalculateMovement(h), 0);
    EXPECT_EQ(picture(h, 2).size(), cv::Size(640, 480));
    ZEBResetCapture(h);
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    ASSERT_EQ(ZEBCalculateMovement(h), 0);
    EXPECT_EQ(picture(h, 2).size(), cv::Size(320, 240));
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    ASSERT_EQ(ZEBCalculateMovement(h), 0);
    EXPECT_GT(ZEBGetPixelsNoZero(h, 0, 0, 640, 480), 0);
}

}  // namespace
}  // namespace zeb_test
