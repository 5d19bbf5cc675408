// The executable as a user starts it: bad flags print the usage and exit 2; a headless run of N
// frames exits 0 and has started the game.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/RunExecutable.h"
#include "tests/support/TempDir.h"

namespace {

TEST(Executable, BadFlagsPrintTheUsageAndExitTwo) {
    // Some strings leave out a value, some give one that is no positive number, and the last asks
    // for a report without --autoplay. EXPECT lets the remaining strings run after one fails.
    for (const char* args :
         {"--bogus", "--frames", "--frames 0", "--frames ten", "--seed -3", "--save-dir",
          "--frames 5 extra", "--autoplay --player lazy", "--report r.json"}) {
        SCOPED_TRACE(args);
        testing_support::ProcessResult r = testing_support::RunFloorfall(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.output.find("usage: floorfall"), std::string::npos) << r.output;
    }
}

TEST(Executable, AHeadlessRunOfNFramesExitsZero) {
    testing_support::TempDir dir("exe");
    // A folder of its own keeps the run from meeting another copy of the game, which would make it
    // exit 1.
    testing_support::ProcessResult r =
        testing_support::RunFloorfall("--headless --frames 30 --seed 5 --save-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("ran 30 frames"), std::string::npos) << r.output;
}

TEST(Executable, AHeadlessRunStartsTheGame) {
    testing_support::TempDir dir("exe-start");
    testing_support::ProcessResult r =
        testing_support::RunFloorfall("--headless --frames 10 --save-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.output;
    size_t awake = r.output.find(" Launch Awake Begin......");
    size_t over = r.output.find("init over");
    // npos is the largest size_t, so a missing "init over" would still pass the order check below.
    EXPECT_NE(awake, std::string::npos) << r.output;
    EXPECT_NE(over, std::string::npos) << r.output;
    EXPECT_LT(awake, over) << r.output;
}

TEST(Executable, AnAutoplayedRunWritesItsReport) {
    testing_support::TempDir dir("exe-report");
    const std::string report = dir.string() + "/report.json";
    testing_support::ProcessResult r = testing_support::RunFloorfall(
        "--headless --autoplay --player idle --minutes 3 --seed 3 --report " + report +
        " --save-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.output;
    std::ifstream in(report);
    // Stops before the parse, which would throw on a stream that did not open.
    ASSERT_TRUE(in) << r.output;
    const nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["player"], "idle");
    EXPECT_EQ(j["ads"], "always");
    // The idle player sends about a stock of 8 at the start and again at 120 s, so three minutes
    // take in the second visit.
    EXPECT_GT(j["zombiesSent"].get<int>(), 8);
    // 180 s at 60 frames a second make 10800 frames, a little above this floor.
    EXPECT_GT(j["frameMs"]["frames"].get<long>(), 10000);
}

}  // namespace
