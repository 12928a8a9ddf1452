// Files that hurt a host: damaged models parsed in a child process, saves through links and onto what is not a
// file, oversized parameter files, and the camera opens that must not leak.
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "tracker_fixture.h"

// Runs the tracker against files that could bring its host down and checks what is left on disk
// and in memory. Damaged models are searched in a child process: the parent starts this same test
// binary on one disabled test, hands it the model's path in an environment variable, and judges it
// by exit status and peak memory. The other tests run in process and cover saves through links, a
// pipe and a device, the size limit on parameter files, and resident memory across repeated failed
// camera opens.
extern char** environ;

namespace zeb_test {
namespace {

using BadFilesTest = TrackerTest;

// Nothing closes the levels, so the text ends with all of them open: nested("[", 3, "x") gives
// "[[[x". The count must not be negative, because its cast to an unsigned size would make the
// reserve throw.
std::string nested(const std::string& open, int times, const std::string& inside = "")
{
    std::string text;
    text.reserve(open.size() * std::size_t(times) + inside.size());
    for (int i = 0; i < times; ++i)
        text += open;
    return text + inside;
}

// The data is fixed at sixteen zeros, so any size in the fields other than sixteen values
// contradicts it.
std::string xmlMatrix(const std::string& fields)
{
    return "<?xml version=\"1.0\"?>\n<opencv_storage>\n<hist type_id=\"opencv-matrix\">" + fields
           + "<dt>f</dt><data>0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0</data></hist>\n</opencv_storage>\n";
}

// The second number in statm is the resident set in pages; with 4096-byte pages, 1000 pages give
// 4000 kB. An unreadable file gives 0.
long residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Run in a child process by the test below: one search with the model file named in ZEB_TEST_MODEL must skip,
// saying so, and leave the last position.
TEST_F(BadFilesTest, DISABLED_SearchWithTheModelInTheEnvironment)
{
    const char* model = std::getenv("ZEB_TEST_MODEL");
    ASSERT_NE(model, nullptr);
    ::alarm(120);
    useCamera({greyFrame(64, 48, 90)});
    const TrackerHandle h = openTracker();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    testing::internal::CaptureStdout();
    // The call returns 0 even when the model is refused, so only the diagnostic and the position's
    // result show that the search was skipped.
    EXPECT_EQ(ZEBCalculateColorBackground(h, model, 0, 64, 48, 0, 0, 20, 30), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR llegint histograma"), std::string::npos);
    int32_t x = -1, y = -1;
    EXPECT_EQ(ZEBGetColorPosition(h, 0, &x, &y), 0);
}

TEST_F(BadFilesTest, ModelsThatNestDeepOrDeclareHugeSizesSkipTheSearchCheaply)
{
    // The deep cases leave their levels open. The others declare far more than their sixteen
    // values: 40000 × 40000 four-byte floats would take 6.4 GB.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"deep.xml", "<?xml version=\"1.0\"?>\n<opencv_storage>\n" + nested("<a>", 200000)},
        {"deep-flow.yml", "%YAML:1.0\n---\nhist: " + nested("[", 600000)},
        {"deep-block.yml", "%YAML:1.0\n---\n" + [] {
             // Each key is indented one space more than its parent, which nests it. The indents
             // add up to 499,500 spaces, so 1000 levels stay under the size check below.
             std::string text;
             for (int level = 0; level < 1000; ++level)
                 text += std::string(std::size_t(level), ' ') + "a:\n";
             return text;
         }()},
        {"deep.json", "{\n\"hist\": " + nested("{\"a\": ", 150000)},
        {"rows.xml", xmlMatrix("<rows>1152921504606846976</rows><cols>1</cols>")},
        {"rows.yml", "%YAML:1.0\n---\nhist: !!opencv-matrix\n   rows: 1152921504606846976\n   cols: 1\n   dt: f\n"
                     "   data: [ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 ]\n"},
        {"bins.xml", "<?xml version=\"1.0\"?>\n<opencv_storage>\n<hist type_id=\"opencv-nd-matrix\"><sizes>\n"
                     "2147483647</sizes><dt>f</dt><data>0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0</data></hist>\n"
                     "</opencv_storage>\n"},
        {"square.json", "{\n\"hist\": {\"type_id\": \"opencv-nd-matrix\", \"sizes\": [ 40000, 40000 ], \"dt\": \"f\","
                        " \"data\": [ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 ] }\n}\n"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        ASSERT_LT(text.size(), 1u << 20);
        writeFile(path(name), text);
        const std::string model = "ZEB_TEST_MODEL=" + path(name);
        // The child gets the parent's whole environment plus the model's path. The vector only
        // borrows its pointers, so the model string must outlive the spawn.
        std::vector<char*> environment;
        for (char** each = environ; *each != nullptr; ++each)
            environment.push_back(*each);
        environment.push_back(const_cast<char*>(model.c_str()));
        environment.push_back(nullptr);
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        // This must stay equal to the disabled test's name: a filter that matches nothing runs no
        // test, and Google Test then still exits with 0.
        std::string filter = "--gtest_filter=BadFilesTest.DISABLED_SearchWithTheModelInTheEnvironment";
        // Without this flag a disabled test is skipped even when the filter names it.
        std::string disabled = "--gtest_also_run_disabled_tests";
        char* arguments[] = {self.data(), filter.data(), disabled.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, self.c_str(), &actions, nullptr, arguments, environment.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        rusage usage{};
        // wait4 reports the usage of this one child, where a total over all children would carry
        // the peak of an earlier case into later ones. On Linux ru_maxrss is in kilobytes, so the
        // limit below is 300 MB.
        ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
        // A crash ends the child by a signal, and so does its own 120-second alarm if the parser
        // hangs.
        ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // A model is a few hundred bytes: refusing a file must not cost the host hundreds of megabytes.
        EXPECT_LT(usage.ru_maxrss, 300 * 1024) << "kB at most";
    }
}

TEST_F(BadFilesTest, SavesFollowLinksAndRefuseWhatIsNotAFile)
{
    useCamera({greyFrame(64, 48, 90)});
    const TrackerHandle h = openTracker();
    ASSERT_EQ(ZEBCaptureFrame(h, 0, 0), 1);
    ASSERT_EQ(ZEBCreateHistogram(h, 10, 10, 0), 0);
    writeFile(path("p.txt"), "1 2 3 4 5 6\n");
    for (const char* name : {"h.xml", "i.png"})
        writeFile(path(name), "old");
    std::filesystem::create_directory(path("sub"));
    // A relative target is resolved from the folder holding the link, so "../h.xml" inside sub
    // names the file one level up, whatever the working directory is.
    for (const char* name : {"h.xml", "p.txt", "i.png"})
        std::filesystem::create_symlink(std::string("../") + name, path(std::string("sub/") + name));

    EXPECT_EQ(ZEBSaveHistFile(h, path("sub/h.xml").c_str(), 0), 0);
    EXPECT_EQ(ZEBSaveParameters(h, path("sub/p.txt").c_str(), 0, 7, 8, 9, 10, 11, 12), 0);
    ZEBSaveImageToFile(h, path("sub/i.png").c_str(), 0);
    for (const char* name : {"h.xml", "p.txt", "i.png"}) {
        SCOPED_TRACE(name);
        // A save that renamed a new file over the link would leave a plain file here and the old
        // text in the target.
        EXPECT_TRUE(std::filesystem::is_symlink(path(std::string("sub/") + name)));
        EXPECT_NE(readFile(path(name)), "old");
    }
    EXPECT_EQ(readFile(path("p.txt")), "7 8 9 10 11 12\n");
    EXPECT_EQ(cv::imread(path("i.png")).size(), cv::Size(64, 48));

    // A pipe, and a link to one, stay what they are; the save fails with its diagnostic.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(path("pipe"), path("to-pipe.png"));
    // Opening a pipe for writing blocks while nobody reads it, so a save that did not look first
    // would hang here.
    for (const std::string& target : {path("pipe"), path("to-pipe.png")}) {
        SCOPED_TRACE(target);
        testing::internal::CaptureStdout();
        EXPECT_EQ(ZEBSaveHistFile(h, target.c_str(), 0), -1);
        ZEBSaveImageToFile(h, target.c_str(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "ERROR salvant fitxer " + target + "\nERROR salvant fitxer " + target + "\n");
    }
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("to-pipe.png")));
    // A parameter file that is a device is read as an empty file and is never replaced.
    std::filesystem::create_symlink("/dev/null", path("null.txt"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZEBSaveParameters(h, path("null.txt").c_str(), 0, 1, 2, 3, 4, 5, 6), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::filesystem::is_symlink(path("null.txt")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST_F(BadFilesTest, ParameterFilesLargerThanTheFormatAreRefused)
{
    const TrackerHandle h = ZEBCreate();
    std::array<int32_t, 6> got{};
    const auto get = [&](const std::string& file, int slot) {
        return ZEBGetParameters(h, file.c_str(), slot, &got[0], &got[1], &got[2], &got[3], &got[4], &got[5]);
    };
    // The lines the format has, followed by two megabytes of blank lines.
    const std::string lines = "1 2 3 4 5 6\n7 8 9 10 11 12\n";
    writeFile(path("big.txt"), lines + std::string(2 << 20, '\n'));
    writeFile(path("fits.txt"), lines + std::string(1000, '\n'));
    EXPECT_EQ(get(path("big.txt"), 1), -1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZEBSaveParameters(h, path("big.txt").c_str(), 0, 9, 9, 9, 9, 9, 9), -1);
    testing::internal::GetCapturedStdout();
    // An unchanged size shows that the refused save neither rewrote nor cut the file.
    EXPECT_EQ(std::filesystem::file_size(path("big.txt")), lines.size() + (2u << 20));
    EXPECT_EQ(get(path("fits.txt"), 1), 0);
    EXPECT_EQ(got, (std::array<int32_t, 6>{7, 8, 9, 10, 11, 12}));
    ZEBDestroy(h);
}

TEST_F(BadFilesTest, FailedCameraOpensDoNotGrowTheHost)
{
    ::setenv("ZEB_CAMERA", path("missing.avi").c_str(), 1);
    const TrackerHandle h = ZEBCreate();
    testing::internal::CaptureStdout();
    // The first opens pay for whatever is set up only once, which keeps that cost out of the
    // baseline.
    for (int i = 0; i < 5; ++i)
        ZEBInitializeWebcam(h, 0, 0, 0);
    const long before = residentKb();
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(ZEBInitializeWebcam(h, 0, 0, 0), -1);
    // The limit allows about 34 kB an open; a loss of 140 kB each would add up to about 8400 kB.
    const long grown = residentKb() - before;
    testing::internal::GetCapturedStdout();
    // Probing every back end cost about 140 kB a time; a file reader's failure costs nothing lasting.
    EXPECT_LT(grown, 2048) << "kB over 60 failed opens";
    ZEBDestroy(h);
}

}  // namespace
}  // namespace zeb_test
