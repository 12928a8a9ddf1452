#include "webcam_tracker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <opencv2/imgproc.hpp>

#include "diagnostics.h"
#include "histogram_file.h"

namespace zeb {

namespace {

constexpr float kHueRange[] = {0.0f, 180.0f};
const float* kHueRanges[] = {kHueRange};
constexpr int kBinCount = kHistBins;

// A reference farther from any point than any dead-band: the first blob of a search keeps its own coordinates.
constexpr long long kFarAway = 1LL << 40;

cv::Mat hueHistogram(const cv::Mat& huePlane, const cv::Mat& mask)
{
    cv::Mat histogram;
    const int channel = 0;
    cv::calcHist(&huePlane, 1, &channel, mask, histogram, 1, &kBinCount, kHueRanges, true, false);
    return histogram;
}

}  // namespace

// The bar colour of a hue, computed in single precision as the drawing code always did; the 16 bars come out
// (0,0,255), (0,96,255) ... (96,0,255) in (blue, green, red).
cv::Scalar hueColour(float hue)
{
    const float s = hue * 0.033333335f;
    const int sector = static_cast<int>(std::floor(s));
    int p = static_cast<int>(std::nearbyint(255.0f * (s - static_cast<float>(sector))));
    if (sector % 2 != 0)
        p = 255 - p;
    int r0 = 0, r1 = 0, r2 = 0;
    switch (sector) {
    case 0: r0 = 255; r2 = 0; r1 = p; break;
    case 1: r1 = 255; r2 = 0; r0 = p; break;
    case 2: r1 = 255; r0 = 0; r2 = p; break;
    case 3: r2 = 255; r0 = 0; r1 = p; break;
    case 4: r2 = 255; r1 = 0; r0 = p; break;
    default: r0 = 255; r1 = 0; r2 = p; break;
    }
    return cv::Scalar(r2, r1, r0);
}

void WebcamTracker::drawHistogram(const cv::Mat& histogram, cv::Mat& target) const
{
    const int barWidth = target.cols / kHistBins;
    for (int bin = 0; bin < kHistBins; ++bin) {
        double height = static_cast<double>(histogram.at<float>(bin)) * target.rows / 255.0;
        // Bars higher than the picture are drawn to its edge; keep absurd file values from overflowing.
        if (!std::isfinite(height))
            height = 0;
        height = std::clamp(height, -2.0 * target.rows, 2.0 * target.rows);
        const int barHeight = cvRound(height);
        const float hue = static_cast<float>(bin) * 180.0f / static_cast<float>(kHistBins);
        cv::rectangle(target, cv::Point(bin * barWidth, target.rows),
                      cv::Point((bin + 1) * barWidth, target.rows - barHeight), hueColour(hue), cv::FILLED,
                      cv::LINE_8);
    }
}

void WebcamTracker::makeSharedColourImages()
{
    const cv::Size size = workingImage.size();
    hsv.create(size, CV_8UC3);
    hue.create(size, CV_8UC1);
    contourWork.create(size, CV_8UC1);
    histImageAll.create(kHistPictureHeight, kHistPictureWidth, CV_8UC3);
    histImageAll.setTo(0);
}

void WebcamTracker::ensureSlotModel(int slot)
{
    if (hist[slot].empty())
        hist[slot] = cv::Mat::zeros(kHistBins, 1, CV_32F);
    if (histImage[slot].empty())
        histImage[slot] = cv::Mat::zeros(kHistPictureHeight, kHistPictureWidth, CV_8UC3);
}

void WebcamTracker::makeSlotImages(int slot)
{
    const cv::Size size = workingImage.size();
    mask[slot].create(size, CV_8UC1);
    backProject[slot].create(size, CV_8UC1);
    backProjectColor[slot].create(size, CV_8UC3);
    ensureSlotModel(slot);
}

int WebcamTracker::CalculateColorBackground(const char* histogramFile, int slot, int maxWidth, int maxHeight,
                                            int minWidth, int minHeight, int vmin, int smin)
{
    if (!validSlot(slot))
        return -1;
    if (workingImage.empty())
        return 0;
    if (hsv.empty())
        makeSharedColourImages();
    if (backProject[slot].empty())
        makeSlotImages(slot);

    cv::Mat model = readHistogramFile(histogramFile != nullptr ? histogramFile : "");
    if (model.empty()) {
        // No usable model: this search finds nothing and the last position stays.
        diagnostic("ERROR llegint histograma %s\n", histogramFile != nullptr ? histogramFile : "");
        found[slot] = 0;
        return 0;
    }
    hist[slot] = model;

    cv::cvtColor(workingImage, hsv, cv::COLOR_BGR2HSV);
    const double valueLow = std::min(vmin, 256);
    const double valueHigh = std::max(vmin, 256);
    cv::inRange(hsv, cv::Scalar(0, smin, valueLow), cv::Scalar(180, 256, valueHigh), mask[slot]);
    cv::extractChannel(hsv, hue, 0);
    const int channel = 0;
    cv::calcBackProject(&hue, 1, &channel, hist[slot], backProject[slot], kHueRanges, 1.0, true);
    histAll = hueHistogram(hue, mask[slot]);

    histImageAll.setTo(0);
    drawHistogram(hist[slot], histImage[slot]);
    drawHistogram(histAll, histImageAll);

    cv::bitwise_and(backProject[slot], mask[slot], backProject[slot]);

    found[slot] = 0;
    long long chainX = 0, chainY = 0;
    long long referenceX = kFarAway, referenceY = kFarAway;
    cv::Rect chosen;
    backProject[slot].copyTo(contourWork);
    storage.clear();
    cv::findContours(contourWork, storage, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    for (const std::vector<cv::Point>& contour : storage) {
        const cv::Rect box = cv::boundingRect(contour);
        if (!(minWidth < box.width && box.width < maxWidth && minHeight < box.height && box.height < maxHeight))
            continue;
        const double dx = static_cast<double>(box.x - chainX);
        const double dy = static_cast<double>(box.y - chainY);
        const auto distance = static_cast<long long>(std::sqrt(dx * dx + dy * dy));
        if (distance >= minDistance[slot])
            continue;
        chosen = box;
        minDistance[slot] = static_cast<int>(distance);
        chainX = box.x;
        chainY = box.y;
        found[slot] = 1;
        // Dead-band per axis: a small shift keeps the coordinate already reported in this search.
        if (std::llabs(chainX - referenceX) > noiseThreshold)
            referenceX = chainX;
        else
            chainX = referenceX;
        if (std::llabs(chainY - referenceY) > noiseThreshold)
            referenceY = chainY;
        else
            chainY = referenceY;
        posX[slot] = static_cast<int>(chainX);
        posY[slot] = static_cast<int>(chainY);
    }
    storage.clear();
    minDistance[slot] = kStartMinDistance;

    cv::cvtColor(backProject[slot], backProjectColor[slot], cv::COLOR_GRAY2BGR);
    if (found[slot] != 0) {
        const cv::Point from(chosen.x, chosen.y);
        const cv::Point to(chosen.x + chosen.width, chosen.y + chosen.height);
        cv::rectangle(workingImage, from, to, cv::Scalar(0, 0, 255), 3, cv::LINE_8);
        cv::rectangle(backProjectColor[slot], from, to, cv::Scalar(0, 0, 255), 3, cv::LINE_8);
    }
    return 0;
}

int WebcamTracker::GetColorPosition(int slot, int32_t* x, int32_t* y) const
{
    if (!validSlot(slot))
        return -1;
    if (x != nullptr)
        *x = posX[slot];
    if (y != nullptr)
        *y = posY[slot];
    return found[slot] != 0 ? 1 : 0;
}

int WebcamTracker::CreateHistogram(int x, int y, int slot)
{
    if (!validSlot(slot) || frame.empty())
        return -1;
    if (x >= frameWidth || y >= frameHeight)
        return -1;
    ensureSlotModel(slot);
    histImage[slot].setTo(0);

    // The patch is placed by the working image's height (rows in memory order), on the camera frame.
    const int pictureHeight = workingImage.empty() ? frame.rows : workingImage.rows;
    // Any int may arrive here: clip in 64 bits before making the rectangle.
    const long long left = std::clamp(static_cast<long long>(x) - 10, -100LL, static_cast<long long>(frame.cols));
    const long long top = std::clamp(static_cast<long long>(pictureHeight) - y - 10, -100LL,
                                     static_cast<long long>(frame.rows));
    const cv::Rect patch = cv::Rect(static_cast<int>(left), static_cast<int>(top), 20, 20)
                           & cv::Rect(0, 0, frame.cols, frame.rows);
    if (patch.empty()) {
        hist[slot] = cv::Mat::zeros(kHistBins, 1, CV_32F);
        return 0;
    }
    cv::Mat frameHsv, frameMask, frameHue;
    const cv::Mat region = frame(patch);
    cv::cvtColor(region, frameHsv, cv::COLOR_BGR2HSV);
    cv::inRange(frameHsv, cv::Scalar(0, 30, 10), cv::Scalar(180, 256, 256), frameMask);
    cv::extractChannel(frameHsv, frameHue, 0);
    hist[slot] = hueHistogram(frameHue, frameMask);
    return 0;
}

int WebcamTracker::SaveHistFile(const char* path, int slot)
{
    if (!validSlot(slot))
        return -1;
    ensureSlotModel(slot);
    if (path == nullptr || !writeFileAtomically(path, histogramFileText(hist[slot]))) {
        diagnostic("ERROR salvant fitxer %s", path != nullptr ? path : "");
        return -1;
    }
    return 0;
}

}  // namespace zeb
