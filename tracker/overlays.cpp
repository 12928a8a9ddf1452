/*
 * Draws marks straight into workingImage, each method returning at once while that picture is
 * empty. The marks replace the pixels beneath them, so a CalculateMovement call made afterwards on
 * the same picture takes them in as picture content. Points and line positions from the caller
 * pass through bounded() first; one outside the picture is clipped by the drawing calls.
 */
#include "webcam_tracker.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>

namespace zeb {

namespace {

// Channels run blue, green, red, the order CalculateMovement also assumes for workingImage.
const cv::Scalar kRed(0, 0, 255);
const cv::Scalar kGreen(0, 255, 0);
const cv::Scalar kBlue(255, 0, 0);

// Far outside any picture, yet small enough that the drawing arithmetic cannot overflow.
int bounded(int coordinate)
{
    // For example, 2000000 becomes 1048576, while a coordinate within the range is unchanged.
    return std::clamp(coordinate, -(1 << 20), 1 << 20);
}

cv::Point bounded(int x, int y)
{
    return {bounded(x), bounded(y)};
}

}  // namespace

void WebcamTracker::WriteNumbers(int mode)
{
    // Mode 0 is valid and leaves all four labels blue.
    if (workingImage.empty() || mode < 0 || mode > 4)
        return;
    const int width = workingImage.cols;
    const int height = workingImage.rows;
    // Each origin is the lower left corner of its text.
    const struct {
        const char* text;
        cv::Point origin;
    } labels[] = {
        {"I", {40, height - 60}},
        {"II", {width - 60, height - 60}},
        {"III", {width - 60, 40}},
        {"IIII", {40, 40}},
    };
    // Mode 2 paints "I" and "II" green, "III" and "IIII" blue.
    for (int i = 0; i < 4; ++i) {
        cv::putText(workingImage, labels[i].text, labels[i].origin, cv::FONT_HERSHEY_PLAIN, 4.0,
                    i < mode ? kGreen : kBlue, 5, cv::LINE_8);
    }
}

void WebcamTracker::WritePoints(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    if (workingImage.empty())
        return;
    // Bounding first also keeps the + 5 below from overflowing.
    const cv::Point points[] = {bounded(x1, y1), bounded(x2, y2), bounded(x3, y3), bounded(x4, y4)};
    for (const cv::Point& point : points)
        cv::rectangle(workingImage, point, point + cv::Point(5, 5), kGreen, cv::FILLED, cv::LINE_8);
}

void WebcamTracker::DrawCircle(int x, int y)
{
    if (workingImage.empty())
        return;
    cv::circle(workingImage, bounded(x, y), 5, kRed, cv::FILLED, cv::LINE_8);
}

void WebcamTracker::PaintLines(int horizontalMode, int verticalMode, int y1, int y2, int x1, int x2)
{
    if (workingImage.empty())
        return;
    const int width = workingImage.cols;
    const int height = workingImage.rows;
    y1 = bounded(y1);
    y2 = bounded(y2);
    x1 = bounded(x1);
    x2 = bounded(x2);
    // Mode 1 draws the first line only, 2 draws both, and other values draw none.
    if (horizontalMode == 1 || horizontalMode == 2)
        cv::line(workingImage, cv::Point(0, y1), cv::Point(width, y1), kRed, 1, cv::LINE_8);
    if (horizontalMode == 2)
        cv::line(workingImage, cv::Point(0, y2), cv::Point(width, y2), kRed, 1, cv::LINE_8);
    if (verticalMode == 1 || verticalMode == 2)
        cv::line(workingImage, cv::Point(x1, 0), cv::Point(x1, height), kRed, 1, cv::LINE_8);
    if (verticalMode == 2)
        cv::line(workingImage, cv::Point(x2, 0), cv::Point(x2, height), kRed, 1, cv::LINE_8);
}

}  // namespace zeb
