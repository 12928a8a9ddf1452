#pragma once
// The webcam tracking library's functions as the main program binds them: sixteen names, bound by name from the
// library in the program folder and loaded at the first call. With no tracker the library answers no handle,
// every count 0, every step refused; SenseSeguidor (devices/sense_dispositius.h) answers so with no library.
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
    virtual TrackerHandle ZEBCreate() = 0;
    // 0 when the camera is open, -1 when it cannot be opened, the handle is null or the library is missing.
    virtual int32_t ZEBInitializeWebcam(TrackerHandle tracker, int32_t cameraDisabled, int32_t flipVertical,
                                        int32_t flipHorizontal) = 0;
    // Releases the tracker's camera; the handle stays valid.
    virtual void ZEBDestroy(TrackerHandle tracker) = 0;
    virtual int32_t ZEBCaptureFrame(TrackerHandle tracker, int32_t width, int32_t height) = 0;
    // Writes the working frame's size; leaves both untouched when there is no tracker.
    virtual void ZEBGetFrameSize(TrackerHandle tracker, int32_t& width, int32_t& height) = 0;
    // The library's new bitmap, copied into an image that owns its pixels (the binding releases the bitmap at
    // once); a null image when there is none.
    virtual QImage ZEBGetWindowsPicture(TrackerHandle tracker, int32_t kind, int32_t slot) = 0;
    // 0 when the motion mask was computed, -1 otherwise.
    virtual int32_t ZEBCalculateMovement(TrackerHandle tracker) = 0;
    // Non-zero pixels of the last motion mask inside the rectangle (640 × 480 frame pixels).
    virtual int32_t ZEBGetPixelsNoZero(TrackerHandle tracker, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual int32_t ZEBSetMoveThreshold(TrackerHandle tracker, int32_t threshold) = 0;
    virtual void ZEBSourceDlgProperties(TrackerHandle tracker) = 0;
    virtual void ZEBFormatDlgProperties(TrackerHandle tracker) = 0;
    virtual int32_t ZEBGetColorPosition(TrackerHandle tracker, int32_t slot, int32_t& x, int32_t& y) = 0;
    virtual int32_t ZEBCalculateColorBackground(TrackerHandle tracker, const std::string& histogramFile, int32_t slot,
                                                int32_t maxWidth, int32_t maxHeight, int32_t minWidth,
                                                int32_t minHeight, int32_t vmin, int32_t smin) = 0;
    virtual int32_t ZEBCreateHistogram(TrackerHandle tracker, int32_t x, int32_t y, int32_t slot) = 0;
    virtual int32_t ZEBSaveHistFile(TrackerHandle tracker, const std::string& path, int32_t slot) = 0;
    // Bound but never called.
    virtual void ZEBManipulateImage(TrackerHandle tracker, int32_t operation) = 0;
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
