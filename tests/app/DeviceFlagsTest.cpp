// The screen size and device model a run pretends to have, from the command line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct RunResult {
    int code;
    std::string output;
};

RunResult Execute(const std::string& args) {
    std::string cmd = std::string(FLOORFALL_EXECUTABLE) + " " + args + " 2>&1";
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

TEST(DeviceFlags, ScreenAndDeviceAreTakenAndBadSizesRefused) {
    auto dir = std::filesystem::temp_directory_path() / "floorfall-device-flags";
    std::filesystem::create_directories(dir);
    RunResult ok = Execute("--headless --frames 2 --screen 1536x2048 --device iPad8,1 --save-dir " +
                           dir.string());
    EXPECT_EQ(ok.code, 0) << ok.output;
    EXPECT_NE(ok.output.find("screen 1536x2048, device iPad8,1"), std::string::npos) << ok.output;
    for (const char* bad :
         {"--screen 1080", "--screen 0x100", "--screen 10x-4", "--screen axb", "--device"}) {
        SCOPED_TRACE(bad);
        RunResult r = Execute(bad);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.output.find("usage: floorfall"), std::string::npos) << r.output;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
