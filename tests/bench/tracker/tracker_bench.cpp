// Per-frame costs of the tracker on 640 × 480 frames, and of the movement step on noise up to 1280 × 960, on one
// core. Run with
// --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for medians.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "tracker/zeb.h"

namespace {

std::filesystem::path g_folder;
constexpr int kFrames = 120;
const int kHues[] = {0, 39, 75, 130};

cv::Scalar hsvColour(int hue)
{
    cv::Mat one(1, 1, CV_8UC3, cv::Scalar(hue, 220, 230));
    cv::cvtColor(one, one, cv::COLOR_HSV2BGR);
    const cv::Vec3b bgr = one.at<cv::Vec3b>(0, 0);
    return cv::Scalar(bgr[0], bgr[1], bgr[2]);
}

// A lossless video of a textured scene with four coloured discs and a block moving across it; with noise the
// scene also gets speckles of every hue, which make many small contours.
std::string writeVideo(const std::string& name, bool noisy)
{
    const std::string file = (g_folder / name).string();
    cv::VideoWriter writer(file, cv::VideoWriter::fourcc('F', 'F', 'V', '1'), 30, cv::Size(640, 480));
    cv::RNG random(7);
    cv::Mat texture(480, 640, CV_8UC3);
    random.fill(texture, cv::RNG::UNIFORM, 60, 90);
    for (int i = 0; i < kFrames; ++i) {
        cv::Mat frame = texture.clone();
        cv::rectangle(frame, cv::Rect(40 + 3 * i, 200, 80, 80), cv::Scalar(230, 230, 230), cv::FILLED);
        for (int slot = 0; slot < 4; ++slot)
            cv::circle(frame, cv::Point(100 + 140 * slot + i, 100 + 60 * slot), 18, hsvColour(kHues[slot]),
                       cv::FILLED);
        if (noisy) {
            cv::Mat speckles(480, 640, CV_8UC3);
            random.fill(speckles, cv::RNG::UNIFORM, 0, 256);
            cv::Mat keep;
            cv::Mat chance(480, 640, CV_8UC1);
            random.fill(chance, cv::RNG::UNIFORM, 0, 100);
            cv::compare(chance, 5, keep, cv::CMP_LT);
            speckles.copyTo(frame, keep);
        }
        writer.write(frame);
    }
    return file;
}

std::string histogramFile(int slot)
{
    const std::string file = (g_folder / ("slot" + std::to_string(slot) + ".xml")).string();
    std::ofstream out(file, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\r\n<opencv_storage>\r\n<hist type_id=\"opencv-nd-matrix\">\r\n<sizes>\r\n"
           "16</sizes>\r\n<dt>f</dt>\r\n<data>\r\n";
    for (int bin = 0; bin < 16; ++bin)
        out << (bin == kHues[slot] * 16 / 180 ? "400" : "0") << "\r\n";
    out << "</data></hist>\r\n</opencv_storage>";
    return file;
}

std::string g_clean, g_noisy;

class Camera {
public:
    explicit Camera(const std::string& video, cv::Size size = {640, 480}) : size(size)
    {
        ::setenv("ZEB_CAMERA", video.c_str(), 1);
        handle = ZEBCreate();
        ZEBInitializeWebcam(handle, 0, 0, 0);
    }
    ~Camera() { ZEBDestroy(handle); }
    // The next frame, starting the video over at its end.
    void next()
    {
        if (ZEBCaptureFrame(handle, size.width, size.height) == 1)
            return;
        ZEBInitializeWebcam(handle, 0, 0, 0);
        ZEBCaptureFrame(handle, size.width, size.height);
    }
    cv::Size size;
    TrackerHandle handle = 0;
};

void BM_CaptureToWorkingImage(benchmark::State& state)
{
    Camera camera(g_clean);
    for (auto _ : state)
        camera.next();
}
BENCHMARK(BM_CaptureToWorkingImage)->Unit(benchmark::kMillisecond);

// A movement step per iteration, each on a new frame (decoded outside the timing), and with `counts` a run's 17
// zone counts after each.
void timeMovementSteps(benchmark::State& state, Camera& camera, bool counts)
{
    camera.next();
    ZEBCalculateMovement(camera.handle);
    for (auto _ : state) {
        state.PauseTiming();
        camera.next();
        state.ResumeTiming();
        ZEBCalculateMovement(camera.handle);
        if (!counts)
            continue;
        int32_t total = ZEBGetPixelsNoZero(camera.handle, 0, 0, 640, 480);
        for (int zone = 0; zone < 16; ++zone)
            total += ZEBGetPixelsNoZero(camera.handle, (zone % 4) * 160, (zone / 4) * 120, 160, 120);
        benchmark::DoNotOptimize(total);
    }
}

void BM_MovementWith17Counts(benchmark::State& state)
{
    Camera camera(g_clean);
    timeMovementSteps(state, camera, true);
}
BENCHMARK(BM_MovementWith17Counts)->Unit(benchmark::kMillisecond);

// The first n cells of a grid of single pixels three apart, in a fixed shuffled order: n patches spread over the
// frame, none touching another, each a contour of its own in the movement step.
cv::Mat specksFrame(int n)
{
    std::vector<cv::Point> cells;
    for (int y = 1; y < 480; y += 3)
        for (int x = 1; x < 640; x += 3)
            cells.emplace_back(x, y);
    cv::RNG random(11);
    for (int i = static_cast<int>(cells.size()) - 1; i > 0; --i)
        std::swap(cells[static_cast<std::size_t>(i)], cells[static_cast<std::size_t>(random.uniform(0, i + 1))]);
    cv::Mat frame(480, 640, CV_8UC3, cv::Scalar::all(0));
    for (int i = 0; i < n; ++i)
        frame.at<cv::Vec3b>(cells[static_cast<std::size_t>(i)]) = cv::Vec3b(255, 255, 255);
    return frame;
}

// A camera of two frames, none changed and n patches: every step after the first sees the n patches change.
std::string specksCamera(int n)
{
    const std::filesystem::path folder = g_folder / ("specks" + std::to_string(n));
    std::filesystem::create_directories(folder);
    cv::imwrite((folder / "frame000.png").string(), cv::Mat(480, 640, CV_8UC3, cv::Scalar::all(0)));
    cv::imwrite((folder / "frame001.png").string(), specksFrame(n));
    return (folder / "frame%03d.png").string();
}

// The movement step against the number of changed patches in the frame: its time should grow linearly.
void BM_MovementWithContours(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Camera camera(specksCamera(n));
    timeMovementSteps(state, camera, false);
    state.SetComplexityN(n);
}

// The plain reference: the same step with each outer contour drawn by its own call over the whole list.
void BM_MovementPerContourReference(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    cv::Mat frames[2] = {cv::Mat(480, 640, CV_8UC3, cv::Scalar::all(0)), specksFrame(n)};
    cv::Mat previous, current, difference;
    cv::Mat mask(480, 640, CV_8UC1);
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::cvtColor(frames[0], previous, cv::COLOR_BGR2GRAY);
    int step = 1;
    std::size_t outer = 0;
    for (auto _ : state) {
        cv::cvtColor(frames[step++ % 2], current, cv::COLOR_BGR2GRAY);
        cv::absdiff(current, previous, difference);
        cv::threshold(difference, difference, 100, 255, cv::THRESH_BINARY);
        contours.clear();
        hierarchy.clear();
        cv::findContours(difference, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
        mask.setTo(0);
        outer = 0;
        for (std::size_t i = 0; i < contours.size(); ++i) {
            if (hierarchy[i][3] < 0) {
                cv::drawContours(mask, contours, static_cast<int>(i), cv::Scalar(255), 8, cv::LINE_8);
                ++outer;
            }
        }
        cv::swap(current, previous);
    }
    state.counters["outer_contours"] = static_cast<double>(outer);
    state.SetComplexityN(n);
}

// 10 to 20,000 changed patches; the fits (BigO, RMS) say how each grows.
void contourCounts(benchmark::internal::Benchmark* b)
{
    b->ArgName("contours");
    for (const int n : {10, 100, 1000, 2500, 5000, 10000, 20000})
        b->Arg(n);
    b->Complexity()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_MovementWithContours)->Apply(contourCounts);
BENCHMARK(BM_MovementPerContourReference)->Apply(contourCounts);

// Noise as a camera in a dim room gives: each pixel changed with a chance of `density` percent. At 30% the changed
// pixels make tens of thousands of small patches; at 70% they join into one region with a hole at nearly every
// unchanged pixel: 39,000 holes at 640 × 480, 157,000 at 1280 × 960.
cv::Mat noiseMask(cv::Size size, int density)
{
    cv::RNG random(13);
    cv::Mat chance(size, CV_8UC1);
    random.fill(chance, cv::RNG::UNIFORM, 0, 100);
    return chance < density;
}

// A camera of two frames, none changed and noise: every step after the first sees the noise change.
std::string noiseCamera(cv::Size size, int density)
{
    const std::filesystem::path folder =
        g_folder / ("noise" + std::to_string(size.width) + "_" + std::to_string(density));
    std::filesystem::create_directories(folder);
    cv::Mat noise;
    cv::cvtColor(noiseMask(size, density), noise, cv::COLOR_GRAY2BGR);
    cv::imwrite((folder / "frame000.png").string(), cv::Mat(size, CV_8UC3, cv::Scalar::all(0)));
    cv::imwrite((folder / "frame001.png").string(), noise);
    return (folder / "frame%03d.png").string();
}

cv::Size noiseSize(const benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    return {width, width * 3 / 4};
}

// The time per pixel stays level where a step grows linearly with the picture.
void perPixel(benchmark::State& state, cv::Size size)
{
    state.counters["time_per_pixel"] = benchmark::Counter(
        size.area(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(size.area());
}

// The movement step through the exports on a noise frame.
void BM_MovementOnNoise(benchmark::State& state, int density)
{
    const cv::Size size = noiseSize(state);
    Camera camera(noiseCamera(size, density), size);
    timeMovementSteps(state, camera, false);
    perPixel(state, size);
}

// The plain steps on the same changed pixels: the boundary search alone in each mode.
void BM_NoiseContoursFound(benchmark::State& state, int density, int mode)
{
    const cv::Size size = noiseSize(state);
    const cv::Mat changed = noiseMask(size, density);
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    for (auto _ : state)
        cv::findContours(changed, contours, hierarchy, mode, cv::CHAIN_APPROX_SIMPLE);
    state.counters["contours"] = static_cast<double>(contours.size());
    perPixel(state, size);
}

// The outer boundaries of the changed patches as the movement step finds them.
std::vector<std::vector<cv::Point>> outerContours(const cv::Mat& changed)
{
    std::vector<std::vector<cv::Point>> contours, outer;
    cv::findContours(changed, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    for (std::vector<cv::Point>& contour : contours) {
        if (cv::contourArea(contour, true) <= 0)
            outer.push_back(std::move(contour));
    }
    return outer;
}

void BM_NoiseOuterContoursSelected(benchmark::State& state, int density)
{
    const cv::Size size = noiseSize(state);
    const cv::Mat changed = noiseMask(size, density);
    std::size_t outer = 0;
    for (auto _ : state)
        outer = outerContours(changed).size();
    state.counters["outer_contours"] = static_cast<double>(outer);
    perPixel(state, size);
}

// Their thick outlines drawn into the mask, in one call.
void drawOutlines(benchmark::State& state, const cv::Mat& changed)
{
    const std::vector<std::vector<cv::Point>> outer = outerContours(changed);
    cv::Mat mask(changed.size(), CV_8UC1);
    for (auto _ : state) {
        mask.setTo(0);
        cv::drawContours(mask, outer, -1, cv::Scalar(255), 8, cv::LINE_8);
    }
    state.counters["outer_contours"] = static_cast<double>(outer.size());
    perPixel(state, changed.size());
}

void BM_NoiseOutlinesDrawn(benchmark::State& state, int density)
{
    drawOutlines(state, noiseMask(noiseSize(state), density));
}

// The most outlines a frame of 1280 × 960 makes: 153,600 single changed pixels, two columns and four rows apart.
void BM_SpecksOutlinesDrawn(benchmark::State& state)
{
    cv::Mat changed(960, 1280, CV_8UC1, cv::Scalar(0));
    for (int y = 0; y < changed.rows; y += 4)
        for (int x = 0; x < changed.cols; x += 2)
            changed.at<uchar>(y, x) = 255;
    drawOutlines(state, changed);
}
BENCHMARK(BM_SpecksOutlinesDrawn)->Unit(benchmark::kMillisecond);

void noiseSizes(benchmark::internal::Benchmark* b)
{
    b->ArgName("width")->Arg(640)->Arg(960)->Arg(1280)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_MovementOnNoise, density30, 30)->Apply(noiseSizes);
BENCHMARK_CAPTURE(BM_MovementOnNoise, density70, 70)->Apply(noiseSizes);
BENCHMARK_CAPTURE(BM_NoiseContoursFound, density30_ccomp, 30, cv::RETR_CCOMP)->Apply(noiseSizes);
BENCHMARK_CAPTURE(BM_NoiseContoursFound, density70_ccomp, 70, cv::RETR_CCOMP)->Apply(noiseSizes);
BENCHMARK_CAPTURE(BM_NoiseContoursFound, density30_list, 30, cv::RETR_LIST)->Apply(noiseSizes);
BENCHMARK_CAPTURE(BM_NoiseContoursFound, density70_list, 70, cv::RETR_LIST)->Apply(noiseSizes);
BENCHMARK_CAPTURE(BM_NoiseContoursFound, density30_external, 30, cv::RETR_EXTERNAL)->Apply(noiseSizes);
BENCHMARK_CAPTURE(BM_NoiseContoursFound, density70_external, 70, cv::RETR_EXTERNAL)->Apply(noiseSizes);
BENCHMARK_CAPTURE(BM_NoiseOuterContoursSelected, density30, 30)->Apply(noiseSizes);
BENCHMARK_CAPTURE(BM_NoiseOuterContoursSelected, density70, 70)->Apply(noiseSizes);
BENCHMARK_CAPTURE(BM_NoiseOutlinesDrawn, density30, 30)->Apply(noiseSizes);
BENCHMARK_CAPTURE(BM_NoiseOutlinesDrawn, density70, 70)->Apply(noiseSizes);

void BM_ColourTracking(benchmark::State& state)
{
    const int slots = static_cast<int>(state.range(0));
    Camera camera(state.range(1) != 0 ? g_noisy : g_clean);
    std::vector<std::string> files;
    for (int slot = 0; slot < slots; ++slot)
        files.push_back(histogramFile(slot));
    // Each iteration is one new frame (decoded outside the timing, as it costs more than the search), so the
    // per-frame work the searches share is counted every time.
    for (auto _ : state) {
        state.PauseTiming();
        camera.next();
        state.ResumeTiming();
        for (int slot = 0; slot < slots; ++slot)
            ZEBCalculateColorBackground(camera.handle, files[static_cast<std::size_t>(slot)].c_str(), slot, 640, 480,
                                        10, 10, 30, 20);
    }
}
BENCHMARK(BM_ColourTracking)->ArgNames({"slots", "noise"})->Args({1, 0})->Args({4, 0})->Args({1, 1})->Args({4, 1})
    ->Unit(benchmark::kMillisecond);

void BM_WindowsPicture(benchmark::State& state)
{
    Camera camera(g_clean);
    camera.next();
    for (auto _ : state) {
        ZebBitmapInfoHeader* bitmap = ZEBGetWindowsPicture(camera.handle, 0, 0);
        benchmark::DoNotOptimize(bitmap);
        std::free(bitmap);
    }
}
BENCHMARK(BM_WindowsPicture)->Unit(benchmark::kMicrosecond);

long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Trackers are never freed: what one use (camera, movement, four colour slots, then destroy) leaves behind.
void BM_ResidentMemoryPerTracker(benchmark::State& state)
{
    constexpr int kTrackers = 10;
    std::vector<std::string> files;
    for (int slot = 0; slot < 4; ++slot)
        files.push_back(histogramFile(slot));
    for (auto _ : state) {
        const long before = residentBytes();
        for (int i = 0; i < kTrackers; ++i) {
            Camera camera(g_clean);
            camera.next();
            ZEBCalculateMovement(camera.handle);
            for (int slot = 0; slot < 4; ++slot)
                ZEBCalculateColorBackground(camera.handle, files[static_cast<std::size_t>(slot)].c_str(), slot, 640,
                                            480, 10, 10, 30, 20);
        }
        state.counters["MB_per_tracker"] =
            static_cast<double>(residentBytes() - before) / kTrackers / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_ResidentMemoryPerTracker)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // One core, as the budget is stated.
    cv::setNumThreads(1);
    std::string pattern = (std::filesystem::temp_directory_path() / "zeb-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return 1;
    g_folder = pattern;
    g_clean = writeVideo("clean.mkv", false);
    g_noisy = writeVideo("noisy.mkv", true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(g_folder);
    return 0;
}
