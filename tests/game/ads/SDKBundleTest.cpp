// The SDK bundle's side of the game: its settings asset, the level reports with their saved
// counters and progression events, custom events, and the analytics queue that holds events
// until the service has started and then writes them in order.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/LocalAnalytics.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/ads/AnalyticsMgr.h"
#include "game/ads/SDKBundle.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

using engine::PlayerPrefs;
using game::SDKBundle;
using Strings = std::vector<std::string>;

// Checks what the game reports about levels and custom events, how it reads its settings, and how
// events raised too early are kept. The tests on the SDKBundleTest fixture read an in-memory
// recorder that is ready at once, and those that compare whole event lists empty it after Boot,
// because booting already reports events of its own. The queue test uses the real local service
// instead, delays its start and reads back the file it wrote.
class SDKBundleTest : public ads_test::AdsTest {};

TEST_F(SDKBundleTest, LevelReportsKeepTheCountersAndReportProgression) {
    Boot();
    analytics.events.clear();
    // Names and fields are two lists filled in step, so they are emptied together to keep their
    // indexes matching.
    analytics.fields.clear();
    SDKBundle::OnGameStarted("1");
    // An empty level is reported under the name "game", and the extra entries are merged in beside
    // the status.
    SDKBundle::OnGameStarted("", {{"floor", 3}});
    SDKBundle::GameSuccess("1");
    // The event carries the score cut to a whole number, 12, while the saved high score below
    // keeps 12.7.
    SDKBundle::GameFinished(true, 12.7f, "2");
    SDKBundle::GameFinished(false, 3.0f, "2");
    SDKBundle::OnGameFinished(false, std::numeric_limits<float>::quiet_NaN(), "", nullptr);

    EXPECT_EQ(analytics.events, (Strings{"progression 1", "progression game", "progression 1",
                                         "progression 2", "progression 2", "progression game"}));
    const std::vector<nlohmann::json> fields = {
        {{"status", "start"}},
        {{"status", "start"}, {"floor", 3}},
        {{"status", "complete"}, {"score", 0}},
        {{"status", "complete"}, {"score", 12}},
        {{"status", "fail"}, {"score", 3}},
        {{"status", "fail"}},  // a score that is not a number is left out
    };
    EXPECT_EQ(analytics.fields, fields);
    EXPECT_EQ(PlayerPrefs::GetInt(SDKBundle::KEY_GAME_COUNT), 3);  // and level 1's own start
    // One from GameSuccess and one from GameFinished with true; the failed games add nothing.
    EXPECT_EQ(PlayerPrefs::GetInt(SDKBundle::KEY_SUCCESSFUL_GAME_COUNT), 2);
    // The later scores, 3 and the one that is not a number, leave the best one in place.
    EXPECT_EQ(PlayerPrefs::GetFloat(SDKBundle::KEY_HIGH_SCORE), 12.7f);
    EXPECT_FALSE(PlayerPrefs::HasKey(SDKBundle::KEY_LEVEL)) << "an empty level deletes it";
    // Stores a level again after the empty one deleted the key, and must leave the count of
    // successes alone.
    SDKBundle::GameFailed("4");
    EXPECT_EQ(PlayerPrefs::GetString(SDKBundle::KEY_LEVEL), "4");
    EXPECT_EQ(PlayerPrefs::GetInt(SDKBundle::KEY_SUCCESSFUL_GAME_COUNT), 2);
}

TEST_F(SDKBundleTest, TheLevelUpReportsTheLevelWon) {
    Boot();
    analytics.events.clear();
    analytics.fields.clear();
    // The report has to name level 1, the one just finished, and not the level the game moves on
    // to.
    Game()->LevelUp();
    EXPECT_EQ(analytics.events, (Strings{"progression 1"}));
    // Stops the test here if nothing was recorded, since indexing an empty vector below would be
    // undefined behaviour.
    ASSERT_EQ(analytics.fields.size(), 1u);
    EXPECT_EQ(analytics.fields[0]["status"], "complete");
    EXPECT_EQ(PlayerPrefs::GetString(SDKBundle::KEY_LEVEL), "1");
}

TEST_F(SDKBundleTest, CustomEventsJoinUpToFivePartsAndRefuseMore) {
    Boot();
    analytics.events.clear();
    engine::LogCapture log;
    SDKBundle::TrackCustomEvent("plain");
    EXPECT_TRUE(SDKBundle::TrackCustomEvent({"a", "b", "c", "d", "e"}));
    // Six parts are refused as a whole: the call returns false, logs an error and records nothing,
    // not even the first five.
    EXPECT_FALSE(SDKBundle::TrackCustomEvent({"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(analytics.events, (Strings{"plain", "a:b:c:d:e"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[Event Error] More than  5 events count, please use other methods!"));
}

TEST_F(SDKBundleTest, SettingsReadTheirEntriesAndLogWhatTheyCannot) {
    game::SDKBundleSettings s;
    engine::LogCapture log;
    // Entries of the wrong type or with unknown names do not fail the parse. Each is logged and
    // skipped, and the good entries beside it still apply.
    EXPECT_TRUE(s.Parse(R"({"adsEnabled": false, "interstitialIntervalTime": 45,
                            "rewardUnitIdAndroid": "r-1", "interUnitIdIOS": 7,
                            "interstitialIntervalTime2": 1, "enableFPS": "yes"})",
                        "test"));
    EXPECT_FALSE(s.adsEnabled);
    EXPECT_EQ(s.interstitialIntervalTime, 45);
    EXPECT_EQ(s.rewardUnitIdAndroid, "r-1");
    EXPECT_EQ(s.interUnitIdIOS, "local-interstitial");
    // The text "yes" is not taken as true; the field stays at its default.
    EXPECT_FALSE(s.enableFPS);
    EXPECT_TRUE(log.Contains("test: 'interUnitIdIOS' must be a text; keeping the default"));
    EXPECT_TRUE(
        log.Contains("test: 'interstitialIntervalTime2' is not a setting of the SDK bundle; "
                     "keeping the default"));
    EXPECT_TRUE(log.Contains("test: 'enableFPS' must be true or false; keeping the default"));
    // Valid JSON, but a list and not an object, so there are no settings to read and the parse
    // fails.
    EXPECT_FALSE(s.Parse("[1, 2]", "test"));

    // The shipped asset: ads on, a minute between interstitials, the local units.
    Boot();
    EXPECT_TRUE(SDKBundle::IsAdsEnabled());
    EXPECT_EQ(SDKBundle::GetInterIntervalTime(), 60);
    EXPECT_EQ(SDKBundle::GetRewardUnitID(), "local-rewarded");
    EXPECT_EQ(ads_test::AdsTest::Handler()->BannerId(), "local-banner");
}

// The real local service, slow to start: what the game raised meanwhile is written first, in
// the order it was raised.
class AnalyticsQueueTest : public testing_support::GameFixture {};

TEST_F(AnalyticsQueueTest, EventsRaisedBeforeTheServiceStartedAreWrittenInOrderOnceItHas) {
    // Set before Boot, so that the delay is already in place when the game starts the service.
    engine::LocalAnalytics::Instance().startDelay = 1.0f;
    Boot();
    Seconds(0.5f);  // level 1 has started, and the ad requests go out at 0.2 s
    EXPECT_FALSE(game::AnalyticsMgr::Instance()->IsReady());
    // The first launch, the start of level 1 and the two ad requests, which are the first four
    // names expected from the file below.
    EXPECT_EQ(game::AnalyticsMgr::Instance()->QueuedCount(), 4u);
    game::SDKBundle::TrackCustomEvent("while_waiting");
    // Takes the time since the boot to about 2 s, well past the 1 s start delay, so the queue must
    // have drained.
    Seconds(1.5f);
    EXPECT_EQ(game::AnalyticsMgr::Instance()->QueuedCount(), 0u);

    std::ifstream in(tempDir / engine::LocalAnalytics::kFileName);
    Strings names;
    // The service writes one JSON object per line, so each line is parsed on its own.
    for (std::string line; std::getline(in, line);)
        names.push_back(nlohmann::json::parse(line)["name"]);
    // Guards the range taken below, which would run past the end of a shorter list.
    ASSERT_GE(names.size(), 6u);
    // Only the first six are compared, as more events may follow. The custom event sits between
    // the requests queued before it and the loaded report that came after it, which shows that the
    // order was kept.
    EXPECT_EQ(Strings(names.begin(), names.begin() + 6),
              (Strings{"first_launch", "1", "ad_Total_Interstitial_Request",
                       "ad_Total_Reward_Request", "while_waiting", "ad_Total_Reward_Loaded"}));
}

}  // namespace
