#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <opencv2/core.hpp>

namespace zeb {

// Reads a colour model: any file the image library's storage reads as a 16-value matrix. Returns a 16×1 CV_32F
// matrix, or an empty one when the file is missing or holds no such matrix. Never throws.
cv::Mat readHistogramFile(const std::string& path);

// The histogram file's text for a model: "400" for each bin whose value, rounded down, is 20 or more, else "0".
std::string histogramFileText(const cv::Mat& histogram);

// The file a save replaces: a symbolic link's target (followed through the chain), else the path itself.
// Nothing when the chain cannot be followed or the target exists and is not a regular file.
std::optional<std::filesystem::path> saveTarget(const std::string& path);

// Writes text through a temporary file beside path and a rename. False when it cannot.
bool writeFileAtomically(const std::string& path, const std::string& text);

// Ends a save through a temporary file: when written, renames it over target; otherwise, or when the rename
// fails, removes it. True when target now holds the new contents.
bool replaceWithTemporary(const std::filesystem::path& target, const std::filesystem::path& temporary, bool written);

}  // namespace zeb
