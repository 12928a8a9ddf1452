/*
 * Takes camera frames into one working image and gives pictures to the host in three forms: an
 * image header over the tracker's own pixels, a separate malloc block laid out as a Windows
 * bitmap, or an image file. CaptureFrame needs an opened camera and fills the working image, whose
 * size then holds until ResetCapture. A shared lookup decides whether a picture exists; the header
 * and bitmap paths use it, and so does the in-place channel swap, which checks a header against
 * the live pixels before it writes.
 */
#include "webcam_tracker.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "diagnostics.h"
#include "platform/desament_atomic.h"

namespace zeb {

namespace {

// Far beyond any camera; a larger working image is refused rather than risking the host's memory.
constexpr int kMaxWorkingSide = 8192;

// The image is encoded in memory in the format its file's extension names (a link's target's, as the file
// written is the target), then saved whole: a failed save leaves the old file as it was.
bool writeImageFile(const std::string& path, const cv::Mat& image)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
    std::vector<uchar> bytes;
    try {
        if (error || !cv::imencode(target.extension().string(), image, bytes))
            return false;
    } catch (const cv::Exception&) {
        // imencode throws for an extension it has no encoder for. Caught here, that counts as a
        // failed save, so SaveImageToFile prints its own message with the path.
        return false;
    }
    return desament::desar_bytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size()).fet();
}

}  // namespace

WebcamTracker::WebcamTracker()
{
    // The member has no initializer, so without this fill the slots would start with indeterminate
    // distances.
    minDistance.fill(kStartMinDistance);
}

int WebcamTracker::InitializeWebcam(int disabled, int vertical, int horizontal)
{
    // The flags are stored before the camera is opened, so they hold even if opening fails. A
    // disabled camera also gives -1 here, though CaptureFrame then returns 1.
    cameraDisabled = disabled != 0;
    flipVertical = vertical != 0;
    flipHorizontal = horizontal != 0;
    if (cameraDisabled) {
        capture.release();
        return -1;
    }
    if (!capture.open()) {
        diagnostic("Could not initialize WebCam\n");
        return -1;
    }
    return 0;
}

int WebcamTracker::CaptureFrame(int width, int height)
{
    if (cameraDisabled)
        return 1;
    // Checked before the grab, so a refused size leaves the working image and the frame size as
    // they were. A side of exactly 8192 passes.
    if (width > kMaxWorkingSide || height > kMaxWorkingSide)
        return 0;
    if (!capture.grab())
        return 0;
    const cv::Size cameraSize = capture.cameraFrame().size();
    frameWidth = cameraSize.width;
    frameHeight = cameraSize.height;
    // Width and height count only while there is no working image. If either is zero or less, the
    // camera's size is used: 320 by 0 with a 640 by 480 camera gives 640 by 480.
    if (workingImage.empty()) {
        if (width > 0 && height > 0)
            workingImage.create(height, width, CV_8UC3);
        else
            workingImage.create(cameraSize, CV_8UC3);
    }
    // The working image keeps its size until a reset, so a frame of another size is scaled into it. A frame of
    // its size is turned straight into it.
    if (workingImage.size() == cameraSize) {
        capture.turn(workingImage, flipVertical != 0, flipHorizontal != 0);
    } else {
        // The frame is turned at camera size first, then scaled: 640 by 480 goes through scaled
        // into a 320 by 240 working image.
        capture.turn(scaled, flipVertical != 0, flipHorizontal != 0);
        cv::resize(scaled, workingImage, workingImage.size(), 0, 0, cv::INTER_NEAREST);
    }
    return 1;
}

void WebcamTracker::GetFrameSize(int32_t* width, int32_t* height) const
{
    if (width != nullptr)
        *width = frameWidth;
    if (height != nullptr)
        *height = frameHeight;
}

// Returns a pointer to the tracker's own image, or nullptr for an unknown kind, a bad slot or an
// empty picture. Back projection and motion are tested on their grey source, so a colour copy left
// over after ResetCapture released the back projection is not returned. The colour copies are not
// refreshed here; callers convert first.
const cv::Mat* WebcamTracker::picture(int kind, int slot)
{
    const cv::Mat* chosen = nullptr;
    switch (kind) {
    case ZEB_PICTURE_WORKING:
        chosen = &workingImage;
        break;
    case ZEB_PICTURE_BACK_PROJECT:
        if (validSlot(slot) && !backProject[slot].empty())
            chosen = &backProjectColor[slot];
        break;
    case ZEB_PICTURE_MOTION:
        if (!motionMask.empty())
            chosen = &motionColor;
        break;
    case ZEB_PICTURE_HIST_ALL:
        chosen = &histImageAll;
        break;
    case ZEB_PICTURE_HIST_SLOT:
        if (validSlot(slot))
            chosen = &histImage[slot];
        break;
    default:
        break;
    }
    if (chosen == nullptr || chosen->empty())
        return nullptr;
    return chosen;
}

IplImage* WebcamTracker::GetPicture(int kind, int slot)
{
    // Must come before the lookup, which returns motionColor and would reject it while it is still
    // empty.
    if (kind == ZEB_PICTURE_MOTION && !motionMask.empty())
        cv::cvtColor(motionMask, motionColor, cv::COLOR_GRAY2BGR);
    const cv::Mat* image = picture(kind, slot);
    if (image == nullptr)
        return nullptr;
    // The lookup has already refused bad slots, so the index stays within the 11 headers: back
    // projections take 3 to 6 and slot histograms 7 to 10. Slot 2 gives 5 or 9.
    std::size_t index = 0;
    switch (kind) {
    case ZEB_PICTURE_WORKING: index = 0; break;
    case ZEB_PICTURE_MOTION: index = 1; break;
    case ZEB_PICTURE_HIST_ALL: index = 2; break;
    case ZEB_PICTURE_BACK_PROJECT: index = 3 + static_cast<std::size_t>(slot); break;
    default: index = 3 + kSlots + static_cast<std::size_t>(slot); break;
    }
    HandedOut& out = handedOut[index];
    // No pixels are copied: the header points into the tracker's image. The kind and slot stored
    // with it let ConvertBGRToRGB look the same picture up again.
    out.header = cvIplImage(*image);
    // The histogram pictures are drawn in memory order; the others follow the camera's rows.
    const bool cameraRows = kind <= ZEB_PICTURE_MOTION;
    out.header.origin = (cameraRows && bottomUp) ? IPL_ORIGIN_BL : IPL_ORIGIN_TL;
    out.kind = kind;
    out.slot = slot;
    return &out.header;
}

ZebBitmapInfoHeader* WebcamTracker::GetWindowsPicture(int kind, int slot)
{
    if (kind == ZEB_PICTURE_BACK_PROJECT && validSlot(slot) && !backProject[slot].empty())
        cv::cvtColor(backProject[slot], backProjectColor[slot], cv::COLOR_GRAY2BGR);
    if (kind == ZEB_PICTURE_MOTION && !motionMask.empty())
        cv::cvtColor(motionMask, motionColor, cv::COLOR_GRAY2BGR);
    const cv::Mat* image = picture(kind, slot);
    // The row copy below assumes three bytes per pixel, so other image types are refused.
    if (image == nullptr || image->type() != CV_8UC3)
        return nullptr;

    // A width of 5 has 15 pixel bytes and a row of 16; a width of 4 needs 12 and no padding.
    const std::size_t rowBytes = ZEB_DIB_ROW_BYTES(static_cast<std::size_t>(image->cols));
    const std::size_t pixelBytes = static_cast<std::size_t>(image->cols) * 3;
    const std::size_t total = sizeof(ZebBitmapInfoHeader) + rowBytes * static_cast<std::size_t>(image->rows);
    auto* block = static_cast<unsigned char*>(std::malloc(total));
    if (block == nullptr)
        return nullptr;
    ZebBitmapInfoHeader header{};
    header.biSize = sizeof(ZebBitmapInfoHeader);
    header.biWidth = image->cols;
    header.biHeight = image->rows;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::memcpy(block, &header, sizeof header);
    // Rows in memory order: the first row of the picture becomes the bottom row of the bitmap.
    unsigned char* bits = block + sizeof(ZebBitmapInfoHeader);
    for (int row = 0; row < image->rows; ++row) {
        unsigned char* target = bits + rowBytes * static_cast<std::size_t>(row);
        std::memcpy(target, image->ptr(row), pixelBytes);
        // malloc does not clear memory, so the padding is zeroed by hand.
        std::memset(target + pixelBytes, 0, rowBytes - pixelBytes);
    }
    return reinterpret_cast<ZebBitmapInfoHeader*>(block);
}

void WebcamTracker::SaveImageToFile(const char* path, int kind)
{
    if (path == nullptr)
        return;
    cv::Mat source;
    if (kind == 0) {
        source = workingImage;
    } else if (kind == 1) {
        // Kind 1 here means the back projection of slot 0 only; there is no slot argument.
        if (backProject[0].empty())
            return;
        cv::cvtColor(backProject[0], backProjectColor[0], cv::COLOR_GRAY2BGR);
        source = backProjectColor[0];
    } else {
        return;
    }
    if (source.empty())
        return;
    // The file shows the picture the right way up, whatever its row order in memory.
    cv::Mat upright;
    // source shares its pixels with the tracker's image, so the flip goes to a new image and the
    // live one keeps its row order.
    if (bottomUp)
        cv::flip(source, upright, 0);
    else
        upright = source;
    if (!writeImageFile(path, upright))
        diagnostic("ERROR salvant fitxer %s\n", path);
}

void WebcamTracker::ManipulateImage(int operation)
{
    if (workingImage.empty())
        return;
    switch (operation) {
    case 1: cv::flip(workingImage, workingImage, 0); break;
    case 16: cv::flip(workingImage, workingImage, 1); break;
    case 17: cv::flip(workingImage, workingImage, -1); break;
    default: break;
    }
}

void WebcamTracker::ConvertBGRToRGB(IplImage* image)
{
    // Only a header this tracker handed out is trusted, and only while it still describes the live picture.
    for (HandedOut& out : handedOut) {
        if (&out.header != image)
            continue;
        // Looking the picture up again catches a header whose image was released or reallocated
        // since; its pixel address no longer matches and nothing is written.
        const cv::Mat* live = picture(out.kind, out.slot);
        if (live == nullptr || reinterpret_cast<const char*>(live->data) != out.header.imageData
            || !live->isContinuous())
            return;
        auto* data = reinterpret_cast<unsigned char*>(live->data);
        const std::size_t size = live->total() * live->elemSize();
        const auto step = static_cast<std::size_t>(channels);
        if (step < 3)
            return;
        // Swaps the first and third byte of each pixel in place, so a second call on the same
        // picture restores it.
        for (std::size_t at = 0; at + step <= size; at += step)
            std::swap(data[at], data[at + 2]);
        return;
    }
}

// Dropping the working image lets the next CaptureFrame choose a new size. The planes and mask
// derived from it go too, so no colour search can reuse them. Headers handed out earlier must be
// fetched again.
void WebcamTracker::ResetCapture()
{
    workingImage.release();
    hsvSource.release();
    hsv.release();
    hue.release();
    colourMask.release();
    maskValid = false;
    grayPrevious.release();
    for (cv::Mat& image : backProject)
        image.release();
}

void WebcamTracker::Destroy()
{
    // A disabled camera was already released by InitializeWebcam. The tracker and its pictures
    // stay, so the handle still works.
    if (!cameraDisabled)
        capture.release();
}

}  // namespace zeb
