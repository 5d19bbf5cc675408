// The screen size and device model a run pretends to have, from the command line.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunExecutable.h"
#include "tests/support/TempDir.h"

namespace {

// The good run is judged by the line in which the program reports its screen and device, so a flag
// accepted but not applied would fail here.
TEST(DeviceFlags, ScreenAndDeviceAreTakenAndBadSizesRefused) {
    testing_support::TempDir dir("device-flags");
    testing_support::ProcessResult ok = testing_support::RunFloorfall(
        "--headless --frames 2 --screen 1536x2048 --device iPad8,1 --save-dir " + dir.string());
    EXPECT_EQ(ok.code, 0) << ok.output;
    EXPECT_NE(ok.output.find("screen 1536x2048, device iPad8,1"), std::string::npos) << ok.output;
    // In turn: no height, a zero width, a negative height, letters for numbers, and a device flag
    // without its value.
    for (const char* bad :
         {"--screen 1080", "--screen 0x100", "--screen 10x-4", "--screen axb", "--device"}) {
        SCOPED_TRACE(bad);
        testing_support::ProcessResult r = testing_support::RunFloorfall(bad);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.output.find("usage: floorfall"), std::string::npos) << r.output;
    }
}

}  // namespace
