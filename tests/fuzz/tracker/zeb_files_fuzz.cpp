// libFuzzer target for ZEB's two file readers. The first byte picks the reader and a slot; the rest is the file.
// - A histogram file is read by a colour search on a small camera frame (every bin value drawn and projected).
// - A parameter file is read for the slot, then the slot's line is written: the six values must read back and
//   every other line must keep its bytes.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "webcam_tracker.h"

namespace {

struct Setting {
    std::filesystem::path folder;
    std::string file;
    zeb::WebcamTracker tracker;

    Setting()
    {
        cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
        std::string pattern = (std::filesystem::temp_directory_path() / "zeb-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder = pattern;
        file = (folder / "input").string();
        // A camera of one small frame: discs of several hues on grey.
        cv::Mat frame(48, 64, CV_8UC3, cv::Scalar(90, 90, 90));
        for (int i = 0; i < 6; ++i) {
            cv::Mat colour(1, 1, CV_8UC3, cv::Scalar(i * 30, 230, 220));
            cv::cvtColor(colour, colour, cv::COLOR_HSV2BGR);
            const cv::Vec3b c = colour.at<cv::Vec3b>(0, 0);
            cv::circle(frame, cv::Point(8 + i * 10, 10 + (i % 3) * 12), 4 + i % 3, cv::Scalar(c[0], c[1], c[2]),
                       cv::FILLED);
        }
        if (!cv::imwrite((folder / "frame000.png").string(), frame))
            std::abort();
        ::setenv("ZEB_CAMERA", (folder / "frame%03d.png").c_str(), 1);
        if (tracker.InitializeWebcam(0, 0, 0) != 0 || tracker.CaptureFrame(0, 0) != 1)
            std::abort();
        // Diagnostics of refused files would flood the run.
        if (std::freopen("/dev/null", "w", stdout) == nullptr)
            std::abort();
    }
};

Setting& setting()
{
    static Setting s;
    return s;
}

std::vector<std::string> lines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> result;
    std::string line;
    for (const char c : text) {
        line.push_back(c);
        if (c == '\n') {
            result.push_back(line);
            line.clear();
        }
    }
    if (!line.empty())
        result.push_back(line);
    return result;
}

void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Setting& s = setting();
    const bool histogram = (data[0] & 1) == 0;
    const int slot = (data[0] >> 1) % 6 - 1;  // -1 .. 4: the slots and one past each end
    {
        std::ofstream out(s.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    try {
        if (histogram) {
            s.tracker.CalculateColorBackground(s.file.c_str(), slot, 64, 48, 0, 0, 20, 30);
            int32_t x = 0, y = 0;
            s.tracker.GetColorPosition(slot, &x, &y);
            ZebBitmapInfoHeader* bars = s.tracker.GetWindowsPicture(4, slot);
            std::free(bars);
            return 0;
        }
        std::array<int32_t, 6> read{};
        std::array<int32_t*, 6> into{};
        for (std::size_t i = 0; i < 6; ++i)
            into[i] = &read[i];
        s.tracker.GetParameters(s.file.c_str(), slot, into);
        const std::vector<std::string> before = lines(s.file);
        const std::array<int32_t, 6> values = {int32_t(size), -1, 0, INT32_MIN, INT32_MAX, slot};
        if (s.tracker.SaveParameters(s.file.c_str(), slot, values) != 0 || slot < 0 || slot > 3)
            return 0;
        const std::vector<std::string> after = lines(s.file);
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (i == static_cast<std::size_t>(slot))
                continue;
            const bool kept = i < after.size()
                              && (after[i] == before[i] || (i + 1 == before.size() && after[i] == before[i] + "\n"));
            if (!kept)
                fail("a line other than the slot's changed");
        }
        std::array<int32_t, 6> back{};
        for (std::size_t i = 0; i < 6; ++i)
            into[i] = &back[i];
        if (s.tracker.GetParameters(s.file.c_str(), slot, into) != 0 || back != values)
            fail("the values written do not read back");
    } catch (const cv::Exception&) {
        // The export layer turns image-library errors into results; only our own faults matter here.
    }
    return 0;
}
