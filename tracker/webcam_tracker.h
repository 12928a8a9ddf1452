#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/core/types_c.h>

#include "frame_source.h"
#include "zeb.h"

namespace zeb {

inline constexpr int kSlots = 4;
inline constexpr int kHistBins = 16;
inline constexpr int kHistPictureWidth = 320;
inline constexpr int kHistPictureHeight = 200;
inline constexpr int kStartMinDistance = 10000;

// One webcam tracker: the camera and every picture made from it. Each method is one export of the library;
// errors of the image library may leave as exceptions, which the export layer turns into each
// export's failure value.
class WebcamTracker {
public:
    WebcamTracker();

    // Lifecycle and pictures.
    int InitializeWebcam(int cameraDisabled, int flipVertical, int flipHorizontal);
    int CaptureFrame(int width, int height);
    void GetFrameSize(int32_t* width, int32_t* height) const;
    IplImage* GetPicture(int kind, int slot);
    ZebBitmapInfoHeader* GetWindowsPicture(int kind, int slot);
    void SaveImageToFile(const char* path, int kind);
    void ManipulateImage(int operation);
    void ConvertBGRToRGB(IplImage* image);
    void SourceDlgProperties() {}
    void FormatDlgProperties() {}
    void ResetCapture();
    void Destroy();

    // Movement.
    int CalculateMovement();
    int GetPixelsNoZero(int x, int y, int width, int height);
    int SetMoveThreshold(int threshold);

    // Colour tracking.
    int GetColorPosition(int slot, int32_t* x, int32_t* y) const;
    int CalculateColorBackground(const char* histogramFile, int slot, int maxWidth, int maxHeight, int minWidth,
                                 int minHeight, int vmin, int smin);
    void SetNoiseThreshold(int pixels) { noiseThreshold = pixels; }
    int CreateHistogram(int x, int y, int slot);
    int SaveHistFile(const char* path, int slot);

    // Overlays and the parameter file.
    void PaintLines(int horizontalMode, int verticalMode, int y1, int y2, int x1, int x2);
    void WriteNumbers(int mode);
    void DrawCircle(int x, int y);
    void WritePoints(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    int SaveParameters(const char* path, int slot, const std::array<int32_t, 6>& values);
    int GetParameters(const char* path, int slot, const std::array<int32_t*, 6>& values);

private:
    static bool validSlot(int slot) { return slot >= 0 && slot < kSlots; }
    const cv::Mat* picture(int kind, int slot);
    void makeSharedColourImages();
    void refreshColourPlanes(int vmin, int smin);
    void countMaskedHues(int from, int to, int sign);
    void makeSlotImages(int slot);
    void ensureSlotModel(int slot);
    void drawHistogram(const cv::Mat& histogram, cv::Mat& picture) const;

    FrameSource capture;
    cv::Mat scaled;  // the turned frame, when it must be scaled into the working image
    cv::Mat workingImage;
    int frameWidth = 0;
    int frameHeight = 0;
    int channels = 3;
    int cameraDisabled = 0;
    int flipVertical = 0;
    int flipHorizontal = 0;
    // Frames from the camera layer are bottom-up; pictures made from them keep that row order.
    bool bottomUp = true;

    // The colour searches of one frame share their HSV planes and saturation/value mask: hsvSource is the working
    // image they were made from, and only rows that changed since (a new frame, a box drawn) are converted again.
    cv::Mat hsvSource, hsv, hue, colourMask;
    int maskVmin = 0, maskSmin = 0;
    bool maskValid = false;
    std::array<int, 256> maskedHueCounts{};  // pixels under the mask, per hue value
    std::vector<std::pair<int, int>> changedRows;
    std::array<cv::Mat, kSlots> backProject, backProjectColor;
    // The back projection with a 1-pixel zero border, as the contour scanner wants it, and its reused storage.
    cv::Mat contourWork;
    struct ContourStorageDeleter {
        void operator()(CvMemStorage* storage) const;
    };
    std::unique_ptr<CvMemStorage, ContourStorageDeleter> contourStorage;
    cv::Mat histImageAll;
    std::array<cv::Mat, kSlots> histImage;
    std::array<cv::Mat, kSlots> hist;
    cv::Mat histAll;
    std::array<int, kSlots> minDistance;
    int noiseThreshold = 3;
    std::array<int, kSlots> found{};
    std::array<int, kSlots> posX{}, posY{};

    cv::Mat motionMask, grayCurrent, grayPrevious, difference, motionColor;
    int nonZeroCount = 0;
    std::vector<std::vector<cv::Point>> motionContours, outerContours;
    int moveThreshold = 100;

    // Image headers handed out by GetPicture, one per picture kind and slot; ConvertBGRToRGB takes only these.
    struct HandedOut {
        IplImage header;
        int kind;
        int slot;
    };
    std::array<HandedOut, 3 + 2 * kSlots> handedOut{};
};

}  // namespace zeb
