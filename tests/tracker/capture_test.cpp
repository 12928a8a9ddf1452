// The tracker's lifecycle and picture hand-outs, with PNG sequences standing in for the camera.
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "tracker_fixture.h"

namespace zeb_test {
namespace {

// A frame where every row and column differs, so that any flip or shift shows.
cv::Mat patterned(int width, int height, int seed)
{
    // The upper bound is exclusive, so bytes run from 0 to 255. A seed always gives the same
    // picture, and the tests use different seeds to tell frames apart.
    cv::Mat frame(height, width, CV_8UC3);
    cv::RNG random(static_cast<uint64_t>(seed) + 1);
    random.fill(frame, cv::RNG::UNIFORM, 0, 256);
    return frame;
}

// The bitmap as drawn: its first row in memory is the bottom row.
cv::Mat drawnBitmap(const ZebBitmapInfoHeader* header)
{
    cv::Mat drawn(header->biHeight, header->biWidth, CV_8UC3);
    // The stride includes the padding that rounds a row up to a multiple of four bytes, while the
    // copy below takes only width × 3 bytes, so padding never reaches the result.
    const std::size_t rowBytes = ZEB_DIB_ROW_BYTES(static_cast<std::size_t>(header->biWidth));
    for (int row = 0; row < header->biHeight; ++row) {
        const uint8_t* source = ZebBitmapBits(header) + rowBytes * static_cast<std::size_t>(row);
        // Memory row 0 goes to the last drawn row. The pixels are copied, so the result outlives
        // the bitmap.
        std::memcpy(drawn.ptr(header->biHeight - 1 - row), source, static_cast<std::size_t>(header->biWidth) * 3);
    }
    return drawn;
}

using CaptureTest = TrackerTest;

TEST_F(CaptureTest, ScalesCopiesAndKeepsTheWorkingSizeUntilReset)
{
    // Each successful capture takes the next frame, so the three seeds show which frame a picture
    // came from.
    const std::vector<cv::Mat> frames = {patterned(320, 240, 1), patterned(320, 240, 2), patterned(320, 240, 3)};
    useCamera(frames);
    const TrackerHandle h = openTracker();

    int32_t width = -1, height = -1;
    ZEBGetFrameSize(h, &width, &height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(0, 0));

    ASSERT_EQ(ZEBCaptureFrame(h, 640, 480), 1);
    cv::Mat expected;
    // The comparison is exact, so the expected image must use the same nearest-neighbour scaling
    // as the tracker.
    cv::resize(asWorking(frames[0]), expected, cv::Size(640, 480), 0, 0, cv::INTER_NEAREST);
    EXPECT_TRUE(sameImage(picture(h, 0), expected));
    // The frame size is the camera's own 320 × 240, not the 640 × 480 of the working image.
    ZEBGetFrameSize(h, &width, &height);
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(320, 240));

    // A later camera-size request still scales into the 640 × 480 working image.
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    cv::resize(asWorking(frames[1]), expected, cv::Size(640, 480), 0, 0, cv::INTER_NEAREST);
    EXPECT_TRUE(sameImage(picture(h, 0), expected));

    // The reset drops the working image, which lets the next capture without a size fall back to
    // the camera's size.
    ZEBResetCapture(h);
    EXPECT_TRUE(picture(h, 0).empty());
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    EXPECT_TRUE(sameImage(picture(h, 0), asWorking(frames[2])));

    // The sequence has ended: no frame, and the working image stays.
    EXPECT_EQ(ZEBCaptureFrame(h, 0, 0), 0);
    EXPECT_TRUE(sameImage(picture(h, 0), asWorking(frames[2])));
}

TEST_F(CaptureTest, FlipFlagsTurnTheFrameBeforeScaling)
{
    const cv::Mat frame = patterned(160, 120, 4);
    for (const auto& [vertical, horizontal] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        SCOPED_TRACE(testing::Message() << "v=" << vertical << " h=" << horizontal);
        // Each round gets a camera name of its own, such as flip10, so the four sequences stay
        // apart.
        useCamera({frame}, "flip" + std::to_string(vertical) + std::to_string(horizontal));
        const TrackerHandle h = openTracker(vertical, horizontal);
        ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
        EXPECT_TRUE(sameImage(picture(h, 0), asWorking(frame, vertical != 0, horizontal != 0)));
        ZEBDestroy(h);
    }
}

TEST_F(CaptureTest, CaptureSizesOutsideReasonRefusedOrTakenAsCameraSize)
{
    useCamera({patterned(64, 48, 5), patterned(64, 48, 6)});
    const TrackerHandle h = openTracker();
    // An excessive size makes the capture fail and leaves no working image behind.
    EXPECT_EQ(ZEBCaptureFrame(h, 100000, 100000), 0);
    EXPECT_TRUE(picture(h, 0).empty());
    // A negative width is no error: the whole request counts as one for the camera's size. Both
    // frames are 64 × 48, so the check holds whichever of them is taken.
    ASSERT_EQ(ZEBCaptureFrame(h, -640, 480), 1);
    EXPECT_EQ(picture(h, 0).size(), cv::Size(64, 48));
}

TEST_F(CaptureTest, BitmapShowsTheCameraViewTheRightWayUp)
{
    // 322 pixels make rows of 966 bytes, padded to 968 in the bitmap.
    cv::Mat frame = greyFrame(322, 240, 128);
    cv::rectangle(frame, cv::Rect(10, 10, 20, 20), cv::Scalar(0, 0, 255), cv::FILLED);      // top-left: red
    cv::rectangle(frame, cv::Rect(290, 200, 20, 20), cv::Scalar(255, 0, 0), cv::FILLED);    // bottom-right: blue
    useCamera({frame});
    const TrackerHandle h = openTracker();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);

    // Each request hands out a separate buffer that the caller owns and releases with std::free.
    ZebBitmapInfoHeader* first = ZEBGetWindowsPicture(h, 0, 0);
    ZebBitmapInfoHeader* second = ZEBGetWindowsPicture(h, 0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->biSize, 40u);
    EXPECT_EQ(first->biWidth, 322);
    EXPECT_EQ(first->biHeight, 240);
    EXPECT_EQ(first->biPlanes, 1);
    EXPECT_EQ(first->biBitCount, 24);
    EXPECT_EQ(first->biCompression, 0u);
    EXPECT_EQ(first->biSizeImage, 0u);
    EXPECT_EQ(first->biXPelsPerMeter, 0);
    EXPECT_EQ(first->biYPelsPerMeter, 0);
    EXPECT_EQ(first->biClrUsed, 0u);
    EXPECT_EQ(first->biClrImportant, 0u);
    // The comparison covers whole rows, so the two padding bytes at each row's end must match as
    // well.
    const std::size_t bits = 968u * 240u;
    EXPECT_EQ(std::memcmp(ZebBitmapBits(first), ZebBitmapBits(second), bits), 0);

    const cv::Mat drawn = drawnBitmap(first);
    EXPECT_TRUE(sameImage(drawn, frame));
    EXPECT_EQ(drawn.at<cv::Vec3b>(15, 15), cv::Vec3b(0, 0, 255));
    // In memory the working image is bottom-up: the top-left marker lies in the last rows.
    const cv::Mat working = picture(h, 0);
    // Camera row 15 lies in memory row 239 - 15 = 224, and row 210 of the blue marker in memory
    // row 29. The origin field checked below tells readers of the image about this order.
    EXPECT_EQ(working.at<cv::Vec3b>(239 - 15, 15), cv::Vec3b(0, 0, 255));
    EXPECT_EQ(working.at<cv::Vec3b>(239 - 210, 300), cv::Vec3b(255, 0, 0));
    EXPECT_EQ(ZEBGetPicture(h, 0, 0)->origin, IPL_ORIGIN_BL);
    std::free(first);
    std::free(second);

    // An unknown kind such as 5, or a slot outside the range such as 9 or -1, gives null rather
    // than some other picture.
    EXPECT_EQ(ZEBGetWindowsPicture(h, 5, 0), nullptr);
    EXPECT_EQ(ZEBGetWindowsPicture(h, 2, 0), nullptr);
    EXPECT_EQ(ZEBGetPicture(h, 5, 0), nullptr);
    EXPECT_EQ(ZEBGetPicture(h, 2, 0), nullptr);
    EXPECT_EQ(ZEBGetPicture(h, 1, 9), nullptr);
    EXPECT_EQ(ZEBGetWindowsPicture(h, 4, -1), nullptr);
}

TEST_F(CaptureTest, DisabledCameraOpensAndMakesNothing)
{
    const TrackerHandle h = ZEBCreate();
    EXPECT_EQ(ZEBInitializeWebcam(h, 1, 0, 0), -1);
    // With the camera disabled a capture still reports 1, even after the destroy below, though no
    // picture exists. A camera that failed to open reports 0 instead, as the next test shows.
    EXPECT_EQ(ZEBCaptureFrame(h, 640, 480), 1);
    EXPECT_EQ(ZEBGetPicture(h, 0, 0), nullptr);
    ZEBDestroy(h);
    EXPECT_EQ(ZEBCaptureFrame(h, 640, 480), 1);
}

TEST_F(CaptureTest, MissingCameraFailsWithItsDiagnostic)
{
    ::setenv("ZEB_CAMERA", path("nothing%03d.png").c_str(), 1);
    const TrackerHandle h = ZEBCreate();
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZEBInitializeWebcam(h, 0, 0, 0), -1);
    // The text is compared whole, so nothing else may reach standard output during a failed open.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not initialize WebCam\n");
    EXPECT_EQ(ZEBCaptureFrame(h, 640, 480), 0);
}

TEST_F(CaptureTest, DestroyReleasesOnlyTheCamera)
{
    cv::Mat still = greyFrame(160, 120, 50);
    cv::Mat moved = still.clone();
    // The square covers exactly 400 pixels. The count below must exceed that, so the movement
    // result has to reach beyond the square's edge.
    cv::rectangle(moved, cv::Rect(60, 40, 20, 20), cv::Scalar(250, 250, 250), cv::FILLED);
    useCamera({still, moved});
    const TrackerHandle h = openTracker();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    // Movement is calculated after each of the two frames, so that the second can be compared with
    // the first.
    ASSERT_EQ(ZEBCalculateMovement(h), 0);
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    ASSERT_EQ(ZEBCalculateMovement(h), 0);
    const int32_t count = ZEBGetPixelsNoZero(h, 0, 0, 160, 120);
    EXPECT_GT(count, 400);

    ZEBDestroy(h);
    // The handle stays usable after the destroy: captures fail, but the movement count and the
    // last picture can still be read.
    EXPECT_EQ(ZEBCaptureFrame(h, 0, 0), 0);
    EXPECT_EQ(ZEBGetPixelsNoZero(h, 0, 0, 160, 120), count);
    EXPECT_FALSE(picture(h, 0).empty());

    // The same handle opens the camera again (the sequence starts over).
    EXPECT_EQ(ZEBInitializeWebcam(h, 0, 0, 0), 0);
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    EXPECT_TRUE(sameImage(picture(h, 0), asWorking(still)));
}

TEST_F(CaptureTest, CallsBeforeAnyFrameReturnNormally)
{
    useCamera({patterned(64, 48, 7)});
    const TrackerHandle h = openTracker();
    int32_t x = 5, y = 6;
    EXPECT_EQ(ZEBCalculateMovement(h), 0);
    EXPECT_EQ(ZEBGetPixelsNoZero(h, 0, 0, 640, 480), 0);
    // The model file does not exist either, and the search still returns 0; without a frame, only
    // creating a histogram reports -1 here.
    EXPECT_EQ(ZEBCalculateColorBackground(h, path("none.xml").c_str(), 0, 640, 480, 10, 10, 30, 20), 0);
    EXPECT_EQ(ZEBGetColorPosition(h, 0, &x, &y), 0);
    EXPECT_EQ(ZEBCreateHistogram(h, 1, 1, 0), -1);
    ZEBWriteNumbers(h, 2);
    ZEBWritePoints(h, 0, 0, 1, 1, 2, 2, 3, 3);
    ZEBDrawCircle(h, 10, 10);
    ZEBPaintLines(h, 2, 2, 1, 2, 3, 4);
    ZEBManipulateImage(h, 17);
    ZEBSaveImageToFile(h, path("before.png").c_str(), 0);
    ZEBSaveImageToFile(h, path("before1.png").c_str(), 1);
    EXPECT_EQ(ZEBGetPicture(h, 0, 0), nullptr);
    EXPECT_EQ(ZEBGetWindowsPicture(h, 0, 0), nullptr);
    for (int kind = 0; kind <= 4; ++kind)
        EXPECT_EQ(ZEBGetPicture(h, kind, 0), nullptr) << kind;
    // A save with no picture behind it must not leave an empty file.
    EXPECT_FALSE(std::filesystem::exists(path("before.png")));
    EXPECT_FALSE(std::filesystem::exists(path("before1.png")));
}

TEST_F(CaptureTest, SavedPictureIsUprightAndUnknownFormatsAreRefused)
{
    const cv::Mat frame = patterned(64, 48, 8);
    useCamera({frame});
    const TrackerHandle h = openTracker();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);

    ZEBSaveImageToFile(h, path("shot.png").c_str(), 0);
    // The expected image is the frame as the camera gave it, so the save has to undo the bottom-up
    // order of the working image. PNG is lossless, which allows an exact comparison.
    EXPECT_TRUE(sameImage(cv::imread(path("shot.png"), cv::IMREAD_COLOR), frame));

    testing::internal::CaptureStdout();
    ZEBSaveImageToFile(h, path("shot.xyz").c_str(), 0);
    ZEBSaveImageToFile(h, path("no/such/folder/shot.png").c_str(), 0);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("ERROR salvant fitxer " + path("shot.xyz")), std::string::npos);
    EXPECT_NE(said.find("ERROR salvant fitxer " + path("no/such/folder/shot.png")), std::string::npos);
    // Counting the entries shows that the refused saves left nothing behind, neither a partial
    // file nor a new folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
              2);  // the camera folder and shot.png
}

TEST_F(CaptureTest, ManipulateImageFlipsByOperation)
{
    const cv::Mat frame = patterned(64, 48, 9);
    useCamera({frame});
    const TrackerHandle h = openTracker();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    const cv::Mat working = picture(h, 0);
    // The second number is the flip code of cv::flip: 0 swaps rows, 1 swaps columns, -1 does both.
    // The 9 is this test's own mark for operations that must change nothing.
    for (const auto& [operation, mode] : {std::pair{1, 0}, {16, 1}, {17, -1}, {0, 9}, {2, 9}}) {
        SCOPED_TRACE(operation);
        cv::Mat expected;
        if (mode == 9)
            expected = working;
        else
            cv::flip(working, expected, mode);
        ZEBManipulateImage(h, operation);
        EXPECT_TRUE(sameImage(picture(h, 0), expected));
        ZEBManipulateImage(h, operation);  // back as it was
    }
}

TEST_F(CaptureTest, ConvertBGRToRGBSwapsOnlyTheTrackersOwnPictures)
{
    const cv::Mat frame = patterned(64, 48, 10);
    useCamera({frame});
    const TrackerHandle h = openTracker();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    IplImage* image = ZEBGetPicture(h, 0, 0);
    ASSERT_NE(image, nullptr);
    ZEBConvertBGRToRGB(h, image);
    cv::Mat expected;
    cv::cvtColor(asWorking(frame), expected, cv::COLOR_BGR2RGB);
    EXPECT_TRUE(sameImage(picture(h, 0), expected));

    // The copied header points at the same pixels but has another address. If the tracker went by
    // the pixels, it would swap the channels back and the comparison below would fail.
    IplImage foreign = *image;
    ZEBConvertBGRToRGB(h, &foreign);
    ZEBConvertBGRToRGB(h, nullptr);
    EXPECT_TRUE(sameImage(picture(h, 0), expected));

    // A header from before a reset no longer names a live picture.
    ZEBResetCapture(h);
    // The old pointer may only be compared, not read through; the check is that the call returns.
    ZEBConvertBGRToRGB(h, image);
}

}  // namespace
}  // namespace zeb_test
