#include "webcam_tracker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>
#include <opencv2/imgproc/imgproc_c.h>

#include "diagnostics.h"
#include "histogram_file.h"
#include "platform/desament_atomic.h"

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

// The histogram bin of every 8-bit hue, taken from the histogram function itself so that a per-pixel count gives
// exactly its totals (-1: a value it leaves out).
const std::array<int, 256>& hueBins()
{
    static const std::array<int, 256> bins = [] {
        std::array<int, 256> table{};
        cv::Mat value(1, 1, CV_8UC1);
        for (int v = 0; v < 256; ++v) {
            value.at<uchar>(0) = static_cast<uchar>(v);
            const cv::Mat histogram = hueHistogram(value, cv::Mat());
            table[static_cast<std::size_t>(v)] = -1;
            for (int bin = 0; bin < kBinCount; ++bin)
                if (histogram.at<float>(bin) != 0.0f)
                    table[static_cast<std::size_t>(v)] = bin;
        }
        return table;
    }();
    return bins;
}

// The back projection of every 8-bit hue through a model, made by the back-projection function itself: the search
// then looks each pixel up instead of projecting the whole plane.
std::array<uchar, 256> backProjectionTable(const cv::Mat& model)
{
    cv::Mat ramp(1, 256, CV_8UC1);
    for (int v = 0; v < 256; ++v)
        ramp.at<uchar>(v) = static_cast<uchar>(v);
    cv::Mat projected;
    const int channel = 0;
    cv::calcBackProject(&ramp, 1, &channel, model, projected, kHueRanges, 1.0, true);
    std::array<uchar, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[static_cast<std::size_t>(v)] = projected.at<uchar>(v);
    return table;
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
    hsvSource.release();
    hsv.create(size, CV_8UC3);
    hue.create(size, CV_8UC1);
    colourMask.create(size, CV_8UC1);
    maskValid = false;
    contourWork = cv::Mat::zeros(size.height + 2, size.width + 2, CV_8UC1);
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
    backProject[slot].create(size, CV_8UC1);
    backProjectColor[slot].create(size, CV_8UC3);
    ensureSlotModel(slot);
}

void WebcamTracker::ContourStorageDeleter::operator()(CvMemStorage* storage) const
{
    cvReleaseMemStorage(&storage);
}

// Adds (sign 1) or takes away (sign -1) the masked pixels of rows [from, to) in maskedHueCounts.
void WebcamTracker::countMaskedHues(int from, int to, int sign)
{
    // Four interleaved tables, so that runs of one hue do not wait on each other.
    std::array<std::array<int, 256>, 4> lanes{};
    const int columns = hue.cols;
    for (int row = from; row < to; ++row) {
        const uchar* const huePixel = hue.ptr<uchar>(row);
        const uchar* const maskPixel = colourMask.ptr<uchar>(row);
        int column = 0;
        for (; column + 4 <= columns; column += 4)
            for (int lane = 0; lane < 4; ++lane)
                lanes[static_cast<std::size_t>(lane)][huePixel[column + lane]] += maskPixel[column + lane] != 0 ? 1 : 0;
        for (; column < columns; ++column)
            lanes[0][huePixel[column]] += maskPixel[column] != 0 ? 1 : 0;
    }
    for (std::size_t value = 0; value < 256; ++value)
        maskedHueCounts[value] += sign * (lanes[0][value] + lanes[1][value] + lanes[2][value] + lanes[3][value]);
}

// Brings hsv, hue, the mask and the masked hue counts up to date with the working image. The conversions work
// pixel by pixel, so converting only the rows that differ from hsvSource gives the same planes as converting the
// whole image.
void WebcamTracker::refreshColourPlanes(int vmin, int smin)
{
    const double valueLow = std::min(vmin, 256);
    const double valueHigh = std::max(vmin, 256);
    const cv::Scalar lower(0, smin, valueLow), upper(180, 256, valueHigh);
    const bool sameBounds = maskValid && maskVmin == vmin && maskSmin == smin;
    maskValid = false;
    if (hsvSource.size() != workingImage.size() || hsvSource.type() != workingImage.type()
        || workingImage.type() != CV_8UC3) {
        cv::cvtColor(workingImage, hsv, cv::COLOR_BGR2HSV);
        cv::extractChannel(hsv, hue, 0);
        workingImage.copyTo(hsvSource);
        changedRows.clear();
        changedRows.emplace_back(0, workingImage.rows);
    } else {
        changedRows.clear();
        const std::size_t rowBytes = static_cast<std::size_t>(workingImage.cols) * workingImage.elemSize();
        const auto differs = [&](int row) {
            return std::memcmp(workingImage.ptr(row), hsvSource.ptr(row), rowBytes) != 0;
        };
        int changed = 0;
        for (int row = 0; row < workingImage.rows; ++row) {
            if (!differs(row))
                continue;
            int end = row + 1;
            while (end < workingImage.rows && differs(end))
                ++end;
            changedRows.emplace_back(row, end);
            changed += end - row;
            row = end;
        }
        // Few changed rows (the boxes drawn by the searches before): the counts follow them row by row.
        const bool followRows = sameBounds && changed * 4 < workingImage.rows;
        for (const auto& [from, to] : changedRows) {
            const cv::Mat source = workingImage.rowRange(from, to);
            cv::Mat hsvRows = hsv.rowRange(from, to);
            cv::Mat hueRows = hue.rowRange(from, to);
            cv::Mat sourceCopy = hsvSource.rowRange(from, to);
            if (followRows)
                countMaskedHues(from, to, -1);
            cv::cvtColor(source, hsvRows, cv::COLOR_BGR2HSV);
            cv::extractChannel(hsvRows, hueRows, 0);
            source.copyTo(sourceCopy);
            if (followRows) {
                cv::Mat maskRows = colourMask.rowRange(from, to);
                cv::inRange(hsvRows, lower, upper, maskRows);
                countMaskedHues(from, to, 1);
            }
        }
        if (followRows || (sameBounds && changedRows.empty())) {
            maskValid = true;
            return;
        }
    }
    cv::inRange(hsv, lower, upper, colourMask);
    maskedHueCounts.fill(0);
    countMaskedHues(0, hue.rows, 1);
    maskVmin = vmin;
    maskSmin = smin;
    maskValid = true;
}

int WebcamTracker::CalculateColorBackground(const char* histogramFile, int slot, int maxWidth, int maxHeight,
                                            int minWidth, int minHeight, int vmin, int smin)
{
    if (!validSlot(slot))
        return -1;
    if (workingImage.empty())
        return 0;
    if (hsv.empty() || contourWork.rows != workingImage.rows + 2 || contourWork.cols != workingImage.cols + 2)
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

    refreshColourPlanes(vmin, smin);

    // The masked back projection.
    const std::array<uchar, 256> projection = backProjectionTable(hist[slot]);
    const int rows = hue.rows;
    const int columns = hue.cols;
    cv::Mat& projected = backProject[slot];
    for (int row = 0; row < rows; ++row) {
        const uchar* const huePixel = hue.ptr<uchar>(row);
        const uchar* const maskPixel = colourMask.ptr<uchar>(row);
        uchar* const out = projected.ptr<uchar>(row);
        for (int column = 0; column < columns; ++column)
            out[column] = static_cast<uchar>(projection[huePixel[column]] & maskPixel[column]);
    }
    // The scanner's copy. A pixel with no neighbour is a blob of its own whose 1 x 1 box the size limits refuse
    // (unless they admit it): leaving it out spares tracing it and changes no other contour or their order.
    cv::Mat scannedPixels = contourWork(cv::Rect(1, 1, columns, rows));
    const bool singlePixelBlobsCount = minWidth < 1 && 1 < maxWidth && minHeight < 1 && 1 < maxHeight;
    if (singlePixelBlobsCount) {
        projected.copyTo(scannedPixels);
    } else {
        static const cv::Mat neighbours = [] {
            cv::Mat ring = cv::Mat::ones(3, 3, CV_8UC1);
            ring.at<uchar>(1, 1) = 0;
            return ring;
        }();
        cv::dilate(projected, scannedPixels, neighbours);
        cv::bitwise_and(projected, scannedPixels, scannedPixels);
    }
    const std::array<int, 256>& bins = hueBins();
    std::array<int, kBinCount> counts{};
    for (std::size_t value = 0; value < 256; ++value)
        if (bins[value] >= 0)
            counts[static_cast<std::size_t>(bins[value])] += maskedHueCounts[value];
    histAll.create(kBinCount, 1, CV_32F);
    for (int bin = 0; bin < kBinCount; ++bin)
        histAll.at<float>(bin) = static_cast<float>(counts[static_cast<std::size_t>(bin)]);

    histImageAll.setTo(0);
    drawHistogram(hist[slot], histImage[slot]);
    drawHistogram(histAll, histImageAll);

    found[slot] = 0;
    long long chainX = 0, chainY = 0;
    long long referenceX = kFarAway, referenceY = kFarAway;
    cv::Rect chosen;
    // The contour scanner on the bordered copy, in the order and with the boxes the library's contour list gives.
    if (!contourStorage)
        contourStorage.reset(cvCreateMemStorage(0));
    cvClearMemStorage(contourStorage.get());
    CvMat scanned = cvMat(contourWork);
    CvSeq* first = nullptr;
    cvFindContours(&scanned, contourStorage.get(), &first, sizeof(CvContour), CV_RETR_LIST, CV_CHAIN_APPROX_NONE,
                   cvPoint(-1, -1));
    // A list retrieval gives a flat chain, in the order of the library's contour list; each contour carries its
    // bounding box.
    for (CvSeq* contour = first; contour != nullptr; contour = contour->h_next) {
        const CvRect rect = reinterpret_cast<const CvContour*>(contour)->rect;
        const cv::Rect box(rect.x, rect.y, rect.width, rect.height);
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
    cvClearMemStorage(contourStorage.get());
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
    // The patch is cut from the camera's own frame, where its pixels lie mirrored as the turns placed them: a
    // histogram counts pixels, so their order does not matter.
    const cv::Mat& frame = capture.cameraFrame();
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
    const cv::Mat region = frame(capture.inCameraFrame(patch));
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
    const std::string text = histogramFileText(hist[slot]);
    if (path == nullptr || !desament::desar_bytes(path, text.data(), text.size()).fet()) {
        diagnostic("ERROR salvant fitxer %s\n", path != nullptr ? path : "");
        return -1;
    }
    return 0;
}

}  // namespace zeb
