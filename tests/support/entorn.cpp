// The environment every test starts with, set before main runs: the offscreen platform, the FFmpeg media
// back-end, and where the deliverables and the sources lie. A value already set by the caller wins.
// Each test process also gets a settings folder of its own: Qt's dialogs keep their history in a shared settings
// file, and parallel tests would otherwise read each other's last folder and lock each other out.
#include <cstdlib>
#include <string>

namespace {
struct Entorn {
    Entorn()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("QT_MEDIA_BACKEND", "ffmpeg", 0);
        setenv("QUIBOLET_BIN", QUIBOLET_BIN_DIR, 0);
        setenv("QUIBOLET_SRC", QUIBOLET_SRC_DIR, 0);
        std::string plantilla = "/tmp/quibolet-config-XXXXXX";
        if (mkdtemp(plantilla.data()))
            setenv("XDG_CONFIG_HOME", plantilla.c_str(), 1);
    }
} entorn;
} // namespace
