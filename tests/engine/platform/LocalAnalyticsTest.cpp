// The local analytics record: one JSON object a line in the save folder, written with the
// frame's commit, refusing events before it has started, cutting off only a torn last line left
// by a crash, and rotating when it grows past its size.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/LocalAnalytics.h"
#include "tests/support/SaveFixture.h"

namespace {

using engine::LocalAnalytics;

// Runs the analytics service in a temp save folder and judges it by the files it leaves, read back
// from disk. Events are refused until initialization has finished, which the frame loop does.
// After that, an event taken by Record reaches the file only when a frame commits, so the tests
// step a frame between recording and reading.
class LocalAnalyticsTest : public testing_support::SaveFixture {
protected:
    LocalAnalytics& Service() { return LocalAnalytics::Instance(); }

    void StartNow() {
        bool ready = false;
        // The callback refers to a local flag, so the start has to finish within the one frame
        // below. A failed assertion leaves only this helper, and the calling test goes on.
        Service().Initialize("key", "secret", [&ready] { ready = true; });
        Frames(1);
        ASSERT_TRUE(ready);
    }

    // A file that does not exist reads as an empty string, so an expected "" does not tell a
    // missing file from an empty one.
    std::string ReadAll(const char* name = LocalAnalytics::kFileName) const {
        std::ifstream in(tempDir / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // A last line without its newline is returned like the others, so the number of lines does not
    // prove that the last one is whole.
    std::vector<std::string> Lines(const char* name = LocalAnalytics::kFileName) const {
        std::vector<std::string> out;
        std::istringstream in(ReadAll(name));
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
};

TEST_F(LocalAnalyticsTest, EventsAreRefusedBeforeTheStartAndWrittenAsLinesWithTheCommit) {
    Service().startDelay = 0.5f;
    bool ready = false;
    Service().Initialize("key", "secret", [&ready] { ready = true; });
    {
        engine::LogCapture log;
        EXPECT_FALSE(Service().Record("design", "early", nlohmann::json::object()));
        EXPECT_TRUE(log.Contains("LocalAnalytics: not started; event 'early' dropped"));
    }
    // 20 frames are a third of a second, short of the 0.5 s delay; 40 are two thirds, past it.
    Frames(20);
    EXPECT_FALSE(ready);
    Frames(20);
    ASSERT_TRUE(ready);

    EXPECT_TRUE(Service().Record("ad", "ad_Total_Reward_Request", {{"action", "request"}}));
    // The newline in the name must be escaped, or this event would spread over two lines of the
    // file. Null fields are written as an empty object.
    EXPECT_TRUE(Service().Record("design", "quote \" and\nnewline", nlohmann::json()));
    EXPECT_EQ(ReadAll(), "") << "nothing before the frame commits";
    Frames(1);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    const nlohmann::json first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(first["kind"], "ad");
    EXPECT_EQ(first["name"], "ad_Total_Reward_Request");
    EXPECT_EQ(first["fields"], (nlohmann::json{{"action", "request"}}));
    EXPECT_EQ(first["session"], Service().session());
    EXPECT_EQ(first["session"].get<std::string>().size(), 36u);
    EXPECT_EQ(first["time"].get<std::string>().size(), 20u);  // 2026-01-01T00:00:00Z
    const nlohmann::json second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["name"], "quote \" and\nnewline");
    EXPECT_EQ(second["fields"], nlohmann::json::object());
}

TEST_F(LocalAnalyticsTest, ATornLastLineIsCutOffAtTheNextStartAndTheRestKept) {
    struct Case {
        const char* before;
        const char* after;
    };
    // The cut goes back to the last newline: whole lines before it stay, a file that is nothing
    // but a torn line becomes empty, and one that ends in a newline is left alone.
    for (const Case& c : {Case{"{\"a\":1}\n{\"b\":2}\n{\"c\":", "{\"a\":1}\n{\"b\":2}\n"},
                          Case{"{\"c\":", ""}, Case{"{\"a\":1}\n", "{\"a\":1}\n"}}) {
        SCOPED_TRACE(c.before);
        // The restart comes before the write, so the file is not changed under a running service
        // and the start below is the one that finds it.
        Restart();
        WriteFile(LocalAnalytics::kFileName, c.before);
        StartNow();
        EXPECT_EQ(ReadAll(), c.after);
        Service().Record("design", "next", nlohmann::json::object());
        Frames(1);
        const std::vector<std::string> lines = Lines();
        ASSERT_FALSE(lines.empty());
        // Had the torn piece stayed, the new event would have been joined to it and the line would
        // not parse.
        EXPECT_EQ(nlohmann::json::parse(lines.back())["name"], "next");
    }
}

TEST_F(LocalAnalyticsTest, TheRecordRotatesWhenItWouldPassItsSize) {
    StartNow();
    Service().rotateBytes = 1000;
    for (int i = 0; i < 12; ++i) {
        Service().Record("design", "event_" + std::to_string(i), nlohmann::json::object());
        Frames(1);
    }
    const std::vector<std::string> current = Lines();
    const std::vector<std::string> older = Lines(LocalAnalytics::kRotatedName);
    ASSERT_FALSE(older.empty());
    EXPECT_EQ(older.size() + current.size(), 12u);
    // The change of file comes before the line that would pass the limit, so the rotated file
    // stays within it.
    EXPECT_LE(ReadAll(LocalAnalytics::kRotatedName).size(), 1000u);
    // Events are numbered from 0 and the older file holds the first ones: with 8 lines, say, it
    // would end in event_7.
    EXPECT_EQ(nlohmann::json::parse(older.back())["name"],
              "event_" + std::to_string(older.size() - 1));
    EXPECT_EQ(nlohmann::json::parse(current.back())["name"], "event_11");
}

}  // namespace
