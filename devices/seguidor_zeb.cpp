/*
 * Forwards each tracker call to the function of the same name in the shared library. Every method
 * looks its function up through biblioteca_ at each call; when the lookup gives nothing, it
 * answers with SenseSeguidor's result or a neutral value, or does nothing. Along the way the
 * program's types are converted to the library's: references become pointers, paths become local
 * 8-bit names, and the returned bitmap becomes a QImage.
 */
#include "devices/seguidor_zeb.h"

#include "devices/sense_dispositius.h"
#include "platform/camins.h"

#include <cstdlib>

// The library's own declarations, kept apart: its handle type is pointer-sized, where the program keeps 32-bit
// handles (a tracker number never needs more).
namespace zeb_abi {
#include "tracker/zeb.h"
}

namespace {

// The pointer type is taken from the library's own declaration, so a changed signature in its
// header shows up as a compile error at the call and not as a wrong call at run time.
template <auto F>
using Fn = decltype(F);

// The sixteen names the program binds; the library is refused whole if any of them is missing.
const std::vector<std::string> noms_zeb = {
    "ZEBCreate",           "ZEBInitializeWebcam",    "ZEBDestroy",           "ZEBCaptureFrame",
    "ZEBGetWindowsPicture", "ZEBCalculateMovement",  "ZEBGetPixelsNoZero",   "ZEBSetMoveThreshold",
    "ZEBSourceDlgProperties", "ZEBFormatDlgProperties", "ZEBGetColorPosition", "ZEBGetFrameSize",
    "ZEBCalculateColorBackground", "ZEBCreateHistogram", "ZEBSaveHistFile", "ZEBManipulateImage"};

// A file name as the library opens it.
QByteArray nom_fitxer(const std::string& cami) { return camins::resoldre(cami).toLocal8Bit(); }

// The library's bitmap (a bottom-up 24-bit DIB) as an image with its own pixels; the block is released here.
QImage imatge_de_dib(zeb_abi::ZebBitmapInfoHeader* dib)
{
    // This function takes over the block: whoever passes a bitmap must not use or free it
    // afterwards. A null block gives a null image.
    if (!dib)
        return {};
    QImage imatge;
    // The header is checked before its sizes are used; a block of another layout or depth gives a
    // null image but is still freed below.
    if (dib->biSize == sizeof(zeb_abi::ZebBitmapInfoHeader) && dib->biBitCount == 24 && dib->biWidth > 0 &&
        dib->biHeight != 0) {
        const int amplada = dib->biWidth;
        // A negative height marks a top-down bitmap, so its sign is dropped for the size and used
        // again below to decide whether to flip: -480 means 480 rows already in order.
        const int alcada = dib->biHeight > 0 ? dib->biHeight : -dib->biHeight;
        // This image only points into the library's block and owns no pixels. The row length is
        // passed explicitly because DIB rows are padded to 4 bytes.
        const QImage vista(zeb_abi::ZebBitmapBits(dib), amplada, alcada, ZEB_DIB_ROW_BYTES(amplada),
                           QImage::Format_BGR888);
        // mirrored() copies; a bottom-up block is turned over on the way.
        imatge = vista.mirrored(false, dib->biHeight > 0).convertToFormat(QImage::Format_RGB888);
    }
    // The block may be freed only here, after the copy has been made; freeing it earlier would
    // leave vista reading released memory.
    std::free(dib);
    return imatge;
}

} // namespace

// The one name serves twice, as the declaration that gives the pointer type and as the text looked
// up in the library, so the two cannot drift apart. The text must also be in noms_zeb.
#define ZEB_FN(nom) biblioteca_.funcio<Fn<&zeb_abi::nom>>(#nom)

SeguidorZEB::SeguidorZEB() : biblioteca_(nom_biblioteca_seguidor, noms_zeb) {}

TrackerHandle SeguidorZEB::ZEBCreate()
{
    const auto f = ZEB_FN(ZEBCreate);
    // The test comes before the call because the result needs a range check that the fallback's
    // answer does not go through.
    if (!f)
        return SenseSeguidor{}.ZEBCreate();
    const intptr_t h = f();
    // Handles are small tracker numbers; anything beyond 32 bits is no tracker the program can keep.
    return h > 0 && h <= INT32_MAX ? static_cast<TrackerHandle>(h) : 0;
}

int32_t SeguidorZEB::ZEBInitializeWebcam(TrackerHandle tracker, int32_t cameraDisabled, int32_t flipVertical,
                                         int32_t flipHorizontal)
{
    const auto f = ZEB_FN(ZEBInitializeWebcam);
    return f ? f(tracker, cameraDisabled, flipVertical, flipHorizontal)
             : SenseSeguidor{}.ZEBInitializeWebcam(tracker, cameraDisabled, flipVertical, flipHorizontal);
}

void SeguidorZEB::ZEBDestroy(TrackerHandle tracker)
{
    if (const auto f = ZEB_FN(ZEBDestroy))
        f(tracker);
}

int32_t SeguidorZEB::ZEBCaptureFrame(TrackerHandle tracker, int32_t width, int32_t height)
{
    const auto f = ZEB_FN(ZEBCaptureFrame);
    return f ? f(tracker, width, height) : SenseSeguidor{}.ZEBCaptureFrame(tracker, width, height);
}

void SeguidorZEB::ZEBGetFrameSize(TrackerHandle tracker, int32_t& width, int32_t& height)
{
    // Without the function both sizes keep what the caller put in them, which is why moviment_zeb
    // sets 640 and 480 beforehand.
    if (const auto f = ZEB_FN(ZEBGetFrameSize))
        f(tracker, &width, &height);
}

QImage SeguidorZEB::ZEBGetWindowsPicture(TrackerHandle tracker, int32_t kind, int32_t slot)
{
    const auto f = ZEB_FN(ZEBGetWindowsPicture);
    // The bitmap goes straight into imatge_de_dib, which frees it, so no pointer to it is left
    // here.
    return f ? imatge_de_dib(f(tracker, kind, slot)) : QImage();
}

int32_t SeguidorZEB::ZEBCalculateMovement(TrackerHandle tracker)
{
    const auto f = ZEB_FN(ZEBCalculateMovement);
    return f ? f(tracker) : SenseSeguidor{}.ZEBCalculateMovement(tracker);
}

int32_t SeguidorZEB::ZEBGetPixelsNoZero(TrackerHandle tracker, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const auto f = ZEB_FN(ZEBGetPixelsNoZero);
    // Zero pixels makes percentatge_moviment answer 0, so a zone without a library counts as
    // still.
    return f ? f(tracker, x, y, width, height) : 0;
}

int32_t SeguidorZEB::ZEBSetMoveThreshold(TrackerHandle tracker, int32_t threshold)
{
    const auto f = ZEB_FN(ZEBSetMoveThreshold);
    return f ? f(tracker, threshold) : SenseSeguidor{}.ZEBSetMoveThreshold(tracker, threshold);
}

void SeguidorZEB::ZEBSourceDlgProperties(TrackerHandle tracker)
{
    if (const auto f = ZEB_FN(ZEBSourceDlgProperties))
        f(tracker);
}

void SeguidorZEB::ZEBFormatDlgProperties(TrackerHandle tracker)
{
    if (const auto f = ZEB_FN(ZEBFormatDlgProperties))
        f(tracker);
}

int32_t SeguidorZEB::ZEBGetColorPosition(TrackerHandle tracker, int32_t slot, int32_t& x, int32_t& y)
{
    const auto f = ZEB_FN(ZEBGetColorPosition);
    // The library writes through the two addresses into the caller's own variables; the fallback
    // receives the same references.
    return f ? f(tracker, slot, &x, &y) : SenseSeguidor{}.ZEBGetColorPosition(tracker, slot, x, y);
}

int32_t SeguidorZEB::ZEBCalculateColorBackground(TrackerHandle tracker, const std::string& histogramFile,
                                                 int32_t slot, int32_t maxWidth, int32_t maxHeight, int32_t minWidth,
                                                 int32_t minHeight, int32_t vmin, int32_t smin)
{
    const auto f = ZEB_FN(ZEBCalculateColorBackground);
    if (!f)
        return SenseSeguidor{}.ZEBCalculateColorBackground(tracker, histogramFile, slot, maxWidth, maxHeight, minWidth,
                                                           minHeight, vmin, smin);
    // The converted name is a temporary that lives until the end of this full expression, so its
    // pointer is valid during the call but must not be kept by the library afterwards.
    return f(tracker, nom_fitxer(histogramFile).constData(), slot, maxWidth, maxHeight, minWidth, minHeight, vmin,
             smin);
}

int32_t SeguidorZEB::ZEBCreateHistogram(TrackerHandle tracker, int32_t x, int32_t y, int32_t slot)
{
    const auto f = ZEB_FN(ZEBCreateHistogram);
    return f ? f(tracker, x, y, slot) : SenseSeguidor{}.ZEBCreateHistogram(tracker, x, y, slot);
}

int32_t SeguidorZEB::ZEBSaveHistFile(TrackerHandle tracker, const std::string& path, int32_t slot)
{
    const auto f = ZEB_FN(ZEBSaveHistFile);
    // The fallback gets the path as given; only the library needs it resolved and encoded.
    return f ? f(tracker, nom_fitxer(path).constData(), slot) : SenseSeguidor{}.ZEBSaveHistFile(tracker, path, slot);
}

void SeguidorZEB::ZEBManipulateImage(TrackerHandle tracker, int32_t operation)
{
    if (const auto f = ZEB_FN(ZEBManipulateImage))
        f(tracker, operation);
}
