#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/core/types_c.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "tracker/zeb.h"

namespace zeb_test {

// A private folder per test, removed afterwards, and a camera made of the frames the test writes there.
class TrackerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zeb-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }

    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // Writes the frames, as a camera sees them (top row first), as a lossless PNG sequence, and makes that
    // sequence the camera of every tracker opened afterwards.
    void useCamera(const std::vector<cv::Mat>& frames, const std::string& name = "cam")
    {
        std::filesystem::create_directories(folder / name);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            char file[32];
            std::snprintf(file, sizeof file, "frame%03zu.png", i);
            ASSERT_TRUE(cv::imwrite((folder / name / file).string(), frames[i]));
        }
        ::setenv("ZEB_CAMERA", (folder / name / "frame%03d.png").c_str(), 1);
    }

    // A tracker on the camera, opened with the flips given.
    TrackerHandle openTracker(int flipVertical = 0, int flipHorizontal = 0)
    {
        TrackerHandle handle = ZEBCreate();
        EXPECT_GT(handle, 0);
        EXPECT_EQ(ZEBInitializeWebcam(handle, 0, flipVertical, flipHorizontal), 0);
        return handle;
    }

    static std::string readFile(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void writeFile(const std::string& file, const std::string& text)
    {
        std::ofstream out(file, std::ios::binary);
        out << text;
    }

    std::filesystem::path folder;
};

// A copy of one of the tracker's pictures (empty when it has none).
inline cv::Mat picture(TrackerHandle handle, int kind, int slot = 0)
{
    IplImage* image = ZEBGetPicture(handle, kind, slot);
    if (image == nullptr)
        return {};
    return cv::cvarrToMat(image).clone();
}

// The working image as a camera frame turns into it: bottom-up rows, then the asked flips.
inline cv::Mat asWorking(const cv::Mat& cameraFrame, bool flipVertical = false, bool flipHorizontal = false)
{
    cv::Mat result;
    cv::flip(cameraFrame, result, 0);
    if (flipVertical)
        cv::flip(result, result, 0);
    if (flipHorizontal)
        cv::flip(result, result, 1);
    return result;
}

inline bool sameImage(const cv::Mat& a, const cv::Mat& b)
{
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

inline cv::Mat greyFrame(int width, int height, int level)
{
    return cv::Mat(height, width, CV_8UC3, cv::Scalar(level, level, level));
}

}  // namespace zeb_test
