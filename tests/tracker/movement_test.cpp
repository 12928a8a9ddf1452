// Movement by frame difference, on frames whose grey conversion is exact (B = G = R).
#include "tracker_fixture.h"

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
