// The environment every test starts with, set before main runs: the offscreen platform, the FFmpeg media
// back-end, and where the deliverables and the sources lie. A value already set by the caller wins.
#include <cstdlib>

namespace {
struct Entorn {
    Entorn()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("QT_MEDIA_BACKEND", "ffmpeg", 0);
        setenv("QUIBOLET_BIN", QUIBOLET_BIN_DIR, 0);
        setenv("QUIBOLET_SRC", QUIBOLET_SRC_DIR, 0);
    }
} entorn;
} // namespace
