#pragma once
// The webcam tracker as the program runs it: the tracking library libZEB.so, bound by name from the program
// folder at the first call with all sixteen of its names. A missing library (or one lacking any name) answers
// as nothing connected: no handle, every count 0, every step refused.
#include "devices/seguidor.h"
#include "platform/biblioteca.h"

class SeguidorZEB : public Seguidor {
public:
    SeguidorZEB();

    TrackerHandle ZEBCreate() override;
    int32_t ZEBInitializeWebcam(TrackerHandle tracker, int32_t cameraDisabled, int32_t flipVertical,
                                int32_t flipHorizontal) override;
    void ZEBDestroy(TrackerHandle tracker) override;
    int32_t ZEBCaptureFrame(TrackerHandle tracker, int32_t width, int32_t height) override;
    void ZEBGetFrameSize(TrackerHandle tracker, int32_t& width, int32_t& height) override;
    QImage ZEBGetWindowsPicture(TrackerHandle tracker, int32_t kind, int32_t slot) override;
    int32_t ZEBCalculateMovement(TrackerHandle tracker) override;
    int32_t ZEBGetPixelsNoZero(TrackerHandle tracker, int32_t x, int32_t y, int32_t width, int32_t height) override;
    int32_t ZEBSetMoveThreshold(TrackerHandle tracker, int32_t threshold) override;
    void ZEBSourceDlgProperties(TrackerHandle tracker) override;
    void ZEBFormatDlgProperties(TrackerHandle tracker) override;
    int32_t ZEBGetColorPosition(TrackerHandle tracker, int32_t slot, int32_t& x, int32_t& y) override;
    int32_t ZEBCalculateColorBackground(TrackerHandle tracker, const std::string& histogramFile, int32_t slot,
                                        int32_t maxWidth, int32_t maxHeight, int32_t minWidth, int32_t minHeight,
                                        int32_t vmin, int32_t smin) override;
    int32_t ZEBCreateHistogram(TrackerHandle tracker, int32_t x, int32_t y, int32_t slot) override;
    int32_t ZEBSaveHistFile(TrackerHandle tracker, const std::string& path, int32_t slot) override;
    void ZEBManipulateImage(TrackerHandle tracker, int32_t operation) override;

    // Why the library was refused ("" while loaded or not yet tried).
    const std::string& error() const { return biblioteca_.error(); }

private:
    Biblioteca biblioteca_;
};
