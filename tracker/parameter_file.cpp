#include "webcam_tracker.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <memory>

#include <sys/stat.h>

#include "diagnostics.h"
#include "platform/desament_atomic.h"

namespace zeb {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A parameter file holds one short line per slot; anything far larger is not one.
constexpr std::size_t kMaxParameterFileBytes = 1 << 20;

// The file's first lines (all of them when maxLines is 0), each with its own line end, so that lines we do not
// touch keep their bytes. False when the file is larger than a parameter file can be.
bool readLines(std::FILE* file, std::vector<std::string>& lines, std::size_t maxLines = 0)
{
    lines.clear();
    std::string line;
    std::size_t total = 0;
    int c = 0;
    while ((c = std::fgetc(file)) != EOF) {
        if (++total > kMaxParameterFileBytes)
            return false;
        line.push_back(static_cast<char>(c));
        if (c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (maxLines != 0 && lines.size() >= maxLines)
                break;
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return std::ferror(file) == 0;
}

// Whether an open file is larger than a parameter file can be, by what the system says of its size.
bool tooLarge(std::FILE* file)
{
    struct stat info {};
    return ::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode)
           && static_cast<unsigned long long>(info.st_size) > kMaxParameterFileBytes;
}

// Six integers as "%d %d %d %d %d %d" reads them, with no value outside 32 bits.
bool parseSix(const std::string& line, std::array<int32_t, 6>& values)
{
    const char* at = line.data();
    const char* end = line.data() + line.size();
    for (int32_t& value : values) {
        while (at < end && std::isspace(static_cast<unsigned char>(*at)))
            ++at;
        bool negative = false;
        if (at < end && (*at == '+' || *at == '-')) {
            negative = *at == '-';
            ++at;
        }
        long long magnitude = 0;
        const auto [next, error] = std::from_chars(at, end, magnitude);
        if (error != std::errc() || next == at || magnitude < 0)
            return false;
        const long long signedValue = negative ? -magnitude : magnitude;
        if (signedValue < INT32_MIN || signedValue > INT32_MAX)
            return false;
        value = static_cast<int32_t>(signedValue);
        at = next;
    }
    return true;
}

}  // namespace

int WebcamTracker::SaveParameters(const char* path, int slot, const std::array<int32_t, 6>& values)
{
    // The file must exist and be writable: the library never creates it.
    File file(path != nullptr ? std::fopen(path, "r+b") : nullptr);
    if (!file) {
        diagnostic("ERROR opening file %s\n\n", path != nullptr ? path : "");
        return -1;
    }
    if (!validSlot(slot))
        return 0;
    std::vector<std::string> lines;
    if (tooLarge(file.get()) || !readLines(file.get(), lines)) {
        diagnostic("ERROR opening file %s\n\n", path);
        return -1;
    }
    file.reset();

    char text[96];
    std::snprintf(text, sizeof text, "%d %d %d %d %d %d", values[0], values[1], values[2], values[3], values[4],
                  values[5]);
    // The whole file is rewritten, so a text of another length cannot spill into the next line.
    const auto index = static_cast<std::size_t>(slot);
    while (lines.size() <= index) {
        if (!lines.empty() && (lines.back().empty() || lines.back().back() != '\n'))
            lines.back() += '\n';
        lines.emplace_back();
    }
    std::string& line = lines[index];
    std::string ending;
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)
        ending = "\r\n";
    else if (!line.empty() && line.back() == '\n')
        ending = "\n";
    line = text + ending;

    std::string content;
    for (const std::string& each : lines)
        content += each;
    if (!desament::desar_bytes(path, content.data(), content.size()).fet()) {
        diagnostic("ERROR opening file %s\n\n", path);
        return -1;
    }
    return 0;
}

int WebcamTracker::GetParameters(const char* path, int slot, const std::array<int32_t*, 6>& values)
{
    File file(path != nullptr ? std::fopen(path, "rb") : nullptr);
    if (!file) {
        diagnostic("ERROR opening file %s\n\n", path != nullptr ? path : "");
        return -1;
    }
    if (!validSlot(slot))
        return -1;
    std::vector<std::string> lines;
    if (tooLarge(file.get()) || !readLines(file.get(), lines, static_cast<std::size_t>(slot) + 1))
        return -1;
    std::array<int32_t, 6> parsed{};
    // A line that does not hold six numbers leaves the caller's values as they were.
    if (static_cast<std::size_t>(slot) >= lines.size() || !parseSix(lines[static_cast<std::size_t>(slot)], parsed))
        return -1;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] != nullptr)
            *values[i] = parsed[i];
    }
    return 0;
}

}  // namespace zeb
