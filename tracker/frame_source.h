#pragma once

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

namespace zeb {

// The camera. The first V4L2 camera that opens (index 0 to 9), unless the environment variable ZEB_CAMERA names
// a video file or an image-sequence pattern ("frame%03d.png"), which then serves as the camera (read by the
// back ends that read files, never by the camera ones).
// Frames come out bottom-up, as the Windows capture delivered them: row 0 is the bottom of the picture.
class FrameSource {
public:
    bool open();
    bool isOpened() const { return capture_.isOpened(); }
    // Reads the next frame, turned over to bottom-up and then flipped as asked (each flag mirrors once more).
    bool read(cv::Mat& frame, bool flipVertical, bool flipHorizontal);
    void release();

private:
    cv::VideoCapture capture_;
    cv::Mat raw_;
};

}  // namespace zeb
