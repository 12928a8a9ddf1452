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

bool FrameSource::read(cv::Mat& frame, bool flipVertical, bool flipHorizontal)
{
    if (!capture_.isOpened() || !capture_.read(raw_) || raw_.empty())
        return false;
    if (raw_.type() == CV_8UC1)
        cv::cvtColor(raw_, raw_, cv::COLOR_GRAY2BGR);
    else if (raw_.type() == CV_8UC4)
        cv::cvtColor(raw_, raw_, cv::COLOR_BGRA2BGR);
    if (raw_.type() != CV_8UC3)
        return false;
    // Turning the top-down frame over and a vertical flip cancel out, so at most one flip is done.
    const bool turn = !flipVertical;
    if (turn && flipHorizontal)
        cv::flip(raw_, frame, -1);
    else if (turn)
        cv::flip(raw_, frame, 0);
    else if (flipHorizontal)
        cv::flip(raw_, frame, 1);
    else
        raw_.copyTo(frame);
    return true;
}

void FrameSource::release()
{
    capture_.release();
}

}  // namespace zeb
