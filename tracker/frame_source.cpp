#include "frame_source.h"

#include <cstdlib>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgproc.hpp>

namespace zeb {

namespace {

void silenceImageLibrary()
{
    // Our only output is our own diagnostics on standard output.
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
    // The FFmpeg back end reads this once, when it starts; keep a value the host has chosen.
    ::setenv("OPENCV_FFMPEG_LOGLEVEL", "-8", 0);
}

}  // namespace

bool FrameSource::open()
{
    release();
    silenceImageLibrary();
    // A named file or pattern goes to the back ends that read files: letting the library probe every back end
    // (camera ones among them) leaks on every failed open.
    if (const char* named = std::getenv("ZEB_CAMERA"); named != nullptr && *named != '\0') {
        for (const int backEnd : {cv::CAP_FFMPEG, cv::CAP_IMAGES}) {
            if (capture_.open(named, backEnd) && capture_.isOpened())
                return true;
        }
        capture_.release();
        return false;
    }
    for (int index = 0; index < 10; ++index) {
        if (capture_.open(index, cv::CAP_V4L2) && capture_.isOpened())
            return true;
    }
    capture_.release();
    return false;
}

bool FrameSource::grab()
{
    if (!capture_.isOpened() || !capture_.read(next_) || next_.empty())
        return false;
    if (next_.type() == CV_8UC1)
        cv::cvtColor(next_, next_, cv::COLOR_GRAY2BGR);
    else if (next_.type() == CV_8UC4)
        cv::cvtColor(next_, next_, cv::COLOR_BGRA2BGR);
    if (next_.type() != CV_8UC3)
        return false;
    cv::swap(raw_, next_);
    return true;
}

void FrameSource::turn(cv::Mat& picture, bool flipVertical, bool flipHorizontal)
{
    // Turning the top-down frame over and a vertical flip cancel out, so at most one flip is done.
    const bool over = !flipVertical;
    flipCode_ = over && flipHorizontal ? -1 : over ? 0 : flipHorizontal ? 1 : 2;
    if (flipCode_ == 2)
        raw_.copyTo(picture);
    else
        cv::flip(raw_, picture, flipCode_);
}

cv::Rect FrameSource::inCameraFrame(const cv::Rect& rect) const
{
    cv::Rect mapped = rect;
    if (flipCode_ == 0 || flipCode_ == -1)
        mapped.y = raw_.rows - rect.y - rect.height;
    if (flipCode_ == 1 || flipCode_ == -1)
        mapped.x = raw_.cols - rect.x - rect.width;
    return mapped;
}

void FrameSource::release()
{
    capture_.release();
}

}  // namespace zeb
