// The library's C surface: each function checks the handle, calls one tracker method and turns any error into
// that function's failure value, because no exception may cross into the host.
#include <exception>

#include <opencv2/core.hpp>

#include "diagnostics.h"
#include "tracker_table.h"
#include "zeb.h"

using zeb::WebcamTracker;

namespace {

void report(const char* function, const std::exception& error)
{
    // The error text is passed as an argument, not as the format, so a percent sign in it prints
    // as it is.
    zeb::diagnostic("ERROR %s: %s\n", function, error.what());
}

// For thrown objects not derived from std::exception, which carry no text to print.
void report(const char* function)
{
    zeb::diagnostic("ERROR %s\n", function);
}

// Runs call on the handle's tracker; failed is the result for a null handle and for any error.
template <typename Result, typename Call>
Result forward(const char* function, TrackerHandle handle, Result failed, Call call)
{
    // The lookup is inside the try as well, because locking the table's mutex can throw.
    try {
        WebcamTracker* tracker = zeb::findTracker(handle);
        if (tracker == nullptr)
            return failed;
        // The call runs before this function returns, so the lambdas below may capture the
        // export's parameters by reference. The table's lock is already released by then.
        return call(*tracker);
    } catch (const std::exception& error) {
        report(function, error);
    } catch (...) {
        report(function);
    }
    // Reached only after a caught error, once it has been reported.
    return failed;
}

// The counterpart of forward for exports without a result: a null tracker is skipped silently, and
// an error leaves only the diagnostic.
template <typename Call>
void forwardVoid(const char* function, TrackerHandle handle, Call call)
{
    try {
        if (WebcamTracker* tracker = zeb::findTracker(handle))
            call(*tracker);
    } catch (const std::exception& error) {
        report(function, error);
    } catch (...) {
        report(function);
    }
}

}  // namespace

extern "C" {

ZEB_EXPORT TrackerHandle ZEB_CALL ZEBCreate(void)
{
    try {
        return zeb::createTracker();
    } catch (...) {
        // 0 is below the first handle, 1, so findTracker answers it with nullptr and later calls
        // with it give their failure values. Unlike the other exports, this one prints nothing.
        return 0;
    }
}

ZEB_EXPORT void ZEB_CALL ZEBDestroy(TrackerHandle handle)
{
    // __func__ is taken here, outside the lambda, so that a diagnostic names the export; inside it
    // would name the lambda's call operator. Destroy frees the camera but not the table entry, so
    // handles are not reused.
    forwardVoid(__func__, handle, [](WebcamTracker& t) { t.Destroy(); });
}

ZEB_EXPORT int32_t ZEB_CALL ZEBInitializeWebcam(TrackerHandle handle, int32_t cameraDisabled, int32_t flipVertical,
                                                int32_t flipHorizontal)
{
    // -1 stands for a bad handle, a camera that would not open and a camera disabled on request
    // alike.
    return forward<int32_t>(__func__, handle, -1, [&](WebcamTracker& t) {
        return t.InitializeWebcam(cameraDisabled, flipVertical, flipHorizontal);
    });
}

ZEB_EXPORT int32_t ZEB_CALL ZEBCaptureFrame(TrackerHandle handle, int32_t width, int32_t height)
{
    // 0 means no new frame: a bad handle, a refused size, a failed grab or an error. With the
    // camera disabled the result is 1, although nothing is captured.
    return forward<int32_t>(__func__, handle, 0, [&](WebcamTracker& t) { return t.CaptureFrame(width, height); });
}

ZEB_EXPORT void ZEB_CALL ZEBGetFrameSize(TrackerHandle handle, int32_t* width, int32_t* height)
{
    // Gives the camera's size at the last successful grab, not the working image's, and 0 by 0
    // before the first. With a bad handle the host's variables are not written.
    forwardVoid(__func__, handle, [&](WebcamTracker& t) { t.GetFrameSize(width, height); });
}

ZEB_EXPORT struct _IplImage* ZEB_CALL ZEBGetPicture(TrackerHandle handle, int32_t kind, int32_t slot)
{
    // The result type is spelled out because nullptr alone would make it std::nullptr_t. The
    // header belongs to the tracker: the host must not free it, and the next request for the same
    // picture overwrites it.
    return forward<struct _IplImage*>(__func__, handle, nullptr,
                                      [&](WebcamTracker& t) { return t.GetPicture(kind, slot); });
}

ZEB_EXPORT ZebBitmapInfoHeader* ZEB_CALL ZEBGetWindowsPicture(TrackerHandle handle, int32_t kind, int32_t slot)
{
    // Each call makes a new block, so later frames do not change a bitmap the host already holds.
    return forward<ZebBitmapInfoHeader*>(__func__, handle, nullptr,
                                         [&](WebcamTracker& t) { return t.GetWindowsPicture(kind, slot); });
}

ZEB_EXPORT void ZEB_CALL ZEBSaveImageToFile(TrackerHandle handle, const char* path, int32_t kind)
{
    // The host gets no result; a failed write shows only as a diagnostic.
    forwardVoid(__func__, handle, [&](WebcamTracker& t) { t.SaveImageToFile(path, kind); });
}

ZEB_EXPORT void ZEB_CALL ZEBManipulateImage(TrackerHandle handle, int32_t operation)
{
    // Operation 1 swaps top and bottom, 16 swaps left and right, and 17 does both; other values
    // change nothing.
    forwardVoid(__func__, handle, [&](WebcamTracker& t) { t.ManipulateImage(operation); });
}

ZEB_EXPORT void ZEB_CALL ZEBConvertBGRToRGB(TrackerHandle handle, struct _IplImage* image)
{
    // The pointer is only compared with the addresses of the tracker's own headers, so the host
    // must pass back the one it got from ZEBGetPicture, not a copy of the header.
    forwardVoid(__func__, handle, [&](WebcamTracker& t) { t.ConvertBGRToRGB(image); });
}

ZEB_EXPORT void ZEB_CALL ZEBSourceDlgProperties(TrackerHandle handle)
{
    // The tracker's method is empty, as is the one for the format dialog, so both exports only
    // look up the handle.
    forwardVoid(__func__, handle, [](WebcamTracker& t) { t.SourceDlgProperties(); });
}

ZEB_EXPORT void ZEB_CALL ZEBFormatDlgProperties(TrackerHandle handle)
{
    forwardVoid(__func__, handle, [](WebcamTracker& t) { t.FormatDlgProperties(); });
}

ZEB_EXPORT void ZEB_CALL ZEBResetCapture(TrackerHandle handle)
{
    forwardVoid(__func__, handle, [](WebcamTracker& t) { t.ResetCapture(); });
}

ZEB_EXPORT int32_t ZEB_CALL ZEBGetColorPosition(TrackerHandle handle, int32_t slot, int32_t* x, int32_t* y)
{
    return forward<int32_t>(__func__, handle, -1, [&](WebcamTracker& t) { return t.GetColorPosition(slot, x, y); });
}

ZEB_EXPORT int32_t ZEB_CALL ZEBCalculateColorBackground(TrackerHandle handle, const char* histogramFile, int32_t slot,
                                                        int32_t maxWidth, int32_t maxHeight, int32_t minWidth,
                                                        int32_t minHeight, int32_t vmin, int32_t smin)
{
    return forward<int32_t>(__func__, handle, -1, [&](WebcamTracker& t) {
        // The maximum pair comes before the minimum pair, and vmin before smin. All are plain
        // integers, so a swapped pair would compile without complaint.
        return t.CalculateColorBackground(histogramFile, slot, maxWidth, maxHeight, minWidth, minHeight, vmin, smin);
    });
}

ZEB_EXPORT void ZEB_CALL ZEBSetNoiseThreshold(TrackerHandle handle, int32_t pixels)
{
    // The value is stored as given, with no range check.
    forwardVoid(__func__, handle, [&](WebcamTracker& t) { t.SetNoiseThreshold(pixels); });
}

ZEB_EXPORT int32_t ZEB_CALL ZEBCreateHistogram(TrackerHandle handle, int32_t x, int32_t y, int32_t slot)
{
    return forward<int32_t>(__func__, handle, -1, [&](WebcamTracker& t) { return t.CreateHistogram(x, y, slot); });
}

ZEB_EXPORT int32_t ZEB_CALL ZEBSaveHistFile(TrackerHandle handle, const char* path, int32_t slot)
{
    return forward<int32_t>(__func__, handle, -1, [&](WebcamTracker& t) { return t.SaveHistFile(path, slot); });
}

ZEB_EXPORT int32_t ZEB_CALL ZEBGetPixelsNoZero(TrackerHandle handle, int32_t x, int32_t y, int32_t width,
                                               int32_t height)
{
    return forward<int32_t>(__func__, handle, 0,
                            [&](WebcamTracker& t) { return t.GetPixelsNoZero(x, y, width, height); });
}

ZEB_EXPORT int32_t ZEB_CALL ZEBCalculateMovement(TrackerHandle handle)
{
    return forward<int32_t>(__func__, handle, -1, [](WebcamTracker& t) { return t.CalculateMovement(); });
}

ZEB_EXPORT int32_t ZEB_CALL ZEBSetMoveThreshold(TrackerHandle handle, int32_t threshold)
{
    return forward<int32_t>(__func__, handle, -1, [&](WebcamTracker& t) { return t.SetMoveThreshold(threshold); });
}

ZEB_EXPORT void ZEB_CALL ZEBPaintLines(TrackerHandle handle, int32_t horizontalMode, int32_t verticalMode, int32_t y1,
                                       int32_t y2, int32_t x1, int32_t x2)
{
    forwardVoid(__func__, handle,
                [&](WebcamTracker& t) { t.PaintLines(horizontalMode, verticalMode, y1, y2, x1, x2); });
}

ZEB_EXPORT void ZEB_CALL ZEBWriteNumbers(TrackerHandle handle, int32_t mode)
{
    forwardVoid(__func__, handle, [&](WebcamTracker& t) { t.WriteNumbers(mode); });
}

ZEB_EXPORT void ZEB_CALL ZEBDrawCircle(TrackerHandle handle, int32_t x, int32_t y)
{
    forwardVoid(__func__, handle, [&](WebcamTracker& t) { t.DrawCircle(x, y); });
}

ZEB_EXPORT void ZEB_CALL ZEBWritePoints(TrackerHandle handle, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                        int32_t x3, int32_t y3, int32_t x4, int32_t y4)
{
    forwardVoid(__func__, handle, [&](WebcamTracker& t) { t.WritePoints(x1, y1, x2, y2, x3, y3, x4, y4); });
}

ZEB_EXPORT int32_t ZEB_CALL ZEBSaveParameters(TrackerHandle handle, const char* path, int32_t slot, int32_t p1,
                                              int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6)
{
    // The six values form one line in this order, and slot counts from 0: slot 2 with 1 to 6 makes
    // the third line "1 2 3 4 5 6". A slot outside 0 to 3 writes nothing, yet gives 0 if the file
    // opens.
    return forward<int32_t>(__func__, handle, -1,
                            [&](WebcamTracker& t) { return t.SaveParameters(path, slot, {p1, p2, p3, p4, p5, p6}); });
}

ZEB_EXPORT int32_t ZEB_CALL ZEBGetParameters(TrackerHandle handle, const char* path, int32_t slot, int32_t* p1,
                                             int32_t* p2, int32_t* p3, int32_t* p4, int32_t* p5, int32_t* p6)
{
    // The host's variables are written only after the whole line has parsed, so -1 leaves all six
    // unchanged. A null pointer skips that value. Here a bad slot gives -1.
    return forward<int32_t>(__func__, handle, -1,
                            [&](WebcamTracker& t) { return t.GetParameters(path, slot, {p1, p2, p3, p4, p5, p6}); });
}

}  // extern "C"
