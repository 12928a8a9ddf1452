#pragma once
// The webcam tracking library's functions that the player calls directly (bound by name at the first call).
#include <cstdint>

using TrackerHandle = int32_t;

class Seguidor {
public:
    virtual ~Seguidor() = default;

    // A handle below 1 means that no tracker was made (a library that cannot be loaded gives 0).
    virtual TrackerHandle ZEBCreate() = 0;
    // 0 when the camera is open, -1 when it cannot be opened, the handle is null or the library is missing.
    virtual int32_t ZEBInitializeWebcam(TrackerHandle tracker, int32_t cameraDisabled, int32_t flipVertical,
                                        int32_t flipHorizontal) = 0;
    // Non-zero pixels of the last motion mask inside the rectangle (640 × 480 frame pixels).
    virtual int32_t ZEBGetPixelsNoZero(TrackerHandle tracker, int32_t x, int32_t y, int32_t width,
                                       int32_t height) = 0;
    virtual void ZEBDestroy(TrackerHandle tracker) = 0;
};
