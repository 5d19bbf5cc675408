// The executable's window mode where there is no display: a plain run says so in one line and
// goes on headless; a screenshot run renders offscreen and writes a PNG of the portrait window.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct RunResult {
    int code;
    std::string output;
};

// Runs the game with no display in its environment.
RunResult Execute(const std::string& args) {
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                      std::string(FLOORFALL_EXECUTABLE) + " " + args + " 2>&1";
    RunResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p))
        r.output.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class WindowModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("floorfall-window-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string SaveDir() const { return " --save-dir " + dir.string(); }
    std::filesystem::path dir;
};

TEST_F(WindowModeTest, WithoutADisplayItSaysSoInOneLineAndRunsHeadless) {
    RunResult r = Execute("--frames 20 --seed 3" + SaveDir());
    EXPECT_EQ(r.code, 0) << r.output;
    size_t at = r.output.find("no display");
    ASSERT_NE(at, std::string::npos) << r.output;
    size_t lineStart = r.output.rfind('\n', at) + 1;
    std::string line = r.output.substr(lineStart, r.output.find('\n', at) - lineStart);
    EXPECT_NE(line.find("running headless"), std::string::npos) << line;
    EXPECT_EQ(r.output.find("no display", at + 1), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("XDG_RUNTIME_DIR"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("ran 20 frames headless"), std::string::npos) << r.output;
}

TEST_F(WindowModeTest, AScreenshotRendersOffscreenAndWritesThePortraitWindow) {
    auto png = dir / "shot.png";
    RunResult r = Execute("--screenshot " + png.string() + " --frames 3" + SaveDir());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("after 3 frames"), std::string::npos) << r.output;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // Opaque everywhere, whatever the UI blended into the framebuffer's alpha.
    bool opaque = true;
    for (int i = 3; i < w * h * 4; i += 4)
        opaque = opaque && pixels[i] == 255;
    EXPECT_TRUE(opaque);
    stbi_image_free(pixels);
}

TEST_F(WindowModeTest, ScreenshotMisuseFailsClearly) {
    RunResult both = Execute("--headless --screenshot " + (dir / "x.png").string() + SaveDir());
    EXPECT_EQ(both.code, 2) << both.output;
    EXPECT_NE(both.output.find("--screenshot"), std::string::npos) << both.output;

    RunResult unwritable =
        Execute("--screenshot " + (dir / "missing" / "x.png").string() + " --frames 1" + SaveDir());
    EXPECT_EQ(unwritable.code, 1) << unwritable.output;
    EXPECT_NE(unwritable.output.find("cannot write"), std::string::npos) << unwritable.output;
}

}  // namespace
