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
    // Reads the next frame. On failure the last frame read stays.
    bool grab();
    // The last frame as the camera delivered it (top-down), and its size.
    const cv::Mat& cameraFrame() const { return raw_; }
    // Writes the last frame into picture, turned over to bottom-up and then flipped as asked (each flag mirrors
    // once more): one flip, or one copy when the flips cancel out, and nothing else.
    void turn(cv::Mat& picture, bool flipVertical, bool flipHorizontal);
    // A rectangle of the last turned picture, as the same pixels lie in cameraFrame().
    cv::Rect inCameraFrame(const cv::Rect& rect) const;
    void release();

private:
    cv::VideoCapture capture_;
    cv::Mat raw_, next_;
    int flipCode_ = 2; // of the last turn: cv::flip's code, or 2 for none
};

}  // namespace zeb
