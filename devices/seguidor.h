#pragma once
// The webcam tracking library's functions as the main program binds them: sixteen names, bound by name from the
// library in the program folder and loaded at the first call. The base class is the tracker with nothing
// connected, answering as the library does without a tracker: no handle, every count 0, every step refused.
#include <QImage>
#include <QSize>

#include <cstdint>
#include <string>

using TrackerHandle = int32_t;

struct Model;
struct AjustosWebcam;
struct Zona;

// The tracking library's file name in the program folder.
inline constexpr const char* nom_biblioteca_seguidor = "libZEB.so";

class Seguidor {
public:
    virtual ~Seguidor() = default;

    // A handle below 1 means that no tracker was made.
    virtual TrackerHandle ZEBCreate() { return 0; }
    // 0 when the camera is open, -1 when it cannot be opened, the handle is null or the library is missing.
    virtual int32_t ZEBInitializeWebcam(TrackerHandle tracker, int32_t cameraDisabled, int32_t flipVertical,
                                        int32_t flipHorizontal)
    {
        (void)tracker, (void)cameraDisabled, (void)flipVertical, (void)flipHorizontal;
        return -1;
    }
    // Releases the tracker's camera; the handle stays valid.
    virtual void ZEBDestroy(TrackerHandle tracker) { (void)tracker; }
    virtual int32_t ZEBCaptureFrame(TrackerHandle tracker, int32_t width, int32_t height)
    {
        (void)tracker, (void)width, (void)height;
        return -1;
    }
    // Writes the working frame's size; leaves both untouched when there is no tracker.
    virtual void ZEBGetFrameSize(TrackerHandle tracker, int32_t& width, int32_t& height)
    {
        (void)tracker, (void)width, (void)height;
    }
    // The library's new bitmap, copied into an image that owns its pixels (the binding releases the bitmap at
    // once); a null image when there is none.
    virtual QImage ZEBGetWindowsPicture(TrackerHandle tracker, int32_t kind, int32_t slot)
    {
        (void)tracker, (void)kind, (void)slot;
        return {};
    }
    // 0 when the motion mask was computed, -1 otherwise.
    virtual int32_t ZEBCalculateMovement(TrackerHandle tracker)
    {
        (void)tracker;
        return -1;
    }
    // Non-zero pixels of the last motion mask inside the rectangle (640 × 480 frame pixels).
    virtual int32_t ZEBGetPixelsNoZero(TrackerHandle tracker, int32_t x, int32_t y, int32_t width, int32_t height)
    {
        (void)tracker, (void)x, (void)y, (void)width, (void)height;
        return 0;
    }
    virtual int32_t ZEBSetMoveThreshold(TrackerHandle tracker, int32_t threshold)
    {
        (void)tracker, (void)threshold;
        return -1;
    }
    virtual void ZEBSourceDlgProperties(TrackerHandle tracker) { (void)tracker; }
    virtual void ZEBFormatDlgProperties(TrackerHandle tracker) { (void)tracker; }
    virtual int32_t ZEBGetColorPosition(TrackerHandle tracker, int32_t slot, int32_t& x, int32_t& y)
    {
        (void)tracker, (void)slot, (void)x, (void)y;
        return -1;
    }
    virtual int32_t ZEBCalculateColorBackground(TrackerHandle tracker, const std::string& histogramFile, int32_t slot,
                                                int32_t maxWidth, int32_t maxHeight, int32_t minWidth,
                                                int32_t minHeight, int32_t vmin, int32_t smin)
    {
        (void)tracker, (void)histogramFile, (void)slot, (void)maxWidth, (void)maxHeight, (void)minWidth,
            (void)minHeight, (void)vmin, (void)smin;
        return -1;
    }
    virtual int32_t ZEBCreateHistogram(TrackerHandle tracker, int32_t x, int32_t y, int32_t slot)
    {
        (void)tracker, (void)x, (void)y, (void)slot;
        return -1;
    }
    virtual int32_t ZEBSaveHistFile(TrackerHandle tracker, const std::string& path, int32_t slot)
    {
        (void)tracker, (void)path, (void)slot;
        return -1;
    }
    // Bound but never called.
    virtual void ZEBManipulateImage(TrackerHandle tracker, int32_t operation) { (void)tracker, (void)operation; }
};

// One movement step of a tracker: the frame captured at 640 × 480, its size read, the motion computed; 1 when
// the motion step succeeded, else 0.
int16_t moviment_zeb(Seguidor& seguidor, TrackerHandle tracker);

// A zone's part of the 640 x 480 working image, top-down, left and top first then width and height.
struct RectangleCamera {
    int32_t x = 0, y = 0, amplada = 0, alcada = 0;
    bool operator==(const RectangleCamera&) const = default;
};

// The part of the camera's view that a zone of a screen of the given size (pixels) covers: the zone scaled to
// the 638 x 478 inner frame, one pixel in, halves to even; mirrored as the settings' flags ask.
RectangleCamera rectangle_camera(const Zona& zona, QSize pantalla, const AjustosWebcam& w);

// The tracker counts rows bottom-up: the rows it takes for a top-down rectangle (x and width unchanged).
RectangleCamera files_seguidor(const RectangleCamera& r);

// The size of the screen the exercise's zones were drawn on (zone 0, the design screen), which their
// coordinates are pixels of whatever screen the run is on; the given screen's size when zone 0 has none.
QSize pantalla_zones(const Model& m, QSize pantalla);

// Moving pixels as a whole percentage of the area, rounded down; 0 for no pixel or no area.
int16_t percentatge_moviment(int32_t pixels, int32_t amplada, int32_t alcada);

// Movement by zone after a movement step: every zone's moviment, and zona_mes_moviment the first zone with
// the highest percentage above zone 0's (0 when nothing moved). pantalla: the screen's size in pixels, which
// stands for the design screen only when the exercise has none. w: the webcam's settings and last measure.
void moviment_zones_zeb(Seguidor& seguidor, Model& m, AjustosWebcam& w, QSize pantalla);
