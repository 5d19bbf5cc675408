// The command line's choice of how the local ad network fills, and its screen preview.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RunExecutable.h"
#include "tests/support/TempDir.h"

namespace {

// Follows the mode through to its result: the network must report it at start-up, and a rewarded
// load must then fail for want of an ad.
TEST(AdsFlag, TheModeReachesTheNetworkAndBadValuesAreRefused) {
    testing_support::TempDir dir("ads-flag");
    // The run has to last long enough for that load to be tried and refused, since both log lines
    // are looked for in its output.
    testing_support::ProcessResult never = testing_support::RunFloorfall(
        "--headless --frames 90 --ads never --save-dir " + dir.string());
    EXPECT_EQ(never.code, 0) << never.output;
    EXPECT_NE(never.output.find("LocalAdNetwork: starting, ads never"), std::string::npos)
        << never.output;
    EXPECT_NE(
        never.output.find("【HandleRewardedAdFailedToLoad event received with message: No fill"),
        std::string::npos)
        << never.output;
    struct Case {
        const char* args;
        const char* message;
    };
    // An unknown word, a missing value and an unknown preview kind each have a message of their
    // own, so the exit code alone would not tell them apart.
    for (const Case& c :
         {Case{"--ads sometimes", "--ads needs always, never or flaky, not 'sometimes'"},
          Case{"--ads", "--ads needs a value"},
          Case{"--ad-preview video", "--ad-preview needs rewarded, interstitial or banner"}}) {
        SCOPED_TRACE(c.args);
        testing_support::ProcessResult r = testing_support::RunFloorfall(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

}  // namespace
