// The executable's window mode where there is no display: a plain run says so in one line and
// goes on headless; a screenshot run renders offscreen and writes a PNG of the portrait window.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/RunExecutable.h"

namespace {

using testing_support::ProcessResult;
using testing_support::RunFloorfall;

// Every test runs the game with no display in its environment.
class WindowModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each variable is copied before it is unset, because the pointer from getenv need not
        // stay valid afterwards. A nullopt marks one that was not set at all, which is different
        // from one set to an empty string.
        for (const char* name : kDisplayVariables) {
            const char* v = std::getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
        // The process id and the test's name keep the folders of tests running side by side apart,
        // so TearDown of one cannot delete files another still uses.
        dir = std::filesystem::temp_directory_path() /
              ("floorfall-window-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        // A variable that was unset before the test is left unset; writing an empty value instead
        // would change the environment for later tests.
        for (const auto& [name, value] : saved)
            if (value) setenv(name, value->c_str(), 1);
    }
    static constexpr const char* kDisplayVariables[] = {"DISPLAY", "WAYLAND_DISPLAY",
                                                        "SDL_VIDEODRIVER"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    // Starts with a space because callers append it straight after their last argument.
    std::string SaveDir() const { return " --save-dir " + dir.string(); }
    std::filesystem::path dir;
};

TEST_F(WindowModeTest, WithoutADisplayItSaysSoInOneLineAndRunsHeadless) {
    ProcessResult r = RunFloorfall("--frames 20 --seed 3" + SaveDir());
    EXPECT_EQ(r.code, 0) << r.output;
    size_t at = r.output.find("no display");
    ASSERT_NE(at, std::string::npos) << r.output;
    // With no newline before the match, rfind gives npos, and adding 1 wraps it to 0, the start of
    // the output. With none after it, the count below is huge and substr cuts it at the end of the
    // text.
    size_t lineStart = r.output.rfind('\n', at) + 1;
    std::string line = r.output.substr(lineStart, r.output.find('\n', at) - lineStart);
    EXPECT_NE(line.find("running headless"), std::string::npos) << line;
    // Searching on from just past the first match proves that the notice is printed once.
    EXPECT_EQ(r.output.find("no display", at + 1), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("XDG_RUNTIME_DIR"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("ran 20 frames headless"), std::string::npos) << r.output;
    // The headless run keeps the 1080x1920 screen; the screenshot test below expects 540x960
    // instead.
    EXPECT_NE(r.output.find("screen 1080x1920, device"), std::string::npos) << r.output;
}

TEST_F(WindowModeTest, AScreenshotRendersOffscreenAndWritesThePortraitWindow) {
    auto png = dir / "shot.png";
    ProcessResult r = RunFloorfall("--screenshot " + png.string() + " --frames 3" + SaveDir());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("after 3 frames"), std::string::npos) << r.output;
    // The screen the log reports is the window's, not the phone the game starts out with.
    EXPECT_NE(r.output.find("screen 540x960, device"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("screen 1080x1920"), std::string::npos) << r.output;
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image hand back four bytes a pixel whatever the file holds, so the
    // alpha loop's stride is right; n still receives the file's own channel count.
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // Opaque everywhere, whatever the UI blended into the framebuffer's alpha.
    bool opaque = true;
    // Alpha is the fourth byte of each pixel: indexes 3, 7, 11 and on through 540 * 960 * 4 =
    // 2,073,600 bytes.
    for (int i = 3; i < w * h * 4; i += 4)
        opaque = opaque && pixels[i] == 255;
    EXPECT_TRUE(opaque);
    stbi_image_free(pixels);
}

TEST_F(WindowModeTest, ScreenshotMisuseFailsClearly) {
    // Two modes that exclude each other are a usage error, exit code 2; a file that cannot be
    // written is a failure of the run, code 1.
    ProcessResult both =
        RunFloorfall("--headless --screenshot " + (dir / "x.png").string() + SaveDir());
    EXPECT_EQ(both.code, 2) << both.output;
    EXPECT_NE(both.output.find("--screenshot"), std::string::npos) << both.output;

    // SetUp creates dir but not the folder "missing" in it, so the PNG has nowhere to go.
    ProcessResult unwritable = RunFloorfall("--screenshot " + (dir / "missing" / "x.png").string() +
                                            " --frames 1" + SaveDir());
    EXPECT_EQ(unwritable.code, 1) << unwritable.output;
    EXPECT_NE(unwritable.output.find("cannot write"), std::string::npos) << unwritable.output;
}

}  // namespace
