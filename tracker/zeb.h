/* ZEB webcam tracking library: the exported interface, shared with the host program.
 *
 * Every function but ZEBCreate takes a TrackerHandle first. A handle is a 1-based number of a tracker that
 * lives until the library is unloaded; 0 (or any number the library never gave out) means none, and then the
 * status functions return -1, the capture, picture and count functions 0, and the others do nothing.
 *
 * Pictures are bottom-up in memory, as the camera layer delivers them: row 0 is the bottom of the picture.
 * Coordinates that name rows (y) count in memory order. */
#ifndef ZEB_H
#define ZEB_H

#include <stdint.h>

#if defined(_WIN32)
#define ZEB_CALL __stdcall
#else
#define ZEB_CALL
#endif

#if defined(ZEB_BUILDING)
#if defined(_WIN32)
#define ZEB_EXPORT __declspec(dllexport)
#else
#define ZEB_EXPORT __attribute__((visibility("default")))
#endif
#else
#define ZEB_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef intptr_t TrackerHandle;

/* OpenCV's image header; the host never needs its fields, only passes the address back. */
struct _IplImage;

/* PictureKind values for ZEBGetPicture and ZEBGetWindowsPicture. */
enum {
    ZEB_PICTURE_WORKING = 0,
    ZEB_PICTURE_BACK_PROJECT = 1,
    ZEB_PICTURE_MOTION = 2,
    ZEB_PICTURE_HIST_ALL = 3,
    ZEB_PICTURE_HIST_SLOT = 4
};

/* A device-independent bitmap information header (the Windows layout, 40 bytes, little-endian fields). */
#pragma pack(push, 1)
typedef struct ZebBitmapInfoHeader {
    uint32_t biSize;          /* 40 */
    int32_t biWidth;
    int32_t biHeight;         /* positive: bottom-up rows */
    uint16_t biPlanes;        /* 1 */
    uint16_t biBitCount;      /* 24 */
    uint32_t biCompression;   /* 0, BI_RGB */
    uint32_t biSizeImage;     /* 0 */
    int32_t biXPelsPerMeter;  /* 0 */
    int32_t biYPelsPerMeter;  /* 0 */
    uint32_t biClrUsed;       /* 0 */
    uint32_t biClrImportant;  /* 0 */
} ZebBitmapInfoHeader;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(ZebBitmapInfoHeader) == 40, "the bitmap header is 40 bytes");
#endif

/* Bytes of one 24-bit bitmap row, padded to a multiple of 4. */
#define ZEB_DIB_ROW_BYTES(width) ((((width) * 3) + 3) & ~3)

/* ZEBGetWindowsPicture hands out one malloc block: the header, then biHeight rows of ZEB_DIB_ROW_BYTES(biWidth)
 * bytes (B, G, R per pixel), the first row being the bottom of the picture. The caller releases it with free(). */
static inline const uint8_t* ZebBitmapBits(const ZebBitmapInfoHeader* header)
{
    return (const uint8_t*)header + sizeof(ZebBitmapInfoHeader);
}

ZEB_EXPORT TrackerHandle ZEB_CALL ZEBCreate(void);
ZEB_EXPORT void ZEB_CALL ZEBDestroy(TrackerHandle handle);
ZEB_EXPORT int32_t ZEB_CALL ZEBInitializeWebcam(TrackerHandle handle, int32_t cameraDisabled, int32_t flipVertical,
                                                int32_t flipHorizontal);
ZEB_EXPORT int32_t ZEB_CALL ZEBCaptureFrame(TrackerHandle handle, int32_t width, int32_t height);
ZEB_EXPORT void ZEB_CALL ZEBGetFrameSize(TrackerHandle handle, int32_t* width, int32_t* height);
ZEB_EXPORT struct _IplImage* ZEB_CALL ZEBGetPicture(TrackerHandle handle, int32_t kind, int32_t slot);
ZEB_EXPORT ZebBitmapInfoHeader* ZEB_CALL ZEBGetWindowsPicture(TrackerHandle handle, int32_t kind, int32_t slot);
ZEB_EXPORT void ZEB_CALL ZEBSaveImageToFile(TrackerHandle handle, const char* path, int32_t kind);
ZEB_EXPORT void ZEB_CALL ZEBManipulateImage(TrackerHandle handle, int32_t operation);
ZEB_EXPORT void ZEB_CALL ZEBConvertBGRToRGB(TrackerHandle handle, struct _IplImage* image);
ZEB_EXPORT void ZEB_CALL ZEBSourceDlgProperties(TrackerHandle handle);
ZEB_EXPORT void ZEB_CALL ZEBFormatDlgProperties(TrackerHandle handle);
ZEB_EXPORT void ZEB_CALL ZEBResetCapture(TrackerHandle handle);
ZEB_EXPORT int32_t ZEB_CALL ZEBGetColorPosition(TrackerHandle handle, int32_t slot, int32_t* x, int32_t* y);
ZEB_EXPORT int32_t ZEB_CALL ZEBCalculateColorBackground(TrackerHandle handle, const char* histogramFile, int32_t slot,
                                                        int32_t maxWidth, int32_t maxHeight, int32_t minWidth,
                                                        int32_t minHeight, int32_t vmin, int32_t smin);
ZEB_EXPORT void ZEB_CALL ZEBSetNoiseThreshold(TrackerHandle handle, int32_t pixels);
ZEB_EXPORT int32_t ZEB_CALL ZEBCreateHistogram(TrackerHandle handle, int32_t x, int32_t y, int32_t slot);
/* 0 written; -1 when the file cannot be written (a diagnostic goes to standard output). */
ZEB_EXPORT int32_t ZEB_CALL ZEBSaveHistFile(TrackerHandle handle, const char* path, int32_t slot);
ZEB_EXPORT int32_t ZEB_CALL ZEBGetPixelsNoZero(TrackerHandle handle, int32_t x, int32_t y, int32_t width,
                                               int32_t height);
ZEB_EXPORT int32_t ZEB_CALL ZEBCalculateMovement(TrackerHandle handle);
ZEB_EXPORT int32_t ZEB_CALL ZEBSetMoveThreshold(TrackerHandle handle, int32_t threshold);
ZEB_EXPORT void ZEB_CALL ZEBPaintLines(TrackerHandle handle, int32_t horizontalMode, int32_t verticalMode, int32_t y1,
                                       int32_t y2, int32_t x1, int32_t x2);
ZEB_EXPORT void ZEB_CALL ZEBWriteNumbers(TrackerHandle handle, int32_t mode);
ZEB_EXPORT void ZEB_CALL ZEBDrawCircle(TrackerHandle handle, int32_t x, int32_t y);
ZEB_EXPORT void ZEB_CALL ZEBWritePoints(TrackerHandle handle, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                        int32_t x3, int32_t y3, int32_t x4, int32_t y4);
ZEB_EXPORT int32_t ZEB_CALL ZEBSaveParameters(TrackerHandle handle, const char* path, int32_t slot, int32_t p1,
                                              int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6);
ZEB_EXPORT int32_t ZEB_CALL ZEBGetParameters(TrackerHandle handle, const char* path, int32_t slot, int32_t* p1,
                                             int32_t* p2, int32_t* p3, int32_t* p4, int32_t* p5, int32_t* p6);

#ifdef __cplusplus
}
#endif

#endif
