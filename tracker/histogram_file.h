#pragma once

#include <string>

#include <opencv2/core.hpp>

namespace zeb {

// Reads a colour model: any file the image library's storage reads as a 16-value matrix. Returns a 16×1 CV_32F
// matrix, or an empty one when the file is missing or holds no such matrix. Never throws.
cv::Mat readHistogramFile(const std::string& path);

// The histogram file's text for a model: "400" for each bin whose value, rounded down, is 20 or more, else "0".
std::string histogramFileText(const cv::Mat& histogram);

}  // namespace zeb
