// The library's export contract: exactly the designed names, and the null-handle answers.
#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tracker/zeb.h"

namespace {

// These names serve two tests: the first demands set equality with the library's dynamic symbols,
// the second looks each one up before calling it. A new export therefore has to be added here, and
// a removed one taken out, or a test fails. Order doesn't matter, as the set sorts itself.
const std::set<std::string> kDesignedNames = {
    "ZEBCreate", "ZEBDestroy", "ZEBInitializeWebcam", "ZEBCaptureFrame", "ZEBGetFrameSize", "ZEBGetPicture",
    "ZEBGetWindowsPicture", "ZEBSaveImageToFile", "ZEBManipulateImage", "ZEBConvertBGRToRGB",
    "ZEBSourceDlgProperties", "ZEBFormatDlgProperties", "ZEBResetCapture", "ZEBGetColorPosition",
    "ZEBCalculateColorBackground", "ZEBSetNoiseThreshold", "ZEBCreateHistogram", "ZEBSaveHistFile",
    "ZEBGetPixelsNoZero", "ZEBCalculateMovement", "ZEBSetMoveThreshold", "ZEBPaintLines", "ZEBWriteNumbers",
    "ZEBDrawCircle", "ZEBWritePoints", "ZEBSaveParameters", "ZEBGetParameters"};

TEST(ZebExports, DynamicSymbolsAreExactlyTheDesignedNames)
{
    // The single quotes keep a path with spaces as one shell argument. Undefined symbols, which
    // the library merely imports, are left out by --defined-only.
    const std::string command = std::string("nm -D --defined-only '") + ZEB_LIBRARY_FILE + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> exported;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        // A defined symbol's line has three fields, as in "0000000000001139 T ZEBCreate", and the
        // third is kept. A line with fewer leaves name empty and is skipped.
        std::istringstream fields(line);
        std::string address, type, name;
        fields >> address >> type >> name;
        if (!name.empty())
            exported.insert(name);
    }
    // Checked before the names are compared, so that a missing or failing nm shows as such and not
    // as a library without exports.
    ASSERT_EQ(::pclose(pipe), 0);
    // Equality works both ways: a helper symbol that leaks out fails the test just as a missing
    // name does.
    EXPECT_EQ(exported, kDesignedNames);
}

// Function can't be deduced from the arguments, so callers pass decltype of the header's
// declaration, which ties each call to the declared signature. A null from dlsym comes back
// unchanged and must be ruled out before the call.
template <typename Function>
Function resolve(void* library, const char* name)
{
    return reinterpret_cast<Function>(::dlsym(library, name));
}

// Every export answers a handle that names no tracker (0, or a number never given out) as designed.
TEST(ZebExports, NullAndUnknownHandlesGetTheDesignedAnswers)
{
    // RTLD_NOW binds the library's function references at load time, so an unresolved one fails
    // here and not in the middle of a later call.
    void* library = ::dlopen(ZEB_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    for (const std::string& name : kDesignedNames)
        ASSERT_NE(::dlsym(library, name.c_str()), nullptr) << name;

    for (const TrackerHandle handle : {TrackerHandle{0}, TrackerHandle{-3}, TrackerHandle{1000000}}) {
        SCOPED_TRACE(handle);
        // Six different values, set afresh for each handle, show at the end of the pass whether a
        // call stored anything through its pointers.
        int32_t a = 7, b = 8, c = 9, d = 10, e = 11, f = 12;
        resolve<decltype(&ZEBDestroy)>(library, "ZEBDestroy")(handle);
        EXPECT_EQ(resolve<decltype(&ZEBInitializeWebcam)>(library, "ZEBInitializeWebcam")(handle, 0, 0, 0), -1);
        // Capture reports failure as 0, since its success is 1; calls whose success is 0 use -1.
        EXPECT_EQ(resolve<decltype(&ZEBCaptureFrame)>(library, "ZEBCaptureFrame")(handle, 640, 480), 0);
        resolve<decltype(&ZEBGetFrameSize)>(library, "ZEBGetFrameSize")(handle, &a, &b);
        EXPECT_EQ(resolve<decltype(&ZEBGetPicture)>(library, "ZEBGetPicture")(handle, 0, 0), nullptr);
        EXPECT_EQ(resolve<decltype(&ZEBGetWindowsPicture)>(library, "ZEBGetWindowsPicture")(handle, 0, 0), nullptr);
        resolve<decltype(&ZEBSaveImageToFile)>(library, "ZEBSaveImageToFile")(handle, "/tmp/zeb-never.png", 0);
        resolve<decltype(&ZEBManipulateImage)>(library, "ZEBManipulateImage")(handle, 1);
        // With a null buffer, the call must return without touching pixels; a dereference would
        // crash the test.
        resolve<decltype(&ZEBConvertBGRToRGB)>(library, "ZEBConvertBGRToRGB")(handle, nullptr);
        resolve<decltype(&ZEBSourceDlgProperties)>(library, "ZEBSourceDlgProperties")(handle);
        resolve<decltype(&ZEBFormatDlgProperties)>(library, "ZEBFormatDlgProperties")(handle);
        resolve<decltype(&ZEBResetCapture)>(library, "ZEBResetCapture")(handle);
        EXPECT_EQ(resolve<decltype(&ZEBGetColorPosition)>(library, "ZEBGetColorPosition")(handle, 0, &c, &d), -1);
        EXPECT_EQ(resolve<decltype(&ZEBCalculateColorBackground)>(library, "ZEBCalculateColorBackground")(
                      handle, "/tmp/zeb-never.xml", 0, 640, 480, 10, 10, 30, 20),
                  -1);
        resolve<decltype(&ZEBSetNoiseThreshold)>(library, "ZEBSetNoiseThreshold")(handle, 5);
        EXPECT_EQ(resolve<decltype(&ZEBCreateHistogram)>(library, "ZEBCreateHistogram")(handle, 1, 1, 0), -1);
        EXPECT_EQ(resolve<decltype(&ZEBSaveHistFile)>(library, "ZEBSaveHistFile")(handle, "/tmp/zeb-never.xml", 0),
                  -1);
        // An unknown handle looks the same as a picture without movement: both count 0.
        EXPECT_EQ(resolve<decltype(&ZEBGetPixelsNoZero)>(library, "ZEBGetPixelsNoZero")(handle, 0, 0, 640, 480), 0);
        EXPECT_EQ(resolve<decltype(&ZEBCalculateMovement)>(library, "ZEBCalculateMovement")(handle), -1);
        EXPECT_EQ(resolve<decltype(&ZEBSetMoveThreshold)>(library, "ZEBSetMoveThreshold")(handle, 10), -1);
        resolve<decltype(&ZEBPaintLines)>(library, "ZEBPaintLines")(handle, 1, 1, 1, 1, 1, 1);
        resolve<decltype(&ZEBWriteNumbers)>(library, "ZEBWriteNumbers")(handle, 2);
        resolve<decltype(&ZEBDrawCircle)>(library, "ZEBDrawCircle")(handle, 1, 1);
        resolve<decltype(&ZEBWritePoints)>(library, "ZEBWritePoints")(handle, 1, 1, 1, 1, 1, 1, 1, 1);
        EXPECT_EQ(resolve<decltype(&ZEBSaveParameters)>(library, "ZEBSaveParameters")(handle, "/tmp/zeb-never.txt", 0,
                                                                                      1, 2, 3, 4, 5, 6),
                  -1);
        EXPECT_EQ(resolve<decltype(&ZEBGetParameters)>(library, "ZEBGetParameters")(
                      handle, "/tmp/zeb-never.txt", 0, &a, &b, &c, &d, &e, &f),
                  -1);
        // Nothing was written through the caller's addresses.
        EXPECT_EQ(std::make_tuple(a, b, c, d, e, f), std::make_tuple(7, 8, 9, 10, 11, 12));
    }
    // Looked at once after the loop, this covers both calls given the .xml path, for all three
    // handles. A file left there beforehand would fail it too.
    EXPECT_FALSE(std::filesystem::exists("/tmp/zeb-never.xml"));
    ::dlclose(library);
}

TEST(ZebExports, CreateGivesNewHandlesCountingFromOne)
{
    const TrackerHandle first = ZEBCreate();
    const TrackerHandle second = ZEBCreate();
    // Only a lower bound, because trackers created earlier in the same process have already used
    // up numbers: if first is 5, second must be 6.
    EXPECT_GE(first, 1);
    EXPECT_EQ(second, first + 1);
}

}  // namespace
