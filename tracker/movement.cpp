#include "webcam_tracker.h"

#include <opencv2/imgproc.hpp>

namespace zeb {

namespace {

// The count's limits are those of a 640 × 480 picture, whatever the working size.
constexpr int kCountWidth = 640;
constexpr int kCountHeight = 480;

}  // namespace

int WebcamTracker::CalculateMovement()
{
    if (workingImage.empty())
        return 0;
    cv::cvtColor(workingImage, grayCurrent, cv::COLOR_BGR2GRAY);
    if (grayPrevious.empty()) {
        const cv::Size size = workingImage.size();
        difference.create(size, CV_8UC1);
        motionMask.create(size, CV_8UC1);
        motionColor.create(size, CV_8UC3);
        // The first step compares the frame with itself: a black start would report movement everywhere.
        grayCurrent.copyTo(grayPrevious);
    }
    cv::absdiff(grayCurrent, grayPrevious, difference);
    cv::threshold(difference, difference, moveThreshold, 255, cv::THRESH_BINARY);

    motionContours.clear();
    cv::findContours(difference, motionContours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);

    motionMask.setTo(0);
    // Outer boundaries only: thick outlines of the changed regions, not their holes. They are gathered and drawn in
    // one call, as a call for one contour of a list walks the whole list: a busy frame's thousands of patches
    // took minutes drawn one by one.
    // The two-level search would name the outer boundaries, but it finds each hole's parent by walking every earlier
    // boundary that shares the hole's 7-bit mark: a noisy frame's hundred thousand holes took seconds. The plain list
    // traces the same boundaries, each outer one turning one way and each hole's the other: a hole encloses a pixel,
    // so its signed area is positive, where an outer boundary's is negative, or zero for a patch without area (a
    // dot, a line).
    outerContours.clear();
    for (std::vector<cv::Point>& contour : motionContours) {
        if (cv::contourArea(contour, true) <= 0)
            outerContours.push_back(std::move(contour));
    }
    cv::drawContours(motionMask, outerContours, -1, cv::Scalar(255), 8, cv::LINE_8);
    // This frame's grey picture is the next step's previous one: no frame is converted twice.
    cv::swap(grayCurrent, grayPrevious);
    return 0;
}

int WebcamTracker::GetPixelsNoZero(int x, int y, int width, int height)
{
    if (x < 0 || y < 0 || width < 0 || height < 0 || x > kCountWidth || width > kCountWidth || y > kCountHeight
        || height > kCountHeight)
        return 0;
    if (!motionMask.empty()) {
        const cv::Rect inside = cv::Rect(x, y, width, height) & cv::Rect(0, 0, motionMask.cols, motionMask.rows);
        nonZeroCount = inside.empty() ? 0 : cv::countNonZero(motionMask(inside));
    }
    return nonZeroCount;
}

int WebcamTracker::SetMoveThreshold(int threshold)
{
    moveThreshold = threshold;
    return 0;
}

}  // namespace zeb
