#include "histogram_file.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>

namespace zeb {

namespace {

// A model file is a few hundred bytes of text; anything far larger is not one.
constexpr std::size_t kMaxHistogramFileBytes = 1 << 20;

// The image library's XML parser dereferences a null pointer when the text ends inside a tag or a quoted value
// (a truncated file). Such a text is refused here: every tag opened is closed, quotes included.
bool tagsClosed(const std::string& text)
{
    bool inTag = false;
    char quote = 0;
    for (const char c : text) {
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (inTag) {
            if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                inTag = false;
        } else if (c == '<') {
            inTag = true;
        }
    }
    return !inTag && quote == 0;
}

// The image library's parsers recurse once per nesting level and allocate what a file declares before reading
// its data. A model is a 16-value matrix a few levels deep, so a text that nests deeper, or declares a dimension
// above 16 values, is no model; it is refused before the parser sees it.
constexpr int kMaxNesting = 16;
constexpr long long kMaxDeclaredSize = 16;

bool nestingWithinLimits(const std::string& text, bool xml)
{
    // Quotes are not followed: a bracket or tag inside one only makes the count stricter.
    int depth = 0;
    bool lineStart = true;
    int indent = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (xml) {
            if (c == '<' && next == '/')
                --depth;
            else if (c == '<' && next != '?' && next != '!' && ++depth > kMaxNesting)
                return false;
            else if (c == '/' && next == '>')
                --depth;
            continue;
        }
        // Block nesting shows as indentation and as "- " items opening a line; flow nesting as brackets.
        if (c == '\n') {
            lineStart = true;
            indent = 0;
            continue;
        }
        if (lineStart && (c == ' ' || c == '-' || c == '\t')) {
            if (++indent > 4 * kMaxNesting)
                return false;
            continue;
        }
        lineStart = false;
        if ((c == '[' || c == '{') && ++depth > kMaxNesting)
            return false;
        if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

// Every value given to a field that sets a matrix's dimensions ("rows", "cols", "sizes"), in any of the storage's
// notations (<rows>15</rows>, rows: 15, "sizes": [ 4, 4 ]), is at most 16.
bool declaredSizesWithinLimits(const std::string& text)
{
    for (const char* key : {"rows", "cols", "sizes"}) {
        const std::string name(key);
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            std::size_t i = at + name.size();
            while (i < text.size() && std::strchr("\">: \t\r\n[", text[i]) != nullptr)
                ++i;
            // The numbers that follow, up to the first character that cannot belong to a list of them.
            while (i < text.size()) {
                const char c = text[i];
                if (std::isdigit(static_cast<unsigned char>(c))) {
                    long long value = 0;
                    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
                        value = value * 10 + (text[i] - '0');
                        if (value > kMaxDeclaredSize)
                            return false;
                        ++i;
                    }
                } else if (std::strchr(" \t\r\n,+-.", c) != nullptr) {
                    ++i;
                } else {
                    break;
                }
            }
        }
    }
    return true;
}

}  // namespace

cv::Mat readHistogramFile(const std::string& path)
{
    try {
        // The image library's parser crashes on some damaged texts (a NUL byte inside the XML prologue, a text that
        // ends inside a tag), so the file is read and checked here and only then parsed, from memory.
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
            return {};
        std::string text;
        char chunk[4096];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && text.size() <= kMaxHistogramFileBytes)
            text.append(chunk, got);
        const bool readWhole = std::ferror(file) == 0 && text.size() <= kMaxHistogramFileBytes;
        std::fclose(file);
        if (!readWhole || text.empty() || text.find('\0') != std::string::npos)
            return {};
        const std::size_t start = text.find_first_not_of(" \t\r\n");
        const bool xml = start != std::string::npos && text[start] == '<';
        if (xml && !tagsClosed(text))
            return {};
        if (!nestingWithinLimits(text, xml) || !declaredSizesWithinLimits(text))
            return {};
        cv::FileStorage storage(text, cv::FileStorage::READ | cv::FileStorage::MEMORY);
        if (!storage.isOpened())
            return {};
        cv::Mat loaded;
        storage.getFirstTopLevelNode() >> loaded;
        if (loaded.empty() || loaded.total() != 16 || loaded.channels() != 1)
            return {};
        cv::Mat model;
        loaded.reshape(1, 16).convertTo(model, CV_32F);
        // A model with NaN or infinite bins would make nonsense of the back projection.
        cv::patchNaNs(model, 0);
        for (int bin = 0; bin < 16; ++bin) {
            float& value = model.at<float>(bin);
            if (!std::isfinite(value))
                value = value > 0 ? 1e9f : -1e9f;
        }
        return model;
    } catch (const cv::Exception&) {
        return {};
    } catch (const std::exception&) {
        return {};
    }
}

std::string histogramFileText(const cv::Mat& histogram)
{
    std::string text = "<?xml version=\"1.0\"?>\r\n"
                       "<opencv_storage>\r\n"
                       "<hist type_id=\"opencv-nd-matrix\">\r\n"
                       "<sizes>\r\n"
                       "16</sizes>\r\n"
                       "<dt>f</dt>\r\n"
                       "<data>\r\n";
    for (int bin = 0; bin < 16; ++bin) {
        const float value = bin < static_cast<int>(histogram.total()) ? histogram.at<float>(bin) : 0.0f;
        text += std::floor(value) >= 20.0f ? "400\r\n" : "0\r\n";
    }
    text += "</data></hist>\r\n"
            "</opencv_storage>";
    return text;
}

}  // namespace zeb
