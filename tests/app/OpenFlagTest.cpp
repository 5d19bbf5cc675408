// --open puts a window up over the main screen near the end of the run, to look at it; a name
// that is no window is refused before anything starts.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunExecutable.h"
#include "tests/support/TempDir.h"

namespace {

TEST(OpenFlag, OpensTheWindowLateInTheRunOrRefusesAnUnknownName) {
    testing_support::TempDir dir("open-flag");
    testing_support::ProcessResult ok = testing_support::RunFloorfall(
        "--headless --frames 200 --open LoadingWindow --save-dir " + dir.string());
    EXPECT_EQ(ok.code, 0) << ok.output;
    // 200 frames, of which the window is shown for the last 90.
    EXPECT_NE(ok.output.find("opened LoadingWindow after 110 frames"), std::string::npos)
        << ok.output;

    struct Case {
        const char* args;
        const char* message;
    };
    for (const Case& c :
         {Case{"--open NoSuchWindow",
               "--open NoSuchWindow: no window of that name (no template "
               "ui/Win_NoSuchWindow)"},
          Case{"--open", "--open needs a value"},
          Case{"--open TaskWindow --show ui/Demo/PressButton",
               "--open puts a window over the game, so it cannot go with --show"}}) {
        SCOPED_TRACE(c.args);
        testing_support::ProcessResult r =
            testing_support::RunFloorfall(std::string(c.args) + " --save-dir " + dir.string());
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

}  // namespace
