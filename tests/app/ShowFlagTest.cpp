// --show builds one template instead of the game, to look at a piece on its own; a template that
// is not there is said so, and the run stops.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunExecutable.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ShowFlag, BuildsTheTemplateOrSaysItIsMissing) {
    testing_support::TempDir dir("show-flag");
    testing_support::ProcessResult ok = testing_support::RunFloorfall(
        "--headless --frames 30 --show ui/Demo/PressButton --save-dir " + dir.string());
    EXPECT_EQ(ok.code, 0) << ok.output;
    EXPECT_EQ(ok.output.find("[error]"), std::string::npos) << ok.output;
    EXPECT_EQ(ok.output.find("LoadingWindow"), std::string::npos) << "the game was not started";

    testing_support::ProcessResult missing = testing_support::RunFloorfall(
        "--headless --frames 2 --show ui/Demo/Nothing --save-dir " + dir.string());
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.output.find("no template ui/Demo/Nothing to show"), std::string::npos)
        << missing.output;
}

}  // namespace
